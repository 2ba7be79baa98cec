#pragma once

#include "battle/match/BreakthroughMatch.h"

#include <cstdint>
#include <vector>

namespace GamePlay::World
{

/// The tutorial chapter (match type 7): a breakthrough chapter whose hero cannot lose, played while
/// the lobby's guide pauses, resumes, dashes, heals and hands out powerups; the battle tells the guide
/// when a level starts, a dash ends, a monster fires and the first level is gained.
class BreakthroughTutorialRunner : public BreakthroughRunner
{
public:
    /// The guid of the first monster that fired (the scripted dodge crosses its line); 0 for none. A guid,
    /// not a pointer: the monster may be gone by the next request.
    std::int64_t triggerDashMonster = 0;
    bool hasDashMonster = false;

    void Dispose() override;
    void Start() override;
    void MatchEnd() override;

    void HandlerMonsterShoot(Entity* unit);
    /// The scripted dodge: across the line to the first shooter when there is one, then a dash.
    void HandlerPlayerDash();
    void HandlerEnterIdle();
    /// Powerup series ids joined by "_" (parts that are not whole numbers are skipped).
    void HandlerAssignAbility(const std::string& text);
    static std::vector<std::int32_t> ParseSeries(const std::string& text);
    void HandlerDashEnd(EEventData* ev);

protected:
    void AddEvent() override;
    void RemoveEvent() override;
    void InitRules() override;

private:
    void AddGuideEvent();
    void RemoveGuideEvent();

    std::vector<MatchEvents::Token> guide_;
    BusSubscription shoot_;
    Actor* dashWatched_ = nullptr;
};

/// Every death revives the hero 0.1 s later where it fell; a hero low on health is stopped and shown
/// the safety tip, then healed.
class BreakthroughTutorialRespawnRule : public AbstractRespawnRule
{
public:
    static constexpr float kRespawnDelay = 0.1f;

    void Init(MatchRunner* runner) override;
    void Dispose() override;
    bool CanAutoRespawn(Actor& dead) override;
    void OnPlayerRespawn(Actor& player) override;
    dm::engine::fixmath::FloatVector3 GetPlayerSpawnPoint(const Actor& dead) override;
    void OnLocalPlayerTakeDamage(EEventData* ev);
    void OpenSafeUI(Actor& hero);
    bool safeOpen() const { return safeOpen_; }

private:
    Actor* watched_ = nullptr;
    bool safeOpen_ = false;
};

/// The offer for reaching level 2 is left to the guide.
class BreakthroughTuoialUpgreadeRule : public BreakthroughUpgradeRule
{
protected:
    void OfferAt(std::int32_t index) override;
};

}  // namespace GamePlay::World
