#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Quaternion.h"

#include "battle/ai/AIStateEnum.h"
#include "battle/ai/AiDifficultConst.h"
#include "battle/ai/BotTarget.h"
#include "battle/ai/PathFollower.h"
#include "battle/level/LevelServices.h"
#include "battle/player/PlayerRules.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>

namespace dm::engine::fixmath
{
class EngineRandom;
}

namespace GamePlay
{

class InputMgr;
class MovingFloor;
class Player;
class PlayerAIStateMachine;

/// The body of a bot brain: it owns the bot's state machine, requests paths over the level's graphs,
/// follows them waypoint by waypoint, turns the next waypoint into the steering vector `moveDir`, steers
/// around other actors and burning cells, picks roaming targets and keeps the timers, interest scores and
/// targets the brain works with. Its only subclass is the brain, PlayerAI, which overrides the hooks.
///
/// Two clocks, both inside the deterministic battle: the hero's logic step calls Simulate, which steps
/// the state machine (path following happens there); the frame hook runs just before each logic step
/// with the step's length (the brain's scans, choices and buttons). Geometry is in float on the arena
/// plane; every random draw comes from the battle's bot-brain stream.
class AI : public IPlayerAI, public IBotPathing, public PathFollower
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using ThreatType = AIStateEnum::ThreatType;
    using DesirableType = AIStateEnum::DesirableType;
    using PathEndDelegate = GamePlay::PathEndDelegate;

    static constexpr float createPathDelay = 0.01666f;
    /// Failed answers in a row after which a bot stops asking for a while (unreachable graphs).
    static constexpr int kFailedPathsBeforeHold = 3;
    static constexpr float kFailedPathHold = 1.0f;
    /// A bot following a path that stays within kBlockedReach of one point for kBlockedSteps logic
    /// steps (1.5 s) while it may walk is blocked, and takes a detour.
    static constexpr int kBlockedSteps = 23;
    static constexpr float kBlockedReach = 0.25f;
    /// A bar every score beats: the score is told exactly.
    static constexpr float kNoBar = -std::numeric_limits<float>::infinity();

    /// The creation hook: the hero on the same object and a new, enabled state machine.
    explicit AI(Player& hero);
    ~AI() override;
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    Player* m_player = nullptr;
    std::shared_ptr<PlayerAIStateMachine> fsm;
    float stateChangeReluctanceCooldown = 0.0f;
    float stateChangeReluctance = 0.0f;
    float stateChangeReluctanceDefault = 0.7f;
    BotTarget targetObject;
    float pathLength = 0.0f;
    bool createPathAfterDash = false;
    std::array<dm::engine::physics::ColliderHandle, 8> nearbyPlants{};
    std::optional<dm::engine::physics::CastHit> raycastHit;
    float currentWaypointTooFarDistance = 3.0f;
    float scanTimer = 0.0f;
    float scanDelay = 0.0f;
    float actionTimer = 0.0f;
    float actionDelay = 0.0f;
    float inputTimer = 0.0f;
    float inputDelay = 0.0f;
    float createPathTimer = 0.0f;
    BotTarget desireTarget;
    Player* victimTarget = nullptr;
    BotTarget threatTarget;
    float ambientInterestLevel = 0.0f;
    float bestDesireSoFar = 0.0f;
    float bestVictimSoFar = 0.0f;
    float bestThreatSoFar = 0.0f;
    float ambientInterestMod = 1.0f;
    float aggressionMod = 1.0f;
    float nervousMod = 1.0f;
    float greedyMod = 1.0f;
    float attackRadius = 5.0f;
    float throwRadius = 34.0f;
    float throwRadiusAimed = 41.0f;
    float blockRadiusDiscs = 10.0f;
    float blockRadiusPlayers = 2.0f;
    Fixed dashDistance;
    /// Where the bot stood when it last moved on its path, and the steps since.
    Vec3 blockedAt{};
    int blockedSteps = 0;
    std::unique_ptr<AiDifficultConst> aiDifficultConst;

    InputMgr* playerInput() const;
    MatchEnum::BotDifficulty Difficulty() const;
    dm::engine::fixmath::EngineRandom& Random() const { return *random_; }

    // The controller's operations (the brain overrides the hooks).
    virtual void InitPathSettings();
    void Reset() override;
    virtual void SetDifficulty();
    virtual void OnUpdate(float dt);
    virtual void LocateTarget();
    void CreatePath() override;
    void OnPathComplete(const Path& answered) override;
    virtual void MoveOnPath(PathEndDelegate onEndReached = {});
    /// Counts the steps the bot has not moved on its path; once blocked, gives the path up for a detour
    /// (true: nothing more to do this step).
    bool Blocked(const Vec3& position);
    void PushControllerTowardsNextWaypoint();
    virtual void SetRandomTargetPos();
    virtual void ReactToTeleportal();
    virtual void TakeAction() {}
    virtual void Block(const BotTarget& /*go*/) {}
    virtual void DoAttack() {}
    virtual void Throw(const BotTarget& /*go*/) {}
    virtual bool Dash(Vec2f dashDirection, bool avoidObstacles, bool allowOutOfBounds,
                      bool allowHazardInFrontOfEndPoint, bool trackFailedAttempts);
    virtual void ScanPointsOfInterest();
    float GetInterestOfThreat(const BotTarget& go, ThreatType type)
    {
        return InterestOfThreat(go, type, go.Position(), kNoBar);
    }
    float GetInterestOfVictim(Player* hero) { return InterestOfVictim(hero, kNoBar); }
    float GetInterestOfDesire(const BotTarget& go, DesirableType type)
    {
        return InterestOfDesire(go, type, go.Position(), kNoBar);
    }
    /// The scores of a target standing at `at` (its position, looked up by the caller). A scan only
    /// asks whether a score beats the best so far (`bar`): a score that cannot may come back as any
    /// value not above the bar, without the casts that would tell it exactly.
    virtual float InterestOfThreat(const BotTarget& /*go*/, ThreatType /*type*/, Vec3 /*at*/, float /*bar*/)
    {
        return 0.0f;
    }
    virtual float InterestOfVictim(Player* /*hero*/, float /*bar*/) { return 0.0f; }
    virtual float InterestOfDesire(const BotTarget& /*go*/, DesirableType /*type*/, Vec3 /*at*/,
                                   float /*bar*/)
    {
        return 0.0f;
    }
    virtual void ConsiderChangingState() {}
    /// Whether ConsiderChangingState would now leave everything as it is, drawing nothing (a plain
    /// question).
    virtual bool ReconsideringChangesNothing() const { return true; }

    /// IPlayerAI: one logic step of the state machine (the hero calls it after its own step).
    void Simulate(Fixed dt) override;
    bool enabled() const override { return enabled_; }
    void enabled(bool value) override { enabled_ = value; }
    /// The frame hook, just before a logic step: the update while the battle plays and the hero lives,
    /// the dead state while it is down; the steering is cleared at the end.
    virtual void FrameHook(float dt);

    void DestroyPath();
    static bool IsObjectStillThere(const BotTarget& go) { return go.IsThere(); }
    bool IsTargetPathable() const;
    Vec3 GetFinalWaypointPosition() const;
    bool IsPathOnWalkableNodes() const override { return PathOnWalkableNodes(); }
    bool recalculatingPath() const override { return PathFollower::recalculatingPath; }
    Vec3 GetCurrentWaypointPosition() const;
    bool IsPositionCloseToCurrentWaypoint(Vec3 position) const;
    /// How near a waypoint counts as reached (twice as far on a slide).
    float WaypointReach() const;
    bool IsPositionTooFarFromCurrentWaypoint(Vec3 position) const;
    void AvoidOtherActors();
    void AvoidFire();
    void DivertAroundObjectsOnLayer(dm::engine::physics::LayerMask layer);
    void DivertPath(Vec3 avoidPosition);
    void ScanAsThreat(const BotTarget& go, ThreatType type);
    void ScanAsVictim(Player* hero);
    void ScanAsDesirable(const BotTarget& go, DesirableType type);
    bool ScanPointInView(Vec3 point) const;
    void SetStateChangeReluctance(float changeReluctance, float duration);
    bool CanISeeTarget(const Player* hero) const;
    BotTarget NearbyPlant(Vec3 pos);

    // The hero's pose and state as the bot reads them.
    Vec3 Position() const { return BotGeometry::PositionOf(*heroEntity_); }
    Vec3 Up() const;
    /// The moving floor the hero stands on while its transform has a parent, else none.
    MovingFloor* RidingFloor() const;
    static bool IsPlaying();

protected:
    /// The frame hook with the battle's playing state already asked (nothing in between may change it).
    void RunFrameHook(float dt, bool playing);
    /// Frame-stepped routines of the brain: stopped by Reset, resumed once a frame after the update.
    virtual void StopAllRoutines() {}
    virtual void ResumeRoutines(float /*dt*/) {}
    /// The frame a routine started now belongs to: this one inside the frame hook, the next one from a
    /// logic step (so a press made in a step is applied by the following step before its release).
    int RoutineFrame() const { return inHook_ ? frameCount_ : frameCount_ + 1; }
    int frameCount() const { return frameCount_; }
    /// While a scan runs its view test reads the match, the bot's place and the view radius once (a
    /// scan changes none of them).
    void KeepScanView(bool keep);

private:
    // The hero as the entity whose place is read many times a step (inline, with no cast to tell).
    const Entity* heroEntity_ = nullptr;
    dm::engine::fixmath::EngineRandom* random_ = nullptr;
    bool enabled_ = true;
    int frameCount_ = 0;
    bool inHook_ = false;
    int failedPaths_ = 0;
    float pathHoldTimer_ = 0.0f;
    bool wasDashing_ = false;
    // The level's turn about z for the last rotation of it seen: asked at every roaming pick.
    float LevelTurn(const dm::engine::scene::Quaternion& rotation) const;
    mutable dm::engine::scene::Quaternion levelRotation_{};
    mutable float levelTurn_ = 0.0f;
    mutable bool levelTurnKnown_ = false;
    // The facing of the hero's last rotation seen: asked many times a step, turned seldom.
    mutable dm::engine::fixmath::FixedQuaternion upRotation_{};
    mutable Vec3 up_{};
    mutable bool upKnown_ = false;
    struct ScanView
    {
        bool kept = false;
        bool everywhere = false;
        Vec3 from{};
        float radius = 0.0f;
    };
    ScanView scanView_;
};

}  // namespace GamePlay
