#pragma once

#include <map>

/// A two-level map: K1 to an inner map from K2 to V.
template <typename K1, typename K2, typename V>
class MultiKeyDictionary
{
public:
    using Inner = std::map<K2, V>;

    /// The inner map under `key1`, made empty and kept when there is none.
    Inner& operator[](const K1& key1) { return outer_[key1]; }

    /// Never creates an inner map.
    bool ContainsKey(const K1& key1, const K2& key2) const
    {
        const auto it = outer_.find(key1);
        return it != outer_.end() && it->second.contains(key2);
    }

    bool ContainsKey(const K1& key1) const { return outer_.contains(key1); }
    std::size_t Count() const { return outer_.size(); }

private:
    std::map<K1, Inner> outer_;
};
