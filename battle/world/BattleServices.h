#pragma once

#include "battle/entity/ActorContext.h"

namespace GamePlay::World
{

/// The battle session as the actors see it (IBattleServices): the world's heroes and monsters, the
/// local side, the heal road, the frame schedule, the battle state, the bots' movement switch and the ways
/// out of the battle.
/// Every answer comes from the session's current world; without one it answers none or false.
class BattleServices final : public IBattleServices
{
public:
    Actor* GetPlayer(std::int64_t guid) override;
    void ReturnBlood(Actor& actor, dm::engine::fixmath::Fixed value, std::int64_t casterId) override;
    bool AreOpponents(const Actor& actor) override;
    void RegisterFrame(int delayFrame, std::function<void()> action) override;
    bool IsWaitEnd() override;
    bool IsPlaying() override;
    const std::vector<Actor*>* GetPlayers() override;
    const std::vector<Actor*>* GetMonsters() override;
    Actor* LocalPlayer() override;
    std::optional<std::int64_t> LocalRoleId() override;
    bool BotsMayMove() override;
    void LeaveBattle(int leaveMatchType) override;
    void MatchEnd() override;
    void MatchQuit(int leaveMatchType) override;
};

}  // namespace GamePlay::World
