#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/BaseDialog.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// What the battle dialogs share over the dialog base: the back key never closes them, children are
/// found under "root", and delayed calls run in real time on the HUD's tweens, tied to the dialog so
/// closing it drops them.
class HudDialog : public BaseDialog
{
public:
    bool AbleCancelClose() override { return false; }

    /// Opens a battle dialog (a native controller) and hands its controller to `ready` once it is open;
    /// a template that is missing shows the window layer's message box instead.
    template <typename T>
    static void Open(std::string_view name, std::function<void(T&)> ready = {})
    {
        WindowManager::OpenDialog(
            std::string(name),
            [ready = std::move(ready)](BaseWindow& win)
            {
                if (auto controller = std::dynamic_pointer_cast<T>(win.SWin); controller && ready)
                {
                    ready(*controller);
                }
            },
            false, false, true);
    }
    /// Closes this dialog by its window name.
    static void CloseByName(std::string_view name) { WindowManager::CloseDialog(std::string(name), false); }

protected:
    /// The T at `path` under "root" (null, logged, when missing).
    template <typename T>
    T* Part(std::string_view path) const
    {
        dm::engine::scene::GameObject* content = root.Get();
        return content != nullptr ? ExtensionUtil::FindComponent<T>(content->GetTransform(), path) : nullptr;
    }
    dm::engine::scene::GameObject* PartObject(std::string_view path) const
    {
        dm::engine::scene::GameObject* content = root.Get();
        return content != nullptr ? ExtensionUtil::FindGo(content->GetTransform(), path) : nullptr;
    }
    /// `call` after `seconds` of real time, unless the dialog drops its calls first.
    dm::engine::loop::TweenId Later(float seconds, std::function<void()> call)
    {
        dm::engine::loop::TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
        return tweens != nullptr ? tweens->DelayedCall(seconds, std::move(call), true, this)
                                 : dm::engine::loop::TweenId{};
    }
    void Cancel(dm::engine::loop::TweenId& id)
    {
        if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
        {
            tweens->Kill(id);
        }
        id = {};
    }
    void DropCalls()
    {
        if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
        {
            tweens->KillAll(this);
        }
    }
};

}  // namespace Quillmere::UI
