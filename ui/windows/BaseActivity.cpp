/*
 * Takes a full-screen window from entry to the point where it counts as shown. Enter either posts
 * PostEnter at once or starts an alpha tween and sets showtime, which Tick counts down to the same
 * PostEnter. Both paths end in Appeared, which clears out other windows and announces this one.
 * The tween only drives the picture; the countdown alone decides when the fade is over.
 */
#include "ui/windows/BaseActivity.h"

#include "engine/loop/TweenManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include "core/events/EventsManager.h"
#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

#include <cmath>

namespace Quillmere::UI
{

void BaseActivity::Init(BaseWindow& win)
{
    SWindow::Init(win);
    if (auto* canvas = windowRoot.Get())
    {
        root = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(canvas->GetTransform(), "root");
    }
}

void BaseActivity::Enter()
{
    SWindow::Enter();
    dm::engine::scene::GameObject* rootObject = RootObject();
    if (!root || !showAnimation || rootObject == nullptr)
    {
        // Posted rather than called, so that Appeared does not run inside Enter.
        PostOnMainThread([](SWindow& self) { static_cast<BaseActivity&>(self).PostEnter(); });
        return;
    }
    auto& group = rootObject->GetOrAddComponent<dm::engine::ui::CanvasGroup>();
    group.alpha = 0.0f;
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        // Both lambdas go through the Ref because the canvas group may be destroyed before the
        // tween ends; the getter then answers the end value.
        dm::engine::scene::Ref<dm::engine::ui::CanvasGroup> target(&group);
        tweens->To([target] { return target ? target->alpha : 1.0f; },
                   [target](float a)
                   {
                       if (auto* g = target.Get())
                       {
                           g->alpha = a;
                       }
                   },
                   1.0f, {.target = &group, .duration = SHOW_TIME, .unscaled = true});
    }
    else
    {
        group.alpha = 1.0f;
    }
    showtime = SHOW_TIME;
}

void BaseActivity::Tick()
{
    if (showtime <= 0.0f)
    {
        return;
    }
    // Real frame time: a window that fades in while the game is paused must still appear.
    dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet();
    if (auto* canvas = windowRoot.Get())
    {
        world = &canvas->GetWorld();
    }
    // With no world to ask, the countdown stands still instead of finishing.
    showtime -= world != nullptr ? world->Time().unscaledDeltaTime : 0.0f;
    // An exact 0 counts too, or a fade that lands on it would never end.
    if (showtime <= 0.0f)
    {
        // Cleared before PostEnter, so the next Tick stops at its guard and one fade reports only
        // once.
        showtime = 0.0f;
        PostEnter();
    }
}

void BaseActivity::PostEnter()
{
    Appeared();
}

void BaseActivity::Appeared()
{
    SWindow::Appeared();
    // Runs before the event, so listeners find the clearing already done.
    WindowManager::ClearZombiesUI();
    if (window != nullptr)
    {
        Quillmere::Core::EventsManager::Publish("ShowWindowComplete",
                                                std::any(window->weak_from_this().lock()));
    }
}

void BaseActivity::OnAdapterLayout(float offsetx)
{
    InsetForNotch(root.Get(), offsetx);
}

void BaseActivity::InsetForNotch(dm::engine::ui::RectTransform* rect, float offsetx)
{
    if (offsetx == 0.0f || rect == nullptr)
    {
        return;
    }
    // The sign is dropped: -44.7 gives a = 44, so offsetMin is (44, 0) and offsetMax is (-44, 0).
    // Vertical offsets are overwritten with 0.
    const float a = std::trunc(std::fabs(offsetx));
    rect->SetOffsetMin({a, 0.0f});
    rect->SetOffsetMax({-a, 0.0f});
}

void BaseActivity::Destroy()
{
    root = {};
    showAnimation = false;
    showtime = 0.0f;
    SWindow::Destroy();
}

}  // namespace Quillmere::UI
