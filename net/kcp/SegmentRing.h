#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace KcpProject
{

/// The control block's queues: a ring of pointers that grows by doubling. Both ends are O(1), the
/// size is a field, entries are reached by position, and an insertion or removal inside moves only
/// the entries behind it (queues hold a window of segments, so that is a few dozen at most).
template <class T>
class SegmentRing
{
public:
    template <class Ring, class Ref>
    class Iterator
    {
    public:
        Iterator(Ring* ring, std::size_t at) : ring_(ring), at_(at) {}
        Ref operator*() const { return (*ring_)[at_]; }
        Iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        Ring* ring_;
        std::size_t at_;
    };

    Iterator<SegmentRing, T&> begin() { return {this, 0}; }
    Iterator<SegmentRing, T&> end() { return {this, count_}; }
    Iterator<const SegmentRing, const T&> begin() const { return {this, 0}; }
    Iterator<const SegmentRing, const T&> end() const { return {this, count_}; }

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    T& operator[](std::size_t i) { return slots_[(head_ + i) & mask_]; }
    const T& operator[](std::size_t i) const { return slots_[(head_ + i) & mask_]; }
    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }

    void push_back(T value)
    {
        if (count_ == slots_.size())
        {
            Grow();
        }
        slots_[(head_ + count_) & mask_] = std::move(value);
        ++count_;
    }

    void pop_front()
    {
        head_ = (head_ + 1) & mask_;
        --count_;
    }

    /// Puts `value` at position `at` (0 ..= size()), moving the entries from there one back.
    void insert(std::size_t at, T value)
    {
        push_back(std::move(value));
        for (std::size_t i = count_ - 1; i > at; --i)
        {
            std::swap((*this)[i], (*this)[i - 1]);
        }
    }

    /// Removes the entry at position `at`, moving the ones behind it one forward.
    void erase(std::size_t at)
    {
        for (std::size_t i = at; i + 1 < count_; ++i)
        {
            (*this)[i] = std::move((*this)[i + 1]);
        }
        --count_;
    }

private:
    void Grow()
    {
        std::vector<T> bigger(slots_.empty() ? 16 : slots_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i)
        {
            bigger[i] = std::move((*this)[i]);
        }
        slots_ = std::move(bigger);
        head_ = 0;
        mask_ = slots_.size() - 1;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::size_t mask_ = 0;
};

}  // namespace KcpProject
