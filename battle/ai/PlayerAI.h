#pragma once

#include "core/util/FixedStep.h"

#include "battle/ai/AI.h"
#include "battle/ai/BotServices.h"
#include "battle/entity/EEventData.h"
#include "battle/entity/EventMgr.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <vector>

namespace GamePlay
{

class LevelManager;

/// The brain of a bot hero: perception, interest and state choice, actions through virtual buttons and
/// dash decisions. It plays through the same input a player records (InputMgr::Record), turns its hero
/// before throws, ultimates and dashes, and sets the hero's move input just before a dash. Made for
/// every bot hero at battle set-up (InstallBots registers it); everything it draws comes from the
/// battle's bot-brain stream, so a match against bots replays from its seed.
class PlayerAI : public AI
{
public:
    using ButtonType = AIStateEnum::ButtonType;

    /// One grudge against a hero that hit this bot.
    class Hatred
    {
    public:
        Hatred(float start, float stableTime, float decayTime);
        float hatred() const { return hatred_; }
        void hatred(float value) { hatred_ = value; }
        /// Ages it by dt: whole for the stable time, then falling linearly to 0 over the decay time.
        void Update(float dt);

        float timer = 0.0f;
        float delta = 0.0f;
        float t1 = 0.0f;
        float t2 = 0.0f;

    private:
        float hatred_ = 0.0f;
    };

    /// The creation hook: the machine's owner and the hit subscription.
    explicit PlayerAI(Player& hero);
    /// The destruction hook: the hit subscription goes.
    ~PlayerAI() override;

    float bravery = 1.0f;
    float gettingBearingsTimer = 0.0f;
    float gettingBearingsDuration = 0.0f;
    float gettingBearingsSpeed = 0.0f;
    float standingInPlaceTimer = 0.0f;
    int unsafeDashAttempts = 0;
    float closestRetrieveDistanceLastCheck = std::numeric_limits<float>::max();
    float timeOfLastRetrieveDistanceCheck = 0.0f;
    bool attackPressed = false;
    /// Grudges by the attacker's guid (lists are never removed); grudges are added through OnBeHit.
    std::map<std::int64_t, std::vector<Hatred>> hatredList;

    // Perception, interest and state choice.
    void SetDifficulty() override;
    void Reset() override;
    void OnUpdate(float dt) override;
    void FrameHook(float dt) override;
    void OnPathComplete(const Path& answered) override;
    void UpdateHatred(float dt);
    void OnBeHit(const EEventData& data);
    void ScanPointsOfInterest() override;
    float InterestOfDesire(const BotTarget& go, DesirableType type, Vec3 at, float bar) override;
    float InterestOfVictim(Player* hero, float bar) override;
    float InterestOfThreat(const BotTarget& go, ThreatType type, Vec3 at, float bar) override;
    /// InterestOfThreat of a hero known to be registered, standing at `at`.
    float InterestOfHeroThreat(Player& threat, Vec3 at, float bar);
    void ConsiderChangingState() override;
    bool ReconsideringChangesNothing() const override;
    /// The sum of the grudges against a hero.
    float HatredOf(const Player& hero) const;

    // Actions and virtual buttons.
    void TakeAction() override;
    BotTarget BestObjectToBlock();
    Player* BestObjectToAttack();
    Player* BestObjectToThrowAt();
    Player* BestObjectToUltimate();
    Vec3 TargetLocationAfterThrow(const BotTarget& go, float lead) const;
    void Block(const BotTarget& go) override;
    void DoAttack() override;
    void Throw(const BotTarget& go) override;
    void DoUltimate(const BotTarget& go);
    void PushButtonDown(ButtonType button);
    /// The release's first part runs at once; a pending part resumes one frame later.
    void IE_ReleaseButtonUp(ButtonType button);
    /// Holds the throw button for `duration` seconds, then throws (only the throw button is held).
    void IE_HoldButtonDown(ButtonType button, float duration);
    void StopHoldingThrow();
    void IE_DivertPathAfterThrow();
    bool AimDisc(float /*holdTime*/) { return false; }
    /// A hold routine runs (the throw button is held down by it).
    bool IsHoldingThrow() const { return hold_.active; }

    // Dash decisions.
    bool Dash(Vec2f dashDirection, bool avoidObstacles, bool allowOutOfBounds,
              bool allowHazardInFrontOfEndPoint, bool trackFailedAttempts) override;
    bool DashAcrossHazards();
    void FindSafePlaceToDash();
    /// The dash decisions that end TakeAction; true when one dashed.
    bool DashDecisions();

protected:
    void StopAllRoutines() override;
    void ResumeRoutines(float dt) override;

private:
    /// The branch ConsiderChangingState takes, told from the scan's results alone.
    enum class StateChoice : std::uint8_t
    {
        Wander,
        Collect,
        Attack,
        Flee,
        Stay,
    };
    StateChoice ChooseState() const;
    /// The choice with GettingBearings and "not getting bearings and DesireWins" already asked.
    StateChoice ChooseState(bool bearings, bool desireWins) const;
    bool GettingBearings() const;
    /// The best desire beats every other score and the reluctance.
    bool DesireWins() const;
    /// The desire lies farther than a waypoint's reach.
    bool DesireOutOfReach() const;
    /// The desire chosen is the target already collected, with no retrieve to weigh.
    bool AlreadyCollecting() const;

    struct HoldRoutine
    {
        enum class Phase : std::uint8_t
        {
            WaitRelease,
            Holding,
            AfterThrow,
        };
        bool active = false;
        int startFrame = 0;
        Phase phase = Phase::Holding;
        float t = 0.0f;
        float duration = 0.0f;
    };
    struct Release
    {
        bool pending = false;
        int startFrame = 0;
    };
    struct Delay
    {
        bool active = false;
        int startFrame = 0;
        float left = 0.0f;
    };

    void OnBeHitEvent(EEventData* data);
    /// Line of sight from the hero to a point, remembered for the rest of the logic step.
    bool SightTo(Vec3 point);
    void StepHold(float dt);
    /// One grudge-free score factor: entry n − 1 of the list with n hits needed; 0 for an empty list or
    /// a damage of 0 or less.
    static float HitsFactor(const std::vector<float>& mods, Fixed hp, Fixed damage);
    bool ThrowHeldNow() const;
    bool IsOutOfBounds() const;
    bool PointInBounds(Vec3 point) const;
    float Diagonal() const;
    /// The diagonal read at the start of the running scan, or read now outside a scan.
    float ScanDiagonal() const;
    /// A figure of the bot's own hero or its settings kept while a scan runs (a scan changes none),
    /// read now outside.
    template <typename T>
    struct ScanFigure
    {
        T value{};
        bool known = false;
    };
    template <typename T, typename Read>
    T OwnFigure(ScanFigure<T>& kept, Read read)
    {
        if (!scanning_)
        {
            return read();
        }
        if (!kept.known)
        {
            kept.value = read();
            kept.known = true;
        }
        return kept.value;
    }
    /// What both scores of an opponent read of it and of the bot: kept for the last one a scan scored
    /// (a scan changes none of it), read now outside a scan.
    struct HeroFacts
    {
        const Player* hero = nullptr;
        Vec3 at{};
        float distance = 0.0f;
        float dot = 0.0f;
        bool seen = false;
        bool heroThrowReady = false;
        bool throwReady = false;
    };
    HeroFacts FactsOf(const Player& hero, Vec3 at);
    void ScanAsHeroThreat(Player& hero);

    // Room for the discs and pickups in play as a scan or a block choice reads them: kept, not cleared
    // at every look (every answer writes whole the entries it counts, and only those are read; neither
    // look runs inside the other).
    static constexpr std::size_t kSeenAtOnce = 64;
    std::array<BotDisc, kSeenAtOnce> discRoom_{};
    std::array<BotPickup, kSeenAtOnce> pickupRoom_{};
    std::array<Release, 4> releases_{};
    HoldRoutine hold_;
    Delay interestRoutine_;
    std::array<Delay, 4> divertAfterThrow_{};
    // How many of releases_ are pending and of divertAfterThrow_ active.
    int pendingReleases_ = 0;
    int activeDelays_ = 0;
    void PendRelease(ButtonType button);
    EventMgr::Handler onBeHit_;
    // The length of the last frame, for a hold that starts between frames.
    float lastFrameDt_ = dm::core::kFixedStepSeconds;
    // Sight lines asked in the current logic step: nothing that blocks sight moves within a step, and
    // a bot scans up to twice a step, scoring each hero as a victim and as a threat.
    struct SightMemo
    {
        dm::engine::fixmath::FixedVector2 from;
        dm::engine::fixmath::FixedVector2 to;
        bool sees = false;
    };
    std::array<SightMemo, 8> sights_{};
    std::size_t sightCount_ = 0;
    std::size_t sightNext_ = 0;
    std::int32_t sightFrame_ = -1;
    // The experience of the pickup being scored.
    float scanExp_ = 0.0f;
    // The lists of hatredList that hold a grudge now (its lists are never removed, so they stay put).
    std::vector<std::vector<Hatred>*> heldGrudges_;
    // The level and its diagonal as read at the start of the running scan.
    const LevelManager* scanLevel_ = nullptr;
    float scanDiagonal_ = 0.0f;
    ScanFigure<Fixed> scanDamage_;
    ScanFigure<Fixed> scanHitPoints_;
    ScanFigure<bool> scanThrowReady_;
    ScanFigure<float> scanExpMod_;
    HeroFacts scanHero_;
    bool scanning_ = false;
};

}  // namespace GamePlay
