#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/PowerupType.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <map>
#include <vector>

namespace GamePlay
{

class Actor;

/// The behaviour object of a powerup; the powerup classes derive from it.
class IPowerup
{
public:
    virtual ~IPowerup() = default;
};

/// What a hero reads of its ultimate while it casts: whether a cast runs and which of its actions are
/// locked.
class IUltimate
{
public:
    virtual ~IUltimate() = default;
    virtual bool IsCasting() const = 0;
    virtual bool NoMove() const = 0;
    virtual bool NoRotate() const = 0;
    virtual bool NoDash() const = 0;
    virtual bool NoThrow() const = 0;
    virtual bool NoAttack() const = 0;
    /// How far the ultimate reaches (bots aim it within this); 0 when it has no reach.
    virtual dm::engine::fixmath::Fixed range() const { return dm::engine::fixmath::Fixed::Zero(); }
};

/// One skill series a hero owns at a level, with the powerup that carries its behaviour. The skill
/// manager of the combat code makes, levels and disposes of them.
struct Skill
{
    /// The series id.
    std::int32_t ID = 0;
    /// 1-based.
    std::int32_t level = 0;
    PowerupType abilityType = PowerupType::None;
    /// From the skill's initialisation to its disposal.
    bool isEnable = false;
    IPowerup* powerup = nullptr;
    const SkillSeriesCfg* skillSeriesCfg = nullptr;
    /// Its place in the manager's list when it was made.
    std::int32_t Index = 0;
    Actor* m_player = nullptr;
    /// The powerup row of the current level.
    const PowerupCfg* cfgLevel = nullptr;
    /// Given at the match start rather than gained.
    bool isInitialPowerup = false;

    /// The series has levels and this one is not the last.
    bool CanUpgrade() const { return skillSeriesCfg != nullptr && skillSeriesCfg->skillIDs && !isMax(); }
    bool isMax() const
    {
        const std::size_t top =
            skillSeriesCfg != nullptr && skillSeriesCfg->skillIDs ? skillSeriesCfg->skillIDs->size() : 0;
        return level >= static_cast<std::int32_t>(top);
    }
};

/// A hero's powerups; the combat code's skill manager implements it. The defaults answer for a hero
/// without powerups.
class ISkillMgr
{
public:
    virtual ~ISkillMgr() = default;
    /// In the order gained.
    virtual const std::vector<Skill*>& skillsList() const = 0;
    /// By series id.
    virtual const std::map<std::int32_t, Skill*>& skills() const = 0;
    /// Adds (or upgrades) the series; null when refused.
    virtual Skill* AddSkill(const SkillSeriesCfg& cfg) = 0;
    virtual void LogChooseSkill(std::int32_t skill) = 0;
    virtual void ResetPowerups() = 0;

    /// The starting and equipment skills of the hero's match entry (once, from the hero's set-up).
    virtual void Setup() {}
    /// The hero's ultimate, or null.
    virtual IUltimate* ultimate() const { return nullptr; }
    /// The last stand of a DorderDeath powerup not yet spent: the hero is left at 1 HP, protected, and
    /// true comes back instead of the death.
    virtual bool LastStand() { return false; }
    /// The OverExcited heal of a teammate touched by the hero's disc.
    virtual void RecoveryForFriend(Actor& /*teammate*/) {}
    /// The extra melee strikes of a MultipleMelee powerup: their count and the seconds between them.
    virtual bool MultipleMelee(dm::engine::fixmath::Fixed& /*meleeCount*/,
                               dm::engine::fixmath::Fixed& /*meleeTick*/) const
    {
        return false;
    }
    /// The percent chance of an ExplosiveDisc powerup that a disc hit explodes; 0 without one.
    virtual dm::engine::fixmath::Fixed ExplosionProbability() const { return {}; }
};

}  // namespace GamePlay
