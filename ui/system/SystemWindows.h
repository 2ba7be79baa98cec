#pragma once

#include "engine/ui/WidgetRegistry.h"

namespace Quillmere::UI
{

/// Adds every widget kind of the UI layers (labels, numbers, buttons, guide, wipe, switches, small
/// widgets, fades, effects, the background mask) to the registry panels are read with.
void RegisterPanelWidgets(
    dm::engine::ui::WidgetRegistry& registry = dm::engine::ui::WidgetRegistry::Global());

/// Registers the core's own window classes (message box, alerts, loading screen) with the window
/// manager, and makes a template that fails to load show the message box with the window's name
/// instead of nothing; registers the panel widget kinds too. Once per process, before the first window
/// opens.
void RegisterSystemWindows();

}  // namespace Quillmere::UI
