#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace GamePlay
{

/// What the buffs and powerups ask of a hero beyond its body and its parts (IHeroParts): its lunge and
/// attack state, its volley count, its match entry, its current input, its stage record and its alerts.
/// The hero implements it beside Actor; the combat code finds it with dynamic_cast. Each default
/// answers for a hero that lacks the part.
class IHeroCombat
{
public:
    virtual ~IHeroCombat() = default;

    /// A hold (Immovable) stops a melee lunge in progress and leaves the attack state.
    virtual void BreakLunge(bool /*reduceVelocity*/) {}
    virtual void BreakAttackState() {}
    /// Set when an invulnerability ends.
    virtual void justBecomeVulernable(bool) {}

    /// The volley discs of the last throw.
    virtual std::int32_t ParallelCount() const { return 0; }
    virtual void ParallelCount(std::int32_t) {}
    /// The equipped disc.
    virtual std::int32_t EquipmentID() const { return 0; }

    /// The match entry: starting powerup row ids, equipment series ids (emptied once given), the series
    /// the hero may be offered, and its character row.
    virtual std::vector<std::int32_t>* StartingSkills() { return nullptr; }
    virtual std::vector<std::int32_t>* EquipSkills() { return nullptr; }
    virtual const std::vector<std::int32_t>* SkillSeries() const { return nullptr; }
    virtual const CharacterCfg* Character() const { return nullptr; }

    /// The aim point of the current input in world coordinates; zero when there is none.
    virtual dm::engine::fixmath::FixedVector2 CurrentAim() const { return {}; }

    /// The record of the current match stage: one more ultimate cast, damage dealt by an ultimate.
    virtual void AddUltimateCast() {}
    virtual void AddUltimateDamage(float) {}
    /// A short alert above the hero.
    virtual void ShowAlertHUD(std::string_view) {}
};

}  // namespace GamePlay
