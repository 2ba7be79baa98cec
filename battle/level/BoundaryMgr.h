#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/StateHasher.h"
#include "battle/level/KeptTurn.h"

#include "generated/tables/CoreRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace GamePlay
{

class BattleContext;
class LevelCollider;

/// The shrinking boundary: from a time into the round the level's boundary box closes in stage by stage
/// (the ShrinkBoundary rows of the match's group), and the out-of-bounds penalty follows the current
/// stage. One per battle (Instance()); random target centres come from the battle's "shrinkBoundary"
/// stream, since they decide where heroes may stand.
class BoundaryMgr
{
public:
    explicit BoundaryMgr(BattleContext& context);
    ~BoundaryMgr();
    BoundaryMgr(const BoundaryMgr&) = delete;
    BoundaryMgr& operator=(const BoundaryMgr&) = delete;
    static BoundaryMgr& Instance() { return BattleContext::Current().Slot<BoundaryMgr>(); }

    bool isSkrinkStarted = false;
    bool isShrinking = false;
    bool isSkrinkCountDown = false;
    dm::engine::fixmath::FloatVector2 boundaryOriginalSize{};
    dm::engine::fixmath::FloatVector2 boundaryStartSize{};
    dm::engine::fixmath::FloatVector2 boundaryShrunkSize{};
    float boundaryShrinkTimer = 0.0f;
    float boundaryShrinkDuration = 6.0f;
    std::array<dm::engine::fixmath::FloatVector2, 4> boundaryStartCorners{};
    std::array<dm::engine::fixmath::FloatVector2, 4> boundaryShrunkCorners{};
    std::optional<std::vector<const ShrinkBoundaryCfg*>> tableBoundarys;
    int shrinkGroupIndex = 0;

    bool enableSkinkBoundary() const { return tableBoundarys && !tableBoundarys->empty(); }

    /// The rows of the group from the table, by sort (ties in table order).
    void BuildMatch(int group);
    void BuildMatch(int group, const std::vector<const ShrinkBoundaryCfg*>& rows);
    void InitLevel();
    /// Once per rendered frame, with the frame's time in seconds.
    void AttemptShrinkingBoundary(float frameTime);
    void StartShrinking();
    void StopShrinking();
    void ShrinkingToTarget(dm::engine::fixmath::FloatVector2 target, bool showMarker);
    dm::engine::fixmath::FloatVector2 RandomCentre();
    dm::engine::fixmath::FloatVector2 ClampPositionInBounds(dm::engine::fixmath::FloatVector2 position,
                                                            dm::engine::fixmath::FloatVector2 padding) const;
    /// [0] (−w/2, −h/2), [1] (−w/2, +h/2), [2] (+w/2, +h/2), [3] (+w/2, −h/2), turned about the centre.
    static std::array<dm::engine::fixmath::FloatVector2, 4> GetBoxCorners(
        dm::engine::fixmath::FloatVector2 centre, float angleDegrees, dm::engine::fixmath::FloatVector2 size);
    static dm::engine::fixmath::FloatVector2 GetBoxCenterFromCorners(dm::engine::fixmath::FloatVector2 min,
                                                                     dm::engine::fixmath::FloatVector2 max);
    /// The current stage's penalty interval (1 without stages) and share of the maximum HP (0.1).
    float GetOutOfBoundsDuration() const;
    float GetOutOfBoundsBloodLoss() const;
    void OnDestroy() { tableBoundarys.reset(); }

    void FoldState(StateHasher& hasher) const;

private:
    LevelCollider* Box() const;
    float BoxAngle() const;
    /// GetBoxCorners with the turn kept for the angle last asked about: the box keeps one angle all
    /// match, and the turn (a sine and a cosine in fixed point) is the costly part.
    std::array<dm::engine::fixmath::FloatVector2, 4> BoxCorners(dm::engine::fixmath::FloatVector2 centre,
                                                                float angleDegrees,
                                                                dm::engine::fixmath::FloatVector2 size);
    void LineFollowsBox();
    const ShrinkBoundaryCfg* CurrentRow() const;

    BattleContext& context_;
    dm::engine::fixmath::EngineRandom& random_;
    // The line's corners, kept: the line follows the box every frame and must not allocate.
    std::vector<dm::engine::fixmath::FloatVector2> lineCorners_;
    mutable KeptTurn boxTurn_;
    bool turnKnown_ = false;
    std::uint32_t turnDegrees_ = 0;
    dm::engine::fixmath::FixedQuaternion turn_;
};

}  // namespace GamePlay
