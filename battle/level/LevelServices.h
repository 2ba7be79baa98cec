#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/DamageDefine.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace GamePlay
{

class MovingFloor;
class BattleContext;

/// What the level asks of a bot's path following when the walk graphs change; the AI implements it.
class IBotPathing
{
public:
    virtual ~IBotPathing() = default;
    virtual bool recalculatingPath() const = 0;
    virtual bool IsPathOnWalkableNodes() const = 0;
    virtual void CreatePath() = 0;
};

/// The views, particles, decals and dialogs the level drives; none of them feeds back into the battle.
/// Every call does nothing by default.
class ILevelPresentation
{
public:
    virtual ~ILevelPresentation() = default;
    /// The hero's out-of-bounds warning: seconds since the last penalty and the eased share of the
    /// interval; StopOutOfBound fades it; EnableOutOfBoundsArrow shows the arrow back in.
    virtual void OutOfBound(Actor& /*hero*/, dm::engine::fixmath::Fixed /*timer*/, float /*left*/) {}
    virtual void StopOutOfBound(Actor& /*hero*/) {}
    virtual void EnableOutOfBoundsArrow(Actor& /*hero*/) {}
    /// One particle of a hazard system ("CellFirePFX", "CellFireGlow", "CellSteamPFX",
    /// "CellIceSparklePFX", "CellLeafBurstPFX", "CellLeafBurstAutumnPFX") at a world point.
    virtual void EmitCellParticle(std::string_view /*system*/, dm::engine::fixmath::FloatVector3 /*at*/,
                                  int /*count*/)
    {
    }
    /// Whether a hazard particle system has an asset (no fire system: no decoration pass).
    virtual bool HasCellParticles(std::string_view /*system*/) { return false; }
    virtual void ClearCellParticles() {}
    /// An ice or toxic floor decal; floor is the moving floor it follows, or null.
    virtual void SpawnIceDecal(MovingFloor* /*floor*/, dm::engine::fixmath::FloatVector3 /*at*/,
                               float /*angle*/)
    {
    }
    virtual void SpawnToxiDecal(MovingFloor* /*floor*/, dm::engine::fixmath::FloatVector3 /*at*/,
                                float /*angle*/)
    {
    }
    /// The count-down dialog with a title key, a count and a duration in seconds.
    virtual void CountDown(std::string_view /*titleKey*/, int /*count*/, float /*duration*/) {}
    /// The boundary line and its marker: corners (left-bottom, left-top, right-top, right-bottom).
    virtual void BoundaryLine(const std::vector<dm::engine::fixmath::FloatVector2>& /*corners*/) {}
    virtual void BoundaryMarker(bool /*shown*/, dm::engine::fixmath::FloatVector2 /*at*/) {}
};

/// What the level needs of the battle around it, registered by the higher targets at battle set-up in
/// the battle context's slot (BattleContext::Current().Slot<LevelServices>()). An empty entry gives the
/// stated fallback.
struct LevelServices
{
    /// The battle state (BattleState: None 0, Playing 1, ...); without it the session's.
    std::function<int()> battleState;
    /// Seconds of the battle clock; without it the session's TimeKeeper.
    std::function<float()> battleTime;
    /// Ends the match; without it BattleManager::QuitMatch.
    std::function<void(bool disconnected)> quitMatch;
    /// The match runner is a PvP runner, the seconds into its round, and the match's shrink settings.
    std::function<bool()> isPvpRunner;
    std::function<float()> roundTimer;
    float shrinkBoundaryTime = 0.0f;
    /// Opponents still standing; without it the world's PlayerControl (2 without a world).
    std::function<int()> opponentsLeftStanding;
    /// The bot brain of a hero, or null.
    std::function<IBotPathing*(Actor&)> botPathing;
    /// The moving floor a hero rides (its transform's parent), or null.
    std::function<MovingFloor*(const Actor&)> ridingFloor;
    /// The damage road (DamageExt::TakeDamage); without it the entries go straight to BeHit.
    std::function<void(Actor& victim, std::span<const DamageData> entries, DamegeSource source,
                       std::int64_t attacker)>
        takeDamage;
    /// Toxic::AddBuff of the toxic powerup; without it nothing.
    std::function<void(Actor& actor, Actor* owner)> addToxicBuff;
    /// The fire-disc row's duration, interval and damage factor resolved for an owner
    /// (FireDisc::Resolver); false when there is no such row.
    std::function<bool(const Actor& owner, dm::engine::fixmath::Fixed& duration,
                       dm::engine::fixmath::Fixed& interval, dm::engine::fixmath::Fixed& damage)>
        fireDiscResolver;
    ILevelPresentation* presentation = nullptr;

    static LevelServices& Current()
    {
        // Inline where it is found: the level's parts ask for it every step; the rest is out of line.
        if (LevelServices* present = BattleContext::Current().FindSlot<LevelServices>())
        {
            return *present;
        }
        return Installed();
    }
    /// The battle state through the entry or its fallback.
    int BattleState() const;
    bool IsPlaying() const { return BattleState() == 1; }
    float BattleTime() const;
    /// One damage entry through the damage road, or straight to BeHit without one.
    void TakeDamage(Actor& victim, const DamageData& entry, DamegeSource source, std::int64_t attacker) const;
    void QuitMatch() const;
    int OpponentsLeftStanding() const;
    ILevelPresentation& View() const { return presentation != nullptr ? *presentation : none_; }

private:
    // The slot when none was found (InstalledSlot).
    static LevelServices& Installed();

    mutable ILevelPresentation none_;
};

}  // namespace GamePlay
