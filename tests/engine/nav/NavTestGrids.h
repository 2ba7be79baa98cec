#pragma once

#include "engine/nav/NavWorld.h"

#include <string>
#include <vector>

namespace dm::engine::nav::testing
{

/// A grid graph drawn as text, row 0 first (z = 0 at the bottom of the arena, the top of the
/// picture): '.' walkable, '#' blocked, '1'..'9' walkable with that tag.
inline int AddDrawnGraph(NavWorld& world, const std::vector<std::string>& rows, FloatVector2 origin = {},
                         float nodeSize = 1.0f, std::string name = "main")
{
    GridGraphDef def;
    def.name = std::move(name);
    def.origin = origin;
    def.width = static_cast<int>(rows.front().size());
    def.depth = static_cast<int>(rows.size());
    def.nodeSize = nodeSize;
    const int graph = world.AddGridGraph(def);
    for (int z = 0; z < def.depth; ++z)
    {
        for (int x = 0; x < def.width; ++x)
        {
            const char c = rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)];
            const NodeRef node = world.Node(graph, x, z);
            world.SetWalkable(node, c != '#');
            if (c >= '1' && c <= '9')
            {
                world.SetTag(node, static_cast<std::uint8_t>(c - '0'));
            }
        }
    }
    GridGraph* g = world.MutableGraph(graph);
    g->CalculateAllConnections();
    world.FloodFill();
    return graph;
}

/// The centre of cell (x, z) of a graph with the given origin and node size.
inline FloatVector2 CellCentre(int x, int z, FloatVector2 origin = {}, float nodeSize = 1.0f)
{
    return {origin.x + (static_cast<float>(x) + 0.5f) * nodeSize,
            origin.y + (static_cast<float>(z) + 0.5f) * nodeSize};
}

}  // namespace dm::engine::nav::testing
