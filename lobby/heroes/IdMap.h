#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// A small map kept as one vector sorted by key: lookups are binary searches, iteration is in key order,
/// and `clear` keeps the storage, so a map that is refilled to the same size allocates nothing.
template <class K, class V>
class IdMap
{
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    IdMap() = default;
    explicit IdMap(std::size_t capacity) { items_.reserve(capacity); }

    void reserve(std::size_t capacity) { items_.reserve(capacity); }
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::size_t capacity() const { return items_.capacity(); }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    /// The value of `key`, or null.
    V* Find(const K& key)
    {
        const auto it = Lower(key);
        return it != items_.end() && it->first == key ? &it->second : nullptr;
    }
    const V* Find(const K& key) const { return const_cast<IdMap*>(this)->Find(key); }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    /// The value of `key`, made from `init` when absent.
    V& GetOrAdd(const K& key, const V& init = V{})
    {
        const auto it = Lower(key);
        if (it != items_.end() && it->first == key)
        {
            return it->second;
        }
        return items_.insert(it, value_type(key, init))->second;
    }
    /// Adds or replaces.
    void Set(const K& key, const V& value) { GetOrAdd(key) = value; }
    /// Adds only when absent; false (nothing changed) when the key is there already.
    bool TryAdd(const K& key, const V& value)
    {
        const auto it = Lower(key);
        if (it != items_.end() && it->first == key)
        {
            return false;
        }
        items_.insert(it, value_type(key, value));
        return true;
    }
    bool Erase(const K& key)
    {
        const auto it = Lower(key);
        if (it == items_.end() || it->first != key)
        {
            return false;
        }
        items_.erase(it);
        return true;
    }

    /// Replaces this map's entries with those of `other`, keeping this map's storage.
    void CopyFrom(const IdMap& other) { items_.assign(other.items_.begin(), other.items_.end()); }

    friend bool operator==(const IdMap&, const IdMap&) = default;

private:
    iterator Lower(const K& key)
    {
        return std::lower_bound(items_.begin(), items_.end(), key,
                                [](const value_type& item, const K& k)
                                { return std::less<K>{}(item.first, k); });
    }

    std::vector<value_type> items_;
};

}  // namespace Quillmere::UI
