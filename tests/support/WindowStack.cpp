/*
 * Turns the driver's window stack into text, one line per entry in the order the driver gives
 * them. An empty stack gives an empty string, and the last line ends in a newline too, which
 * expected texts must include.
 */
#include "tests/support/WindowStack.h"

namespace dm::tests
{

namespace
{

using Quillmere::UI::WindowType;

const char* LayerName(WindowType type)
{
    switch (type)
    {
        case WindowType::Window:
            return "Window";
        case WindowType::Dialog:
            return "Dialog";
        case WindowType::TopDialog:
            return "TopDialog";
        case WindowType::FloorWindow:
            return "Floor";
        default:
            return "None";
    }
}

}  // namespace

std::string DescribeStack(const Quillmere::UI::ScriptedUiDriver& driver)
{
    std::string out;
    for (const Quillmere::UI::WindowStackEntry& e : driver.Stack())
    {
        out += std::string(LayerName(e.layer)) + " " + std::to_string(e.order) + " " + e.name +
               (e.active ? "" : " (inactive)") + "\n";
    }
    return out;
}

}  // namespace dm::tests
