#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dm::tables
{

/// An integer key to a value in one open-addressed array (linear probing, at most half full): the
/// directory's id maps hold one entry per row, and a node per entry would cost a heap allocation per
/// row. Small maps (most tables have a few rows) keep their array inline (Inline slots, half of them
/// usable) and allocate nothing. Keys are
/// any values of Key. Reads as much of std::unordered_map as the readers use: find, end, contains,
/// count, size, emplace and iteration (in no particular order).
template <class Key, class Value, std::size_t Inline = 16>
class FlatIdMap
{
    struct Slot;

public:
    using value_type = std::pair<Key, Value>;

    class const_iterator
    {
    public:
        const value_type& operator*() const { return slot_->entry; }
        const value_type* operator->() const { return &slot_->entry; }
        const_iterator& operator++()
        {
            slot_ = map_->NextUsed(slot_ + 1);
            return *this;
        }
        bool operator==(const const_iterator& other) const { return slot_ == other.slot_; }

    private:
        friend class FlatIdMap;
        const_iterator(const FlatIdMap* map, const Slot* slot) : map_(map), slot_(slot) {}
        const FlatIdMap* map_;
        const Slot* slot_;
    };

    FlatIdMap() = default;
    FlatIdMap(const FlatIdMap& other) { CopyFrom(other); }
    FlatIdMap(FlatIdMap&& other) noexcept { MoveFrom(std::move(other)); }
    FlatIdMap& operator=(const FlatIdMap& other)
    {
        if (this != &other)
        {
            CopyFrom(other);
        }
        return *this;
    }
    FlatIdMap& operator=(FlatIdMap&& other) noexcept
    {
        if (this != &other)
        {
            MoveFrom(std::move(other));
        }
        return *this;
    }

    /// Room for `count` entries without growing.
    void reserve(std::size_t count)
    {
        if (count * 2 > capacity_)
        {
            Rehash(std::bit_ceil(count * 2));
        }
    }

    /// Adds the entry unless the key is there; the entry of the key and whether it was added.
    std::pair<const_iterator, bool> emplace(Key key, Value value)
    {
        reserve(size_ + 1);
        std::size_t i = Home(key);
        Slot* slots = Slots();
        while (slots[i].used)
        {
            if (slots[i].entry.first == key)
            {
                return {const_iterator(this, slots + i), false};
            }
            i = (i + 1) & (capacity_ - 1);
        }
        slots[i] = {{key, value}, true};
        ++size_;
        return {const_iterator(this, slots + i), true};
    }

    const_iterator find(Key key) const
    {
        const Slot* slots = Slots();
        for (std::size_t i = Home(key); slots[i].used; i = (i + 1) & (capacity_ - 1))
        {
            if (slots[i].entry.first == key)
            {
                return const_iterator(this, slots + i);
            }
        }
        return end();
    }

    bool contains(Key key) const { return find(key) != end(); }
    std::size_t count(Key key) const { return contains(key) ? 1 : 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return const_iterator(this, NextUsed(Slots())); }
    const_iterator end() const { return const_iterator(this, Slots() + capacity_); }

private:
    static constexpr std::size_t kInline = Inline;
    static_assert(std::has_single_bit(Inline), "the inline array is the first power-of-two capacity");

    struct Slot
    {
        value_type entry{};
        bool used = false;
    };

    Slot* Slots() { return heap_.empty() ? inline_.data() : heap_.data(); }
    const Slot* Slots() const { return heap_.empty() ? inline_.data() : heap_.data(); }

    std::size_t Home(Key key) const
    {
        // Fibonacci hashing spreads the sequential ids of a table over the whole array.
        const auto bits = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(bits >> (64 - std::countr_zero(capacity_)));
    }

    const Slot* NextUsed(const Slot* slot) const
    {
        const Slot* last = Slots() + capacity_;
        while (slot < last && !slot->used)
        {
            ++slot;
        }
        return slot;
    }

    void Rehash(std::size_t capacity)
    {
        std::vector<Slot> old = std::move(heap_);
        std::array<Slot, kInline> oldInline = inline_;
        const bool wasInline = old.empty();
        const std::size_t oldCapacity = capacity_;
        heap_.clear();
        inline_ = {};
        if (capacity > kInline)
        {
            heap_.resize(capacity);
        }
        capacity_ = capacity > kInline ? capacity : kInline;
        size_ = 0;
        const Slot* from = wasInline ? oldInline.data() : old.data();
        for (std::size_t i = 0; i < oldCapacity; ++i)
        {
            if (from[i].used)
            {
                emplace(from[i].entry.first, from[i].entry.second);
            }
        }
    }

    void CopyFrom(const FlatIdMap& other)
    {
        inline_ = other.inline_;
        heap_ = other.heap_;
        capacity_ = other.capacity_;
        size_ = other.size_;
    }

    void MoveFrom(FlatIdMap&& other)
    {
        inline_ = other.inline_;
        heap_ = std::move(other.heap_);
        capacity_ = other.capacity_;
        size_ = other.size_;
        other.heap_.clear();
        other.inline_ = {};
        other.capacity_ = kInline;
        other.size_ = 0;
    }

    std::array<Slot, kInline> inline_{};
    std::vector<Slot> heap_;
    std::size_t capacity_ = kInline;  // a power of two: inline_ until the map outgrows it
    std::size_t size_ = 0;
};

}  // namespace dm::tables
