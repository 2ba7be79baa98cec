#pragma once

#include "engine/ui/WidgetRegistry.h"

namespace Quillmere::UI
{

/// The panel kinds of the battle HUD's parts (joysticks, mode modules, ranking, kill feed, clock, ping,
/// item templates) beside those of the UI layers, so its panels build (and preview) anywhere.
void RegisterBattleHudWidgets(
    dm::engine::ui::WidgetRegistry& registry = dm::engine::ui::WidgetRegistry::Global());
/// The battle window's and dialogs' native controllers, registered with the window manager.
void RegisterBattleHudWindows();

}  // namespace Quillmere::UI
