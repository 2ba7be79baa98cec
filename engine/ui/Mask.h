#pragma once

#include "engine/scene/Component.h"

namespace dm::engine::ui
{

/// Clips the graphics below it to its rect (maskable ones only). `showMaskGraphic` off hides the
/// graphic on the mask's own object.
class RectMask2D : public scene::Component
{
public:
    bool showMaskGraphic = true;
};

}  // namespace dm::engine::ui
