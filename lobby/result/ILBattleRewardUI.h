#pragma once

#include "engine/ui/Selectable.h"

#include "core/time/TimeTrigger.h"

#include "ui/text/TextRe.h"
#include "ui/text/UINumberJump.h"

#include "lobby/base/widgets/ILCharacterRankView.h"
#include "lobby/base/widgets/ILCharacterView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/chest/ILResultStrips.h"

#include "generated/lobby/layout/ILBattleRewardUINodes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmere::UI
{

/// "BattleResult/ILBattleRewardUI": after a league match's result window, the player's hero with the
/// trophies the award brought (counted up from 0), the hero's league progress and the battle-chest strip
/// (the points gained toward the next chest, or the time to it while no chest is held, counted down once a
/// second). The continue shows once the hero has appeared; it clears the award and quits the match.
/// Opened on the dialog layer. Main thread.
class ILBattleRewardUI : public ILHookedWindow<ILActivity>, public ILBattleRewardUINodes
{
public:
    /// The hero's appearance, then the continue: 0.2 s and 0.5 s.
    static constexpr float kAppearSeconds = 0.7F;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void OnClickContinue();
    /// The trophy count's prefix: "+" before 0 or more, none before a loss.
    static std::string TrophyPrefix(std::int32_t change) { return change >= 0 ? "+" : ""; }

    dm::engine::scene::Ref<UINumberJump> txt_got_trophy;
    std::int32_t got_trophy = 0;
    std::int32_t got_battlechest = 0;
    ILBattleChestResultView chestview;
    /// The player's current hero, as its picture on the role slot.
    std::shared_ptr<ILCharacterView> uiPlayer;

private:
    void SetTrophy();
    void SetBattleChest();
    void SecondTick();
    void ShowContinue();
    void OnSubscribe(bool on) override;
    std::unique_ptr<ILCharacterRankView> crankview;
    Quillmere::Core::TimerHandle appear_;
    bool ticking_ = false;
};

}  // namespace Quillmere::UI
