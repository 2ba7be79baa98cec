#pragma once

#include "battle/entity/PlayerComponent.h"

#include <vector>

namespace GamePlay
{

class Player;

/// A downed hero's revive progress: every rescuer in its downed zone adds one battle step per step;
/// without one the progress decays four steps per step. At the revive duration the hero respawns
/// where it lies.
class ResurgenceMgr : public PlayerComponent
{
public:
    float reviveTimer = 0.0f;
    bool gettingRevivedThisFrame = false;
    bool isWaitngResurgence = false;
    /// The rescuers recorded for the current attempt's analytics.
    std::vector<GamePlay::Player*> saveFriends;

    ResurgenceMgr();

    /// One step of progress from `rescuer`; the first of an attempt shows the revive clock.
    void AddReviveTime(GamePlay::Player& rescuer);
    void RemoveSaver(GamePlay::Player& rescuer);
    /// Back on its feet at the downed zone, with a share of its HP.
    void Resurgence();

    void Dispose() override;

protected:
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;

private:
    GamePlay::Player* hero() const;
};

/// The rescuer's side: standing in a downed team-mate's zone feeds its revive progress; a taken hit
/// stops that for a second.
class SaveFriendMgr : public PlayerComponent
{
public:
    static constexpr float breakDuration = 1.0f;
    dm::engine::fixmath::Fixed breakTimer;

    /// Whether this hero may revive through the collider, and the downed team-mate it belongs to.
    bool canSave(dm::engine::physics::ColliderHandle collider, GamePlay::Player*& target) const;
    void TriggerStaySaveFriend(dm::engine::physics::ColliderHandle collider);
    void TriggerExitSaveFriend(dm::engine::physics::ColliderHandle collider);
    void BreakSave();

protected:
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;

private:
    GamePlay::Player* hero() const;
};

}  // namespace GamePlay
