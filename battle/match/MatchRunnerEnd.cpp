/*
 * Turns deaths, round ends, match ends and quits into counters, rule calls, events and saved local
 * data. Suicides and deaths are counted in the score row and in the hero's current record before
 * the rules hear of them. A round ends through TransitionRoundEnd, which halts the world and hands
 * a routine to the battle's scheduler; that routine waits for the presentation, then closes the
 * round and cleans up. MatchEnd updates the local data before the rules' match end, and MatchQuit
 * may finish with this runner already disposed.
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

namespace
{

constexpr std::int32_t kSuicideSound = 22;
// The statues' expressions at a round's end draw from their own stream.
constexpr std::string_view kStatueStream = "statues";

}  // namespace

// Only passes the kill on to the rules; unlike the suicide and death paths, it raises no score row
// or record itself.
void MatchRunner::AddPlayerKill(Actor& dead, Actor& killer)
{
    KillPlayerRules(dead, killer);
}

void MatchRunner::AddPlayerSuicide(Actor& dead)
{
    // In team play the row is the team's, so teammates' suicides add up in one count; the record
    // below keeps the hero's own.
    GetScore(dead)->suicideNumber(GetScore(dead)->suicideNumber() + 1);
    auto record = Heroes().CurRecord(dead);
    record->suicideNumber(record->suicideNumber() + 1);
    View().Play3DSound(kSuicideSound, dead);
    PlayerSuicideRules(dead);
    if (&dead == LocalPlayer() && Tracked())
    {
        AnalyticsParams params{{"hit_id", std::int64_t{dead.guid}},
                               {"kill_type", std::string(DamegeSourceName(Heroes().KillerType(dead)))},
                               {"kill_character_unique_id", std::int64_t{dead.modelId}}};
        View().TrackPlayerAction("bekill", params);
    }
}

void MatchRunner::OnPlayerDeath(Actor& dead)
{
    GetScore(dead)->deathNumber(GetScore(dead)->deathNumber() + 1);
    auto record = Heroes().CurRecord(dead);
    record->deathNumber(record->deathNumber() + 1);
    // Sent after both counts are raised, so a listener that reads them finds this death included.
    BattleBus::Current().Send<Actor*>(BattleConst::PLAYER_DEATH, &dead);
    PlayerDeathRules(dead);
    if (&dead == LocalPlayer() && Tracked())
    {
        View().TrackPlayerAction("dead", AnalyticsParams{});
    }
}

void MatchRunner::TransitionRoundEnd(bool matchend)
{
    BattleManager::instance()->SetState(BattleState::Transition);
    if (m_world_ != nullptr)
    {
        m_world_->EnabelComps(false);
        m_world_->Pause();
    }
    // A scale of zero holds scaled time while the presentation comes in; the routine sets it back
    // to 1 afterwards.
    TimeKeeper::instance()->SetTimeScale(0.0f);
    BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_TransitionRoundEnd(matchend));
}

dm::engine::loop::Routine MatchRunner::IE_TransitionRoundEnd(bool matchend)
{
    // The routine keeps its own reference to the flag, so it can still be read when the runner has
    // gone during a wait.
    const auto alive = Alive();
    BattleUtil::FreezeBattleUI();
    if (matchend)
    {
        co_await View().VictoryIn();
    }
    else
    {
        co_await View().InterludeIn();
    }
    if (!*alive)
    {
        co_return;
    }
    // Time has to run again before RoundEnd, or the rules' round-end code would start under a
    // scale of zero.
    TimeKeeper::instance()->SetTimeScale(1.0f);
    RoundEnd();
    // The end's events may have quit the battle already.
    if (!*alive)
    {
        co_return;
    }
    if (m_world_ != nullptr && m_world_->tussockyControl)
    {
        m_world_->tussockyControl->RoundEnd();
    }
    BattleManager::instance()->CleanUpRound();
}

void MatchRunner::RoundEnd()
{
    // Adds the finished round to the match clock: rounds of 60 and 45 seconds give 105. roundTimer
    // is not cleared here, so this must run once per round.
    matchTimer += roundTimer;
    TimeKeeper::instance()->ResetTimeScale();
    View().SwitchOffLevelLights();
    if (LevelManager* levels = LevelManager::Instance())
    {
        if (Level* level = levels->currentLevel.Get())
        {
            level->MakeStatuesReactToKill(BattleContext::Current().Stream(kStatueStream));
        }
    }
    RoundEndRules();
    BattleUtil::FreezeBattleUI();
}

void MatchRunner::WriteRecord()
{
    if (_localData)
    {
        MatchLocalData::SaveInBackground(*_localData);
    }
}

void MatchRunner::WriteHoldThrow()
{
    if (!_localData)
    {
        _localData = MatchLocalData{};
    }
    _localData->triggerAutoThrow = true;
    WriteRecord();
}

void MatchRunner::MatchEnd()
{
    // Cleared first, so a MatchQuit that follows the end publishes no quit event.
    isRunning_ = false;
    BattleUtil::CloseBattleUI(true);
    if (!_localData)
    {
        _localData = MatchLocalData{};
    }
    _localData->completeCount += 1;
    // Reads the result as it stands before the rules' match end: with none set, the match counts
    // as completed but not as defeated.
    if (mMatchResult && mMatchResult->resultType == MatchResultType::Defeated)
    {
        _localData->defeatedCount += 1;
    }
    WriteRecord();
    MatchEndRules();
}

bool MatchRunner::MatchEndGM(MatchResultType result)
{
    if (!kOperatorTools)
    {
        BDebug::LogWarning(
            "MatchRunner::MatchEndGM: forced results exist in development builds only; refused");
        return false;
    }
    ForceMatchEnd(result);
    return true;
}

void MatchRunner::ForceMatchEnd(MatchResultType result)
{
    // The forced result is set only while MatchEnd runs; code that looks at it later finds
    // kNoGmResult again.
    GmMatchEndResult = static_cast<std::int32_t>(result);
    MatchEnd();
    GmMatchEndResult = kNoGmResult;
}

void MatchRunner::MatchQuit(std::int32_t ltype)
{
    if (isRunning_ && BattleDefine::IsPVE())
    {
        auto ev = Events().Make(BattleConst::BATTLE_PVE_QUIT_EVENT);
        ev->intdata = ltype;
        ev->data = game_type;
        MatchQuitParams(*ev);
        // AddPveLog assigns ev.intdatas as a whole, so a MatchQuitParams override has to put its
        // values in other fields.
        AddPveLog(*ev);
        Events().Publish(std::move(ev));
    }
    // Other leave types only report and leave the match in place.
    if (ltype == static_cast<std::int32_t>(LeaveMatchType::Leave) ||
        ltype == static_cast<std::int32_t>(LeaveMatchType::HostLeave))
    {
        // Disposes this runner: nothing of it is touched afterwards.
        BattleManager::instance()->QuitMatch(false);
    }
}

std::int32_t MatchRunner::GetNextExp(std::int32_t level) const
{
    // Without an upgrade rule there is no next level to reach, and the answer is 0.
    return upgradeRule != nullptr ? upgradeRule->GetNextExp(level) : 0;
}

}  // namespace GamePlay::World
