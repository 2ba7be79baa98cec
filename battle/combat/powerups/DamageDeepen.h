#pragma once

#include "battle/combat/powerups/Powerup.h"

namespace GamePlay::Powerup
{

/// Every hit of the hero deepens the target: a DamageDeepen buff extended by duration per hit and
/// stacking up to tierLimit, the target taking ratio × stacks more damage.
class DamageDeepen : public Powerup
{
public:
    Fixed ratio;
    Fixed duration;
    Fixed tierLimit;

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

}  // namespace GamePlay::Powerup
