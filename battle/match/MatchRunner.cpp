#include "battle/match/MatchRunner.h"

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

constexpr std::int32_t kSuicideSound = 22;
// The statues' expressions at a round's end draw from their own stream.
constexpr std::string_view kStatueStream = "statues";
constexpr float kCameraInfluence = 1.5f;
constexpr float kCameraFade = 1.0f;
// Above this the slow-frame score lowers the frame-rate quality.
constexpr float kSlowFrameScoreLimit = 8.0f;

}  // namespace

MatchRunner::MatchRunner()
{
    ruleList_.reserve(16);
}

MatchRunner::~MatchRunner() = default;

IMatchHeroes& MatchRunner::Heroes() const
{
    return MatchServices::Current().Heroes();
}

IMatchPresentation& MatchRunner::View() const
{
    return MatchServices::Current().View();
}

IMatchDialogs& MatchRunner::Dialogs() const
{
    return MatchServices::Current().Dialogs();
}

MatchEvents& MatchRunner::Events() const
{
    return MatchEvents::Current();
}

const std::vector<Actor*>& MatchRunner::Players() const
{
    static const std::vector<Actor*> kNone;
    return m_world_ != nullptr && m_world_->playerControl ? m_world_->playerControl->players : kNone;
}

Actor* MatchRunner::LocalPlayer() const
{
    return m_world_ != nullptr ? m_world_->mPlayer() : nullptr;
}

double MatchRunner::RealTime() const
{
    const BattleEngine* engine = BattleContext::Current().FindSlot<BattleEngine>();
    return engine != nullptr && engine->loop != nullptr ? engine->loop->GetWorld().Time().realtimeSinceStartup
                                                        : 0.0;
}

void MatchRunner::Init(IGameobject* igo)
{
    try
    {
        WComponent::Init(igo);
        BattleContext::Current().Slot<MatchSetupReport>().error.clear();
        _localData = MatchLocalData::Load();
        BattleDefine::rookiePeriod(false);
        matchTimer = 0.0f;
        roundNumber = 0;
        isRunning_ = true;
        matchScores.clear();
        BattleDefine::IsTeam(false);
        BattleContext::Current().Slot<MatchLifecycle>().AddLifecycler(this);
        lifecycleAdded_ = true;
        InitStatic();
        InitScores();
        InitSettings();
        AddEvent();
        InitRunner();
    }
    catch (const std::exception& e)
    {
        BattleContext::Current().Slot<MatchSetupReport>().error = e.what();
        // The world never registers a runner whose Init failed: nothing may be left listening.
        Dispose();
        throw;
    }
}

void MatchRunner::InitScores()
{
    for (Actor* p : Players())
    {
        GetScore(*p);
    }
}

void MatchRunner::InitSettings()
{
    if (m_world_ != nullptr && m_world_->playerControl)
    {
        m_world_->playerControl->InitPlayers();
    }
    hallFrameQuality = battleFrameQuality =
        Quillmere::Config::AppConfig::frameRate < 60 ? FrameQualityType::Low : FrameQualityType::Hight;
}

void MatchRunner::Ready()
{
    WComponent::Ready();
    ReadyRules();
}

void MatchRunner::Start()
{
    WComponent::Start();
    _totalFPS = 0;
    _totalFpsNum = 0;
    _low_frame_rate_timer = 0.0f;
    roundNumber += 1;
    roundTimer = 0.0f;
    StartRules();
    Heroes().OnRoundStart(roundNumber, Players());
    auto ev = Events().Make(BattleConst::MATCH_ROUND_START);
    ev->intdata = roundNumber;
    Events().Publish(std::move(ev));
}

void MatchRunner::OnPause(bool) {}

void MatchRunner::Quit()
{
    MatchQuit(static_cast<std::int32_t>(LeaveMatchType::QuitApp));
}

namespace
{

// The walks read the count again before each call: a rule added meanwhile is reached in the same walk.
template <typename Call>
void FirstToLast(const std::vector<std::shared_ptr<MatchRule>>& rules, Call call)
{
    for (std::size_t i = 0; i < rules.size(); ++i)
    {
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
    std::vector<std::shared_ptr<MatchRule>> leaving = ruleList_;
    for (std::size_t i = leaving.size(); i > 0; --i)
    {
        leaving[i - 1]->Dispose();
    }
    rules_.clear();
    ruleList_.clear();
}

void MatchRunner::OnSimulate(Fixed dt)
{
    roundTimer += dt.ToFloat();
    SimulateRules(dt);
}

std::int32_t MatchRunner::SlowFrameLimit(std::int32_t screenRefreshRate)
{
    if (screenRefreshRate == 90)
    {
        return 80;
    }
    if (screenRefreshRate == 144)
    {
        return 62;
    }
    return 53;
}

void MatchRunner::OnUpdate(Fixed dt)
{
    WComponent::OnUpdate(dt);
    _frameNumber += 1;
    const auto now = static_cast<float>(RealTime());
    const float elapsed = now - _lastFPSTime;
    if (elapsed >= 1.0f)
    {
        _fps = TruncateToInt(static_cast<float>(_frameNumber) / elapsed);
        _frameNumber = 0;
        _lastFPSTime = now;
        _totalFPS += _fps;
        _totalFpsNum += 1;
        if (battleFrameQuality == FrameQualityType::Hight)
        {
            const std::int32_t limit = SlowFrameLimit(Quillmere::Config::AppConfig::screenRefreshRate);
            _low_frame_rate_timer += (_fps > 30 && _fps < limit) ? 1.0f : -1.0f;
            if (_low_frame_rate_timer > kSlowFrameScoreLimit)
            {
                BDebug::Log("运行帧率长时间低于设置，降低帧率");
                battleFrameQuality = FrameQualityType::Low;
                View().SetFrameQuality(FrameQualityType::Low);
            }
        }
    }
    app_performance_tiemr += dt.ToFloat();
    if (app_performance_tiemr >= kPerformanceInterval)
    {
        View().TrackPerformance(_fps);
        app_performance_tiemr = 0.0f;
    }
}

std::shared_ptr<MatchScore> MatchRunner::GetScore(std::int64_t rowID)
{
    for (const auto& s : matchScores)
    {
        if (s->rowID() == rowID)
        {
            return s;
        }
    }
    matchScores.push_back(std::make_shared<MatchScore>(rowID));
    return matchScores.back();
}

std::shared_ptr<MatchScore> MatchRunner::GetScore(const Actor& player)
{
    return GetScore(PlayerControl::GetRowID(player));
}

void MatchRunner::RoundStartCameraTarget()
{
    for (Actor* p : Players())
    {
        View().AddCameraTarget(*p, kCameraInfluence, kCameraFade);
    }
}

MatchResultType MatchRunner::GetMatchResult(std::int64_t rowID) const
{
    if (!mMatchResult)
    {
        return MatchResultType::Draw;
    }
    return rowID == mMatchResult->rowID ? mMatchResult->resultType : Negate(mMatchResult->resultType);
}

void MatchRunner::TrackParams(AnalyticsParams& params)
{
    const auto& room = BattleDefine::roomID();
    params["room_id"] = room ? *room : std::string();
    params["game_type"] = game_type;
}

void MatchRunner::TrackMapEvent(const MapEventCfg& cfg, AnalyticsParams& params)
{
    TrackParams(params);
    params["map_event_type"] = std::int64_t{cfg.eventType};
    params["map_event_id"] = std::int64_t{cfg.ID};
    params["map_event_mode"] = std::string("map_event");
    View().Track("map_event", params);
}

void MatchRunner::TrackTurnableEvent(AnalyticsParams& params)
{
    TrackParams(params);
    params["map_event_mode"] = std::string("turnable");
    View().Track("map_event", params);
}

void MatchRunner::TrackAdEvent(AnalyticsParams& params)
{
    const auto& room = BattleDefine::roomID();
    params["room_id"] = room ? *room : std::string();
}

void MatchRunner::AddPlayerKill(Actor& dead, Actor& killer)
{
    KillPlayerRules(dead, killer);
}

void MatchRunner::AddPlayerSuicide(Actor& dead)
{
    GetScore(dead)->suicideNumber(GetScore(dead)->suicideNumber() + 1);
    auto record = Heroes().CurRecord(dead);
    record->suicideNumber(record->suicideNumber() + 1);
    View().Play3DSound(kSuicideSound, dead);
    PlayerSuicideRules(dead);
    if (&dead == LocalPlayer())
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
    BattleBus::Current().Send<Actor*>(BattleConst::PLAYER_DEATH, &dead);
    PlayerDeathRules(dead);
    if (&dead == LocalPlayer())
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
    TimeKeeper::instance()->SetTimeScale(0.0f);
    BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_TransitionRoundEnd(matchend));
}

dm::engine::loop::Routine MatchRunner::IE_TransitionRoundEnd(bool matchend)
{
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
        MatchLocalData::Save(*_localData);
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
    isRunning_ = false;
    BattleUtil::CloseBattleUI(true);
    if (!_localData)
    {
        _localData = MatchLocalData{};
    }
    _localData->completeCount += 1;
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
        AddPveLog(*ev);
        Events().Publish(std::move(ev));
    }
    if (ltype == static_cast<std::int32_t>(LeaveMatchType::Leave) ||
        ltype == static_cast<std::int32_t>(LeaveMatchType::HostLeave))
    {
        // Disposes this runner: nothing of it is touched afterwards.
        BattleManager::instance()->QuitMatch(false);
    }
}

std::int32_t MatchRunner::GetNextExp(std::int32_t level) const
{
    return upgradeRule != nullptr ? upgradeRule->GetNextExp(level) : 0;
}

namespace
{

MatchStatsSource StatsOf(MatchRunner& runner, IMatchHeroes& heroes, Actor* hero, GameWorld* world,
                         std::shared_ptr<PlayerBattleRecordData>& total)
{
    MatchStatsSource s;
    s.matchTimer = runner.matchTimer;
    s.totalFPS = runner._totalFPS;
    s.totalFpsNum = runner._totalFpsNum;
    if (world != nullptr)
    {
        s.pauseCount = world->pauseCount;
        s.pauseDuration = world->pauseDuration;
    }
    if (hero == nullptr)
    {
        return s;
    }
    total = heroes.TotalRecord(*hero);
    s.record = total.get();
    s.hp = hero->HP();
    s.exp = HeroExp(*hero);
    s.level = HeroLevel(*hero);
    if (hero->skillMrg != nullptr)
    {
        for (const Skill* skill : hero->skillMrg->skillsList())
        {
            if (skill != nullptr)
            {
                s.skills.push_back(skill->ID);
            }
        }
    }
    s.ultimateId = heroes.UltimateId(*hero);
    for (const auto& [key, value] : heroes.GetLogSkill(*hero))
    {
        s.loggedSkills.emplace_back(key, value);
    }
    return s;
}

}  // namespace

void MatchRunner::AddPveLog(Quillmere::Core::EventData& ev)
{
    std::shared_ptr<PlayerBattleRecordData> total;
    ev.intdatas = PveStatistics(StatsOf(*this, Heroes(), LocalPlayer(), m_world_, total));
}

void MatchRunner::AddPvpLog(Quillmere::Core::EventData& ev, std::int32_t ranking)
{
    std::shared_ptr<PlayerBattleRecordData> total;
    WritePvpStatistics(ev.intdatas, StatsOf(*this, Heroes(), LocalPlayer(), m_world_, total), ranking);
}

std::shared_ptr<MatchResult> MatchRunner::TakeResult()
{
    auto result = BattleContext::Current().Pool<MatchResult>().GetObj();
    matchResults.push_back(result);
    return result;
}

void MatchRunner::ClearResults()
{
    auto& pool = BattleContext::Current().Pool<MatchResult>();
    for (auto& r : matchResults)
    {
        // A result the lobby still holds (battleResult) is not reused under it.
        if (r.use_count() == 1)
        {
            pool.Recycle(std::move(r));
        }
    }
    matchResults.clear();
}

void MatchRunner::Dispose()
{
    if (hallFrameQuality != battleFrameQuality)
    {
        View().SetFrameQuality(hallFrameQuality);
        battleFrameQuality = hallFrameQuality;
    }
    RemoveEvent();
    if (lifecycleAdded_)
    {
        BattleContext::Current().Slot<MatchLifecycle>().RemoveLifecycler(this);
        lifecycleAdded_ = false;
    }
    DisposeRules();
    roundDuration = 0.0f;
    mMatchResult.reset();
    ClearResults();
    matchScores.clear();
    _localData.reset();
    isRunning_ = false;
    *alive_ = false;
    dropRule = nullptr;
    upgradeRule = nullptr;
    respawnRule = nullptr;
    roundOverRule = nullptr;
    chooseSkillRule = nullptr;
    botGainPowerupRule = nullptr;
    trophyRule = nullptr;
    mapRule = nullptr;
    WComponent::Dispose();
}

}  // namespace GamePlay::World
