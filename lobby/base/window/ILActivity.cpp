/*
 * Opens full-screen lobby screens, either at once or with a fade-in. Enter either posts PostEnter
 * straight away or starts the fade and sets showtime, which Tick counts down before calling
 * PostEnter itself. By default PostEnter leads to Appeared, where the superseded screens are
 * cleared, so they stay behind this one until its fade is over.
 */
#include "lobby/base/window/ILActivity.h"

#include "engine/loop/TweenManager.h"
#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"

#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/BaseActivity.h"
#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

void ILActivity::Init(BaseWindowPtr win)
{
    // The base Init runs first because window and windowRoot are read right after it.
    ILWindow::Init(win);
    if (window != nullptr)
    {
        window->uiDepth = ACTIVITY_DEPTH;
    }
    if (auto* canvas = windowRoot.Get())
    {
        root = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(canvas->GetTransform(), "root");
    }
}

void ILActivity::Enter()
{
    ILWindow::Enter();
    dm::engine::scene::GameObject* rootObject = RootObject();
    if (!showAnimation || rootObject == nullptr)
    {
        // After the whole open call, the opener's callback included.
        Post([](ILWindow& self) { static_cast<ILActivity&>(self).PostEnter(); });
        return;
    }
    auto& group = rootObject->GetOrAddComponent<dm::engine::ui::CanvasGroup>();
    group.alpha = 0.0f;
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        // The tween works through a Ref, since the screen can be destroyed in mid-fade; a vanished
        // group then reads as fully opaque and writes are skipped.
        dm::engine::scene::Ref<dm::engine::ui::CanvasGroup> target(&group);
        tweens->To([target] { return target ? target->alpha : 1.0f; },
                   [target](float a)
                   {
                       if (auto* g = target.Get())
                       {
                           g->alpha = a;
                       }
                   },
                   1.0f, {.target = &group, .duration = SHOW_TIME});
    }
    else
    {
        group.alpha = 1.0f;
    }
    // Tick, not the tween, ends the opening, so PostEnter still comes after 0.6 seconds when there
    // is no tween manager.
    showtime = SHOW_TIME;
}

void ILActivity::Tick()
{
    // Also keeps PostEnter from running again on later frames once the countdown has ended.
    if (showtime <= 0.0f)
    {
        return;
    }
    // With frames of 0.25 seconds, 0.6 falls to 0.35, 0.1 and then -0.15, so the third frame
    // finishes the opening.
    showtime -= TimeUtility::deltaTime();
    // An exact 0 counts too, or a fade that lands on it would never end.
    if (showtime <= 0.0f)
    {
        showtime = 0.0f;
        PostEnter();
    }
}

void ILActivity::Appeared()
{
    ILWindow::Appeared();
    WindowManager::ClearZombiesUI();
    PlayUISound();
    Announce("ShowWindowComplete");
}

void ILActivity::OnAdapterLayout(float offsetx)
{
    BaseActivity::InsetForNotch(root.Get(), offsetx);
}

void ILActivity::Destroy()
{
    root = {};
    ILWindow::Destroy();
}

void ILActivity::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass(std::string(kClassName), domain.FindClass(ILWindow::kClassName), {})
        .Method("PostEnter", &ILActivity::PostEnter);
}

}  // namespace Quillmere::UI
