/*
 * Declares the pause dialog's parts and handlers: Init fills the references, while Enter and
 * Hiding go through Subscribe to connect and disconnect the buttons.
 */
#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/ImageRe.h"
#include "ui/widgets/ButtonRe.h"

#include <string_view>

namespace Quillmere::UI
{

/// The pause dialog: resume, quit (after a confirmation), and the sound-effect and music switches.
class PauseUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/PauseUI";
    // Seconds for the fade-in, also passed to both field-of-view calls.
    static constexpr float kFadeSeconds = 0.15f;
    static constexpr float kPauseFov = 17.5f;

    // Init adds this component to the content object if it lacks one; its alpha drives the fade.
    dm::engine::scene::Ref<dm::engine::ui::CanvasGroup> canvasGroup;
    dm::engine::scene::Ref<ButtonRe> continue_btn;
    dm::engine::scene::Ref<ButtonRe> quit_btn;
    dm::engine::scene::Ref<ButtonRe> sfx_btn;
    dm::engine::scene::Ref<ImageRe> sfx_img;
    dm::engine::scene::Ref<ButtonRe> music_btn;
    dm::engine::scene::Ref<ImageRe> music_img;

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Hiding() override;

    void OnClickContinueBtn();
    void OnClickQuitBtn();
    void OnSfxToggleChange();
    void OnMusicToggleChange();

private:
    void Subscribe(bool on);
};

}  // namespace Quillmere::UI
