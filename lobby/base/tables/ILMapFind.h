#pragma once

namespace Quillmere::UI
{

/// The value `map` holds under `key`, or null: a lookup that may miss, without spelling out the iterator.
template <class Map, class Key>
auto* FindIn(Map& map, const Key& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace Quillmere::UI
