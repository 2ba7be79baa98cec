#pragma once

#include <cstddef>
#include <vector>

namespace GamePlay
{

/// Map nodes made ahead for an ordered map (std::map): a new key takes a spare node and an erased
/// key gives its node back, so the map allocates nothing in play until it holds more keys at once
/// than it has spares and nodes. The map's order and contents are those of plain inserts and erases.
template <typename Map>
class SpareNodes
{
public:
    using Key = typename Map::key_type;
    using Mapped = typename Map::mapped_type;

    /// Makes count more spare nodes.
    void Make(std::size_t count)
    {
        Map scratch;
        for (std::size_t i = 0; i < count; ++i)
        {
            scratch.emplace(static_cast<Key>(i), Mapped{});
        }
        nodes_.reserve(nodes_.size() + count);
        while (!scratch.empty())
        {
            nodes_.push_back(scratch.extract(scratch.begin()));
        }
    }

    /// map[key], a new key's value made from a spare node (a value-initialised Mapped) when one is left.
    Mapped& At(Map& map, const Key& key)
    {
        if (const auto it = map.find(key); it != map.end())
        {
            return it->second;
        }
        if (nodes_.empty())
        {
            return map[key];
        }
        typename Map::node_type node = std::move(nodes_.back());
        nodes_.pop_back();
        node.key() = key;
        node.mapped() = Mapped{};
        return map.insert(std::move(node)).position->second;
    }

    /// Erases the entry, its node kept as a spare.
    void Erase(Map& map, typename Map::iterator it)
    {
        if (nodes_.size() < nodes_.capacity())
        {
            nodes_.push_back(map.extract(it));
            return;
        }
        map.erase(it);
    }

    /// Erases every entry, keeping the nodes the spares have room for.
    void Clear(Map& map)
    {
        while (!map.empty())
        {
            Erase(map, map.begin());
        }
    }

    std::size_t size() const { return nodes_.size(); }

private:
    std::vector<typename Map::node_type> nodes_;
};

}  // namespace GamePlay
