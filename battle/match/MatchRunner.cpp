/*
 * Runs a match from Init to Dispose: it keeps the scores, the round number and the timers,
 * measures the frame rate and passes each stage on to the rules. Heroes, view and dialogs are
 * fetched from the current MatchServices at each call rather than stored. Init resets the state,
 * each Start counts one more round and restarts its timer, and Dispose undoes Init, also when Init
 * fails halfway.
 */
#include "battle/match/MatchRunner.h"

#include "core/log/BDebug.h"
#include "core/pools/ListPool.h"
#include "core/util/AppConfig.h"

#include "battle/combat/BuffMgr.h"
#include "battle/combat/DamageData2.h"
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
#include "battle/world/PlayerBattleRecordData.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/TimeKeeper.h"
#include "battle/world/TussockyControl.h"

#include <string>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

namespace
{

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

bool MatchRunner::Tracked() const
{
    return MatchServices::Current().Tracked();
}

IMatchDialogs& MatchRunner::Dialogs() const
{
    return MatchServices::Current().Dialogs();
}

MatchEvents& MatchRunner::Events() const
{
    return MatchEvents::Current();
}

// Without a world or player control this is a shared empty list, so loops need no null check.
// Otherwise it is the world's own list and not a copy, so a loop over it must not add or remove
// players.
const std::vector<Actor*>& MatchRunner::Players() const
{
    static const std::vector<Actor*> kNone;
    return m_world_ != nullptr && m_world_->playerControl ? m_world_->playerControl->players : kNone;
}

Actor* MatchRunner::LocalPlayer() const
{
    return m_world_ != nullptr ? m_world_->mPlayer() : nullptr;
}

// Gives 0.0 while there is no engine or no loop, so callers need no check of their own.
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
        // Cleared first, so that an error from an earlier Init is not taken for one of this Init.
        BattleContext::Current().Slot<MatchSetupReport>().error.clear();
        _localData = MatchLocalData::Load();
        BattleDefine::rookiePeriod(false);
        matchTimer = 0.0f;
        roundNumber = 0;
        isRunning_ = true;
        matchScores.clear();
        BattleDefine::IsTeam(false);
        BattleContext::Current().Slot<MatchLifecycle>().AddLifecycler(this);
        // Set only once AddLifecycler has returned, so Dispose removes the runner only if it was
        // really added.
        lifecycleAdded_ = true;
        InitStatic();
        ReserveResults();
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
        // A bare throw passes on the same exception with its real type; `throw e` would cut it
        // down to a std::exception.
        throw;
    }
}

void MatchRunner::ReserveResults()
{
    // The records a death or the match end takes, made before play: the results, the heroes' round
    // and total records and a result's list of heroes (a process-wide pool); and the damage lists
    // of a hit (one taken while another is applied holds two), and buffs of every class. Only an
    // empty pool is filled: a kept record (its fields as its last user left them) is still what the
    // next take gets.
    const auto fill = [](auto& pool, std::int32_t count)
    {
        if (pool.GetSize() == 0)
        {
            pool.Reserve(count);
        }
    };
    BattleContext& battle = BattleContext::Current();
    fill(battle.Pool<MatchResult>(), kResultsAhead);
    fill(battle.Pool<DamageData2>(), kResultsAhead);
    fill(battle.Pool<PlayerBattleRecordData>(), kRecordsAhead);
    BuffMgr::StockPool(kBuffsAhead);
    matchResults.reserve(kResultsAhead);
    // The list is taken, grown and given back so that the pool holds one with room for the heroes.
    // Release takes it by move, so `players` is not to be used afterwards.
    auto players = Framework::ListPool<Actor*>::Get();
    players->reserve(kRecordsAhead);
    Framework::ListPool<Actor*>::Release(std::move(players));
}

void MatchRunner::InitScores()
{
    for (Actor* p : Players())
    {
        // Called for its side effect: GetScore adds an entry for a hero that has none.
        GetScore(*p);
    }
}

void MatchRunner::InitSettings()
{
    if (m_world_ != nullptr && m_world_->playerControl)
    {
        m_world_->playerControl->InitPlayers();
    }
    // Both start out equal, so Dispose restores the hall's quality only if the battle's has
    // changed since. A frame rate of 30 gives Low, 60 gives Hight.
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
    // Init set 0, so the first round is number 1. The rules, the heroes and the event below all
    // see the new number.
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

void MatchRunner::OnSimulate(Fixed dt)
{
    // Advanced before the rules run, so a rule reading roundTimer sees this step included.
    roundTimer += dt.ToFloat();
    SimulateRules(dt);
}

// Only exactly 90 and 144 have limits of their own; any other rate, 60 and 120 alike, gets 53.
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
    // Measured in real time and not from `dt`. A reading is taken once at least a second has
    // passed and divides by the true span: 90 frames in 1.5 seconds give 60.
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
            // A running score, not a count of slow seconds in a row: a reading above 30 and below
            // the limit adds 1, any other takes 1 away. With a limit of 53, nine readings of 45
            // lift it from 0 to 9, past the 8 allowed. It may go negative, so slow readings after
            // a smooth spell have to make that up first.
            _low_frame_rate_timer += (_fps > 30 && _fps < limit) ? 1.0f : -1.0f;
            if (_low_frame_rate_timer > kSlowFrameScoreLimit)
            {
                BDebug::Log("运行帧率长时间低于设置，降低帧率");
                // Ends the scoring as well, since the test above asks for Hight; View is therefore
                // told once and not at every later reading.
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

// Searches by row ID and adds a new score when none is found, so the result is never null and
// merely asking creates an entry. The shared pointer stays valid when matchScores grows or is
// cleared.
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
    // The result is stored from one hero's side, and any other row ID, even an unknown one, reads
    // as the opposite side. Before there is a result the answer is Draw.
    return rowID == mMatchResult->rowID ? mMatchResult->resultType : Negate(mMatchResult->resultType);
}

// Init calls this when it fails, so the steps have to cope with a runner that is only partly set
// up.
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
    // The rules go before the results and scores are cleared, so a rule's Dispose can still read
    // them.
    DisposeRules();
    roundDuration = 0.0f;
    mMatchResult.reset();
    ClearResults();
    matchScores.clear();
    _localData.reset();
    isRunning_ = false;
    *alive_ = false;
    // DisposeRules has run by now, so these members must not go on pointing at its rules.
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
