#pragma once

#include "battle/entity/DamageDefine.h"
#include "battle/entity/StateBase.h"

namespace GamePlay
{

class Player;

/// The hero's death: while the battle is Playing, the hero's colliders go off, its discs vanish, the
/// kill is recorded and reported, and one second later its downed zone opens for rescuers.
class DeadState final : public StateBase
{
public:
    DamegeSource damageType = DamegeSource::none;
    /// The killer's hero, or none; set by the hero's Die.
    Player* attacker = nullptr;

    void OnEnter() override;

    /// The downed zone opens one second later (with the revive bar where team-mates may revive).
    void EnableDeathColliderAfterDelay();
    /// Every disc the hero threw vanishes, last thrown first.
    void DisposeDisc();
    void PlayDeathPFX();
    /// The killer stored, then a kill or a suicide reported to the runner (neither without a killer).
    void RecordKiller();
    Player* m_player() const;
};

}  // namespace GamePlay
