/*
 * Passes each moment of the match on to the rules, in the order in which they were added to
 * ruleList_. Notifications walk that list from first to last, while the simulation step and the
 * disposal walk it backwards. Disposal works on a copy and empties the list and the type lookup
 * only when each rule has been disposed.
 */
#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/match/MatchInstall.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchStatistics.h"
#include "battle/match/RuleBases.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/TimeKeeper.h"
#include "battle/world/TussockyControl.h"

#include <string>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

namespace
{

// The walks read the count again before each call: a rule added meanwhile is reached in the same walk.
template <typename Call>
void FirstToLast(const std::vector<std::shared_ptr<MatchRule>>& rules, Call call)
{
    for (std::size_t i = 0; i < rules.size(); ++i)
    {
        // Holds its own reference, so a rule that removes itself during the call stays alive until
        // the call returns.
        const std::shared_ptr<MatchRule> rule = rules[i];
        call(*rule);
    }
}

}  // namespace

void MatchRunner::ReadyRules()
{
    FirstToLast(ruleList_, [](MatchRule& r) { r.OnReady(); });
}

void MatchRunner::StartRules()
{
    FirstToLast(ruleList_, [](MatchRule& r) { r.OnStart(); });
}

void MatchRunner::RoundEndRules()
{
    FirstToLast(ruleList_, [](MatchRule& r) { r.OnRoundEnd(); });
}

void MatchRunner::MatchEndRules()
{
    FirstToLast(ruleList_, [](MatchRule& r) { r.OnMatchEnd(); });
}

void MatchRunner::KillPlayerRules(Actor& dead, Actor& killer)
{
    FirstToLast(ruleList_, [&](MatchRule& r) { r.AddPlayerKill(dead, killer); });
}

void MatchRunner::PlayerSuicideRules(Actor& dead)
{
    FirstToLast(ruleList_, [&](MatchRule& r) { r.AddPlayerSuicide(dead); });
}

void MatchRunner::PlayerDeathRules(Actor& dead)
{
    FirstToLast(ruleList_, [&](MatchRule& r) { r.OnPlayerDeath(dead); });
}

void MatchRunner::SimulateRules(Fixed dt)
{
    // Rules added during the step go to the end, beyond this count, and get their first step next
    // time: with three rules the walk takes indices 2, 1 and 0, even if a fourth has joined.
    const std::size_t count = ruleList_.size();
    for (std::size_t i = count; i > 0; --i)
    {
        // A rule removed by a later one's step leaves a shorter list.
        if (i <= ruleList_.size())
        {
            MatchRule* rule = ruleList_[i - 1].get();
            rule->OnSimulate(dt);
        }
    }
}

void MatchRunner::DisposeRules()
{
    // The copy keeps the walk valid whatever a Dispose does to ruleList_. The lookup is still
    // filled meanwhile, so GetRule may return a rule that has already been disposed.
    std::vector<std::shared_ptr<MatchRule>> leaving = ruleList_;
    for (std::size_t i = leaving.size(); i > 0; --i)
    {
        leaving[i - 1]->Dispose();
    }
    rules_.clear();
    ruleList_.clear();
}

}  // namespace GamePlay::World
