#pragma once

#include "engine/render/RenderTypes.h"

#include <vector>

namespace dm::engine::render
{

/// Development lines in world space, each kept until its time is up. A host that wants to see them
/// draws `Lines()` after `Expire`; nothing else reads them. Main thread.
class DebugLines
{
public:
    struct Line
    {
        Vector3 from;
        Vector3 to;
        Color color;
        double until = 0.0;  ///< seconds on the clock `now` is given in
    };

    /// Kept for `duration` seconds after `now` (a duration of 0 lasts one frame).
    void DrawLine(Vector3 from, Vector3 to, Color color, float duration, double now);
    /// Drops the lines whose time ended before `now`.
    void Expire(double now);
    const std::vector<Line>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace dm::engine::render
