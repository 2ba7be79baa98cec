/*
 * Operates windows by name and reports what came of it. Opening goes through WindowManager and the
 * back key through a published event, while presses are sent to the event system as pointer input.
 * FindShown turns a window name into a window and FindPath turns a path into a node below its
 * root; pressing and reading build on both. The driver keeps no window state, only references to
 * the UI and event systems, which must outlive it. Layout and text are rebuilt before they are
 * read.
 */
#include "ui/windows/ScriptedUiDriver.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include "core/events/EventsManager.h"

#include "ui/windows/WindowManager.h"

#include <charconv>

namespace Quillmere::UI
{

namespace
{

// Down and up must carry the same pointer id to count as one press.
constexpr int kDriverPointer = 0;

// The nearest object from `go` up that takes clicks.
dm::engine::scene::GameObject* ClickTaker(dm::engine::scene::GameObject* go)
{
    for (; go != nullptr;)
    {
        // A disabled handler does not end the search; it goes on to the parent. A hit on a
        // button's caption thus resolves to the button itself.
        for (const auto& c : go->Components())
        {
            if (dynamic_cast<dm::engine::ui::IPointerClickHandler*>(c.get()) != nullptr &&
                c->IsActiveAndEnabled())
            {
                return go;
            }
        }
        auto* parent = go->GetTransform().Parent();
        go = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

// "[x]", "[]" or an index past size_t name nothing.
bool ParseIndex(std::string_view digits, std::size_t& index)
{
    // Parsing stops at the first non-digit, so "2x" yields 2 without an error; the comparison of
    // `end` is what rejects it.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return !digits.empty() && ec == std::errc{} && end == digits.data() + digits.size();
}

}  // namespace

ScriptedUiDriver::ScriptedUiDriver(dm::engine::ui::UiSystem& ui, dm::engine::ui::EventSystem& events)
    : ui_(ui), events_(events)
{
}

bool ScriptedUiDriver::Open(const std::string& name, WindowType layer, bool native, int offsetDepth)
{
    // The WindowManager calls take the offset and parameters in differing order, so check each
    // signature when editing a case.
    switch (layer)
    {
        case WindowType::Window:
            if (native)
            {
                WindowManager::OpenWindow(name, {}, WindowType::Window, offsetDepth, false, false, true);
            }
            else
            {
                WindowManager::OpenWindow(name, {}, offsetDepth);
            }
            break;
        case WindowType::Dialog:
            WindowManager::OpenDialog(name, {}, offsetDepth, false, false, native);
            break;
        case WindowType::TopDialog:
            WindowManager::OpenTopDialog(name, offsetDepth, {}, false, false, native);
            break;
        case WindowType::FloorWindow:
            // Floor windows get no negative offset: the default -1 becomes 0.
            WindowManager::OpenFloorWin(name, {}, offsetDepth < 0 ? 0 : offsetDepth, native);
            break;
        default:
            return false;
    }
    // Success is judged by what is shown now, on whichever layer, not by a result of the open
    // call.
    return FindShown(name) != nullptr;
}

void ScriptedUiDriver::PressBack()
{
    Quillmere::Core::EventsManager::Publish("OnPressCancelKey");
}

BaseWindow* ScriptedUiDriver::FindShown(const std::string& name) const
{
    // Front layers come first, so when two layers show the same name the upper one wins. Within a
    // layer the first match in list order is taken.
    for (WindowType type : {WindowType::TopDialog, WindowType::Dialog, WindowType::Window})
    {
        if (auto* shown = WindowManager::GetWindowShowByType(type))
        {
            for (const auto& w : *shown)
            {
                if (w && w->name == name)
                {
                    return w.get();
                }
            }
        }
    }
    for (const auto& w : WindowManager::GetFloorWindows())
    {
        if (w && w->name == name)
        {
            return w.get();
        }
    }
    return nullptr;
}

// The checks run from finding the window to hitting the button, and the first that fails is the
// answer. No pointer event is sent unless all of them pass.
ScriptedUiDriver::Press ScriptedUiDriver::PressButton(const std::string& window, const std::string& path)
{
    BaseWindow* win = FindShown(window);
    auto* root = win != nullptr ? win->windowRoot.Get() : nullptr;
    if (root == nullptr)
    {
        return Press::NoWindow;
    }
    auto* at = FindPath(root->GetTransform(), path);
    auto* button = at != nullptr ? at->GetGameObject().GetComponent<dm::engine::ui::Selectable>() : nullptr;
    if (button == nullptr)
    {
        return Press::NoButton;
    }
    dm::engine::scene::GameObject& target = button->GetGameObject();
    if (!target.ActiveInHierarchy())
    {
        return Press::NotShown;
    }
    if (!button->IsInteractable())
    {
        return Press::NotInteractable;
    }
    if (!events_.enabled)
    {
        return Press::Locked;
    }
    // Brings the layout up to date first; otherwise a panel changed this frame could give an old
    // rectangle and a click in the wrong place.
    ui_.Rebuild();
    auto* rect = target.GetComponent<dm::engine::ui::RectTransform>();
    if (rect == nullptr)
    {
        return Press::NoButton;
    }
    // A rectangle at (100, 40) sized 200 by 60 is pressed at (200, 70).
    const dm::engine::render::Rect r = rect->WorldRect();
    const dm::engine::render::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Compares the object that would take the click, not the one hit, so the button's own caption
    // does not count as a cover. Hitting nothing, or a Selectable without an enabled click handler
    // on its object, also ends as Covered.
    if (ClickTaker(events_.Hit(centre)) != &target)
    {
        return Press::Covered;
    }
    events_.PointerDown(kDriverPointer, centre);
    events_.PointerUp(kDriverPointer, centre);
    // Says that the press was delivered, not what the button did with it.
    return Press::Pressed;
}

std::optional<std::string> ScriptedUiDriver::ReadLabel(const std::string& window, const std::string& path)
{
    BaseWindow* win = FindShown(window);
    auto* root = win != nullptr ? win->windowRoot.Get() : nullptr;
    if (root == nullptr)
    {
        return std::nullopt;
    }
    auto* at = FindPath(root->GetTransform(), path);
    auto* text = at != nullptr ? at->GetGameObject().GetComponent<dm::engine::ui::Text>() : nullptr;
    if (text == nullptr)
    {
        return std::nullopt;
    }
    // Without this the label could still hold the text from before the latest change.
    ui_.Rebuild();
    return text->text;
}

dm::engine::scene::Transform* ScriptedUiDriver::FindPath(dm::engine::scene::Transform& root,
                                                         std::string_view path)
{
    // Goes down one child level per turn, cutting one name off the front of `path`. An empty path
    // gives the root itself.
    dm::engine::scene::Transform* at = &root;
    while (at != nullptr && !path.empty())
    {
        std::string_view name;
        std::string_view rest;
        const bool quoted = path.front() == '"';
        if (quoted)
        {
            // A page's panel carries its window's name, slash and all: "Shop/ILPreferenceShopUI".
            const std::size_t close = path.find('"', 1);
            if (close == std::string_view::npos)
            {
                return nullptr;
            }
            name = path.substr(1, close - 1);
            rest = path.substr(close + 1);
            if (name.empty() || (!rest.empty() && rest.front() != '/' && rest.front() != '['))
            {
                return nullptr;  // "" names nothing, and a quote ends its name at a slash or an index
            }
        }
        else
        {
            const std::size_t slash = path.find('/');
            name = path.substr(0, slash);
            // Without a slash, `name` is the whole path and `rest` is empty.
            rest = path.substr(name.size());
            // Leading and doubled slashes are skipped, so "/a//b" finds the same node as "a/b".
            if (name.empty())
            {
                path.remove_prefix(1);
                continue;
            }
        }
        std::size_t index = 0;
        // Only a quoted name gets here, since an unquoted one leaves `rest` empty or starting at a
        // slash. For "tab"[1]/x, `rest` is [1]/x, the digits are 1 and /x remains.
        if (!rest.empty() && rest.front() == '[')
        {
            // After a quoted name the index is all that may stand before the next slash.
            const std::size_t slash = rest.find('/');
            const std::string_view bracket = rest.substr(0, slash);
            // Also catches a lone "[", whose length of 1 would make the subtraction below wrap
            // around.
            if (bracket.back() != ']')
            {
                return nullptr;
            }
            const std::string_view digits = bracket.substr(1, bracket.size() - 2);
            if (!ParseIndex(digits, index))
            {
                return nullptr;
            }
            rest.remove_prefix(bracket.size());
        }
        else if (const std::size_t open = name.rfind('[');
                 !quoted && open != std::string_view::npos && name.back() == ']')
        {
            // For "cellbtn[2]" the bracket is at 7 and the size is 10, so one character from 8 is
            // read: "2". The last bracket counts, so "a[1][2]" means the third child named "a[1]".
            if (!ParseIndex(name.substr(open + 1, name.size() - open - 2), index))
            {
                return nullptr;
            }
            name = name.substr(0, open);
        }
        // Drops the slash between the steps; a single trailing slash leaves an empty path and ends
        // the walk.
        path = rest.empty() ? rest : rest.substr(1);
        dm::engine::scene::Transform* next = nullptr;
        for (std::size_t i = 0; i < at->ChildCount() && next == nullptr; ++i)
        {
            dm::engine::scene::Transform* child = at->GetChild(i);
            // The index counts down on name matches only, thanks to the order of the `&&`. With
            // index 2 the first two matches lower it to 0 and the third is taken, which also stops
            // the loop.
            if (child->GetGameObject().Name() == name && index-- == 0)
            {
                next = child;
            }
        }
        // Null here, when too few children match, ends the walk and becomes the result.
        at = next;
    }
    return at;
}

dm::engine::scene::Transform* ScriptedUiDriver::FindIn(const std::string& window, std::string_view path) const
{
    BaseWindow* win = FindShown(window);
    auto* root = win != nullptr ? win->windowRoot.Get() : nullptr;
    // Null can mean that the window is not shown, that it has no root canvas or that the path
    // leads nowhere.
    return root != nullptr ? FindPath(root->GetTransform(), path) : nullptr;
}

std::vector<WindowStackEntry> ScriptedUiDriver::Stack() const
{
    std::vector<WindowStackEntry> out;
    auto add = [&out](WindowType layer, const BaseWindowPtr& w)
    {
        if (!w)
        {
            return;
        }
        const auto* canvas = w->windowRoot.Get();
        // A window without a root canvas is still listed, with order 0.
        out.push_back({layer, w->name, canvas != nullptr ? canvas->sortingOrder : 0, w->Active()});
    };
    for (const auto& w : WindowManager::GetFloorWindows())
    {
        add(WindowType::FloorWindow, w);
    }
    // The reverse of the layer order in FindShown, as the list runs from back to front.
    for (WindowType type : {WindowType::Window, WindowType::Dialog, WindowType::TopDialog})
    {
        if (auto* shown = WindowManager::GetWindowShowByType(type))
        {
            for (const auto& w : *shown)
            {
                add(type, w);
            }
        }
    }
    return out;
}

std::string_view ScriptedUiDriver::Describe(Press result)
{
    switch (result)
    {
        case Press::Pressed:
            return "pressed";
        case Press::NoWindow:
            return "no such window is shown";
        case Press::NoButton:
            return "no button at that path";
        case Press::NotShown:
            return "the button is not shown";
        case Press::NotInteractable:
            return "the button does not take input";
        case Press::Locked:
            return "UI input is locked";
        case Press::Covered:
            return "another element covers the button";
    }
    // Reached only by a value outside the enumerators; a new enumerator needs its own case above.
    // The views refer to string literals, so callers may keep them.
    return "unknown";
}

}  // namespace Quillmere::UI
