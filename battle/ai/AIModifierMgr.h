#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace GamePlay
{

class BattleContext;

/// The bots' strength modifiers of one PvP match: a row of four factors picked by the win streak from
/// the constants (build count, lobby level, pickup experience, ability count). One per battle
/// (Instance()); the battle tear-down drops it first of the battle's managers.
class AIModifierMgr
{
public:
    float build_count_modifier = 0.0f;
    float lobby_level_modifier = 0.0f;
    float pickup_exp_modifier = 0.0f;
    float abiliy_count_modifier = 0.0f;
    std::optional<std::vector<float>> modifers;

    /// The calling thread's battle's.
    static AIModifierMgr& Instance();
    /// Drops the battle's instance (the next use makes a fresh one).
    static void Destroy();

    /// Picks the row for win streak 0: the session value nearest to it (the first such in the table),
    /// then the coefficient list at that value's first index. Nothing changes in a server-played battle;
    /// a missing or short list keeps the zeros (logged).
    void InitModifier();
    /// Does nothing.
    void ModifierAIsLevel() {}
};

}  // namespace GamePlay
