#pragma once

#include "ui/effects/ParticlePlayData.h"
#include "ui/system/AlertType.h"
#include "ui/system/AlertView.h"
#include "ui/windows/BaseDialog.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// The floating notices over everything: a top, a bottom and a counting-number column. The window
/// closes itself once no notice is left; the back key never closes it.
class AlertUI : public BaseDialog
{
public:
    static constexpr std::string_view UINAME = "Common/AlertUI";
    static constexpr std::string_view NUMBER_JUMP_EFFECT = "Effect_UI_AlertUI";
    static constexpr float ALERT_DURATION = 3.0f;

    std::shared_ptr<AlertView> top_view;
    std::shared_ptr<AlertView> bottom_view;
    std::shared_ptr<AlertView> numberJump_view;
    /// The number effect, made once per window on the first number alert.
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> numberJumpEffect;

    void Init(BaseWindow& win) override;
    bool AbleCancelClose() override { return false; }
    void Tick() override;
    void Destroy() override;

    /// A column outside Top, Bottom and NumberJump shows the text in Top (logged).
    void ShowAlert(const std::string& text, Quillmere::Define::AlertType type);
    void ShowNumberAlert(int start, int end, const std::string& prefix, const std::string& suffix,
                         Quillmere::Define::AlertType type = Quillmere::Define::AlertType::NumberJump);
    /// The notices on screen in all columns.
    int ShowCount() const;
    /// Plays the number effect from the start (made from "Effect_UI_AlertUI" the first time).
    void PlayNumberEffect();

private:
    AlertView* ViewOf(Quillmere::Define::AlertType type);
    bool numberEffectMissing_ = false;
};

}  // namespace Quillmere::UI
