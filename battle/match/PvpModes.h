#pragma once

#include "battle/match/PvpMatch.h"

#include <vector>

namespace GamePlay::World
{

/// King of the hill: last side standing, nobody respawns; the local player's result is fixed when it
/// dies.
class KingOfTheHillRunner : public PvpMatchRunner
{
public:
    void RoundStartCameraTarget() override;
    void AddPlayerKill(Actor& dead, Actor& killer) override;
    void OnPlayerDeath(Actor& dead) override;
    void RoundEnd() override;
    void MatchEnd() override;
    /// The local player's result: its place among the living (in teams, its side's among the sides
    /// standing), its kills, Victory when it (its side) stands last. `dying` still counts as standing.
    void MatchRresult(const Actor* dying = nullptr);

protected:
    void InitRunner() override;

private:
    /// Whether a player of the team other than `besides` is alive.
    bool SideStanding(TeamType team, const Actor* besides) const;
    /// The sides with a living player, `dying` counted as living.
    std::int32_t SidesStanding(const Actor* dying) const;
};

class KingOfTheHillDropRule : public PvpDropRule
{
public:
    void Init(MatchRunner* runner) override;
};

class KingOfTheHillUpgradeRule : public PvpUpgradeRule
{
public:
    void Init(MatchRunner* runner) override;
};

/// Loot exp: a kill race of the score rows to the Match row's target score; the dead respawn with their
/// level and experience kept.
class LootExpRunner : public PvpMatchRunner
{
public:
    void Dispose() override { PvpMatchRunner::Dispose(); }
    void Start() override;
    void AddPlayerKill(Actor& dead, Actor& killer) override;
    void OnPlayerDeath(Actor& dead) override;
    void RoundEnd() override;
    void MatchEnd() override;
    /// The results of every score row, ranked by score, the winner's MVP, and the local row's result.
    void MatchRresult();
    /// Players by their whole-match records: more kills, then fewer deaths, then more damage, then the
    /// lower guid.
    void ResultPlayersSort(std::vector<Actor*>& players);

protected:
    void InitRunner() override;
    virtual void InitRules();
};

class LootExpOverRule : public AbstractOverRule
{
public:
    std::int32_t targetScore = 0;
    void Init(MatchRunner* runner) override;
    void OnPlayerDeath(Actor& dead) override;
    bool EndCondition() override;
};

class LootExpDropRule : public PvpDropRule
{
public:
    void Init(MatchRunner* runner) override;
};

class LootExpRespawnRule : public PvpRespawnRule
{
public:
    void Init(MatchRunner* runner) override;
};

class LootExpUpgradeRule : public PvpUpgradeRule
{
public:
    void Init(MatchRunner* runner) override;
};

/// The tutorial: a loot-exp match that waits for the guide to start it, with the guide's camera and
/// focus requests, and a trigger for the guide at the local hero's level-up.
class LootExpTutorialRunner : public LootExpRunner
{
public:
    static constexpr std::string_view kPauseWorld = "PauseWorldEvent";
    static constexpr std::string_view kUnPauseWorld = "UnPauseWorldEvent";
    static constexpr std::string_view kStart = "LootExpTutorialStartEvent";
    static constexpr std::string_view kFocusTeammate = "FocusTeammateEvent";
    static constexpr std::string_view kFocusEnemy = "FocusEnemyEvent";
    static constexpr std::string_view kFocusLocal = "FocusLocalEvent";
    static constexpr std::string_view kFocusLocalHud = "FocusLocalHudEvent";
    static constexpr std::string_view kRoundReadyTrigger = "LootExpRoundReadyTrigger";
    static constexpr std::string_view kUpgradeTrigger = "TutorialUpgradeTrigger";

    void OnPauseWorldHandler();
    void OnUnPauseWorldHandler();
    void HandlerBattleStartEvent();
    dm::engine::loop::Routine IE_TransitionStart();
    void HandlerFocusTeammateEvent();
    void HandlerFocusEnemyEvent();
    void HandlerFocusLocalEvent();
    void HandlerFocusLocalHudEvent();

protected:
    void InitRules() override;
    void AddEvent() override;
    void RemoveEvent() override;
    void AddGuideEvent();
    void RemoveGuideEvent();

private:
    std::vector<MatchEvents::Token> guideTokens_;
};

class LootExpTutorialMapRule : public PvpSimulationMapRule
{
public:
    dm::engine::loop::Routine IE_TransitionOut() override;
    void ShowPlayerHud();
};

class LootExpTutorialUpgradeRule : public LootExpUpgradeRule
{
public:
    void OnUpgraded(Actor& player, std::int32_t jump, std::int32_t targetLevel) override;
};

}  // namespace GamePlay::World
