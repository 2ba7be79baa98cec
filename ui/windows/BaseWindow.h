#pragma once

#include "engine/module/ModuleClass.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

#include "core/pools/IPoolObject.h"
#include "core/pools/ResourceObjectPool.h"

#include "ui/windows/HistoryCookie.h"

#include <any>
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

class SWindow;

/// The window manager's pooled wrapper of one open window: it owns the root canvas and forwards each
/// life-cycle call to the controller, a native SWindow by a virtual call or a lobby-module object by
/// method name. A call by name that fails (an error raised by the module, an argument the module does
/// not take) is logged with the window and method and answered as if the method were missing, so the
/// manager's tables stay as they were.
class BaseWindow : public Quillmere::Resource::IPoolObject, public std::enable_shared_from_this<BaseWindow>
{
public:
    static constexpr int kDefaultDepth = 50;

    /// The order span of the window: the next window in front goes this far above it.
    int uiDepth = kDefaultDepth;
    dm::engine::scene::Ref<dm::engine::ui::Canvas> windowRoot;
    bool dontDestroy = false;
    /// The full name ("Character/ILCharacterUI"); empty when none.
    std::string name;
    /// Auto-destroy passes while hidden.
    int counter = 0;
    std::shared_ptr<SWindow> SWin;
    std::shared_ptr<dm::engine::module::ModuleObject> ILWin;
    /// The lobby-module controller's "Tick", looked up once per controller.
    const dm::engine::module::ModuleMethod* _tickCacheMethod = nullptr;
    /// The one argument of one-argument calls by name, reused.
    std::array<std::any, 1> param;

    /// The root canvas's object is active itself.
    bool Active() const;
    void SetDontDestroy(bool value) { dontDestroy = value; }

    /// The wrapper's own Destroy, run when it returns to its pool.
    void Cleanup() override;
    virtual void Init(dm::engine::ui::Canvas* root);
    /// Switches the root object on first.
    virtual void Enter();
    virtual void Appeared();
    virtual void OnOrderChange();
    virtual void OnAdapterLayout(float offsetx);
    /// False without a controller.
    virtual bool AbleCancelClose();
    /// None without a controller.
    virtual HistoryCookiePtr GetHistoryCookie();
    virtual void SetHistoryCookie(const HistoryCookiePtr& cookie);
    virtual void Refresh();
    virtual void Tick();
    /// Switches the root object off first.
    virtual void Hiding();
    virtual void OnApplicationPause(bool isPaused);
    /// Drops the controller (after its Destroy) and the root object; the wrapper is then like new.
    virtual void Destroy();
    virtual bool IsDontDestroy() const { return dontDestroy; }

private:
    std::any CallModule(std::string_view method);
    std::any CallModule(std::string_view method, std::any argument);
    std::any RunModule(const dm::engine::module::ModuleMethod* method, std::string_view name,
                       std::size_t argc);
    bool tickLooked_ = false;
};

using BaseWindowPtr = std::shared_ptr<BaseWindow>;
using BaseWindowPool = Quillmere::Resource::ObjectPool<BaseWindow>;

}  // namespace Quillmere::UI
