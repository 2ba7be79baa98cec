#pragma once

#include "engine/ui/Selectable.h"

#include "core/time/TimeTrigger.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/layout/ILBattleMultiResultUINodes.h"

#include <array>
#include <cstdint>
#include <vector>

class ContentGroup;

namespace Quillmere::UI
{

/// "BattleResult/ILBattleMultiResultUI": the PvP result window. The local team's heroes on the blue
/// side and the others on the red side with their kills, deaths and score, the MVP and the player's
/// own hero marked, the win or loss title and, in league matches, the trophies gained. Its continue
/// quits the match (the lobby goes back to the hall). Main thread.
class ILBattleMultiResultUI : public ILHookedWindow<ILDialog>, public ILBattleMultiResultUINodes
{
public:
    static constexpr int WIN_SOUND = 36;
    static constexpr int LOSE_SOUND = 32;
    /// The continue button shows this long (unscaled) after the window opens.
    static constexpr float kContinueDelaySeconds = 1.0F;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;

    void OnClickContinue();
    /// The trophy text: "+" before a gain of 1 or more, none before 0 or a loss.
    static std::string TrophyText(std::int32_t change);

    dm::engine::scene::Ref<ContentGroup> tran_group_blue;
    dm::engine::scene::Ref<ContentGroup> tran_group_red;

    /// The local team's rows and the others', in the battle's order.
    static void AssignMember(const std::vector<ILBattleSystem::ResultRow>& rows, std::int64_t me,
                             std::vector<ILBattleSystem::ResultRow>& blue,
                             std::vector<ILBattleSystem::ResultRow>& red);
    void ShowContinue();

private:
    void OnSubscribe(bool on) override;
    void SetUI();
    /// One cell per player: hero icon, name, kills, deaths, trophies, the MVP and "me" marks, and the
    /// podium under the side that won.
    void SetPlayerGroup(ContentGroup* group, const std::vector<ILBattleSystem::ResultRow>& members, bool win);
    Quillmere::Core::TimerHandle continue_;
};

}  // namespace Quillmere::UI
