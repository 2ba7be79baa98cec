#pragma once

#include "engine/module/ModuleClass.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

#include "core/time/IUpdate.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/HistoryCookie.h"

#include "lobby/base/window/EventHooks.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// Base of every lobby window: the window manager creates it by class name ("Quillmere.UI." + the last
/// segment of the window path) and drives it by operation name. Every operation has a default, so a
/// window overrides only what it needs; the bases announce a window that has finished opening with
/// "ShowWindowComplete" and one that was hidden with "HideWindowComplete" (data: its BaseWindow).
/// Main thread.
class ILWindow : public dm::engine::module::ModuleObject,
                 public Quillmere::Core::IUpdate,
                 public std::enable_shared_from_this<ILWindow>
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILWindow";

    /// The manager's record of this window; null before Init and after Destroy.
    BaseWindow* window = nullptr;
    dm::engine::scene::Ref<dm::engine::ui::Canvas> windowRoot;
    bool isfreezed = false;

    void Tick() override {}
    virtual void Init(BaseWindowPtr win);
    virtual void Enter() {}
    virtual void Appeared() {}
    virtual void OnOrderChange() {}
    virtual void OnAdapterLayout(float /*offsetx*/) {}
    virtual HistoryCookiePtr GetHistoryCookie() { return nullptr; }
    virtual bool AbleCancelClose() { return true; }
    virtual void SetHistoryCookie(HistoryCookiePtr /*cookie*/) {}
    virtual void Refresh() {}
    /// Stops the window's sound and announces "HideWindowComplete".
    virtual void Hiding();
    /// The root canvas's object off (when on) / on (when off).
    virtual void Freeze();
    virtual void UnFreeze();
    /// The open sound of the window's module, if it has one.
    virtual void PlayUISound();
    virtual void StopUISound() {}
    virtual void Destroy();
    virtual void OnApplicationPause(bool /*isPaused*/) {}

    /// The window path, empty before Init.
    std::string Name() const;
    /// The last segment of the window path: the module name the tables know it by.
    std::string ModuleName() const;

    /// Registers the operations the manager calls by name on "Quillmere.UI.ILWindow"; subclasses that
    /// are defined with it (or one of its subclasses) as base find them there.
    static void Define(dm::engine::module::ModuleDomain& domain);

protected:
    /// Publishes a window event with this window's record as data.
    void Announce(std::string_view event);
    /// Runs `work` on this window on a later turn of the main thread, unless the window is gone then.
    void Post(std::function<void(ILWindow&)> work);
    dm::engine::scene::GameObject* RootObject() const;
};

/// The class the window manager creates for the window at `path`: "Quillmere.UI." and the path's last
/// segment. A window's class name is this of its UINAME.
std::string WindowClassName(std::string_view path);

}  // namespace Quillmere::UI
