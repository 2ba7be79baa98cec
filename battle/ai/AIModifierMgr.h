#pragma once

#include <optional>
#include <vector>

namespace GamePlay
{

class BattleContext;

/// The bots' strength modifiers of a PvP match, chosen at the PvP runner's set-up from the win-streak
/// constants. One per battle: a context slot (Instance()), dropped at the battle's tear-down.
class AIModifierMgr
{
public:
    float build_count_modifier = 0.0f;
    float lobby_level_modifier = 0.0f;
    float pickup_exp_modifier = 0.0f;
    float abiliy_count_modifier = 0.0f;
    std::optional<std::vector<float>> modifers;

    /// The calling thread's battle's manager, made on first use.
    static AIModifierMgr& Instance();
    /// Drops the battle's manager (the next Instance() makes a fresh one).
    static void Destroy(BattleContext& context);

    /// Takes the row of the win-streak value nearest 0 (nothing in a server-played battle). A row with
    /// fewer than four values leaves the missing modifiers at 0.
    void InitModifier();
    void ModifierAIsLevel() {}
};

}  // namespace GamePlay
