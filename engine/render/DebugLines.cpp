/*
 * Stamps each line with the clock time it ends at; a negative duration counts as 0, and a line
 * ending exactly at `now` stays.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>

namespace dm::engine::render
{

void DebugLines::DrawLine(Vector3 from, Vector3 to, Color color, float duration, double now)
{
    lines_.push_back({from, to, color, now + static_cast<double>(std::max(duration, 0.0f))});
}

void DebugLines::Expire(double now)
{
    std::erase_if(lines_, [now](const Line& l) { return l.until < now; });
}

}  // namespace dm::engine::render
