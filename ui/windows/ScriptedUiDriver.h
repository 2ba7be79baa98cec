#pragma once

#include "engine/scene/Transform.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::ui
{
class EventSystem;
class UiSystem;
}  // namespace dm::engine::ui

namespace Quillmere::UI
{

/// One window as the stack lists it.
struct WindowStackEntry
{
    WindowType layer = WindowType::None;
    std::string name;
    int order = 0;
    bool active = false;
};

/// Drives the windows by name for tests and headless runs, through the same paths a player's input
/// takes: opening by name, pressing a button by its path below a window's root (a pointer press and
/// release at the button's centre, so input locks, covering windows and switched-off buttons all count),
/// reading a label, listing the stack. Main thread.
class ScriptedUiDriver
{
public:
    enum class Press
    {
        Pressed,
        NoWindow,         ///< no shown window of that name
        NoButton,         ///< nothing at that path, or no button there
        NotShown,         ///< the button is switched off
        NotInteractable,  ///< the button does not take input now
        Locked,           ///< all UI input is off (a window is animating or opening)
        Covered,          ///< something else takes a click at the button's centre
    };

    ScriptedUiDriver(dm::engine::ui::UiSystem& ui, dm::engine::ui::EventSystem& events);

    /// Opens on a layer (offset -1: in front); native selects the core's own controller class. True when
    /// the window is shown afterwards.
    bool Open(const std::string& name, WindowType layer = WindowType::Dialog, bool native = false,
              int offsetDepth = -1);
    /// Publishes the back key's event, as the scene root does when Escape goes down.
    void PressBack();

    Press PressButton(const std::string& window, const std::string& path);
    /// The label's shown text (translated as the next frame would show it); none when there is none.
    std::optional<std::string> ReadLabel(const std::string& window, const std::string& path);
    /// The shown window of that name, top layer first, then the floor windows; null when none.
    BaseWindow* FindShown(const std::string& name) const;

    /// Floor windows in order of opening, then Window, Dialog and TopDialog, each bottom first.
    std::vector<WindowStackEntry> Stack() const;

    static std::string_view Describe(Press result);

    /// The node at `path` below `root`, as `Transform::Find`, where a name may end in "[N]" for the N-th
    /// (from 0) of the children that share it: rows and tabs made at run time from one template carry
    /// its name, and "cellbtn[2]" is the third of them. A name in double quotes is taken whole, slashes
    /// and brackets included, for the pages a tabbed window names after themselves:
    /// root/fparent/"Shop/ILPreferenceShopUI"/list, or "tab"[1]. None when a name or index is not there,
    /// or a quote is left open or followed by anything but a slash or an index.
    static dm::engine::scene::Transform* FindPath(dm::engine::scene::Transform& root, std::string_view path);
    /// The node at `path` below a shown window's root, or none.
    dm::engine::scene::Transform* FindIn(const std::string& window, std::string_view path) const;

private:
    dm::engine::ui::UiSystem& ui_;
    dm::engine::ui::EventSystem& events_;
};

}  // namespace Quillmere::UI
