/*
 * Decides when a bot dashes and in which direction, and what follows when its dashes keep being
 * refused. DashDecisions and DashAcrossHazards pass through chance rolls and geometry tests, then
 * hand a direction to Dash, which presses the button only if the base AI accepts it. Refusals add
 * up in unsafeDashAttempts until Dash turns to FindSafePlaceToDash, which calls Dash again with
 * tracking off. A true result means a dash was ordered, so callers stop there.
 */
#include "engine/fixmath/FixedVector3.h"

#include "core/util/FixedStep.h"

#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/LevelExt.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/OutBoundsMgr.h"
#include "battle/player/Player.h"

#include <algorithm>
#include <array>
#include <limits>

namespace GamePlay
{

using namespace BotGeometry;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using MatchEnum::BotDifficulty;

namespace
{

// Layer number 9 gives 1 << 9 = 512. A negative number gives 0, a mask with no layer in it,
// because shifting by a negative count is undefined.
dm::engine::physics::LayerMask MaskOf(const dm::engine::physics::PhysicsWorld& physics,
                                      std::string_view layer)
{
    const int number = LayerNumber(physics, layer);
    return number >= 0 ? dm::engine::physics::LayerMask{1} << number : 0;
}

Vec2f Normalized2(Vec3 v)
{
    const Vec3 n = Vec3{v.x, v.y, 0.0f}.Normalized();
    return {n.x, n.y};
}

}  // namespace

// The base class gets true as its last argument whatever trackFailedAttempts says; that flag only
// governs the search below. The result is false even when the search itself then dashes.
bool PlayerAI::Dash(Vec2f dashDirection, bool avoidObstacles, bool allowOutOfBounds,
                    bool allowHazardInFrontOfEndPoint, bool trackFailedAttempts)
{
    if (AI::Dash(dashDirection, avoidObstacles, allowOutOfBounds, allowHazardInFrontOfEndPoint, true))
    {
        m_player->inputMove = ToFixed(dashDirection);
        PushButtonDown(ButtonType::dash);
        unsafeDashAttempts = 0;
        return true;
    }
    // Untracked failures count too, so a run of them can take the count past 8 and the next
    // tracked failure starts the search at once.
    ++unsafeDashAttempts;
    if (unsafeDashAttempts >= 8 && trackFailedAttempts)
    {
        FindSafePlaceToDash();
    }
    return false;
}

bool PlayerAI::DashDecisions()
{
    Player& hero = *m_player;
    const auto difficulty = Difficulty();
    const bool hardOrAbove = difficulty == BotDifficulty::hard || difficulty == BotDifficulty::impossible;
    if (difficulty == BotDifficulty::impossible && Random().ChancePercent(30.0f))
    {
        return false;
    }
    const ActorContext* context = Actor::Context();
    const Vec3 position = Position();
    const Vec3 up = Up();

    // A teleporter ahead.
    if (context != nullptr && context->physics != nullptr)
    {
        const auto& physics = context->physics->World();
        raycastHit = physics.Raycast({position.x, position.y}, {up.x, up.y}, 0.5f * dashDistance.ToFloat(),
                                     MaskOf(physics, "Teleportal"));
        if (!hero.IsDashing() && raycastHit && Random().ChancePercent(50.0f))
        {
            // The ray only supplies a point, so the Teleportal nearest to it is taken as the one
            // hit. If none is found, portal stays null and passes the isSafeForAIs test.
            const Teleportal* portal = nullptr;
            float best = std::numeric_limits<float>::max();
            if (const LevelManager* level = LevelManager::Instance(); level != nullptr && level->currentLevel)
            {
                for (const Teleportal* t : level->currentLevel->allTeleportals)
                {
                    const auto p = t->TS_Position();
                    const float d = Distance2D({p.x.ToFloat(), p.y.ToFloat(), 0.0f},
                                               {raycastHit->point.x, raycastHit->point.y, 0.0f});
                    if (d < best)
                    {
                        best = d;
                        portal = t;
                    }
                }
            }
            const bool safe = portal == nullptr || portal->isSafeForAIs;
            if (safe &&
                LevelExt::IsInLineOfSight(hero, ToFixed(Vec2f{raycastHit->point.x, raycastHit->point.y})))
            {
                const Vec3 facing = ToVec3(hero.last_rotation);
                if (Dash({facing.x, facing.y}, false, true, true, true))
                {
                    return true;
                }
            }
        }
    }

    const Vec3 toTarget = targetPosition - position;
    // A hazard between the bot and a target it cannot path to (the path's end before the sight cast).
    if (!hero.IsDashing() && Random().ChancePercent(60.0f) && !IsTargetPathable() &&
        LevelExt::IsInLineOfSight(hero, ToFixed(targetPosition)))
    {
        const Vec3 n = toTarget.Normalized();
        // The test point lies half a dash towards the target: dashDistance 6 and direction (1, 0)
        // put it 3 units to the hero's right. Only a hazard there calls for this dash.
        const FixedVector2 q =
            hero.TS_Position() +
            FixedVector2{Fixed::FromFloat(n.x), Fixed::FromFloat(n.y)} * dashDistance * Fixed::Half();
        if (LevelExt::IsPositionTouchingHazard(hero, q, 0) && Dash({n.x, n.y}, true, false, false, true))
        {
            return true;
        }
    }

    // Back inside the boundary.
    const auto bounds = IGameobjectHelper::GetBComp<OutBoundsMgr>(hero);
    const bool outside = bounds != nullptr && bounds->isOutOfBounds;
    if (outside && hasPath)
    {
        const int count = WaypointCount();
        // Progress is counted in waypoints: waypoint 3 of 12 on a path of length 20 gives done
        // 0.25 and remaining 15. No waypoints count as finished, so remaining is 0.
        const float done =
            count > 0
                ? std::clamp(static_cast<float>(currentWaypoint) / static_cast<float>(count), 0.0f, 1.0f)
                : 1.0f;
        const Fixed remaining = Fixed::FromFloat(pathLength * (1.0f - done));
        const Fixed step = context != nullptr ? context->fixedTime : dm::core::kFixedStep;
        // bounds cannot be null here, since outside is true only with a component. A hero at rest
        // has a budget of 0.
        const Fixed budget = hero.last_velocity.Magnitude() * step * bounds->outOfBoundsTimer;
        if (remaining > budget && (fsm->InState<AiWandering>() || fsm->InState<AiAttacking>()) &&
            (!hardOrAbove || Random().ChancePercent(25.0f)))
        {
            const LevelManager* level = LevelManager::Instance();
            if (level != nullptr && level->levelBoundary != nullptr)
            {
                const auto size = level->levelBoundary->size;
                const Vec3 c = level->levelBoundary->GetTransform().Position();
                // The point is drawn in the unturned box, where size 20 by 10 allows offsets up to
                // 10 and 5. Turning it about the centre afterwards fits it to the rotated
                // boundary.
                Vec3 point{c.x + Random().Range(-size.x * 0.5f, size.x * 0.5f),
                           c.y + Random().Range(-size.y * 0.5f, size.y * 0.5f), 0.0f};
                point = RotateAbout(point, c, level->levelBoundary->GetTransform().EulerAngles().z);
                if (!hero.IsDashing() && Dash(Normalized2(point - position), true, true, true, true))
                {
                    return true;
                }
            }
            if (level != nullptr && level->currentLevel)
            {
                // Floors are tried in list order until a dash is accepted. Refusals are tracked,
                // so this loop can itself set off the fallback search; IsDashing is asked again
                // for each floor.
                for (const MovingFloor* floor : level->currentLevel->allMovingFloors)
                {
                    if (!hero.IsDashing() && Dash(Normalized2(floor->GetTransform().Position() - position),
                                                  true, true, true, true))
                    {
                        return true;
                    }
                }
            }
        }
    }

    // Through walls, closer or away.
    if (!hero.IsDashing() && RidingFloor() == nullptr && Random().ChancePercent(outside ? 50.0f : 33.0f))
    {
        const Vec2f dirT = Normalized2(toTarget);
        // With unit vectors this is the cosine of the angle between target and facing: 0.99 is
        // about 8 degrees, 0.9 about 26 and 0.75 about 41.
        const float dot = dirT.x * up.x + dirT.y * up.y;
        const Fixed dist = Fixed::FromFloat(std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y));
        if (BattleExtension::HasSkill(hero, PowerupType::DashThroughWalls) &&
            !LevelExt::IsInLineOfSight(hero, ToFixed(targetPosition)))
        {
            if (dot > 0.9f && dist > dashDistance * Fixed::FromFloat(0.75f))
            {
                // t = 0 gives the target's direction and t = 1 the facing. The blend is not
                // normalised again, but with dot above 0.9 its length stays above 0.97.
                const float t = std::clamp(Random().Range(0.0f, 1.0f), 0.0f, 1.0f);
                // An inaccurate dash between the target's direction and the facing.
                if (Dash({dirT.x + t * (up.x - dirT.x), dirT.y + t * (up.y - dirT.y)}, false, true, true,
                         true))
                {
                    return true;
                }
                if (Random().ChancePercent(25.0f) && Dash(dirT, false, true, true, true))
                {
                    return true;
                }
            }
        }
        // Needs no skill. The wider angle is for fleeing bots, whose targetPosition is the place
        // they run to.
        if (dist > dashDistance && (dot > 0.99f || (dot > 0.75f && fsm->InState<AiFleeing>())) &&
            (!hardOrAbove || Random().ChancePercent(25.0f)))
        {
            if (Dash({up.x, up.y}, true, true, true, true))
            {
                return true;
            }
        }
    }

    // Shaking off ice or fire.
    if ((BattleExtension::HasBuff(hero, BuffType::Freeze) ||
         BattleExtension::HasBuff(hero, BuffType::OnFire)) &&
        !hero.IsDashing() && aiDifficultConst && Random().ChancePercent(aiDifficultConst->removeDebuffProb()))
    {
        return Dash({up.x, up.y}, true, true, true, true);
    }
    return false;
}

bool PlayerAI::DashAcrossHazards()
{
    Player& hero = *m_player;
    const Vec3 position = Position();
    Vec3 toTarget = targetPosition - position;
    Vec3 dd = Up();
    float c = 10.0f;
    if (fsm->InState<AiFlickingSwitch>())
    {
        LocateTarget();
        // Aims beside the target: (10, 4) becomes (12, 2), so from (4, 4) dd is (8, -2). toTarget
        // takes the same vector, and the distance test below then sees about 8.2.
        dd = (targetPosition + Vec3{2.0f, -2.0f, 0.0f}) - position;
        toTarget = dd;
        // Chances in percent, indexed by the enum value, so BotDifficulty must stay within 0 to 3
        // and keep the order of this table. Other states use 10.
        static constexpr float kSwitchTries[] = {1.0f, 5.0f, 10.0f, 50.0f};
        c = kSwitchTries[static_cast<int>(Difficulty())];
    }
    if (hero.IsDashing())
    {
        return false;
    }
    const Vec2f n = Normalized2(dd);
    // n has length 1, so the hazard must touch a point one unit ahead. Outside the switch state
    // that means along the facing, not towards the target.
    const FixedVector2 q = hero.TS_Position() + ToFixed(n);
    if (!LevelExt::IsPositionTouchingHazard(hero, q, 0))
    {
        return false;
    }
    // This roll is for giving up: c = 10 stops 90 of 100 calls.
    if (Random().ChancePercent(100.0f - c))
    {
        return false;
    }
    if (std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y) <= 5.0f)
    {
        return false;
    }
    return Dash(n, false, false, false, true);
}

// Sixteen steps of 22.5 degrees make one full turn from a random start: 10, 32.5 and so on to
// 347.5. The first direction that misses hazards and is accepted by Dash wins. A hero already
// dashing leaves with the failure count untouched.
void PlayerAI::FindSafePlaceToDash()
{
    Player& hero = *m_player;
    if (hero.IsDashing())
    {
        return;
    }
    unsafeDashAttempts = 0;
    const float a = Random().Range(0.0f, 360.0f);
    const float reach = BattleExtension::GetProperty(hero, PropertyType::dashDistanceInvulnerable).ToFloat();
    const Vec3 position = Position();
    const ActorContext* context = Actor::Context();
    const MovingFloor* floor = RidingFloor();
    for (int i = 0; i < 16; ++i)
    {
        const Vec2f dir = VectorFromAngle(a + 22.5f * static_cast<float>(i));
        const Vec3 q = position + Vec3{dir.x, dir.y, 0.0f} * reach;
        if (BattleUtil::IsPointOnHazard(ToFixed(q)))
        {
            continue;
        }
        if (floor != nullptr && floor->collider != nullptr && context != nullptr &&
            context->physics != nullptr)
        {
            // Landing on the same floor is no escape.
            const auto& physics = context->physics->World();
            std::array<dm::engine::physics::ColliderHandle, 8> under{};
            // The buffer holds eight colliders. Clamping the count keeps the search below inside
            // it, whether the call returns more than 8 or a negative number.
            const int hits = physics.OverlapPoint({q.x, q.y}, MaskOf(physics, "MovingFloor"), under);
            const bool same = std::any_of(under.begin(),
                                          under.begin() + std::clamp(hits, 0, static_cast<int>(under.size())),
                                          [&](auto c) { return c == floor->collider->handle; });
            if (same)
            {
                continue;
            }
        }
        // Tracking must stay off here: a tracked failure with the count at 8 would start this
        // search again from within itself.
        if (Dash(dir, false, true, true, false))
        {
            ScanPointsOfInterest();
            ConsiderChangingState();
            return;
        }
    }
}

}  // namespace GamePlay
