#pragma once

#include "engine/nav/NavTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dm::engine::nav
{

enum class PathError : std::uint8_t
{
    None,
    /// The request allowed no graph that exists.
    EmptyGraphMask,
    /// A start or end point that is not finite or lies beyond the coordinate limit.
    BadPoint,
    /// No usable node within the nearest-node distance of the start point.
    NoStartNode,
    /// No usable node within the nearest-node distance of the end point.
    NoEndNode,
    /// The end node cannot be reached from the start node.
    Unreachable,
};

/// A short English description of the error, for logs.
const char* ToString(PathError error);

/// Room a kept path buffer makes ahead: longer than the paths across a battle arena, so that a bot's
/// paths do not grow their buffers during play.
inline constexpr std::size_t kReservedPathLength = 128;

/// The answer to one path search.
struct Path
{
    PathError error = PathError::None;
    /// The nodes from the start node to the end node.
    std::vector<NodeRef> nodes;
    /// The points to walk through: the start point moved into the start node, the nodes between,
    /// and the end point moved into the end node; modifiers change them afterwards.
    std::vector<FloatVector2> waypoints;
    /// The search cost of the node list: steps (1000 per unit of length) plus node and tag
    /// penalties of every node entered after the first.
    std::uint64_t cost = 0;

    bool IsError() const { return error != PathError::None; }
    /// Length of the waypoint polyline.
    float Length() const;
    /// Empties the path, keeping its buffers.
    void Clear();
    /// Makes room for count nodes and waypoints.
    void Reserve(std::size_t count);
};

}  // namespace dm::engine::nav
