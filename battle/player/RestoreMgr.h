#pragma once

#include "battle/entity/PlayerComponent.h"

namespace GamePlay
{

class Player;

/// Out-of-fight HP regeneration (PvP and the hero trial only), SP regeneration, and the SP the held
/// dash spends. SP never goes below zero.
class RestoreMgr : public PlayerComponent
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    Fixed hp_return_timer;
    Fixed sp_return_timer;
    Fixed sp_consume_timer;
    bool sp_return_pause = false;
    Fixed shield_return_timer;

    void ConsumeSP(Fixed dt);
    void ReturnHP(Fixed dt);
    void ReturnSP(Fixed dt);

protected:
    /// While the battle is Playing and the hero lives: spend, heal, regain.
    void OnSimulate(Fixed dt) override;

private:
    GamePlay::Player* hero() const;
};

}  // namespace GamePlay
