/*
 * Shrinks the match's boundary box in stages read from table rows. BuildMatch picks and sorts the
 * rows of one group, and InitLevel copies the level's box and remembers its size; both must come
 * before the shrink time. AttemptShrinkingBoundary then does the work call by call: it starts the
 * run, blends size and centre towards the stage's target and moves to the next stage. The box is
 * reached through LevelManager, the boundary line follows it, and FoldState puts the progress into
 * the state hash.
 */
#include "battle/level/BoundaryMgr.h"

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "battle/entity/BattleContext.h"
#include "battle/level/LevelBoundaryLine.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <bit>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector3;
using dm::engine::fixmath::FloatVector2;

namespace
{

FixedQuaternion TurnOf(float degrees)
{
    return FixedQuaternion::Euler(Fixed::Zero(), Fixed::Zero(), Fixed::FromFloat(degrees));
}

// VectorExt::RotatePointAroundPivot with the turn made once for several points.
FloatVector2 RotateAbout(FloatVector2 p, FloatVector2 pivot, const FixedQuaternion& turn)
{
    // Without a vector part every cross product is zero, so the turn gives v back and the pivot taken off
    // and put back again cancels in the wrapping sums: the point only passes through the fixed grid.
    if (turn.x == Fixed::Zero() && turn.y == Fixed::Zero() && turn.z == Fixed::Zero())
    {
        return {Fixed::FromFloat(p.x).ToFloat(), Fixed::FromFloat(p.y).ToFloat()};
    }
    // The pivot is taken off before the turn and put back after it: (3, 1) turned by 180 degrees
    // about (1, 1) goes to (-1, 1).
    const FixedVector3 at{Fixed::FromFloat(pivot.x), Fixed::FromFloat(pivot.y), Fixed::Zero()};
    const FixedVector3 r =
        turn * (FixedVector3{Fixed::FromFloat(p.x), Fixed::FromFloat(p.y), Fixed::Zero()} - at) + at;
    return {r.x.ToFloat(), r.y.ToFloat()};
}

// Corners run around the box, so 0 and 2 are opposite, which AttemptShrinkingBoundary relies on.
// Centre (0, 0) and size (4, 2) without a turn give (-2, -1), (-2, 1), (2, 1), (2, -1).
std::array<FloatVector2, 4> CornersOf(FloatVector2 c, const FixedQuaternion& turn, FloatVector2 size)
{
    const float w = size.x * 0.5f;
    const float h = size.y * 0.5f;
    return {RotateAbout({c.x - w, c.y - h}, c, turn), RotateAbout({c.x - w, c.y + h}, c, turn),
            RotateAbout({c.x + w, c.y + h}, c, turn), RotateAbout({c.x + w, c.y - h}, c, turn)};
}

FloatVector2 RotateAbout(FloatVector2 p, FloatVector2 pivot, float degrees)
{
    return RotateAbout(p, pivot, TurnOf(degrees));
}

// Linear between (time, value) keys; no keys is the straight line from 0 to 1.
float Evaluate(const CurveDef& curve, float t)
{
    const auto& k = curve.keys;
    if (k.empty())
    {
        return t;
    }
    if (t <= k.front().x)
    {
        return k.front().y;
    }
    // Keys must be in ascending time. With keys (0, 0), (0.5, 0.8) and (1, 1), t = 0.25 lies
    // halfway through the first span and gives 0.4.
    for (std::size_t i = 1; i < k.size(); ++i)
    {
        if (t <= k[i].x)
        {
            const float span = k[i].x - k[i - 1].x;
            const float u = span > 0.0f ? (t - k[i - 1].x) / span : 1.0f;
            return k[i - 1].y + (k[i].y - k[i - 1].y) * u;
        }
    }
    return k.back().y;
}

FloatVector2 Lerp(FloatVector2 a, FloatVector2 b, float t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace

BoundaryMgr::BoundaryMgr(BattleContext& context)
    : context_(context), random_(context.Stream("shrinkBoundary"))
{
    // The callback captures this, so the destructor has to remove it under the same name.
    context_.SetHashFolder("level.shrinkBoundary", [this](StateHasher& hasher) { FoldState(hasher); });
}

BoundaryMgr::~BoundaryMgr()
{
    context_.RemoveHashFolder("level.shrinkBoundary");
}

LevelCollider* BoundaryMgr::Box() const
{
    LevelManager* manager = LevelManager::Instance();
    return manager != nullptr ? manager->levelBoundary : nullptr;
}

float BoundaryMgr::BoxAngle() const
{
    const LevelCollider* box = Box();
    return box != nullptr ? boxTurn_.Of(box->GetTransform().Rotation()) : 0.0f;
}

void BoundaryMgr::BuildMatch(int group)
{
    BuildMatch(group, CfgMgr::GetShrinkBoundaryCfgList());
}

void BoundaryMgr::BuildMatch(int group, const std::vector<const ShrinkBoundaryCfg*>& rows)
{
    // Starts from an empty list, so a second call replaces the earlier group's rows. Pointers are
    // kept, not copies: the rows must outlive their use here.
    tableBoundarys.emplace();
    for (const ShrinkBoundaryCfg* row : rows)
    {
        if (row != nullptr && row->groupID == group)
        {
            tableBoundarys->push_back(row);
        }
    }
    // Stable, so rows of equal sort keep the table's order on every run.
    std::stable_sort(tableBoundarys->begin(), tableBoundarys->end(),
                     [](const ShrinkBoundaryCfg* a, const ShrinkBoundaryCfg* b)
                     { return a->sort < b->sort; });
}

std::array<FloatVector2, 4> BoundaryMgr::GetBoxCorners(FloatVector2 c, float angleDegrees, FloatVector2 size)
{
    // The turn is the costly part (sine and cosine in fixed point): made once for the four corners.
    return CornersOf(c, TurnOf(angleDegrees), size);
}

std::array<FloatVector2, 4> BoundaryMgr::BoxCorners(FloatVector2 c, float angleDegrees, FloatVector2 size)
{
    // The same bits make the same turn.
    const std::uint32_t degrees = std::bit_cast<std::uint32_t>(angleDegrees);
    // turnKnown_ forces the first computation, since the stored bits alone cannot tell whether a
    // turn was made. One turn is cached, which pays while the box keeps its angle.
    if (!turnKnown_ || degrees != turnDegrees_)
    {
        turn_ = TurnOf(angleDegrees);
        turnDegrees_ = degrees;
        turnKnown_ = true;
    }
    return CornersOf(c, turn_, size);
}

FloatVector2 BoundaryMgr::GetBoxCenterFromCorners(FloatVector2 min, FloatVector2 max)
{
    // The midpoint of two opposite corners is the centre at whatever angle the box stands.
    return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
}

void BoundaryMgr::LineFollowsBox()
{
    LevelManager* manager = LevelManager::Instance();
    LevelCollider* box = Box();
    if (manager == nullptr || box == nullptr || manager->levelBoundaryLine == nullptr)
    {
        return;
    }
    const dm::engine::scene::Vector3 p = box->GetTransform().Position();
    const auto corners = BoxCorners({p.x, p.y}, BoxAngle(), box->size);
    lineCorners_.assign(corners.begin(), corners.end());
    manager->levelBoundaryLine->SetLineCorners(lineCorners_);
    manager->levelBoundaryLine->SetGlowSize({p.x, p.y}, box->size);
}

void BoundaryMgr::InitLevel()
{
    // Cleared before the early return, so a run from the previous level does not go on even when
    // there is no box to set up.
    isSkrinkCountDown = false;
    isSkrinkStarted = false;
    isShrinking = false;
    LevelManager* manager = LevelManager::Instance();
    LevelCollider* box = Box();
    if (manager == nullptr || box == nullptr || !manager->currentLevel ||
        manager->currentLevel->box == nullptr)
    {
        return;
    }
    const Level& level = *manager->currentLevel;
    const dm::engine::scene::Transform& levelTransform = level.box->GetTransform();
    const dm::engine::scene::Vector3 scale = levelTransform.LossyScale();
    // The world scale is multiplied in: a width of 10 under a scale of 2 becomes 20.
    box->size = {level.box->size.x * scale.x, level.box->size.y * scale.y};
    box->offset = level.box->offset;
    box->GetTransform().SetPosition(levelTransform.Position());
    box->GetTransform().SetRotation(levelTransform.Rotation());
    // Every stage takes its ratio from this size, not from the size the box has shrunk to.
    boundaryOriginalSize = box->size;
    if (LevelBoundaryLine* line = manager->levelBoundaryLine)
    {
        line->lineShown = false;
        line->HideGlow();
        if (enableSkinkBoundary())
        {
            LineFollowsBox();
        }
    }
}

void BoundaryMgr::AttemptShrinkingBoundary(float frameTime)
{
    LevelServices& services = LevelServices::Current();
    LevelManager* manager = LevelManager::Instance();
    LevelCollider* box = Box();
    if (!services.IsPlaying() || !services.isPvpRunner || !services.isPvpRunner() || manager == nullptr ||
        box == nullptr)
    {
        return;
    }
    const float start = services.shrinkBoundaryTime;
    const float round = services.roundTimer ? services.roundTimer() : 0.0f;
    // Without stages there is nothing to shrink to: the box stays as the level made it.
    if (!isSkrinkStarted && !isShrinking && manager->currentLevel && enableSkinkBoundary() && 0.0f < start &&
        start <= round)
    {
        // isSkrinkStarted stays set after the last stage, so the run starts once per InitLevel.
        // The code below already advances the first stage by this call's frame time.
        shrinkGroupIndex = 0;
        isShrinking = true;
        StartShrinking();
    }
    // With a start at 60, the countdown appears at round time 50 and the shrink begins at 60; a
    // start of 0 or less gives neither.
    if (!isSkrinkCountDown && 0.0f < start && start <= round + 10.0f)
    {
        isSkrinkCountDown = true;
        services.View().CountDown("TIPS_15", 10, 3.0f);
    }
    if (!isShrinking)
    {
        return;
    }
    if (boundaryShrinkTimer < boundaryShrinkDuration)
    {
        boundaryShrinkTimer += frameTime;
        // The last step can overshoot, for example 5.02 of 5, and a curve can leave the range too;
        // the clamp keeps the box between its start and shrunk size.
        const float t = std::clamp(
            Evaluate(manager->shrinkCurve, boundaryShrinkTimer / boundaryShrinkDuration), 0.0f, 1.0f);
        box->size = Lerp(boundaryStartSize, boundaryShrunkSize, t);
        const FloatVector2 centre =
            GetBoxCenterFromCorners(Lerp(boundaryStartCorners[0], boundaryShrunkCorners[0], t),
                                    Lerp(boundaryStartCorners[2], boundaryShrunkCorners[2], t));
        box->GetTransform().SetPosition({centre.x, centre.y, 0.0f});
    }
    else if (shrinkGroupIndex < static_cast<int>(tableBoundarys ? tableBoundarys->size() : 0))
    {
        // A stage is left in the call after its timer reached the duration. With three rows the
        // index goes 0, 1, 2, and at 3 StartShrinking ends the run.
        ++shrinkGroupIndex;
        StartShrinking();
    }
    LineFollowsBox();
}

void BoundaryMgr::StartShrinking()
{
    if (!enableSkinkBoundary())
    {
        return;
    }
    if (shrinkGroupIndex >= static_cast<int>(tableBoundarys->size()))
    {
        StopShrinking();
        return;
    }
    LevelManager* manager = LevelManager::Instance();
    LevelCollider* box = Box();
    if (manager == nullptr || box == nullptr)
    {
        return;
    }
    const ShrinkBoundaryCfg& row = *(*tableBoundarys)[static_cast<std::size_t>(shrinkGroupIndex)];
    boundaryShrinkTimer = 0.0f;
    isSkrinkStarted = true;
    boundaryStartSize = box->size;
    // With an original width of 40, rows of 0.25 and 0.5 give targets of 30 and 20. Set before
    // RandomCentre and ShrinkingToTarget, which both read it.
    boundaryShrunkSize = {(1.0f - row.shrinkBoundaryRang) * boundaryOriginalSize.x,
                          (1.0f - row.shrinkBoundaryRang) * boundaryOriginalSize.y};
    // Type 1 takes the row's own duration; otherwise the width sets it, 35 giving 35 / 7 = 5.
    boundaryShrinkDuration = row.shrinkDurationType == 1 ? row.shrinkDuration : boundaryStartSize.x / 7.0f;
    const dm::engine::scene::Vector3 p = box->GetTransform().Position();
    boundaryStartCorners = BoxCorners({p.x, p.y}, BoxAngle(), box->size);
    if (LevelBoundaryLine* line = manager->levelBoundaryLine)
    {
        line->lineShown = true;
        LineFollowsBox();
        line->Flash();
    }
    // A row with targetCentre set aims at the origin and draws no random number.
    ShrinkingToTarget(row.targetCentre ? FloatVector2{} : RandomCentre(), true);
}

void BoundaryMgr::StopShrinking()
{
    isShrinking = false;
    LevelServices::Current().View().BoundaryMarker(false, {});
}

void BoundaryMgr::ShrinkingToTarget(FloatVector2 target, bool showMarker)
{
    const FloatVector2 clamped =
        ClampPositionInBounds(target, {boundaryShrunkSize.x * 0.5f, boundaryShrunkSize.y * 0.5f});
    boundaryShrunkCorners = BoxCorners(clamped, BoxAngle(), boundaryShrunkSize);
    if (showMarker)
    {
        LevelServices::Current().View().BoundaryMarker(true, clamped);
    }
}

FloatVector2 BoundaryMgr::ClampPositionInBounds(FloatVector2 position, FloatVector2 padding) const
{
    const LevelCollider* box = Box();
    if (box == nullptr)
    {
        return position;
    }
    const float angle = BoxAngle();
    // Turned into the box's axes, clamped there and turned back. With width 40 and padding 10, x
    // stays between -10 and 10; when the padding exceeds half the width, the lower limit wins.
    FloatVector2 p = RotateAbout(position, {}, -angle);
    const FloatVector2 size = box->size;
    p.x = std::max(std::min(p.x, size.x / 2.0f - padding.x), padding.x - size.x / 2.0f);
    p.y = std::max(std::min(p.y, size.y / 2.0f - padding.y), padding.y - size.y / 2.0f);
    return RotateAbout(p, {}, angle);
}

FloatVector2 BoundaryMgr::RandomCentre()
{
    const LevelCollider* box = Box();
    if (box == nullptr)
    {
        return {};
    }
    const FloatVector2 size = box->size;
    // Half the size difference each way: from 40 to 30 the range is -5 to 5. x is drawn before y,
    // and swapping the draws would change the centre a given stream yields.
    const float x = random_.Range(boundaryShrunkSize.x / 2.0f - size.x / 2.0f,
                                  size.x / 2.0f - boundaryShrunkSize.x / 2.0f);
    const float y = random_.Range(boundaryShrunkSize.y / 2.0f - size.y / 2.0f,
                                  size.y / 2.0f - boundaryShrunkSize.y / 2.0f);
    const dm::engine::scene::Vector3 p = box->GetTransform().Position();
    return RotateAbout({x + p.x + box->offset.x, y + p.y + box->offset.y}, {}, BoxAngle());
}

const ShrinkBoundaryCfg* BoundaryMgr::CurrentRow() const
{
    if (!enableSkinkBoundary())
    {
        return nullptr;
    }
    // After the last stage the index equals the row count, so the clamp keeps that last row in
    // force. It needs at least one row, which the check above has to ensure.
    const int last = static_cast<int>(tableBoundarys->size()) - 1;
    return (*tableBoundarys)[static_cast<std::size_t>(std::clamp(shrinkGroupIndex, 0, last))];
}

float BoundaryMgr::GetOutOfBoundsDuration() const
{
    const ShrinkBoundaryCfg* row = CurrentRow();
    return row != nullptr ? row->bloodLossInterval : 1.0f;
}

float BoundaryMgr::GetOutOfBoundsBloodLoss() const
{
    const ShrinkBoundaryCfg* row = CurrentRow();
    return row != nullptr ? row->bloodLossRate : 0.1f;
}

void BoundaryMgr::FoldState(StateHasher& hasher) const
{
    hasher.Fold(isShrinking);
    hasher.Fold(static_cast<std::int32_t>(shrinkGroupIndex));
    // Floats are folded as fixed-point numbers; without a box the hash covers just the flag, index
    // and timer.
    hasher.Fold(Fixed::FromFloat(boundaryShrinkTimer));
    if (const LevelCollider* box = Box())
    {
        const dm::engine::scene::Vector3 p = box->GetTransform().Position();
        hasher.Fold(dm::engine::fixmath::FixedVector2::FromFloat({p.x, p.y}));
        hasher.Fold(dm::engine::fixmath::FixedVector2::FromFloat(box->size));
    }
}

}  // namespace GamePlay
