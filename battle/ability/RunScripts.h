#pragma once

#include "engine/fixmath/FloatVector2.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace AbilitySystem
{

class ActionWrapper;
class RunScript;

/// A script operation: called with the running action and its record.
using RunScriptOperation = void (*)(ActionWrapper& wrapper, RunScript& record);

/// The script classes a run-script action may name, by short class name and operation; nothing is
/// looked up any other way.
class RunScripts
{
public:
    RunScripts() = delete;
    /// None for a class or operation that is not listed.
    static RunScriptOperation Find(std::string_view className, std::string_view function);
};

// The scripts themselves are placeholders: they read their inputs and change nothing.

struct RunScriptDashCheckDodge
{
    static void Run(ActionWrapper& wrapper, RunScript& record);
};

struct RunScriptDodgeHudHint
{
    static void Show(ActionWrapper& wrapper, RunScript& record);
    static void Hide(ActionWrapper& wrapper, RunScript& record);
};

struct RunScriptHoldAttackKnockback
{
    /// Empties the first-hit table when more than 1.5 s of game time passed since it was last
    /// emptied, then reads "offset", "hitDamage", the owner's facing and the targets.
    static void Run(ActionWrapper& wrapper, RunScript& record);

    /// Shared by every unit of one battle (a context slot).
    struct State
    {
        std::map<std::int64_t, dm::engine::fixmath::FloatVector2> firstHitPos;
        float lastTime = 0.0f;
    };
};

struct RunScriptTemplate
{
    static void Run(ActionWrapper& wrapper, RunScript& record);
};

struct RunScriptsTrack
{
    /// Reads "speed", "distance" and the targets.
    static void Run(ActionWrapper& wrapper, RunScript& record);
};

struct RageAttack
{
    static void Run(ActionWrapper& wrapper, RunScript& record);
};

}  // namespace AbilitySystem
