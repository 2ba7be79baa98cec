/*
 * Runs the pause dialog: it fades in, changes the camera's field of view, and lets its buttons
 * resume, quit or switch sound. Init finds the parts, Enter connects them and marks the current
 * volumes, and Hiding disconnects them. The class lifts the battle's pause on resume but doesn't
 * set it, so the pause has to come from outside. The volumes live in the HudServices options; the
 * dialog keeps no copy and reads them again on each press.
 */
#include "battle/hud/dialogs/PauseUI.h"

#include "engine/scene/GameObject.h"

#include "core/util/KernoExt.h"

#include "battle/entity/BattleUtil.h"
#include "battle/hud/core/HudServices.h"
#include "battle/world/BattleManager.h"

namespace Quillmere::UI
{

namespace
{

void Mark(ImageRe* image, bool on)
{
    if (image != nullptr)
    {
        KernoExt::SetSprite(*image, on ? "pause_mosic_on" : "pause_mosic_off");
    }
}

}  // namespace

void PauseUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    // Its ways out are its buttons: a tap on the shade would close it over a battle still held.
    clickoutclose = false;
    if (auto* content = root.Get())
    {
        canvasGroup = &content->GetOrAddComponent<dm::engine::ui::CanvasGroup>();
    }
    continue_btn = Part<ButtonRe>("btn_resume");
    quit_btn = Part<ButtonRe>("btn_quit_match");
    sfx_btn = Part<ButtonRe>("btn_sfx");
    sfx_img = Part<ImageRe>("btn_sfx/Checkmark");
    music_btn = Part<ButtonRe>("btn_mosic");
    music_img = Part<ImageRe>("btn_mosic/Checkmark");
}

void PauseUI::Subscribe(bool on)
{
    using Click = ExtensionUtil::ClickCallback;
    // One list serves both directions, so each handler added in Enter is removed with the same
    // binding in Hiding.
    const auto wire = [on](ButtonRe* button, const Click& click)
    {
        if (on)
        {
            ExtensionUtil::AddClickEvent(button, click);
        }
        else
        {
            ExtensionUtil::RemoveClickEvent(button, click);
        }
    };
    wire(continue_btn.Get(), Click::Bind<&PauseUI::OnClickContinueBtn>(this));
    wire(quit_btn.Get(), Click::Bind<&PauseUI::OnClickQuitBtn>(this));
    wire(sfx_btn.Get(), Click::Bind<&PauseUI::OnSfxToggleChange>(this));
    wire(music_btn.Get(), Click::Bind<&PauseUI::OnMusicToggleChange>(this));
}

void PauseUI::Enter()
{
    HudDialog::Enter();
    Subscribe(true);
    if (auto* group = canvasGroup.Get())
    {
        // Starts invisible; the unscaled fade runs even while game time is stopped, and the target
        // this lets DropCalls end it in Hiding.
        group->alpha = 0.0f;
        if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
        {
            // The tween holds a Ref, so its steps do nothing once the canvas group is gone.
            dm::engine::scene::Ref<dm::engine::ui::CanvasGroup> ref(group);
            tweens->To([ref] { return ref ? ref->alpha : 1.0f; },
                       [ref](float a)
                       {
                           if (ref)
                           {
                               ref->alpha = a;
                           }
                       },
                       1.0f, {.target = this, .duration = kFadeSeconds, .unscaled = true});
        }
    }
    HudServices& services = HudServices::Current();
    // The hook may be unset, so it is tested before the call.
    if (services.lerpFov)
    {
        services.lerpFov(kPauseFov, kFadeSeconds);
    }
    // Any volume other than zero counts as on.
    Mark(sfx_img.Get(), services.Options().sfxVolume != 0.0f);
    Mark(music_img.Get(), services.Options().musicVolume != 0.0f);
}

void PauseUI::OnClickContinueBtn()
{
    // With no manager there is nothing to unpause, but the dialog still closes.
    if (BattleManager* manager = BattleManager::instance())
    {
        manager->Unpause();
    }
    if (auto& services = HudServices::Current(); services.resetFov)
    {
        services.resetFov(kFadeSeconds);
    }
    CloseByName(UINAME);
}

void PauseUI::OnClickQuitBtn()
{
    // On confirmation the pause dialog goes first, then the match is left; on cancel it stays.
    GamePlay::BattleUtil::QuitBattleBox("MAP_EVENT_18", "ACCOUNT_CANCEL_HINT6",
                                        [](bool) { CloseByName(UINAME); });
}

void PauseUI::OnSfxToggleChange()
{
    HudServices& services = HudServices::Current();
    // Read before the change: at volume 0.6 this is true, so the call below passes false and the
    // mark goes off.
    const bool on = services.Options().sfxVolume != 0.0f;
    services.SetSfxVolume(!on);
    Mark(sfx_img.Get(), !on);
}

void PauseUI::OnMusicToggleChange()
{
    HudServices& services = HudServices::Current();
    const bool on = services.Options().musicVolume != 0.0f;
    services.SetMusicVolume(!on);
    Mark(music_img.Get(), !on);
}

void PauseUI::Hiding()
{
    Subscribe(false);
    DropCalls();
    HudDialog::Hiding();
}

}  // namespace Quillmere::UI
