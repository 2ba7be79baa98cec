#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace dm::engine::physics
{

/// Blocks of one size for the nodes of node-based containers: a freed block serves the next node,
/// and new blocks come in chunks that double in size, so a container whose size goes up and down
/// allocates only when it holds more than ever before, and then seldom.
class NodePool
{
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* Take(std::size_t size, std::size_t align)
    {
        if (size_ == 0)
        {
            size_ = RoundUp(std::max(size, sizeof(Free)), std::max(align, alignof(Free)));
            align_ = std::max(align, alignof(Free));
        }
        if (size > size_ || align > align_)
        {
            return ::operator new (size, std::align_val_t{align});
        }
        if (free_ != nullptr)
        {
            Free* block = free_;
            free_ = block->next;
            return block;
        }
        if (left_ == 0)
        {
            const std::size_t count = chunks_.empty() ? kFirstChunk : 2 * lastChunk_;
            chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(count * size_ + align_));
            void* start = chunks_.back().get();
            std::size_t room = count * size_ + align_;
            next_ = static_cast<std::byte*>(std::align(align_, size_, start, room));
            left_ = count;
            lastChunk_ = count;
        }
        std::byte* block = next_;
        next_ += size_;
        --left_;
        return block;
    }

    void Give(void* p, std::size_t size, std::size_t align)
    {
        if (size > size_ || align > align_)
        {
            ::operator delete (p, std::align_val_t{align});
            return;
        }
        free_ = ::new (p) Free{free_};
    }

private:
    struct Free
    {
        Free* next;
    };
    static constexpr std::size_t kFirstChunk = 32;
    static std::size_t RoundUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

    std::size_t size_ = 0;
    std::size_t align_ = 0;
    Free* free_ = nullptr;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t lastChunk_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

/// An allocator of single nodes from a NodePool (arrays go to the pool's fallback).
template <typename T>
class NodePoolAllocator
{
public:
    using value_type = T;

    explicit NodePoolAllocator(NodePool& pool) noexcept : pool_(&pool) {}
    template <typename U>
    NodePoolAllocator(const NodePoolAllocator<U>& other) noexcept : pool_(other.pool_)
    {
    }

    T* allocate(std::size_t n)
    {
        if (n != 1)
        {
            return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
        }
        return static_cast<T*>(pool_->Take(sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1)
        {
            ::operator delete (p, std::align_val_t{alignof(T)});
            return;
        }
        pool_->Give(p, sizeof(T), alignof(T));
    }

    template <typename U>
    bool operator==(const NodePoolAllocator<U>& other) const noexcept
    {
        return pool_ == other.pool_;
    }

private:
    template <typename U>
    friend class NodePoolAllocator;
    NodePool* pool_;
};

}  // namespace dm::engine::physics
