#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace dm::tables
{

/// One entry of an IdIndex: a key and the value it gives. Zeroed bytes are an unused slot, so an array
/// of them is made with one memset.
template <class Key>
struct IdSlot
{
    Key first;
    std::int32_t second;
    bool used;
};

/// The three-int key of a table with key kind 3: the (k1, k2) union key and k3.
struct UnionKey3
{
    std::uint64_t k12;
    std::int32_t k3;
    bool operator==(const UnionKey3&) const = default;
};

/// An integer key (or a UnionKey3) to a row value in an open-addressed array (linear probing, at most half
/// full) that someone else owns: the tables of a directory share one slot array, so loading a blob allocates
/// per directory rather than per table or per row. Reads as much of std::unordered_map as the readers use:
/// find, end, contains, count, size.
template <class Key>
class IdIndex
{
public:
    using Slot = IdSlot<Key>;

    /// The slots an index of `count` entries takes: a power of two at least twice the count.
    static constexpr std::size_t CapacityFor(std::size_t count)
    {
        return count == 0 ? 0 : std::bit_ceil(count * 2);
    }

    /// Adds the entry to `capacity` slots (a power of two, with room left) unless the key is there.
    static bool Insert(Slot* slots, std::size_t capacity, const Key& key, std::int32_t value)
    {
        std::size_t i = Home(key, capacity);
        while (slots[i].used)
        {
            if (slots[i].first == key)
            {
                return false;
            }
            i = (i + 1) & (capacity - 1);
        }
        slots[i] = {key, value, true};
        return true;
    }

    IdIndex() = default;
    /// A view of `capacity` slots that Insert filled with `size` entries.
    IdIndex(const Slot* slots, std::size_t capacity, std::size_t size)
        : slots_(slots), capacity_(capacity), size_(size)
    {
    }

    /// The entry of the key, or end().
    const Slot* find(const Key& key) const
    {
        if (capacity_ == 0)
        {
            return end();
        }
        for (std::size_t i = Home(key, capacity_); slots_[i].used; i = (i + 1) & (capacity_ - 1))
        {
            if (slots_[i].first == key)
            {
                return slots_ + i;
            }
        }
        return end();
    }
    const Slot* end() const { return nullptr; }
    bool contains(const Key& key) const { return find(key) != end(); }
    std::size_t count(const Key& key) const { return contains(key) ? 1 : 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    template <class K>
    requires std::is_integral_v<K>
    static std::uint64_t Bits(K key) { return static_cast<std::uint64_t>(key); }
    static std::uint64_t Bits(const UnionKey3& key)
    {
        return key.k12 ^
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.k3)) * 0xC2B2AE3D27D4EB4Full;
    }

    static std::size_t Home(const Key& key, std::size_t capacity)
    {
        // Fibonacci hashing spreads the sequential ids of a table over the whole array.
        const auto bits = Bits(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(bits >> (64 - std::countr_zero(capacity)));
    }

    const Slot* slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace dm::tables
