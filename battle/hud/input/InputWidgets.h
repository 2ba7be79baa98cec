#pragma once

namespace dm::engine::ui
{
class WidgetRegistry;
}

namespace Quillmere::UI
{

/// The panel kinds of the battle's controls: "Joystick", "FireJoystick" and "UltimateJoystick".
void RegisterInputWidgets(dm::engine::ui::WidgetRegistry& registry);

}  // namespace Quillmere::UI
