/*
 * Runs a dialog's opening, its mask click and its teardown. Enter hooks the mask and, unless
 * enterCompleteAuto is off, goes on to EnterComplete, which picks one of three ways to open: a
 * named clip timed by Tick, a tween with a completion callback, or no animation at all. Each of
 * them leads to PostEnter. Hiding cuts a running animation short, and Destroy unhooks the mask and
 * kills the tween before the references go.
 */
#include "lobby/base/window/ILDialog.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/BaseDialog.h"
#include "ui/windows/WindowManager.h"

#include <limits>

namespace Quillmere::UI
{

namespace
{

// Used for both adding and removing, so that the removal names the same method and object as the
// hook did.
ExtensionUtil::PointerCallback MaskHandler(ILDialog* dialog)
{
    return ExtensionUtil::PointerCallback::Bind<&ILDialog::ClickMaskUI>(dialog);
}

// denorm_min is the smallest positive float, so only a scale of zero or below counts as stopped; a
// slow-motion scale such as 0.01 does not. Without a world the game counts as running.
bool TimeStopped()
{
    const dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet();
    return world != nullptr && world->Time().timeScale < std::numeric_limits<float>::denorm_min();
}

}  // namespace

void ILDialog::Init(BaseWindowPtr win)
{
    ILWindow::Init(win);
    if (auto* canvas = windowRoot.Get())
    {
        if (auto* body = ExtensionUtil::FindGo(canvas->GetTransform(), "root"))
        {
            root = body;
            showAni = body->GetComponent<ILClipPlayer>();
        }
    }
}

dm::engine::scene::Transform* ILDialog::Body() const
{
    dm::engine::scene::GameObject* body = root.Get();
    return body != nullptr ? &body->GetTransform() : nullptr;
}

void ILDialog::Enter()
{
    ILWindow::Enter();
    // The test on maskui keeps a second Enter from hooking the mask again, which would close the
    // dialog twice on one click.
    if (clickoutclose && !maskui)
    {
        if (auto* canvas = windowRoot.Get())
        {
            if (auto* mask = ExtensionUtil::FindGo(canvas->GetTransform(), "mask"))
            {
                maskui = mask;
                ExtensionUtil::AddClickEvent(mask, MaskHandler(this));
                auto* image = mask->GetComponent<dm::engine::ui::Image>();
                maskImg = image;
                // A mask that is already nearly or fully transparent by this threshold keeps its
                // own colour.
                if (image != nullptr && image->color.a > KEEP_MASK_ALPHA)
                {
                    image->color = MASK_COLOR;
                    image->SetVerticesDirty();
                }
            }
        }
    }
    // Keeps Tick idle until EnterComplete starts a clip; with enterCompleteAuto off, that waits
    // until something else calls it.
    showtime = 0.0f;
    PlayUISound();
    if (enterCompleteAuto)
    {
        EnterComplete();
    }
}

void ILDialog::EnterComplete()
{
    if (root && showAnimation)
    {
        ILClipPlayer* player = showAni.Get();
        ILClipState* clip = player != nullptr ? player->State(showAnimName) : nullptr;
        if (clip != nullptr && clip->length > 0.0f)
        {
            // Tick measures from this moment, so it must be set together with showtime.
            sdtime = TimeUtility::realtimeSinceStartup();
            showAnistate = clip;
            showtime = clip->length;
            player->Play(showAnimName);
            return;
        }
        // A player without the clip opens like a body without one: a clip of no length would never end.
        PlayTween();
        return;
    }
    Post([](ILWindow& self) { static_cast<ILDialog&>(self).PostEnter(); });
}

void ILDialog::PlayTween()
{
    dm::engine::loop::TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    dm::engine::scene::GameObject* body = root.Get();
    if (tweens == nullptr || body == nullptr)
    {
        Post([](ILWindow& self) { static_cast<ILDialog&>(self).PostEnter(); });
        return;
    }
    // The tween can outlive the dialog, so its callback holds a weak pointer and does nothing once
    // the dialog is gone.
    std::weak_ptr<ILWindow> weak = weak_from_this();
    // An earlier opening tween is stopped first, so that two of them never drive the same body.
    tweens->Kill(showTween);
    showTween = BaseDialog::PlayShowTween(*tweens, *body,
                                          [weak]
                                          {
                                              if (auto self = weak.lock())
                                              {
                                                  auto& dialog = static_cast<ILDialog&>(*self);
                                                  dialog.showTween = {};
                                                  dialog.PostEnter();
                                              }
                                          });
}

void ILDialog::Tick()
{
    if (showtime <= 0.0f)
    {
        return;
    }
    // Real time is used so that the countdown also runs, and the dialog finishes opening, while
    // the game's time scale is zero.
    const float now = TimeUtility::realtimeSinceStartup();
    showtime -= now - sdtime;
    ILClipPlayer* player = showAni.Get();
    // The clip's position is the share already played: for a 0.5 second clip with 0.2 seconds
    // left, (0.5 - 0.2) / 0.5 = 0.6.
    if (player != nullptr && showAnistate != nullptr && TimeStopped())
    {
        // A paused game does not advance the clip: it is placed and sampled by hand.
        showAnistate->SetNormalizedTime((showAnistate->length - showtime) / showAnistate->length);
        player->Sample();
    }
    sdtime = now;
    if (showtime <= 0.0f)
    {
        // Reset before PostEnter, so the opening already counts as finished for whatever that call
        // sets off.
        showtime = 0.0f;
        PostEnter();
    }
}

void ILDialog::Appeared()
{
    ILWindow::Appeared();
    Announce("ShowWindowComplete");
}

void ILDialog::Hiding()
{
    // A positive showtime means the clip is still playing; zeroing it makes Tick return early, so
    // it no longer calls PostEnter for a dialog on its way out.
    if (ILClipPlayer* player = showAni.Get(); player != nullptr && showtime > 0.0f)
    {
        player->Stop();
        showtime = 0.0f;
    }
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens();
        tweens != nullptr && tweens->IsActive(showTween))
    {
        tweens->Complete(showTween);
    }
    ILWindow::Hiding();
}

void ILDialog::ClickMaskUI(dm::engine::ui::PointerEventData& /*evt*/)
{
    if (window != nullptr)
    {
        WindowManager::CloseDialog(window->name, false);
    }
}

void ILDialog::Destroy()
{
    if (auto* mask = maskui.Get())
    {
        // Has to happen while maskui still refers to the mask, because the handler points at this
        // dialog.
        ExtensionUtil::RemoveClickEvent(mask, MaskHandler(this));
    }
    maskui = {};
    maskImg = {};
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        tweens->Kill(showTween);
    }
    showTween = {};
    root = {};
    showAni = {};
    // A bare pointer obtained from the clip player, so it is dropped along with the player's
    // reference.
    showAnistate = nullptr;
    showtime = 0.0f;
    ILWindow::Destroy();
}

void ILDialog::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass(std::string(kClassName), domain.FindClass(ILWindow::kClassName), {})
        .Method("EnterComplete", &ILDialog::EnterComplete)
        .Method("PostEnter", &ILDialog::PostEnter);
}

}  // namespace Quillmere::UI
