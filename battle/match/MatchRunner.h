#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/loop/Routine.h"

#include "core/events/EventData.h"
#include "core/flow/ILifecycleApplication.h"

#include "battle/entity/Actor.h"
#include "battle/match/MatchRule.h"
#include "battle/match/MatchServices.h"
#include "battle/player/PlayerRules.h"
#include "battle/world/MatchLocalData.h"
#include "battle/world/MatchResult.h"
#include "battle/world/WComponent.h"
#include "battle/world/WorldParts.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace GamePlay::World
{

class AbstractBotGainAbilityRule;
class AbstractDropRule;
class AbstractMapRule;
class AbstractOverRule;
class AbstractRespawnRule;
class AbstractSkillRule;
class AbstractTrophyRule;
class AbstractUpgradeRule;

/// Thrown by a runner's set-up when its match cannot be played (a table row it needs is missing); the
/// world then refuses to be made and names the row.
class MatchSetupError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The operator tools (forced results) exist in development builds only.
#if defined(DM_GM_CONSOLE)
inline constexpr bool kOperatorTools = true;
#else
inline constexpr bool kOperatorTools = false;
#endif

/// One match inside the battle world: its rules with their registry and fan-out orders, the round and
/// match clocks, the score rows, the round-end transition, the end and the quit of the match, the local
/// match record, the statistics of the result events and the frame-rate watch. One subclass per match
/// type adds its rules in its Init and publishes its own result event. Made by the world's runner
/// factory; main thread of the battle.
class MatchRunner : public WComponent,
                    public IMatchRunner,
                    public IPlayerRules,
                    public Quillmere::Core::ILifecycleApplication
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    /// The forced result's "none".
    static constexpr std::int32_t kNoGmResult = std::numeric_limits<std::int32_t>::min();
    /// The seconds between two performance reports.
    static constexpr float kPerformanceInterval = 30.0f;

    MatchRunner();
    ~MatchRunner() override;

    // Component and world component.
    /// The base set-up (match record, flags, life-cycle listener, InitStatic, InitScores, InitSettings,
    /// AddEvent), then InitRunner. A failure disposes what was made and is passed on (MatchSetupError).
    void Init(IGameobject* igo) final;
    void Dispose() override;
    void Ready() override;
    void Start() override;

    // Application life cycle.
    void OnPause(bool paused) override;
    void Quit() override;

    // Rule fan-outs: first to last, except the step and the disposal (last to first).
    virtual void ReadyRules();
    virtual void StartRules();
    virtual void RoundEndRules();
    virtual void MatchEndRules();
    virtual void KillPlayerRules(Actor& dead, Actor& killer);
    virtual void PlayerSuicideRules(Actor& dead);
    virtual void PlayerDeathRules(Actor& dead);
    void SimulateRules(Fixed dt);
    void DisposeRules();

    /// The record of the row, made (and appended) when there is none.
    virtual std::shared_ptr<MatchScore> GetScore(std::int64_t rowID);
    /// The record of the hero's row (PlayerControl::GetRowID: its team in team play, else its guid).
    virtual std::shared_ptr<MatchScore> GetScore(const Actor& player);
    virtual void RoundStartCameraTarget();
    virtual float RoundRemainTimer() const { return roundDuration - roundTimer; }
    /// The local result as seen from that row: its own type for the local row, negated for any other.
    virtual MatchResultType GetMatchResult(std::int64_t rowID) const;
    virtual bool CanApplyMapEvent() const { return true; }
    virtual void TrackMapEvent(const MapEventCfg& cfg, AnalyticsParams& params);
    virtual void TrackTurnableEvent(AnalyticsParams& params);
    virtual void TrackParams(AnalyticsParams& params);
    virtual void TrackAdEvent(AnalyticsParams& params);

    // What the heroes report (IPlayerRules) and the world asks (IMatchRunner).
    void AddPlayerKill(Actor& dead, Actor& killer) override;
    void AddPlayerSuicide(Actor& dead) override;
    void OnPlayerDeath(Actor& dead) override;
    void MatchEnd() override;
    void MatchQuit(std::int32_t ltype) override;
    /// The hold-to-throw tip was triggered (the battle input view).
    virtual void WriteHoldThrow();
    bool isRunning() const { return isRunning_; }
    /// The experience to the next in-match level (the HUD and the experience pickups ask it).
    std::int32_t GetNextExp(std::int32_t level) const;

    /// Freezes the world and starts the round-end sequence (the end rule calls it with true).
    virtual void TransitionRoundEnd(bool matchend);
    virtual dm::engine::loop::Routine IE_TransitionRoundEnd(bool matchend);
    /// Closes the round: match clock, time scale, lights, statues, the rules' round end, the HUD.
    virtual void RoundEnd();
    /// Subclasses add their own fields to the quit event.
    virtual void MatchQuitParams(Quillmere::Core::EventData& /*ev*/) {}
    /// Ends the match with a forced result (the operator console); refused, with a log line, in builds
    /// without the operator tools. True when it ended the match.
    bool MatchEndGM(MatchResultType result);

    /// False once the runner is disposed (its tasks check it after waits and after calls that may end
    /// the battle).
    std::shared_ptr<const bool> Alive() const { return alive_; }

    /// The statistics arrays of the result and quit events.
    void AddPveLog(Quillmere::Core::EventData& ev);
    void AddPvpLog(Quillmere::Core::EventData& ev, std::int32_t ranking);
    void WriteRecord();

    // The rule registry.
    template <typename T>
    T* AddRule();
    template <typename T>
    T* GetRule() const;
    template <typename T>
    void RemoveRule();
    const std::vector<std::shared_ptr<MatchRule>>& ruleList() const { return ruleList_; }

    // The match switches.
    bool canThrowDiscs() const override { return canThrowDiscs_; }
    void canThrowDiscs(bool v) { canThrowDiscs_ = v; }
    bool canRetrieveDiscs() const { return canRetrieveDiscs_; }
    void canRetrieveDiscs(bool v) { canRetrieveDiscs_ = v; }
    bool canStealOpponentDiscs() const { return canStealOpponentDiscs_; }
    void canStealOpponentDiscs(bool v) { canStealOpponentDiscs_ = v; }
    bool teamRevives() const override { return teamRevives_; }
    void teamRevives(bool v) { teamRevives_ = v; }
    bool friendlyFire() const override { return friendlyFire_; }
    void friendlyFire(bool v) { friendlyFire_ = v; }
    bool canCatchTeammatesDiscs() const { return canCatchTeammatesDiscs_; }
    void canCatchTeammatesDiscs(bool v) { canCatchTeammatesDiscs_ = v; }
    bool canSwapDiscs() const { return canSwapDiscs_; }
    void canSwapDiscs(bool v) { canSwapDiscs_ = v; }
    bool deadDiscsArePublic() const { return deadDiscsArePublic_; }
    void deadDiscsArePublic(bool v) { deadDiscsArePublic_ = v; }
    bool dashDisarmsOpponents() const { return dashDisarmsOpponents_; }
    void dashDisarmsOpponents(bool v) { dashDisarmsOpponents_ = v; }
    bool discsHaveKnockback() const { return discsHaveKnockback_; }
    void discsHaveKnockback(bool v) { discsHaveKnockback_ = v; }
    bool homingEnabled() const { return homingEnabled_; }
    void homingEnabled(bool v) { homingEnabled_ = v; }
    bool autoBalance() const { return autoBalance_; }
    void autoBalance(bool v) { autoBalance_ = v; }

    // Frame-rate watch.
    std::int32_t _frameNumber = 0;
    float _lastFPSTime = 0.0f;
    std::int32_t _fps = 0;
    float app_performance_tiemr = 0.0f;
    std::int32_t _totalFPS = 0;
    std::int32_t _totalFpsNum = 0;
    float _low_frame_rate_timer = 0.0f;

    // The typed rule fields: one rule of each family, owned by the rule list.
    AbstractDropRule* dropRule = nullptr;
    AbstractUpgradeRule* upgradeRule = nullptr;
    AbstractRespawnRule* respawnRule = nullptr;
    AbstractOverRule* roundOverRule = nullptr;
    AbstractSkillRule* chooseSkillRule = nullptr;
    AbstractBotGainAbilityRule* botGainPowerupRule = nullptr;
    AbstractTrophyRule* trophyRule = nullptr;
    AbstractMapRule* mapRule = nullptr;

    // Made before play (ReserveResults): results, and the heroes' score records.
    static constexpr std::int32_t kResultsAhead = 4;
    static constexpr std::int32_t kRecordsAhead = 16;
    static constexpr std::size_t kBuffsAhead = 3;

    std::vector<std::shared_ptr<MatchResult>> matchResults;
    std::shared_ptr<MatchResult> mMatchResult;
    std::vector<std::shared_ptr<MatchScore>> matchScores;

    std::string game_type;
    FrameQualityType hallFrameQuality = FrameQualityType::Hight;
    FrameQualityType battleFrameQuality = FrameQualityType::Hight;
    float matchTimer = 0.0f;
    std::int32_t roundNumber = 0;
    float roundTimer = 0.0f;
    float roundDuration = 0.0f;
    std::optional<MatchLocalData> _localData;
    std::int32_t GmMatchEndResult = kNoGmResult;

    /// The frame-rate watch's limit for a screen refresh rate.
    static std::int32_t SlowFrameLimit(std::int32_t screenRefreshRate);

protected:
    void OnUpdate(Fixed dt) override;
    void OnSimulate(Fixed dt) override;

    /// The subclass's part of Init: its rules, in the order of its rule list.
    virtual void InitRunner() {}
    virtual void InitSettings();
    virtual void InitStatic() {}
    void ReserveResults();
    virtual void InitScores();
    virtual void AddEvent() {}
    virtual void RemoveEvent() {}
    /// The subclass's local result; none in the base.
    virtual std::shared_ptr<MatchResult> CreateLocalResult() { return nullptr; }
    /// MatchEndGM without its gate (the operator tools and their tests).
    void ForceMatchEnd(MatchResultType result);

    /// A pooled result record of this match, kept until the runner goes.
    std::shared_ptr<MatchResult> TakeResult();
    /// Every result record back to the pool.
    void ClearResults();

    /// The hero access of the battle.
    IMatchHeroes& Heroes() const;
    IMatchPresentation& View() const;
    /// Analytics go somewhere (MatchServices::Tracked).
    bool Tracked() const;
    IMatchDialogs& Dialogs() const;
    MatchEvents& Events() const;
    /// The world's heroes; empty without a world.
    const std::vector<Actor*>& Players() const;
    /// The local hero, or none.
    Actor* LocalPlayer() const;
    /// Real time since start-up (the engine loop's; 0 without one).
    double RealTime() const;

    bool isRunning_ = false;

private:
    bool canThrowDiscs_ = true;
    bool canRetrieveDiscs_ = true;
    bool canStealOpponentDiscs_ = false;
    bool teamRevives_ = false;
    bool friendlyFire_ = false;
    bool canCatchTeammatesDiscs_ = false;
    bool canSwapDiscs_ = false;
    bool deadDiscsArePublic_ = false;
    bool dashDisarmsOpponents_ = false;
    bool discsHaveKnockback_ = true;
    bool homingEnabled_ = true;
    bool autoBalance_ = false;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::shared_ptr<MatchRule>> ruleList_;
    std::map<std::type_index, MatchRule*> rules_;
    bool lifecycleAdded_ = false;
};

template <typename T>
T* MatchRunner::AddRule()
{
    if (T* present = GetRule<T>())
    {
        return present;
    }
    auto rule = std::make_shared<T>();
    rule->Init(this);
    T* raw = rule.get();
    rules_[std::type_index(typeid(T))] = raw;
    ruleList_.push_back(std::move(rule));
    return raw;
}

template <typename T>
T* MatchRunner::GetRule() const
{
    const auto it = rules_.find(std::type_index(typeid(T)));
    return it == rules_.end() ? nullptr : static_cast<T*>(it->second);
}

template <typename T>
void MatchRunner::RemoveRule()
{
    const auto it = rules_.find(std::type_index(typeid(T)));
    if (it == rules_.end())
    {
        return;
    }
    MatchRule* rule = it->second;
    rules_.erase(it);
    for (auto r = ruleList_.begin(); r != ruleList_.end(); ++r)
    {
        if (r->get() == rule)
        {
            std::shared_ptr<MatchRule> keep = *r;
            ruleList_.erase(r);
            keep->Dispose();
            break;
        }
    }
}

}  // namespace GamePlay::World
