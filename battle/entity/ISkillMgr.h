#pragma once

#include "battle/entity/PowerupType.h"

#include <cstdint>
#include <map>
#include <vector>

struct SkillSeriesCfg;

namespace GamePlay
{

/// The behaviour object of a powerup; the powerup classes derive from it.
class IPowerup
{
public:
    virtual ~IPowerup() = default;
};

/// One powerup a hero owns.
struct Skill
{
    std::int32_t ID = 0;
    std::int32_t level = 0;
    PowerupType abilityType = PowerupType::None;
    bool isEnable = false;
    IPowerup* powerup = nullptr;
    const SkillSeriesCfg* skillSeriesCfg = nullptr;
};

/// A hero's powerups; the combat code's skill manager implements it.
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
};

}  // namespace GamePlay
