#pragma once

#include "engine/nav/Path.h"

namespace dm::engine::nav
{

class NavWorld;

/// A step that changes a found path before its requester hears of it. Requesters run their
/// modifiers in ascending Order(), equal orders in the order they were added.
class PathModifier
{
public:
    virtual ~PathModifier() = default;
    virtual int Order() const = 0;
    /// Called for failed paths too; a modifier that has nothing to do with them returns.
    virtual void Apply(Path& path, const NavWorld& world) = 0;
};

/// Drops the last waypoint of a path (of more than two) whose last node lacks one of its eight grid
/// connections: such a path ends beside an obstacle or the graph's edge.
class EdgeModifier : public PathModifier
{
public:
    static constexpr int kOrder = 49;
    int Order() const override { return kOrder; }
    void Apply(Path& path, const NavWorld& world) override;
};

/// Resamples the waypoints at even steps of at most maxSegmentLength (the start and end points kept),
/// then moves each inner point towards the middle of its neighbours by strength, iterations times.
class SmoothModifier : public PathModifier
{
public:
    static constexpr int kOrder = 50;
    int iterations = 2;
    float strength = 0.5f;
    /// Below 0.005 counts as 0.005.
    float maxSegmentLength = 2.0f;

    SmoothModifier() { scratch_.reserve(2 * kReservedPathLength); }
    int Order() const override { return kOrder; }
    void Apply(Path& path, const NavWorld& world) override;

private:
    std::vector<FloatVector2> scratch_;
};

}  // namespace dm::engine::nav
