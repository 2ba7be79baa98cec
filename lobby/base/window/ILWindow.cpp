/*
 * Supplies the default behaviour of lobby windows and registers it by name for the manager. Init
 * ties a window to its record and root canvas, the later operations work through those two, and
 * Destroy lets both go. Before Init and after Destroy the name is empty, and announcing or
 * freezing does nothing.
 */
#include "lobby/base/window/ILWindow.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/events/ThreadContextManager.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/window/EventHooks.h"

namespace Quillmere::UI
{

void ILWindow::Init(BaseWindowPtr win)
{
    // A plain pointer, so the window does not keep its record alive; it is valid only until
    // Destroy clears it.
    window = win.get();
    windowRoot = win ? win->windowRoot : dm::engine::scene::Ref<dm::engine::ui::Canvas>{};
}

void ILWindow::Hiding()
{
    StopUISound();
    Announce("HideWindowComplete");
}

void ILWindow::Freeze()
{
    // Only a root that is on is turned off and marked, so a second Freeze changes nothing.
    if (auto* root = RootObject(); root != nullptr && root->ActiveSelf())
    {
        root->SetActive(false);
        isfreezed = true;
    }
}

void ILWindow::UnFreeze()
{
    if (auto* root = RootObject(); root != nullptr && !root->ActiveSelf())
    {
        root->SetActive(true);
        isfreezed = false;
    }
}

void ILWindow::PlayUISound()
{
    Quillmere::Core::ILSoundMgr::PlayUISound(ModuleName());
}

void ILWindow::Destroy()
{
    window = nullptr;
    windowRoot = {};
}

std::string ILWindow::Name() const
{
    return window != nullptr ? window->name : std::string();
}

namespace
{

std::string_view LastSegment(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ILWindow::ModuleName() const
{
    // The local string must outlive the view that LastSegment returns into it. "Lobby/Shop/Main"
    // gives "Main", and a path without a slash comes back whole.
    const std::string name = Name();
    return std::string(LastSegment(name));
}

std::string WindowClassName(std::string_view path)
{
    return std::string(WindowManager::CLASS_PREFIX) + std::string(LastSegment(path));
}

void ILWindow::Announce(std::string_view event)
{
    if (window != nullptr)
    {
        // The record travels as a shared pointer, so it stays alive as long as the event data
        // does.
        Quillmere::Core::EventsManager::Publish(event, std::any(window->weak_from_this().lock()));
    }
}

void ILWindow::Post(std::function<void(ILWindow&)> work)
{
    std::weak_ptr<ILWindow> weak = weak_from_this();
    auto run = [weak, work = std::move(work)]
    {
        if (auto self = weak.lock())
        {
            work(*self);
        }
    };
    // Without a main-thread queue the call runs at once, so a window still appears.
    if (!Quillmere::Core::ThreadContextManager::Post(run))
    {
        // `run` was passed on without being moved, so it is still whole for this direct call.
        run();
    }
}

dm::engine::scene::GameObject* ILWindow::RootObject() const
{
    auto* canvas = windowRoot.Get();
    return canvas != nullptr ? &canvas->GetGameObject() : nullptr;
}

void ILWindow::Define(dm::engine::module::ModuleDomain& domain)
{
    // A pointer to a virtual method calls the override of the object's real class, so a subclass
    // that overrides one of these need not register it again.
    domain.DefineClass(std::string(kClassName), nullptr, {})
        .Method("Init", &ILWindow::Init)
        .Method("Enter", &ILWindow::Enter)
        .Method("Appeared", &ILWindow::Appeared)
        .Method("OnOrderChange", &ILWindow::OnOrderChange)
        .Method("OnAdapterLayout", &ILWindow::OnAdapterLayout)
        .Method("GetHistoryCookie", &ILWindow::GetHistoryCookie)
        .Method("AbleCancelClose", &ILWindow::AbleCancelClose)
        .Method("SetHistoryCookie", &ILWindow::SetHistoryCookie)
        .Method("Refresh", &ILWindow::Refresh)
        .Method("Tick", &ILWindow::Tick)
        .Method("Hiding", &ILWindow::Hiding)
        .Method("Freeze", &ILWindow::Freeze)
        .Method("UnFreeze", &ILWindow::UnFreeze)
        .Method("Destroy", &ILWindow::Destroy)
        .Method("OnApplicationPause", &ILWindow::OnApplicationPause);
}

}  // namespace Quillmere::UI
