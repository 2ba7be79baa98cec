/*
 * Picks one row of the win-streak difficulty table for a battle and spreads its first four values
 * over the named modifier fields. Instance() reaches the manager through the current battle's
 * context, InitModifier() fills it, and Destroy() empties and drops it. Until InitModifier() has
 * run, the fields read 0 and modifers holds no list.
 */
#include "battle/ai/AIModifierMgr.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"

#include "generated/tables/ConstCfg.h"

#include <cstdlib>
#include <limits>

namespace GamePlay
{

AIModifierMgr& AIModifierMgr::Instance()
{
    return BattleContext::Current().Slot<AIModifierMgr>();
}

void AIModifierMgr::Destroy(BattleContext& context)
{
    if (AIModifierMgr* manager = context.FindSlot<AIModifierMgr>())
    {
        manager->modifers.reset();
    }
    context.DropSlot<AIModifierMgr>();
}

void AIModifierMgr::InitModifier()
{
    // Returning here leaves modifers without a list, so a reader must check it before indexing.
    if (BattleDefine::useServer())
    {
        return;
    }
    // Four zeros up front keep the fixed reads of elements 0 to 3 below valid even when no row is
    // found.
    modifers = std::vector<float>(4, 0.0f);
    const auto& values = ConstCfg::winStreakDynamicDifficultySession();
    const auto& rows = ConstCfg::winStreakDynamicDifficultyCoeff();
    // Every match compares a win streak of 0; the first value nearest it wins.
    constexpr std::int64_t kWinStreak = 0;
    std::size_t chosen = 0;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    const std::size_t count = values ? values->size() : 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::int64_t distance = std::llabs(static_cast<std::int64_t>((*values)[i]) - kWinStreak);
        if (distance < best)
        {
            best = distance;
            chosen = i;
        }
    }
    if (count > 0 && rows && chosen < rows->size() && (*rows)[chosen])
    {
        const std::vector<float>& row = *(*rows)[chosen];
        for (std::size_t k = 0; k < row.size() && k < modifers->size(); ++k)
        {
            (*modifers)[k] = row[k];
        }
        // Values past the fourth are appended: a row of six leaves two that are reachable only
        // through modifers.
        for (std::size_t k = modifers->size(); k < row.size(); ++k)
        {
            modifers->push_back(row[k]);
        }
    }
    build_count_modifier = (*modifers)[0];
    lobby_level_modifier = (*modifers)[1];
    pickup_exp_modifier = (*modifers)[2];
    abiliy_count_modifier = (*modifers)[3];
}

}  // namespace GamePlay
