/*
 * Runs the unlock banner as a sequence: Enter resets it to the panel, ShowModule fills in picture
 * and name, a click on the close button starts two tweens, and EndFlight follows them with a burst
 * and a delayed Close. The three tween ids are the shared state: Flying reads two of them to turn
 * away repeated clicks, and KillFlight clears them when the window is entered again, hidden or
 * destroyed. Close is where the guide is moved on, whether or not there was a flight.
 */
#include "lobby/hall/ILModuleUnlockUI.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/hall/GuideText.h"
#include "lobby/hall/ILGuide.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallSystem.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

// The mapped point is the target's pivot, so the centre lies (0.5 - pivot) of the size away.
// Mapped (100, 50), size (80, 40) and pivot (0, 1) give (100 + 40, 50 - 20) = (140, 30); a pivot
// of (0.5, 0.5) changes nothing.
Vector2 ILModuleUnlockUI::FlyDestination(Vector2 mapped, Vector2 size, Vector2 pivot)
{
    return {mapped.x + size.x * (0.5f - pivot.x), mapped.y + size.y * (0.5f - pivot.y)};
}

void ILModuleUnlockUI::Init(BaseWindowPtr win)
{
    InitBound<ILModuleUnlockUINodes>(win, *this);
    clickoutclose = false;
    if (auto* body = root.Get())
    {
        go_unlock = body;
        txt_icon = ExtensionUtil::GetText(body->GetTransform(), "icon/Text");
        img_module_icon =
            ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(body->GetTransform(), "icon");
        txt_name = ExtensionUtil::GetText(body->GetTransform(), "name");
        pfx = ExtensionUtil::FindComponent<Quillmere::Tool::ParticlePlayData>(
            body->GetTransform(), "light/Effect_UI_ILModuleUnlockUI");
        btn_close = ExtensionUtil::FindGo(body->GetTransform(), "closebtn");
    }
}

void ILModuleUnlockUI::Enter()
{
    ILHookedWindow::Enter();
    MonoUtils::SetActive(go_bg.Get(), true);
    // The light and the burst draw one over the window.
    ILWindowEffects::Play(pfx.Get(), windowRoot.Get(), 1);
    ILWindowEffects::Order(BoomEffect(), windowRoot.Get(), 1);
    WindowManager::SetIsAbleCheckTopClose(false);
    // A second Enter during the flight starts over from the unlock panel.
    KillFlight();
    // The old tweens are gone by now, so nothing moves the icon away again after it is placed
    // here.
    if (auto* fly = icon_fly.Get(); fly != nullptr && img_module_icon)
    {
        const auto* panel = root ? root->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
        // The banner icon's position is relative to its panel, so the panel's own offset is added:
        // an icon at (0, 40) in a panel at (10, -20) starts the flight at (10, 20).
        fly->anchoredPosition =
            img_module_icon->anchoredPosition + (panel != nullptr ? panel->anchoredPosition : Vector2{});
        // An earlier flight leaves the icon shrunk, down to FLY_SCALE, so its scale is set back
        // along with its place.
        fly->GetTransform().SetLocalScale(img_module_icon->GetTransform().LocalScale());
    }
    MonoUtils::SetActive(icon_fly.Get(), false);
    MonoUtils::SetActive(fly_boom_pfx.Get(), false);
    MonoUtils::SetActive(go_unlock.Get(), true);
}

void ILModuleUnlockUI::ShowModule(ILGuide* step, int module)
{
    // Kept for the click, which asks flyTarget for this module's button.
    moduleId = module;
    // A missing step, row or parameter list all end as null here, which leaves the pictures as
    // they are and the name empty.
    const auto* texts =
        step != nullptr && step->cfg != nullptr && step->cfg->uiParams ? &*step->cfg->uiParams : nullptr;
    // Item 0 names the module's picture, shown on the banner and on the icon that flies to the hall.
    const std::string sprite = texts != nullptr && !texts->empty() ? (*texts)[0] : std::string();
    for (dm::engine::ui::RectTransform* rect : {img_module_icon.Get(), icon_fly.Get()})
    {
        auto* image = rect != nullptr ? rect->GetGameObject().GetComponent<dm::engine::ui::Image>() : nullptr;
        if (image != nullptr && !sprite.empty())
        {
            KernoExt::SetSprite(*image, sprite);
            image->color = dm::engine::scene::Color{1.0f, 1.0f, 1.0f, 1.0f};
            image->SetVerticesDirty();
        }
    }
    // Term and text are both cleared, so neither icon carries a caption from an earlier module.
    for (auto* label : {txt_icon.Get(), txt_fly.Get()})
    {
        if (label != nullptr)
        {
            label->term.clear();
            label->text.clear();
            label->SetVerticesDirty();
        }
    }
    SetTermText(txt_name.Get(), texts != nullptr && texts->size() > 1 ? (*texts)[1] : std::string());
}

void ILModuleUnlockUI::OnClickClose()
{
    // Flying() stays true during the burst as well, through the delayed close's id, so a second
    // click neither restarts the flight nor closes early.
    if (Flying())
    {
        return;
    }
    dm::engine::scene::Transform* target = flyTarget ? flyTarget(moduleId) : nullptr;
    auto* fly = icon_fly.Get();
    auto* self = RootObject();
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    // Whatever the flight lacks, the window still closes and the guide still moves on; an unset
    // flyTarget ends here too.
    if (target == nullptr || fly == nullptr || self == nullptr || tweens == nullptr)
    {
        Close();
        return;
    }
    MonoUtils::SetActive(icon_fly.Get(), true);
    MonoUtils::SetActive(fly_boom_pfx.Get(), false);
    MonoUtils::SetActive(go_unlock.Get(), false);
    MonoUtils::SetActive(go_bg.Get(), false);
    // Both canvases share the screen, so the target's place maps into this window's rect directly.
    const Vector3 local = self->GetTransform().InverseTransformPoint(target->Position());
    // Without a rect the mapped point itself is the goal: a size of 0 makes the offset 0 whatever
    // the pivot.
    Vector2 size{};
    Vector2 pivot{0.5f, 0.5f};
    if (auto* rect = target->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
    {
        size = rect->sizeDelta;
        pivot = rect->pivot;
    }
    const Vector2 destination = FlyDestination({local.x, local.y}, size, pivot);
    dm::engine::loop::TweenDef scale;
    scale.target = fly;
    scale.duration = FLY_SECONDS;
    scale.unscaled = true;
    auto& t = fly->GetTransform();
    // The closures of both tweens hold the icon by plain reference or pointer, so they must be
    // killed before it goes. Hiding and Destroy do that through KillFlight.
    flyScale_ = tweens->To([&t] { return t.LocalScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); },
                           Vector3{FLY_SCALE, FLY_SCALE, FLY_SCALE}, scale);
    dm::engine::loop::TweenDef move;
    move.target = fly;
    move.duration = FLY_SECONDS;
    move.unscaled = true;
    // Only the move carries a completion step; the scale runs for the same time and needs none.
    move.onComplete = [this] { EndFlight(); };
    flyMove_ = tweens->To([fly] { return fly->anchoredPosition; },
                          [fly](Vector2 p) { fly->anchoredPosition = p; }, destination, move);
}

void ILModuleUnlockUI::EndFlight()
{
    // The flight is over, so its ids are dropped; from here until pfx_tweem is set, Flying() is
    // false.
    flyMove_ = {};
    flyScale_ = {};
    auto* fly = icon_fly.Get();
    auto* boom = fly_boom_pfx.Get();
    if (fly != nullptr && boom != nullptr)
    {
        boom->anchoredPosition = fly->anchoredPosition;
    }
    MonoUtils::SetActive(fly_boom_pfx.Get(), true);
    MonoUtils::SetActive(icon_fly.Get(), false);
    // The effect's own length counts when it is above 0: a time_max of 1.2 waits 1.2 s, while 0 or
    // a missing effect waits BOOM_SECONDS, 0.3 s.
    float seconds = BOOM_SECONDS;
    if (auto* effect = BoomEffect())
    {
        effect->Play(false);
        if (effect->time_max > 0.0f)
        {
            seconds = effect->time_max;
        }
    }
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        pfx_tweem = tweens->DelayedCall(
            seconds,
            [this]
            {
                // Cleared before Close, so that a KillFlight during the closing does not try to
                // kill the call that is now running.
                pfx_tweem = {};
                Close();
            },
            true, this);
    }
    else
    {
        Close();
    }
}

void ILModuleUnlockUI::KillFlight()
{
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        for (auto id : {flyMove_, flyScale_, pfx_tweem})
        {
            if (!id.IsNull())
            {
                // The flight is cut off without its completion step, so a killed move does not go
                // on to the burst and the close.
                tweens->Kill(id, false);
            }
        }
    }
    // Cleared even when there is no tween manager; an id left behind would keep Flying() true and
    // block the close button.
    flyMove_ = {};
    flyScale_ = {};
    pfx_tweem = {};
}

void ILModuleUnlockUI::Close()
{
    // The dialog is closed before the guide goes on, so the next step does not start under a
    // banner still open.
    WindowManager::CloseDialog(std::string(UINAME), true);
    ILGuideSystem::Instance()->Next();
}

void ILModuleUnlockUI::OnSubscribe(bool on)
{
    const auto click = Quillmere::Core::Action::Bind<&ILModuleUnlockUI::OnClickClose>(this);
    if (on)
    {
        ExtensionUtil::AddClickEvent(btn_close.Get(), click);
    }
    else
    {
        ExtensionUtil::RemoveClickEvent(btn_close.Get(), click);
    }
}

void ILModuleUnlockUI::Hiding()
{
    // The delayed close is forgotten; a running flight ends without its close.
    KillFlight();
    // Enter switched this check off; it comes back on only if the hall is still the current place.
    if (ILHallSystem::InHall())
    {
        WindowManager::SetIsAbleCheckTopClose(true);
    }
    ILHookedWindow::Hiding();
}

void ILModuleUnlockUI::Destroy()
{
    // Comes before the references are cleared and the base tears the window down, because running
    // tweens still point at the icon.
    KillFlight();
    btn_close = nullptr;
    icon_fly = nullptr;
    fly_boom_pfx = nullptr;
    img_module_icon = nullptr;
    go_bg = nullptr;
    go_unlock = nullptr;
    ILHookedWindow::Destroy();
}

// Looked up at each call, not stored. Null when the node or its component is missing, in which
// case EndFlight plays nothing and uses the fallback time.
Quillmere::Tool::ParticlePlayData* ILModuleUnlockUI::BoomEffect() const
{
    auto* boom = fly_boom_pfx.Get();
    return boom != nullptr ? boom->GetGameObject().GetComponent<Quillmere::Tool::ParticlePlayData>()
                           : nullptr;
}

}  // namespace Quillmere::UI
