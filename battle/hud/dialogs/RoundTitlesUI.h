#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/effects/ParticlePlayData.h"
#include "ui/text/TextRe.h"

#include <string_view>

namespace Quillmere::UI
{

/// A round's title ("READY", "GO", a level's number) or the boss warning, shown for a while in real
/// time; then the dialog closes itself.
class RoundTitlesUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/RoundTitlesUI";
    /// audio_effect_boss_alarm
    static constexpr int kBossAlarm = 56;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> obj_warning;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfx_warning;
    dm::engine::scene::Ref<TextRe> titleText;

    void ShowString(std::string_view term, float delay);
    void ShowWarning(std::string_view term, float delay);
    void HideString();

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Hiding() override;
};

}  // namespace Quillmere::UI
