#pragma once

#include "engine/ui/WidgetRegistry.h"

namespace Quillmere::UI
{

/// The button, guide, wipe, switch and small widget kinds for panels: "ButtonRe", "ButtonZoomRe",
/// "ButtonReBefore", "ButtonEventSender", "UIGuideMask", "UIClickPassHandler", "UICircleWipe",
/// "RadioColor", "RadioGameObject", "RadioRectTransform", "RadioGroup", "DragButton", "RotationUI",
/// "SafeAreaRect", "IgnoreParentRotation", "Blink", "DirectionArrow".
void RegisterWidgets(dm::engine::ui::WidgetRegistry& registry);

}  // namespace Quillmere::UI
