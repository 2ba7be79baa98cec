#include "battle/ai/AIModifierMgr.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

namespace GamePlay
{

AIModifierMgr& AIModifierMgr::Instance()
{
    return BattleContext::Current().Slot<AIModifierMgr>();
}

void AIModifierMgr::Destroy()
{
    BattleContext::Current().DropSlot<AIModifierMgr>();
}

void AIModifierMgr::InitModifier()
{
    if (BattleDefine::useServer())
    {
        return;
    }
    modifers = std::vector<float>(4, 0.0f);
    const auto& sessions = ConstCfg::winStreakDynamicDifficultySession();
    const auto& coeffs = ConstCfg::winStreakDynamicDifficultyCoeff();
    if (sessions && !sessions->empty())
    {
        constexpr std::int32_t kWinStreak = 0;
        std::vector<std::int32_t> byDistance = *sessions;
        std::stable_sort(byDistance.begin(), byDistance.end(), [](std::int32_t a, std::int32_t b)
                         { return std::abs(a - kWinStreak) < std::abs(b - kWinStreak); });
        const auto chosen = std::find(sessions->begin(), sessions->end(), byDistance.front());
        const auto index = static_cast<std::size_t>(chosen - sessions->begin());
        if (coeffs && index < coeffs->size() && (*coeffs)[index] && (*coeffs)[index]->size() >= 4)
        {
            modifers = *(*coeffs)[index];
        }
        else
        {
            BDebug::LogWarning("AIModifierMgr: the constant winStreakDynamicDifficultyCoeff has no list of four "
                               "factors at " + std::to_string(index) + "; the bots get no modifiers");
        }
    }
    build_count_modifier = (*modifers)[0];
    lobby_level_modifier = (*modifers)[1];
    pickup_exp_modifier = (*modifers)[2];
    abiliy_count_modifier = (*modifers)[3];
}

}  // namespace GamePlay
