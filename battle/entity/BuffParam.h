#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/ActorRef.h"
#include "battle/entity/BuffType.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace GamePlay
{

class Actor;

/// A short list kept inline up to N values (more spill to the heap), read like a vector: a buff's
/// numbers cost no allocation on the hit path.
template <typename T, std::size_t N>
class SmallList
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    SmallList() = default;
    SmallList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    SmallList(const std::vector<T>& values) { assign(values.begin(), values.end()); }
    SmallList(const SmallList& other) { assign(other.begin(), other.end()); }
    SmallList(SmallList&& other) noexcept { *this = std::move(other); }
    SmallList& operator=(const SmallList& other)
    {
        if (this != &other)
        {
            assign(other.begin(), other.end());
        }
        return *this;
    }
    SmallList& operator=(SmallList&& other) noexcept
    {
        if (this != &other)
        {
            inline_ = other.inline_;
            heap_ = std::move(other.heap_);
            size_ = other.size_;
            other.size_ = 0;
            other.heap_.clear();
        }
        return *this;
    }
    SmallList& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    template <typename It>
    void assign(It first, It last)
    {
        clear();
        for (; first != last; ++first)
        {
            push_back(*first);
        }
    }
    void push_back(const T& value)
    {
        if (size_ < N)
        {
            inline_[size_++] = value;
            return;
        }
        if (size_ == N)
        {
            heap_.assign(inline_.begin(), inline_.end());
        }
        heap_.push_back(value);
        ++size_;
    }
    void clear()
    {
        size_ = 0;
        heap_.clear();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return size_ <= N ? inline_.data() : heap_.data(); }
    const T* data() const { return size_ <= N ? inline_.data() : heap_.data(); }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& at(std::size_t i)
    {
        if (i >= size_)
        {
            throw std::out_of_range("SmallList::at");
        }
        return data()[i];
    }
    const T& at(std::size_t i) const { return const_cast<SmallList*>(this)->at(i); }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }
    friend bool operator==(const SmallList& a, const SmallList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SmallList& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;
    std::size_t size_ = 0;
};

/// The numbers a buff starts with. A value: the buff keeps its own copy, so nothing is left to give
/// back when an add is refused or a refresh replaces the numbers.
struct BuffParam
{
    SmallList<dm::engine::fixmath::FixedVector2, 2> vector2datas;
    SmallList<dm::engine::fixmath::Fixed, 4> fpdatas;
};

/// A buff on an actor; the buff classes of the combat code derive from it. The defaults answer for a
/// buff that does nothing.
class IBuff
{
public:
    virtual ~IBuff() = default;
    /// The actor the buff was copied from, if any (it may be gone since).
    ActorRef original;

    virtual BuffType buffType() const { return BuffType::None; }
    /// True from its start to its end; an ended buff may still be listed until its manager's next step.
    virtual bool enable() const { return false; }
    /// Adds since it last ended.
    virtual int currentOverlay() const { return 0; }
    virtual dm::engine::fixmath::Fixed duration() const { return {}; }
    virtual dm::engine::fixmath::Fixed leftTimer() const { return {}; }
    virtual Actor* caster() const { return nullptr; }
    /// A try to break free (a dash press while frozen, entangled or burning).
    virtual void TryBreak() {}
};

}  // namespace GamePlay
