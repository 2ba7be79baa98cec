#pragma once

#include "battle/entity/IPropertyOwner.h"
#include "battle/entity/Property.h"

#include <cstdint>
#include <map>

namespace GamePlay
{

/// A hero's statistics: base + upgrade + the sum of the powerups' contributions, with change events.
class PlayerProperty : public Property
{
public:
    PlayerProperty() = default;
    const PlayerProperty* AsPlayerProperty() const override { return this; }

    IPropertyOwner* m_player = nullptr;
    std::map<PropertyType, Fixed> upgrade_propertys;
    /// Per statistic, one contribution per powerup id.
    std::map<PropertyType, std::map<std::int32_t, Fixed>> ability_pro;
    /// Bot weights; never part of Get.
    std::map<PropertyType, Fixed> aiPropertys;
    Fixed exp;
    std::int32_t Level = 1;
    Fixed InitialMoveSpeed;

    /// Takes the hero's base statistics; HP and SP are filled later by Reset.
    void Setup(IPropertyOwner* player);

    using Property::HP;
    using Property::SP;
    using Property::ultimateSP;
    void HP(Fixed v) override;
    void SP(Fixed v) override;
    void ultimateSP(Fixed v) override;

    Fixed EXP() const { return exp; }
    /// Only announces the proposed value; the match's upgrade rule stores it.
    void EXP(Fixed v);

    Fixed AttackerRageFactor() const;
    Fixed JumpDamageUpFactor() const;
    Fixed throwDamage() const override;
    Fixed meleeDamage() const override;

    Fixed Get(PropertyType type) const override;
    void Reset() override;
    void Dispose() override;

private:
    void Announce(const char* key);
};

}  // namespace GamePlay
