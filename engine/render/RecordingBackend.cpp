/*
 * Draws nothing: it keeps a copy of the latest frame and its size, and counts frames. BySource
 * returns pointers into that copy, so use them before the next Render replaces it.
 */
#include "engine/render/RecordingBackend.h"

namespace dm::engine::render
{

void RecordingBackend::Render(const DrawList& frame, int width, int height, Color)
{
    last_ = frame;
    width_ = width;
    height_ = height;
    ++frames_;
}

std::vector<const DrawItem*> RecordingBackend::BySource(std::string_view source) const
{
    std::vector<const DrawItem*> out;
    for (const auto& d : last_.Items())
    {
        if (d.source == source)
        {
            out.push_back(&d);
        }
    }
    return out;
}

}  // namespace dm::engine::render
