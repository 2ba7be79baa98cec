/*
 * Maps a pair of class name and function name to a plain function pointer through a fixed table,
 * and defines the operations the table points at. Find scans the rows with exact, case-sensitive
 * comparison, so it returns only operations that have a row. Two operations evaluate their
 * arguments and drop the values; the others have empty bodies.
 */
#include "battle/ability/RunScripts.h"

#include "battle/ability/ActionWrapper.h"
#include "battle/ability/RunScript.h"
#include "battle/entity/BattleContext.h"

#include <array>

namespace AbilitySystem
{

namespace
{

struct Entry
{
    std::string_view className;
    std::string_view function;
    RunScriptOperation operation;
};

constexpr std::array kScripts{
    Entry{"RunScriptDashCheckDodge", "Run", &RunScriptDashCheckDodge::Run},
    Entry{"RunScriptDodgeHudHint", "Show", &RunScriptDodgeHudHint::Show},
    Entry{"RunScriptDodgeHudHint", "Hide", &RunScriptDodgeHudHint::Hide},
    Entry{"RunScriptHoldAttackKnockback", "Run", &RunScriptHoldAttackKnockback::Run},
    Entry{"RunScriptTemplate", "Run", &RunScriptTemplate::Run},
    Entry{"RunScriptsTrack", "Run", &RunScriptsTrack::Run},
    Entry{"RageAttack", "Run", &RageAttack::Run},
};

}  // namespace

RunScriptOperation RunScripts::Find(std::string_view className, std::string_view function)
{
    for (const Entry& e : kScripts)
    {
        if (e.className == className && e.function == function)
        {
            return e.operation;
        }
    }
    return nullptr;
}

void RunScriptDashCheckDodge::Run(ActionWrapper&, RunScript&) {}
void RunScriptDodgeHudHint::Show(ActionWrapper&, RunScript&) {}
void RunScriptDodgeHudHint::Hide(ActionWrapper&, RunScript&) {}
void RunScriptTemplate::Run(ActionWrapper&, RunScript&) {}
void RageAttack::Run(ActionWrapper&, RunScript&) {}

void RunScriptHoldAttackKnockback::Run(ActionWrapper& wrapper, RunScript& record)
{
    AbilityBattle& battle = AbilityBattle::Current();
    State& state = battle.context().Slot<State>();
    // A battle without a clock reads as time 0, which never passes the 1.5 test while lastTime is
    // still 0.
    const auto now = [&battle] { return battle.gameTime ? battle.gameTime() : 0.0f; };
    // Strictly greater: with lastTime at 10, a call at 11.5 keeps the table and one at 12 empties
    // it and moves lastTime to 12.
    if (now() - state.lastTime > 1.5f)
    {
        state.firstHitPos.clear();
        state.lastTime = now();
    }
    // The value is dropped, but a missing argument still throws here.
    record.GetArgument("offset");
    record.GetArgument("hitDamage");
    if (IUnit* owner = wrapper.owner())
    {
        UnitUp(*owner);
    }
    wrapper.GetTargets();
}

void RunScriptsTrack::Run(ActionWrapper& wrapper, RunScript& record)
{
    record.GetArgument("speed");
    record.GetArgument("distance");
    wrapper.GetTargets();
}

}  // namespace AbilitySystem
