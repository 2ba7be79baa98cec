/*
 * Runs a hero's thrown disc from launch to pooling, adding powerups to the flight that the Disc
 * base provides. Setup refuses unusable throwers, copies the hero's statistics and powerups into
 * the disc and starts the throw. Each simulated step then moves the disc, takes over a jump buff
 * and decides whether a fire or ice trail is laid. Collisions choose between bouncing, exploding,
 * bursting, passing through and recycling. Base calls and effects can end the disc midway, so the
 * code tests enable before going on. Powerup set nodes are kept for reuse across throws.
 */
#include "battle/player/PlayerDisc.h"

#include "core/log/BDebug.h"
#include "core/util/Chance.h"
#include "core/util/FixedStep.h"

#include "assets/lookup/ResPathConst.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/DiscEffects.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/StaticDataMgr.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/TussockyControl.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using dm::core::kFixedStep;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using Movement = GamePlay::ProjectileEnum::Movement;

namespace
{

const Fixed kOwnerlessMass = Fixed::FromFloat(0.6f);
const Fixed kOwnerlessRadius = Fixed::FromFloat(0.725f);
// Counted in collider radii: a disc of radius 0.5 must be more than 2.25 from its owner before it
// can touch him.
const Fixed kTouchRadii = Fixed::FromFloat(4.5f);
const Fixed kTrailStep = Fixed::FromFloat(0.4f);
const Fixed kTrailBackFill = Fixed::FromFloat(0.8f);
const Fixed kTrailReachBase = Fixed::FromFloat(4.5f);
const Fixed kTrailReachRun = Fixed::FromInt(7);
const Fixed kTrailSpeed = Fixed::FromInt(9);
const Fixed kHumanHoming = Fixed::FromInt(11);
// Shortens the flight of a volley's mini disc that also carries ExplosiveDisc.
const Fixed kMiniExplosiveShare = Fixed::FromFloat(0.2f);
const Fixed kHazardSpeed = Fixed::FromInt(15);
const Fixed kHazardShare = Fixed::FromFloat(0.9f);
const Fixed kDropSpeed = Fixed::FromInt(10);
constexpr float kFireSeconds = 1.25f;
constexpr float kIceSeconds = 4.0f;
constexpr float kDroppedInfluence = 0.75f;
constexpr float kDroppedInfluenceSeconds = 2.0f;
constexpr std::int32_t kHumanPlayer = 0;

// Spares callers two null tests: no actor and an actor without properties both come back as null,
// and each caller picks its own fallback.
GamePlay::Property* StatsOf(const GamePlay::Actor* actor)
{
    return actor != nullptr ? actor->property.get() : nullptr;
}

}  // namespace

// With a limit of 2 the disc may bounce at counts 0 and 1 but not at 2. A disc without an owner
// does not bounce.
bool PlayerDisc::canbounce() const
{
    return owner() != nullptr && Fixed::FromInt(bounceNum()) < owner()->skill_discBounceLimte;
}

// MultiDisc takes precedence, so a disc with both powerups is not treated as explosive here.
bool PlayerDisc::IsAnExplosive() const
{
    return Has(PowerupType::ExplosiveDisc) && !Has(PowerupType::MultiDisc);
}

// A snapshot by value for the damage formula: later changes to the counters do not reach it. The
// owner is the live one, so it can be null although the disc once had a thrower.
GamePlay::DiscHit PlayerDisc::HitOf() const
{
    const auto at = position();
    return {.owner = LiveOwner(),
            .playerDisc = true,
            .discType = discType,
            .jumpDamageUp = jumpDamageUp,
            .discmodel = discmodel_,
            .damageRate = damageRate(),
            .bounceNum = bounceNum(),
            .hitCount = hitCount(),
            .throughActorCount = throughActorCount(),
            .position = {at.x, at.y}};
}

// Returns the reason the thrower cannot throw, or nothing when he can. Only the first bad value is
// named, in the order of the list.
std::optional<std::string> PlayerDisc::CheckStats(const GamePlay::Actor& owner)
{
    const GamePlay::Property* stats = owner.property.get();
    if (stats == nullptr)
    {
        return std::string("it has no statistics");
    }
    const std::array<std::pair<const char*, Fixed>, 6> needed = {
        {{"discThrowSpeed", stats->discThrowSpeed()},
         {"discThrowDuration", stats->discThrowDuration()},
         {"discSpeedLimit", stats->discSpeedLimit()},
         {"discMass", stats->discMass()},
         {"discColliderRadius", stats->discColliderRadius()},
         {"discScaleFactor", stats->discScaleFactor()}}};
    for (const auto& [name, value] : needed)
    {
        // Zero is refused as well as negative values, since a disc needs some speed, time, mass
        // and size to fly at all.
        if (!(value > Fixed::Zero()))
        {
            return std::string(name) + " is " + std::to_string(value.ToFloat()) + " (it must be above 0)";
        }
    }
    return std::nullopt;
}

// Expects a thrower with usable statistics; otherwise the disc is recycled and nothing is
// launched. The disc may also be disabled on return because its volley replaced it, so a caller
// should look at enable before using it.
void PlayerDisc::Setup(Vec2 throwDir, GamePlay::Player* _owner, std::int32_t _equipment,
                       std::set<std::int32_t> _powerups, GamePlay::DiscType _isMiniDisc)
{
    const auto unusable =
        _owner != nullptr ? CheckStats(*_owner) : std::optional<std::string>("it has no thrower");
    if (unusable)
    {
        // A hero with bad statistics is reported once, not at every throw. Without a hero there is
        // nowhere to keep that mark, so each such call logs.
        if (_owner == nullptr || !_owner->throwing.statsReported)
        {
            BDebug::LogError(
                "PlayerDisc: no disc for " +
                (_owner != nullptr ? "hero " + std::to_string(_owner->guid) : std::string("nobody")) + ": " +
                *unusable);
            if (_owner != nullptr)
            {
                _owner->throwing.statsReported = true;
            }
        }
        GameObjectRecycle(true);
        return;
    }
    // Set ahead of StartThrow, which reads the thrower's statistics and player type through it.
    ownerPlayer = _owner;
    GamePlay::Property* stats = StatsOf(_owner);
    const Fixed speed = stats != nullptr ? stats->discThrowSpeed() : Fixed::Zero();
    // Read from the parameter now, because it chooses the duration below and the set is moved away
    // later.
    discmodel_ = _powerups.contains(static_cast<std::int32_t>(PowerupType::Disc));
    const Fixed duration = _owner == nullptr ? Fixed::Zero()
                           : discmodel_      ? _owner->skill_discModelThrowDruationTime
                                        : (stats != nullptr ? stats->discThrowDuration() : Fixed::Zero());
    Disc::Setup(_owner, _equipment, throwDir, speed, duration,
                stats != nullptr ? stats->discSpeedLimit() : Fixed::Zero());
    // The radius goes in before the scale, as SetSacle derives obstacleColliderRadius from
    // colliderRadius.
    SetRadius(stats != nullptr ? stats->discColliderRadius() : kOwnerlessRadius);
    SetSacle(stats != nullptr ? stats->discScaleFactor() : Fixed::One());
    if (auto* view = appearance())
    {
        view->OnAppear();
    }
    if (GamePlay::World::GameWorld* world = GamePlay::PlayerWorld::World();
        world != nullptr && world->tussockyControl)
    {
        world->tussockyControl->AddDiscEyesight(this);
    }
    // Powerups and discType must be in place before StartThrow, which picks the flight time from
    // them. The parameter is not to be read after this move.
    powerups = std::move(_powerups);
    returnStrength = speed;
    discType = _isMiniDisc;
    ResetStartPosition();
    StartThrow();
    if (discType == GamePlay::DiscType::Normal)
    {
        if (_owner != nullptr)
        {
            // The hero's own motion carries over to the disc: a throw at 20 by a hero running at 5
            // the same way leaves at 25. Mini and multi discs do not get this, nor do they ask for
            // a volley, so a volley cannot breed another.
            velocity += _owner->velocity;
        }
        if (GamePlay::IDiscEffects* effects = GamePlay::DiscEffectsSlot::Current())
        {
            effects->MultiDisc(*this);
        }
        if (!enable)
        {
            return;  // replaced by its volley
        }
    }
    CheckJumpBuff();
    if (Has(PowerupType::DiscThroughWall))
    {
        // The exclusive or flips the obstacle bit, so the disc ignores walls only if the bit was
        // set before. It must run once per launch, since a second flip would bring the bit back.
        obstacleLayer(obstacleLayer() ^
                      (dm::engine::physics::LayerMask{1} << GamePlay::PlayerWorld::Layers().obstacle));
    }
}

void PlayerDisc::Init()
{
    // A pooled disc keeps its path from the first time.
    if (appearPath.empty())
    {
        appearPath =
            GamePlay::PlayerWorld::ViewPath("PlayerDiscAppear", &ResPathConst::DISC_APPEARANCE_PREFAB);
    }
    ProjectileBase::Init();
    KeepPowerupNodes();
}

// Moves the powerups' nodes into the spare set instead of freeing them. The first call also fills
// that set with 32 nodes holding -1 to -32. Init and Dispose both end with an empty powerup set
// through this.
void PlayerDisc::KeepPowerupNodes()
{
    // As many as a hero gains powerups in a match, so a launch after a level-up allocates nothing.
    constexpr std::int32_t kSpareNodes = 32;
    if (!sparesMade_)
    {
        sparesMade_ = true;
        for (std::int32_t i = 1; i <= kSpareNodes; ++i)
        {
            sparePowerups_.insert(-i);
        }
    }
    while (!powerups.empty())
    {
        // extract unlinks the node without freeing it, so the loop shrinks the set while its
        // memory lives on.
        SpareNode(powerups.extract(powerups.begin()));
    }
}

// Takes a powerup from this disc only and does not touch the hero's skills. Does nothing if the
// disc does not carry it.
void PlayerDisc::DropPowerup(::PowerupType type)
{
    if (auto node = powerups.extract(static_cast<std::int32_t>(type)))
    {
        SpareNode(std::move(node));
    }
}

// A set refuses duplicates, and a refused node would be freed, so the node needs a new value
// first. With -32 as the lowest spare it becomes -33, and in an empty set -1. The value can be
// changed because the node is outside any set at that moment.
void PlayerDisc::SpareNode(std::set<std::int32_t>::node_type node)
{
    // Below every spare value, so the node joins them.
    node.value() = sparePowerups_.empty() ? -1 : std::min(*sparePowerups_.begin(), 0) - 1;
    sparePowerups_.insert(std::move(node));
}

// Clears what one flight leaves behind, trail distances included, so that a reused disc does not
// start halfway to its next trail cell. The powerups are not touched here; KeepPowerupNodes
// empties them.
void PlayerDisc::Reset()
{
    Disc::Reset();
    isBurning = false;
    canBePickedUp = true;
    isSliming = false;
    fireDistance = {};
    slimeDistance = {};
    jumpDamageUp = false;
    if (auto* view = appearance())
    {
        view->ForceTransform();
    }
}

// The eyesight entry refers to this disc by pointer, so it is removed before the base lets go of
// the disc. GameObjectRecycle asks for the same removal, so it can be requested twice for one
// disc.
void PlayerDisc::Dispose()
{
    if (GamePlay::World::GameWorld* world = GamePlay::PlayerWorld::World();
        world != nullptr && world->tussockyControl)
    {
        world->tussockyControl->RemoveDiscEyesight(this);
    }
    KeepPowerupNodes();
    ownerPlayer = nullptr;
    Disc::Dispose();
}

// Read from the owner on each call, so a change in his statistics applies to a disc already in
// flight.
Fixed PlayerDisc::mass() const
{
    const GamePlay::Property* stats = StatsOf(owner());
    return stats != nullptr ? stats->discMass() : kOwnerlessMass;
}

Fixed PlayerDisc::impactMass() const
{
    const GamePlay::Property* stats = StatsOf(owner());
    return stats != nullptr ? stats->discImpactMass() : Fixed::One();
}

void PlayerDisc::movement(Movement v)
{
    // The view hears of real changes only, and before the base takes the new value. The base is
    // called even for an unchanged value.
    if (v != movement())
    {
        if (auto* view = appearance())
        {
            view->OnMovementChange(static_cast<std::int32_t>(v));
        }
    }
    ProjectileBase::movement(v);
}

// Obstacles are met with their own radius: a colliderRadius of 0.5 and a factor of 0.8 give 0.4.
// It is worked out only here, so a radius changed later needs another call.
void PlayerDisc::SetSacle(Fixed sacle)
{
    ProjectileBase::SetSacle(sacle);
    const GamePlay::Property* stats = StatsOf(owner());
    obstacleColliderRadius =
        colliderRadius * (stats != nullptr ? stats->discObstacleRadiusFactor() : Fixed::One());
}

void PlayerDisc::equipmentID(std::int32_t value)
{
    Disc::equipmentID(value);
    if (auto* view = appearance())
    {
        view->Setup(value);
    }
}

// The base runs first, and the values set afterwards replace its own. For a mini disc this
// overrides the duration Setup passed on; with ExplosiveDisc, a configured 1.0 would become 0.2.
void PlayerDisc::StartThrow()
{
    Disc::StartThrow();
    const GamePlay::Property* stats = StatsOf(ownerPlayer);
    throwStrength = stats != nullptr ? stats->discThrowSpeed() : throwStrength;
    if (ownerPlayer != nullptr && ownerPlayer->staticMgr &&
        ownerPlayer->staticMgr->PlayerType() == kHumanPlayer)
    {
        homingRadius = kHumanHoming;
    }
    if (discType == GamePlay::DiscType::Mini)
    {
        throwDuration = Fixed::FromFloat(ConstCfg::multiDiscThrowDuration());
        if (Has(PowerupType::ExplosiveDisc))
        {
            throwDuration = throwDuration * kMiniExplosiveShare;
        }
    }
}

void PlayerDisc::OnSimulate(Fixed dt)
{
    if (!Moving())
    {
        return;
    }
    Disc::OnSimulate(dt);
    // The base step can end the disc, for example through a collision that recycles it. A disabled
    // disc must not take the hero's buff or change its trail state.
    if (!enable)
    {
        return;
    }
    CheckJumpBuff();
    BurnGround();
    if (movement() == Movement::Dropped)
    {
        canBePickedUp = true;
    }
    // A dead hero cannot catch a returning disc, so it is let go into free movement.
    if (movement() == Movement::Returning && owner() != nullptr && !owner()->isAlive())
    {
        StartFreeform(-10.0f, false, 1.0f);
    }
}

void PlayerDisc::MoveProjectile()
{
    Disc::MoveProjectile();
    // Once set, this is not taken back here. An explosive disc is left out, so this path does not
    // make it catchable by its owner.
    if (!canCollideWithOwner && owner() != nullptr && !IsAnExplosive() &&
        SceneDistance(*this, *owner()) > kTouchRadii * colliderRadius)
    {
        canCollideWithOwner = true;
    }
    // The length of this one step. It is counted even while no trail is laid, so the first cell
    // can fall as soon as the trail is switched on.
    const Fixed path = (moveAmount * kFixedStep).Magnitude();
    if (Has(PowerupType::FireDisc))
    {
        fireDistance += path;
    }
    else if (Has(PowerupType::SlimeDisc))
    {
        slimeDistance += path;
    }
    if (isBurning && fireDistance > kTrailStep)
    {
        fireDistance = {};
        LayTrail(true, path);
    }
    if (isSliming && slimeDistance > kTrailStep)
    {
        slimeDistance = {};
        LayTrail(false, path);
    }
}

// Puts a cell under the disc and, after a long step, more cells behind it, since a fast disc would
// otherwise leave gaps between steps.
void PlayerDisc::LayTrail(bool fire, Fixed pathLength)
{
    const auto type = fire ? GamePlay::HazardCell::CellType::Fire : GamePlay::HazardCell::CellType::Ice;
    const float seconds = fire ? kFireSeconds : kIceSeconds;
    GamePlay::CellManager& cells = GamePlay::CellManager::Instance();
    const auto at = position();
    cells.RegisterCell(type, {at.x, at.y}, seconds, owner(), false);
    if (!(pathLength > kTrailBackFill))
    {
        return;
    }
    // Back along the step's path, one cell per 0.4 of it.
    const FixedVector2 back = moveAmount.Normalized();
    const FixedVector2 here = TS_Position();
    // A path of 1.0 gives k = 1, 2 and 3, which puts cells 0.4, 0.8 and 1.2 behind the disc. The
    // last may lie a little before the step's start, so the path is covered to its end.
    for (int k = 1; kTrailStep * Fixed::FromInt(k - 1) < pathLength; ++k)
    {
        const FixedVector2 p = here - back * (kTrailStep * Fixed::FromInt(k));
        cells.RegisterCell(type, {p.x.ToFloat(), p.y.ToFloat()}, seconds, owner(), false);
    }
}

// Decides only whether trails are on; MoveProjectile lays the cells. Without an owner the flags
// keep their last value.
void PlayerDisc::BurnGround()
{
    GamePlay::Actor* hero = owner();
    if (hero == nullptr)
    {
        return;
    }
    // ExplosiveDisc suppresses the fire trail but not the slime one.
    const bool fire = Has(PowerupType::FireDisc) && !Has(PowerupType::ExplosiveDisc);
    const bool slime = Has(PowerupType::SlimeDisc);
    if (!fire && !slime)
    {
        return;
    }
    // Only a volley's extra discs leave trails.
    if (discType == GamePlay::DiscType::Normal && Has(PowerupType::MultiDisc))
    {
        return;
    }
    const FixedVector2 off = TS_Position() - hero->TS_Position();
    const Fixed limit = hero->speedLimit();
    // The hero's speed as a share of his limit. A limit of zero counts as standing still, which
    // avoids the division.
    const Fixed run = limit > Fixed::Zero() ? hero->velocity.Magnitude() / limit : Fixed::Zero();
    // A hero following his disc pushes the start of the trail ahead of him, so he does not run
    // into it. At half speed straight towards the disc the threshold is 4.5 + 1 * 0.5 * 7 = 8.
    const Fixed threshold =
        kTrailReachBase +
        FixedVector2::Dot(hero->velocity.Normalized(), off.Normalized()) * run * kTrailReachRun;
    const bool moving = movement() == Movement::Throwing || movement() == Movement::Returning;
    const Fixed distance = off.Magnitude();
    // Switching on takes flight, distance and speed together; switching off takes a dropped disc
    // or one back within the threshold. In between, such as a far disc slowed to 9 or less, the
    // flag keeps its value, so the trail does not flicker.
    const auto decide = [&](bool& on)
    {
        if (moving && distance > threshold && velocity.Magnitude() > kTrailSpeed)
        {
            on = true;
        }
        else if (movement() == Movement::Dropped || distance <= threshold)
        {
            on = false;
        }
    };
    if (fire)
    {
        decide(isBurning);
    }
    if (slime)
    {
        decide(isSliming);
    }
}

// Moves the jump buff from the hero to the disc. Setup and each step call it, so a buff gained
// during the flight also counts for the disc in the air.
void PlayerDisc::CheckJumpBuff()
{
    GamePlay::Actor* hero = owner();
    if (hero == nullptr)
    {
        return;
    }
    GamePlay::IDiscAppear* view = appearance();
    if (hero->HasBuff(GamePlay::BuffType::JumpDamageUp))
    {
        // The buff is used up here, so a single buff does not strengthen the next throw as well.
        GamePlay::BattleExtension::RemoveBuff(*hero, GamePlay::BuffType::JumpDamageUp);
        jumpDamageUp = true;
        if (GamePlay::IBattleEffects* fx = GamePlay::PlayerEffects::Current())
        {
            const GamePlay::EffectHandle glow =
                fx->PlayPFX(GamePlay::PFXType::WeaponGlow, position(), {1.0f, 0.0f, 0.0f, 1.0f}, this, 0.0f);
            if (view != nullptr)
            {
                view->weaponGlowPFX = glow;
            }
        }
        return;
    }
    // The glow ends once the disc has lost its bonus or the hero no longer has the skill. The
    // handle is zeroed even without effects, so the stop is not tried again each step.
    if (view != nullptr && view->weaponGlowPFX != 0 &&
        (!jumpDamageUp || !GamePlay::BattleExtension::HasSkill(*hero, PowerupType::JumpDamageUp)))
    {
        if (GamePlay::IBattleEffects* fx = GamePlay::PlayerEffects::Current())
        {
            fx->StopPFXAndRecycle(view->weaponGlowPFX);
        }
        view->weaponGlowPFX = 0;
    }
}

// Only a disc with DiscReturn or the disc model goes on to what the base does at the end of a
// throw; others are recycled at once.
void PlayerDisc::ThrowEnd()
{
    if (Has(PowerupType::DiscReturn) || discmodel_)
    {
        Disc::ThrowEnd();
        return;
    }
    GameObjectRecycle(false);
}

void PlayerDisc::OnCollision_Obstacle(Vec2 normal, ColliderHandle collider)
{
    if (canbounce() || discmodel_)
    {
        Disc::OnCollision_Obstacle(normal, collider);
        return;
    }
    // A disc that cannot bounce still reports the blow to an interactive obstacle before it ends.
    // The effect is played before recycling, while position and height still belong to this
    // flight.
    Disc::OnCollision_InteractiveObstacle(normal, collider);
    GamePlay::BattleUtil::PlayVFXRico(normal, position(), height.ToFloat(), 100.0f);
    GameObjectRecycle(false);
}

// The cases are tried in order, and the first that ends the flight returns. HitMultiMarbles does
// not end it, so a disc can start a chain and still explode, burst or pass through on the same
// hit.
void PlayerDisc::OnCollision_Damage(GamePlay::Actor* target)
{
    GamePlay::Actor* hero = owner();
    if (target == nullptr)
    {
        return;
    }
    // Without the powerups' effects a burst or an explosion only ends the disc's flight.
    GamePlay::IDiscEffects* effects = GamePlay::DiscEffectsSlot::Current();
    if (Has(PowerupType::HitMultiMarbles) && hero != nullptr)
    {
        if (effects != nullptr)
        {
            effects->SpawnChain(*hero, *target, 0, equipmentID());
        }
        // Dropped so that a disc passing through several targets starts its chain once. This
        // happens without effects too.
        DropPowerup(PowerupType::HitMultiMarbles);
    }
    // The disc must carry the powerup and the hero must still have the skill. The chance is drawn
    // last, so no random number is used up when another condition fails. A failed draw goes on to
    // the cases below.
    if (Has(PowerupType::ExplosiveDisc) && hero != nullptr && hero->skillMrg != nullptr &&
        GamePlay::BattleExtension::HasSkill(*hero, PowerupType::ExplosiveDisc) &&
        Chance::PercentageTrue(hero->skillMrg->ExplosionProbability(),
                               GamePlay::BattleContext::Current().Random()))
    {
        if (effects != nullptr)
        {
            effects->DiscExplosion(*this);
        }
        else
        {
            GameObjectRecycle(true);
        }
        return;
    }
    if (Has(PowerupType::MultiDisc))
    {
        if (effects != nullptr)
        {
            effects->MultiDiscBurst(*this, *target);
        }
        else
        {
            GameObjectRecycle(true);
        }
        return;
    }
    // The disc has met a target, so it stops seeking one for the rest of this flight.
    canHome = false;
    if (!Has(PowerupType::DiscThroughActor))
    {
        if (discmodel_)
        {
            Disc::OnCollision_Damage(target);
        }
        else
        {
            GameObjectRecycle(false);
        }
        return;
    }
    Disc::OnCollision_Damage(target);
    // Counts heroes passed on the way out; HitOf hands the number to the damage formula. Targets
    // that are not players, those with ParryDisc and hits on the way back leave it alone.
    if (owner() != nullptr && movement() != Movement::Returning &&
        dynamic_cast<GamePlay::Player*>(target) != nullptr &&
        !GamePlay::BattleExtension::HasSkill(*target, PowerupType::ParryDisc))
    {
        throughActorCount(throughActorCount() + 1);
    }
}

void PlayerDisc::GameObjectRecycle(bool vanish)
{
    // A disc already disabled is left alone, so several causes may ask for its end in the same
    // step.
    if (!enable)
    {
        return;
    }
    jumpDamageUp = false;
    if (GamePlay::World::GameWorld* world = GamePlay::PlayerWorld::World();
        world != nullptr && world->tussockyControl)
    {
        world->tussockyControl->RemoveDiscEyesight(this);
    }
    ProjectileBase::GameObjectRecycle(vanish);
}

void PlayerDisc::OnFree()
{
    Disc::OnFree();
    // Only a slow disc is treated as a drop worth showing and tracking. The jump bonus ends at any
    // speed.
    if (velocity.Magnitude() < kDropSpeed)
    {
        GamePlay::World::GameWorld* world = GamePlay::PlayerWorld::World();
        GamePlay::Actor* standing = nullptr;
        const bool sides = world != nullptr && world->playerControl &&
                           world->playerControl->OpponentsLeftStandingNow(standing) > 1;
        GamePlay::IBattleEffects* fx = GamePlay::PlayerEffects::Current();
        // The camera is drawn to the disc only while more than one opponent still stands and the
        // disc is not far outside the level.
        if (fx != nullptr && !IsWayOutOfBounds() && sides)
        {
            fx->SetCameraTargetInfluence(*this, kDroppedInfluence, kDroppedInfluenceSeconds);
        }
        // Only the local hero's drops are tracked, so one drop is not reported for other heroes'
        // discs.
        if (fx != nullptr && GamePlay::BattleExtension::IsMe(owner()))
        {
            const auto at = position();
            std::array<char, 64> text{};
            std::snprintf(text.data(), text.size(), "(%.2f, %.2f, %.2f)", static_cast<double>(at.x),
                          static_cast<double>(at.y), static_cast<double>(at.z));
            const std::array<GamePlay::TrackParam, 2> params = {
                GamePlay::TrackParam{"drop_type", "THROW_DROP"},
                GamePlay::TrackParam{"drop_pos", text.data()}};
            fx->TrackPlayerAction("disc_drop", params);
        }
    }
    jumpDamageUp = false;
}

void PlayerDisc::OnDropped()
{
    Disc::OnDropped();
    jumpDamageUp = false;
}

void PlayerDisc::OnTriggerEnter2D(ColliderHandle other)
{
    if (!active())
    {
        return;
    }
    // Keeps the discs of a volley, which fly close together, from reacting to each other. They
    // ignore other projectiles as well.
    if ((discType == GamePlay::DiscType::Mini || discType == GamePlay::DiscType::Multi) &&
        GamePlay::PlayerWorld::LayerOf(other) == GamePlay::PlayerWorld::Layers().projectile)
    {
        return;
    }
    if (owner() == nullptr)
    {
        return;
    }
    ProjectileBase::OnTriggerEnter2D(other);
}

// True for a disc at rest, or free and slower than 15, with no floor beneath it. Without physics
// or a level the answer is false.
bool PlayerDisc::IsDroppedInHazard() const
{
    const bool resting = movement() == Movement::Dropped ||
                         (movement() == Movement::Free && velocity.Magnitude() < kHazardSpeed);
    if (!resting)
    {
        return false;
    }
    auto* physics = GamePlay::PlayerWorld::Physics();
    GamePlay::LevelManager* level = GamePlay::LevelManager::Instance();
    if (physics == nullptr || level == nullptr)
    {
        return false;
    }
    // One slot is enough, as the question is whether there is any floor at all. The circle is a
    // little smaller than the disc, so a floor touched only by its rim does not hold it: a radius
    // of 0.5 is tested as 0.45.
    std::array<ColliderHandle, 1> floor{};
    return physics->OverlapCircle(TS_Position(), colliderRadius * kHazardShare, level->floorLayers, floor) ==
           0;
}

// Compares with the circle through the corners of the boundary box, not with the box itself. A box
// of 40 by 30 has its corner 25 from the centre, so a disc 22 out along the short side does not
// count yet.
bool PlayerDisc::IsWayOutOfBounds() const
{
    GamePlay::LevelManager* level = GamePlay::LevelManager::Instance();
    if (level == nullptr || level->levelBoundary == nullptr)
    {
        return false;
    }
    const GamePlay::LevelCollider& box = *level->levelBoundary;
    const auto& transform = box.GetTransform();
    // Both points go through the transform, so the box's place, turn and scale are included in the
    // distance.
    const auto centre = transform.TransformPoint({box.offset.x, box.offset.y, 0.0f});
    const auto corner =
        transform.TransformPoint({box.offset.x + box.size.x * 0.5f, box.offset.y + box.size.y * 0.5f, 0.0f});
    const auto at = position();
    const float cx = corner.x - centre.x;
    const float cy = corner.y - centre.y;
    const float dx = at.x - centre.x;
    const float dy = at.y - centre.y;
    return std::sqrt(dx * dx + dy * dy) > std::sqrt(cx * cx + cy * cy);
}

GamePlay::Actor* PlayerDisc::SightOwner() const
{
    return owner();
}

// Adds the disc's own state to what the base folds. Of the powerups only the number goes in, so
// two discs with different powerups but equally many look alike in this part.
void PlayerDisc::FoldState(GamePlay::StateHasher& hasher) const
{
    Disc::FoldState(hasher);
    hasher.Fold(static_cast<std::int32_t>(discType));
    hasher.Fold(isBurning);
    hasher.Fold(isSliming);
    hasher.Fold(fireDistance);
    hasher.Fold(slimeDistance);
    hasher.Fold(jumpDamageUp);
    hasher.Fold(static_cast<std::int32_t>(powerups.size()));
}
