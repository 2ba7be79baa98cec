#pragma once

#include "battle/hud/choice/RandomPowerupPanel.h"
#include "battle/hud/dialogs/HudDialog.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The compact level-up dialog: reels roll an offer, the player takes one reel's series, and a new
/// offer rolls while choices are pending; the battle goes on meanwhile. An offer with nothing in it
/// drops the pending choices and closes.
class GainPowerupSmallUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/GainPowerupSmallUI";

    UIRandomPowerupPanel randomPanel;
    /// Takes the series for the hero; answers whether choices are still pending. Set by the host.
    std::function<bool(const SkillSeriesCfg&)> onChoose;
    /// Drops the hero's pending choices (nothing can be offered). Set by the host.
    std::function<void()> onNothing;

    void Init(BaseWindow& win) override;
    void Hiding() override;

    /// An offer for the local hero.
    void RandomPowerups();
    /// Those series on the reels.
    void AssignPowerups(const std::vector<std::int32_t>& ids);
    /// An offer drawn elsewhere out of `candidates`, on the reels.
    void ShowDrawn(const std::vector<const SkillSeriesCfg*>& candidates,
                   const std::vector<const SkillSeriesCfg*>& offer);
    /// A series was taken: the next offer, or the dialog closes when none is pending.
    void OnChooseAbliitySucceed(bool pending);

private:
    void Empty();
};

}  // namespace Quillmere::UI
