#pragma once

namespace dm::engine::ui
{
class WidgetRegistry;
}

namespace Quillmere::UI
{

/// The panel kinds of the top bar's parts: the five mode modules, the score ranking and its rows, the
/// kill feed and its lines, the timer clock and the ping label.
void RegisterTopWidgets(dm::engine::ui::WidgetRegistry& registry);

}  // namespace Quillmere::UI
