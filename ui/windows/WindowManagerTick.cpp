/*
 * Drives open windows frame by frame and handles what affects them all at once: input locks,
 * pause, layout, language refresh and the UI camera. State lives in the shared tables, so a lock
 * method only stores an end time and switches input off, and Tick later compares that time with
 * the clock and switches input on again. Tick must therefore keep running after a lock is taken.
 * It also ages hidden windows and hands the expired ones over for destruction.
 */
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowTables.h"

#include <algorithm>

namespace Quillmere::UI
{

using detail::Layer;
using detail::LayerOf;
using detail::Now;
using detail::Tables;
using Quillmere::Config::AppConfig;

namespace
{

// Walks a list by index, reading its length again at every step: a window may close windows from its
// own call.
template <class F>
void Walk(std::vector<BaseWindowPtr>& list, F&& call)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (BaseWindowPtr w = list[i])
        {
            call(*w);
        }
    }
}

// Walks from the last entry to the first, so a window that removes itself shifts only entries
// already visited.
template <class F>
void WalkDown(std::vector<BaseWindowPtr>& list, F&& call)
{
    for (std::size_t i = list.size(); i-- > 0;)
    {
        // The list may have shrunk by several entries during a call. With 5 entries, if the call
        // at index 4 leaves 2, indexes 3 and 2 are skipped and the walk resumes at 1.
        if (i >= list.size())
        {
            continue;
        }
        if (BaseWindowPtr w = list[i])
        {
            call(*w);
        }
    }
}

}  // namespace

void WindowManager::Tick()
{
    auto& t = Tables();
    if (!t.inited)
    {
        return;
    }
    const double now = Now();
    // Zero means no lock. While an open lock is set, the interact lock is not looked at, so its
    // end cannot switch input on early.
    if (t.uilocktime > 0.0)
    {
        if (now > t.uilocktime)
        {
            t.uilocktime = 0.0;
            detail::EnableEventSystem(true);
        }
    }
    else if (t.interactlocktime > 0.0 && now > t.interactlocktime)
    {
        t.interactlocktime = 0.0;
        detail::EnableEventSystem(true);
    }
    for (WindowType type : detail::kLayers)
    {
        if (Layer* layer = LayerOf(type))
        {
            Walk(layer->shown,
                 [](BaseWindow& w)
                 {
                     if (w.Active())
                     {
                         w.Tick();
                     }
                 });
        }
    }
    Walk(Tables().windowFloorShow,
         [](BaseWindow& w)
         {
             if (w.Active())
             {
                 w.Tick();
             }
         });
    // Counts ticks, not seconds. With a steady frameRate of 30 the first sweep comes on tick 32
    // and later ones every 31 ticks, since the counter goes on from 1 after each reset.
    if (Tables().secondcounter > AppConfig::frameRate)
    {
        Tables().secondcounter = 0;
        for (WindowType type : detail::kLayers)
        {
            CheckAutoDestroy(type);
        }
    }
    Tables().secondcounter += 1;
}

// Each sweep adds one to a hidden window's counter until it exceeds the limit. With a limit of 3,
// a counter at 0 reaches 4 after four sweeps and the fifth destroys the window.
void WindowManager::CheckAutoDestroy(WindowType wtype)
{
    Layer* layer = LayerOf(wtype);
    if (layer == nullptr)
    {
        return;
    }
    for (std::size_t i = layer->hidden.size(); i-- > 0;)
    {
        // Looked up again on each step because destroying a window can change the tables.
        Layer* live = LayerOf(wtype);
        if (live == nullptr || i >= live->hidden.size())
        {
            continue;
        }
        BaseWindowPtr w = live->hidden[i];
        if (!w || w->IsDontDestroy())
        {
            continue;
        }
        if (w->counter > AUTO_DESTROY_COUNT)
        {
            live->hidden.erase(live->hidden.begin() + static_cast<std::ptrdiff_t>(i));
            DestroyWindowByName(w->name, wtype, false);
        }
        else
        {
            w->counter += 1;
        }
    }
}

void WindowManager::LockToOpenUI()
{
    Tables().uilocktime = Now() + UI_LOCK_TIME;
    detail::EnableEventSystem(false);
}

// Returns true when the caller may go on, with a new lock already started. Only the open lock is
// tested, so a running interact lock does not refuse an opening.
bool WindowManager::CheckToLockOpenUI()
{
    if (Now() > Tables().uilocktime)
    {
        LockToOpenUI();
        return true;
    }
    BDebug::Log("-----UI锁定中点击无效");
    return false;
}

void WindowManager::LockToInteract()
{
    auto& t = Tables();
    const double until = Now() + UI_BUTTON_LOCK_TIME;
    // A longer open lock that is running stays as it is.
    if (t.uilocktime < until)
    {
        t.interactlocktime = until;
        // Cleared so that Tick waits for the interact time; otherwise it would restore input at
        // the earlier open-lock end.
        t.uilocktime = 0.0;
        detail::EnableEventSystem(false);
    }
}

bool WindowManager::CheckToLockInteract()
{
    const double now = Now();
    if (now > Tables().interactlocktime && now > Tables().uilocktime)
    {
        LockToInteract();
        return true;
    }
    return false;
}

double WindowManager::UiLockTime()
{
    return Tables().uilocktime;
}

double WindowManager::InteractLockTime()
{
    return Tables().interactlocktime;
}

// Inactive windows are told too, unlike in Tick.
void WindowManager::OnApplicationPause(bool isPaused)
{
    for (WindowType type : detail::kLayers)
    {
        if (Layer* layer = LayerOf(type))
        {
            Walk(layer->shown, [isPaused](BaseWindow& w) { w.OnApplicationPause(isPaused); });
        }
    }
    WalkDown(Tables().windowFloorShow, [isPaused](BaseWindow& w) { w.OnApplicationPause(isPaused); });
}

void WindowManager::OnChangeOrientationHandler(Quillmere::Core::EventData& /*evt*/)
{
    const auto offset = static_cast<float>(AppConfig::adapterOffsetx);
    for (WindowType type : detail::kLayers)
    {
        if (Layer* layer = LayerOf(type))
        {
            Walk(layer->shown, [offset](BaseWindow& w) { w.OnAdapterLayout(offset); });
        }
    }
}

void WindowManager::OnLanguageChangeHandler(Quillmere::Core::EventData& /*evt*/)
{
    BDebug::Log("OnLanguageChangeHandler---如果抛出多次-修改");
    Refresh();
}

void WindowManager::Refresh()
{
    for (WindowType type : detail::kLayers)
    {
        if (Layer* layer = LayerOf(type))
        {
            WalkDown(layer->shown, [](BaseWindow& w) { w.Refresh(); });
        }
    }
    WalkDown(Tables().windowFloorShow, [](BaseWindow& w) { w.Refresh(); });
}

// Without a base camera only the render type changes. To leave an overlay stack, pass the same
// base camera that was used to join it.
void WindowManager::ChangeCameraRenderType(CameraRenderType renderType,
                                           dm::engine::render::Camera* baseCamera)
{
    auto* ui = Tables().services.uiCamera;
    if (ui == nullptr)
    {
        return;
    }
    using dm::engine::render::CameraRenderType;
    ui->renderType = renderType == Quillmere::UI::CameraRenderType::Overlay ? CameraRenderType::Overlay
                                                                            : CameraRenderType::Base;
    if (baseCamera == nullptr)
    {
        return;
    }
    auto& stack = baseCamera->overlayStack;
    auto it = std::find_if(stack.begin(), stack.end(), [ui](const auto& ref) { return ref.Get() == ui; });
    // Membership is checked first, so repeating a call neither stacks the camera twice nor erases
    // a missing entry.
    if (renderType == Quillmere::UI::CameraRenderType::Overlay && it == stack.end())
    {
        stack.emplace_back(ui);
    }
    else if (renderType == Quillmere::UI::CameraRenderType::Base && it != stack.end())
    {
        stack.erase(it);
    }
}

void WindowManager::ChangeToCameraRenderBaseType(dm::engine::render::Camera* baseCamera)
{
    ChangeCameraRenderType(CameraRenderType::Base, baseCamera);
}

void WindowManager::ChangeToCameraRenderOverlayType(dm::engine::render::Camera* baseCamera)
{
    ChangeCameraRenderType(CameraRenderType::Overlay, baseCamera);
}

void WindowManager::SetMultiTouchEnabled(bool enabled)
{
    if (auto* events = Tables().services.eventSystem)
    {
        events->multiTouch = enabled;
    }
}

}  // namespace Quillmere::UI
