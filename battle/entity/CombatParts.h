#pragma once

#include "battle/entity/BattleContext.h"

#include <functional>

namespace GamePlay
{

class Actor;

/// How the lower targets give an actor its combat components without knowing their classes: the
/// combat targets register these at battle set-up in the battle context's slot. An empty entry adds
/// nothing (the actor then has no buffs or no powerups).
struct CombatParts
{
    /// Adds the buff component and points buffComp at it.
    std::function<void(Actor&)> addBuffMgr;
    /// Adds a hero's skill manager and points skillMrg at it.
    std::function<void(Actor&)> addSkillMgr;

    static CombatParts& Current() { return BattleContext::Current().Slot<CombatParts>(); }
    static void AddBuffMgr(Actor& actor)
    {
        if (const auto& add = Current().addBuffMgr)
        {
            add(actor);
        }
    }
    static void AddSkillMgr(Actor& actor)
    {
        if (const auto& add = Current().addSkillMgr)
        {
            add(actor);
        }
    }
};

}  // namespace GamePlay
