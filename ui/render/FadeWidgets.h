#pragma once

#include "engine/ui/WidgetRegistry.h"

namespace Quillmere::UI
{

/// "FadeAlpha", "FadeColor", "FadePosition", "FadeScale", "FadeSize", "FadeGroup" and "Animation" for panels.
void RegisterFadeWidgets(dm::engine::ui::WidgetRegistry& registry);

}  // namespace Quillmere::UI
