/*
 * Gives the level's props their reactions to being pushed, hit or cut: statues change faces,
 * animated props play a hit, wobbly ones swing on a spring, breakable ones burst into debris and
 * plants lose their collider. The Interact overrides call the base first and then add their own
 * effect from the force. Faces and springs then evolve over time in Tick and Step, while breaking
 * and cutting are latched by a flag so that they happen once. Setup prepares breakable props and
 * plants and clears those flags, so it has to run before play.
 */
#include "battle/objects/InteractiveObstacles.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "core/util/Chance.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"
#include "battle/objects/DebrisPhysical.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/TimeKeeper.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;

namespace
{

dm::engine::fixmath::EngineRandom& StatueRandom()
{
    return MapObjectLooks::Random();
}

}  // namespace

// Statues.

void ExpressiveObstacleLogic::SetFaceSheetOffset(int expression)
{
    // The sheet is four by four with cell 0 at the top left, and v counts upwards. Cell 5 is
    // column 1, row 1, which gives the offset (0.25, 0.5). Idle and blink are states with cells of
    // their own; other expressions are used as the cell number directly.
    const int cell = expression == idle ? 0 : (expression == blink ? blinkcontent : expression);
    faceOffset = {0.25f * static_cast<float>(cell % 4), 0.75f - 0.25f * static_cast<float>(cell / 4)};
    MapObjectServices::Current().View().StatueFace(this, cell);
}

void ExpressiveObstacleLogic::SetFacialExpression(int expression, float duration)
{
    // Idle asked for while already idle only rolls for a blink. A failed roll leaves the timer run
    // out, so the next Tick rolls again. A blink ends when its short timer does: Tick then asks
    // for idle while the state is blink, which falls through to the code below and restores the
    // idle face.
    if (expression == idle && currentFacialExpression == idle)
    {
        if (Chance::Percentage(0.07f, StatueRandom()))
        {
            SetFaceSheetOffset(blinkcontent);
            facialExpressionTimer = StatueRandom().Range(0.05f, 0.1f);
            currentFacialExpression = blink;
        }
        return;
    }
    currentFacialExpression = expression;
    SetFaceSheetOffset(expression);
    facialExpressionTimer = StatueRandom().Range(duration, duration + 0.1f);
}

void ExpressiveObstacleLogic::Tick(float frameTime)
{
    if (facialExpressionTimer > 0.0f)
    {
        facialExpressionTimer -= frameTime;
    }
    if (facialExpressionTimer <= 0.0f)
    {
        SetFacialExpression(idle, 0.7f);
    }
}

void ExpressiveObstacleLogic::Update()
{
    Tick(GetWorld().Time().deltaTime);
}

void ExpressiveObstacleLogic::Interact(FixedVector2 force)
{
    InteractiveObstacle::Interact(force);
    // Compared as an integer, so the magnitude must convert to 45 or more for the hurt face.
    if (force.Magnitude().ToInt() > 44)
    {
        SetFacialExpression(hurt, 0.33f);
    }
}

void ExpressiveObstacleLogic::ReactToKill(int expression)
{
    ExpressiveObstacle::ReactToKill(expression);
    const float delay = StatueRandom().Range(0.08f, 0.15f);
    // The call may run after the statue is gone, so the lambda holds its own copy of alive_ and
    // tests it before touching this. Opponents are counted when the reaction plays, not when the
    // kill happened.
    auto react = [this, expression, alive = alive_]
    {
        if (!*alive)
        {
            return;
        }
        const int standing = LevelServices::Current().OpponentsLeftStanding();
        SetFacialExpression(expression, standing < 2 ? 2.0f : 0.7f);
        MapObjectServices::Current().View().AnimatorTrigger(this, "React");
    };
    // A null handle means the call was not scheduled, so the statue reacts at once instead of not
    // at all.
    if (BattleContext::Current().Slot<World::BattleScheduler>().DelayedCall(delay, react).IsNull())
    {
        react();
    }
}

// Animated props.

void AnimatedObstacleLogic::Interact(FixedVector2 force)
{
    InteractiveObstacle::Interact(force);
    const Fixed now = ::TimeKeeper::instance()->timeCounter;
    // A cooldown of 0 or less turns the spacing off. The base Interact above has already run, so a
    // push during the cooldown loses only its animation.
    if (settings.animationCooldown > 0.0f &&
        now - Fixed::FromFloat(lastAnimationTime) < Fixed::FromFloat(settings.animationCooldown))
    {
        return;
    }
    const dm::engine::scene::Vector3 up = GetTransform().Up();
    const float fx = force.x.ToFloat();
    const float fy = force.y.ToFloat();
    const float dx = -up.x;
    const float dy = -up.y;
    const float lengths = std::sqrt(fx * fx + fy * fy) * std::sqrt(dx * dx + dy * dy);
    float angle = 0.0f;
    if (lengths >= 1e-15f)
    {
        // The angle is between the force and the prop's downward direction. With up at (0, 1), a
        // force of (0, 10) gives 180 degrees and "Hit", while (0, -10) gives 0 and "HitBack";
        // exactly 90 and a zero force also give "HitBack". The clamp keeps rounding from handing
        // acos a value outside its domain, which would yield NaN.
        angle = std::acos(std::clamp((fx * dx + fy * dy) / lengths, -1.0f, 1.0f)) * 57.29578f;
    }
    // The time of each reaction is kept, so the cooldown spaces the animations out.
    lastAnimationTime = now.ToFloat();
    MapObjectServices::Current().View().AnimatorTrigger(this, angle > 90.0f ? "Hit" : "HitBack");
}

// Wobbly props.

void WobblyObstacleLogic::Interact(FixedVector2 force)
{
    InteractiveObstacle::Interact(force);
    const float magnitude = force.Magnitude().ToFloat();
    // A push of 1 or less still adds to springVelocity below but does not wake a resting prop,
    // since Step returns early while isAtRest is set.
    if (magnitude > 1.0f)
    {
        isAtRest = false;
    }
    springVelocity = {springVelocity.x + force.x.ToFloat(), springVelocity.y + force.y.ToFloat()};
    if (settings.pfxType != 0 && magnitude > settings.pfxForceThreshold)
    {
        // The burst plays at the prop's own point for it, in the prop's colour.
        const dm::engine::scene::Vector3 p =
            GetTransform().TransformPoint({settings.pfxPositionOffset.x, settings.pfxPositionOffset.y, 0.0f});
        const Colour& c = settings.pfxColor;
        MapObjectServices::Current().View().PlayTintedPFX(settings.pfxType, {p.x, p.y, p.z},
                                                          {c.r, c.g, c.b, c.a});
    }
}

void WobblyObstacleLogic::Step(float dt)
{
    if (isAtRest)
    {
        return;
    }
    // The spring pulls back to its rest point and drag slows it, each only beyond a small dead zone.
    const FloatVector2 pull{-offset.x, -offset.y};
    const auto length = [](FloatVector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); };
    // Velocity is updated before the offset, so the move already uses the new speed. With offset
    // (1, 0) at standstill, springForce 10, drag 1 and dt 0.1, the pull makes the velocity -1,
    // drag reduces it to -0.9 and the offset becomes 0.91.
    if (length(pull) > 0.05f)
    {
        springVelocity = {springVelocity.x + pull.x * settings.springForce * dt,
                          springVelocity.y + pull.y * settings.springForce * dt};
    }
    if (length(springVelocity) > 0.05f)
    {
        springVelocity = {springVelocity.x - springVelocity.x * settings.drag * dt,
                          springVelocity.y - springVelocity.y * settings.drag * dt};
    }
    offset.x += springVelocity.x * dt;
    offset.y += springVelocity.y * dt;
    const float far = length(offset);
    if (far > settings.maxSpringDistance && far > 0.0f)
    {
        // Held at its longest, and pulled back again as hard as from there.
        offset = {offset.x / far * settings.maxSpringDistance, offset.y / far * settings.maxSpringDistance};
        springVelocity = {springVelocity.x + pull.x * settings.springForce * dt,
                          springVelocity.y + pull.y * settings.springForce * dt};
    }
    // The spring sleeps once it has all but stopped.
    if (length(offset) < 0.05f && length(springVelocity) < 0.05f)
    {
        // Both lengths must be small: a prop swinging fast through its rest point has a tiny
        // offset but must not stop there.
        isAtRest = true;
        offset = {};
        springVelocity = {};
    }
}

// Breaking props.

void DestructableObstacleLogic::Setup()
{
    debris.clear();
    broken_ = false;
    dm::engine::scene::Transform* pieces = GetTransform().Find("Debris");
    if (pieces == nullptr)
    {
        return;
    }
    // The tag's number is made now, not when the prop breaks in play.
    dm::engine::physics::InternTag(DebrisPhysical::kTag);
    for (dm::engine::scene::Transform* child : std::vector<dm::engine::scene::Transform*>(pieces->Children()))
    {
        auto* piece = child->GetGameObject().GetComponent<DebrisPhysical>();
        // A piece that already has the component keeps it, so running Setup again adds no second
        // one.
        if (piece == nullptr)
        {
            piece = &child->GetGameObject().AddComponent<DebrisPhysical>();
        }
        // Pieces rest on the prop, above floor level (the height axis points down).
        const dm::engine::scene::Vector3 p = child->LocalPosition();
        if (p.z == 0.0f)
        {
            child->SetLocalPosition({p.x, p.y, -0.5f});
        }
        debris.push_back(piece);
        child->GetGameObject().SetActive(false);
    }
}

void DestructableObstacleLogic::Interact(FixedVector2 force)
{
    InteractiveObstacle::Interact(force);
    TakeDamage(force.Normalized());
}

void DestructableObstacleLogic::TakeDamage(FixedVector2 direction)
{
    if (broken_)
    {
        return;
    }
    --hitsLeft;
    // The prop breaks when the count lands exactly on 0: starting from 3, the third hit breaks it.
    // hitsLeft therefore has to start at 1 or more for a prop meant to break.
    if (hitsLeft != 0)
    {
        return;
    }
    broken_ = true;
    const dm::engine::scene::Vector3 at = GetTransform().Position();
    if (settings.particleEffect != 0)
    {
        MapObjectServices::Current().View().PlayPFX(settings.particleEffect, {at.x, at.y, at.z}, false);
    }
    dm::engine::fixmath::Mt19937& random = BattleContext::Current().Random();
    for (DebrisPhysical* piece : debris)
    {
        piece->GetGameObject().SetActive(true);
        const dm::engine::scene::Vector3 p = piece->GetTransform().Position();
        const float ox = p.x - at.x;
        const float oy = p.y - at.y;
        const float oz = p.z - at.z;
        const float l = std::sqrt(ox * ox + oy * oy + oz * oz);
        // The offset is normalised with its height included and then only x and y are kept. An
        // offset of (0.3, 0, -0.4) has length 0.5 and gives (0.6, 0), which is shorter than 1, so
        // a raised piece takes the random direction below as well.
        FixedVector2 d =
            l > 0.0f ? FixedVector2{Fixed::FromFloat(ox / l), Fixed::FromFloat(oy / l)} : FixedVector2{};
        if (d.Magnitude() < Fixed::One())
        {
            // A piece at the centre flies off in the hit direction plus a point of the unit circle.
            const Fixed rx = random.Range(-Fixed::One(), Fixed::One());
            const Fixed ry = random.Range(-Fixed::One(), Fixed::One());
            d = FixedVector2::ClampMagnitude({rx, ry}, Fixed::One());
        }
        const FixedVector2 launch = (d + direction).Normalized();
        // Detached with its world pose before the prop is switched off below, so the piece is no
        // longer a child of an inactive object.
        piece->GetTransform().SetParent(nullptr, true);
        piece->ApplyForce({launch.x, launch.y, Fixed::Zero()});
    }
    // The prop goes before the graph and the corners are rebuilt, so neither keeps it.
    std::optional<dm::engine::physics::Bounds> bounds;
    // The bounds are read while the prop is still active and kept for the rescan after it is gone.
    // A prop without a collider or physics skips the rescan.
    if (collider != nullptr && collider->Physics() != nullptr)
    {
        bounds = collider->Physics()->BoundsOf(collider->handle);
    }
    GetGameObject().SetActive(false);
    if (bounds)
    {
        Rescan(*bounds);
    }
}

void DestructableObstacleLogic::Rescan(const dm::engine::physics::Bounds& bounds)
{
    LevelManager* manager = LevelManager::Instance();
    if (manager == nullptr)
    {
        return;
    }
    if (movingFloor != nullptr)
    {
        const dm::engine::scene::Vector3 centre = movingFloor->GetInverseTransformPoint(
            {(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f, 0.0f});
        // Only the centre is converted to the floor's space; the half sizes are carried over
        // unchanged. World bounds (4, 2) to (6, 6) have half sizes 1 and 2, so a local centre of
        // (1, 0) gives the box (0, -2) to (2, 2).
        const float hx = (bounds.max.x - bounds.min.x) * 0.5f;
        const float hy = (bounds.max.y - bounds.min.y) * 0.5f;
        manager->RescanLocalGraphArea({{centre.x - hx, centre.y - hy}, {centre.x + hx, centre.y + hy}},
                                      movingFloor->graphMask);
        return;
    }
    manager->RescanGraphArea({bounds.min, bounds.max}, true);
    if (const std::vector<Actor*>* players = BattleUtil::GetPlayers())
    {
        for (const Actor* p : *players)
        {
            // One player with the skill is enough, and the break keeps the obstacles from being
            // updated again for a second one.
            if (p != nullptr && BattleExtension::HasSkill(*p, PowerupType::ExplosiveDisc))
            {
                if (manager->currentLevel)
                {
                    manager->currentLevel->UpdateObstacles();
                }
                break;
            }
        }
    }
}

// Plants.

void PlantLogic::Setup()
{
    isCut = false;
    isTransparent(false);
    MapObjectServices::Current().View().PlantSeeThrough(*this, false);
    // Rebuilt from the players present at this call, keeping only heroes that are not opponents;
    // clearing first avoids duplicates when Setup runs again.
    teamMembers.clear();
    if (const std::vector<Actor*>* players = BattleUtil::GetPlayers())
    {
        for (Actor* a : *players)
        {
            if (a != nullptr && a->Kind() == ActorKind::Hero && !BattleExtension::AreOpponents(*a))
            {
                teamMembers.push_back(a);
            }
        }
    }
}

void PlantLogic::CheckTransparent()
{
    MapObjectServices::Current().View().PlantSeeThrough(*this, isTransparent());
}

void PlantLogic::Cut(bool spawnLeafLitter)
{
    if (isCut)
    {
        return;
    }
    // Set before the effects, so further cuts return above and the leaf burst plays at most once
    // until Setup clears the flag.
    isCut = true;
    if (spawnLeafLitter)
    {
        const dm::engine::scene::Vector3 p = GetTransform().Position();
        CellManager::Instance().PlayLeafBurstPFXAt({p.x, p.y}, settings.autumnLeaves);
    }
    if (collider != nullptr)
    {
        collider->SetEnabled(false);
    }
}

}  // namespace GamePlay
