#pragma once

#include "lobby/base/widgets/ILCharacterView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILBattleSingleResultUINodes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmere::UI
{

/// "BattleResult/ILBattleSingleResultUI": a one-player result, the local player's rank and score with
/// their hero, cheering on a victory. No road of the lobby opens it (both PvP results open the team
/// window); its continue only hides itself. Main thread.
class ILBattleSingleResultUI : public ILHookedWindow<ILDialog>, public ILBattleSingleResultUINodes
{
public:
    /// What the window shows of the battle's last match result.
    struct Shown
    {
        std::int32_t ranking = 0;
        std::int32_t score = 0;
        bool victory = false;
    };

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void ShowBattleResult();
    void OnClickContinue();
    /// The rank and score lines of a result.
    static std::string RankText(std::int32_t ranking);
    static std::string ScoreText(std::int32_t score);

    Shown battleResult;
    std::shared_ptr<ILCharacterView> uiPlayer;

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
