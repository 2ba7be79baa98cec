#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

#include "core/time/IUpdate.h"

#include "ui/windows/HistoryCookie.h"

#include <functional>
#include <memory>

namespace Quillmere::UI
{

class BaseWindow;

/// Base of the core's own window controllers. The wrapper that holds it calls these; the defaults do
/// nothing, let the back key close the window and leave no history.
class SWindow : public Quillmere::Core::IUpdate, public std::enable_shared_from_this<SWindow>
{
public:
    /// The wrapper holding this controller; null after Destroy.
    BaseWindow* window = nullptr;
    dm::engine::scene::Ref<dm::engine::ui::Canvas> windowRoot;

    ~SWindow() override = default;

    void Tick() override {}
    virtual void Init(BaseWindow& win);
    virtual void Enter() {}
    virtual void Appeared() {}
    virtual void OnOrderChange() {}
    virtual void OnAdapterLayout(float /*offsetx*/) {}
    virtual bool AbleCancelClose() { return true; }
    virtual HistoryCookiePtr GetHistoryCookie() { return nullptr; }
    virtual void SetHistoryCookie(const HistoryCookiePtr& /*cookie*/) {}
    virtual void Refresh() {}
    virtual void Hiding() {}
    /// Switches the root object off / on again (when it has one).
    virtual void Freeze();
    virtual void UnFreeze();
    virtual void Destroy();
    virtual void OnApplicationPause(bool /*isPaused*/) {}

protected:
    /// Runs `work` on this controller on a later main-loop turn, unless the controller is gone by then.
    /// Without a main-thread queue it runs at once (the miss is logged), so a window still appears.
    void PostOnMainThread(std::function<void(SWindow&)> work);
    /// The root canvas's object, or null.
    dm::engine::scene::GameObject* RootObject() const;
};

}  // namespace Quillmere::UI
