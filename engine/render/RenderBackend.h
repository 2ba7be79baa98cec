#pragma once

#include "engine/render/DrawList.h"

namespace dm::engine::render
{

/// Where a sorted frame goes.
class IRenderBackend
{
public:
    virtual ~IRenderBackend() = default;
    /// `frame` is in painter's order already; the target is `width` x `height` pixels.
    virtual void Render(const DrawList& frame, int width, int height, Color clear) = 0;
};

}  // namespace dm::engine::render
