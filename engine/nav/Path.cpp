/*
 * Gives path errors a text, measures the waypoint polyline, and resets or pre-sizes a path's
 * buffers so that one Path can serve many searches.
 */
#include "engine/nav/Path.h"

#include <cmath>

namespace dm::engine::nav
{

const char* ToString(PathError error)
{
    switch (error)
    {
        case PathError::None:
            return "no error";
        case PathError::EmptyGraphMask:
            return "no graph allowed by the graph mask";
        case PathError::BadPoint:
            return "start or end point is not a usable position";
        case PathError::NoStartNode:
            return "no walkable node near the start point";
        case PathError::NoEndNode:
            return "no walkable node near the end point";
        case PathError::Unreachable:
            return "the end point cannot be reached from the start point";
    }
    return "unknown path error";
}

float Path::Length() const
{
    // The sum starts at the second point, so an empty or single-point path measures 0; (0,0),
    // (3,4), (3,10) gives 5 + 6 = 11.
    float total = 0.0f;
    for (std::size_t i = 1; i < waypoints.size(); ++i)
    {
        const float dx = waypoints[i].x - waypoints[i - 1].x;
        const float dy = waypoints[i].y - waypoints[i - 1].y;
        total += std::sqrt(dx * dx + dy * dy);
    }
    return total;
}

void Path::Clear()
{
    // A cleared path reads as a success until a search sets an error.
    error = PathError::None;
    nodes.clear();
    waypoints.clear();
    cost = 0;
}

void Path::Reserve(std::size_t count)
{
    nodes.reserve(count);
    waypoints.reserve(count);
}

}  // namespace dm::engine::nav
