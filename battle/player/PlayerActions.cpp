/*
 * Turns a hero's requests to strike, dash, throw and cast into state changes, timers and events,
 * and resolves what happens when its body bumps into something. An action first passes its
 * refusals (ultimate, buffs, cooldown, energy, walls) and then enters a state, starts timers or
 * raises an event. A throw takes two steps: the press fixes the direction and locks rotation, and
 * a timer later releases the disc from wherever the hero then stands. Contacts are sorted by the
 * other collider's tag, and a bump between heroes goes on to the dash rules. Analytics and sounds
 * go through an optional effects sink, so gameplay runs the same way without one.
 */
#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelExt.h"
#include "battle/player/AttackState.h"
#include "battle/player/DashState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectilePool.h"
#include "battle/player/StaticDataMgr.h"

#include "generated/tables/ConstCfg.h"

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

constexpr std::string_view kEnergyShort = "ENERGY_SHORT_HINT";
constexpr int kReleaseSound = 44;
const Fixed kInWallRadius = Fixed::FromFloat(0.3f);
const Fixed kStunBumpShare = Fixed::FromFloat(0.66f);
const Fixed kDashCutShare = Fixed::FromFloat(0.66f);
const Fixed kDashPushFactor = Fixed::Half();
const Fixed kHitByDashPushback = Fixed::FromFloat(0.19f);
const Fixed kBothDashPushback = Fixed::FromFloat(0.2f);
const Fixed kBothDashFactor = Fixed::FromFloat(0.75f);
constexpr float kProbeBackOff = 0.1f;
constexpr float kProbeRadius = 0.5f;
constexpr float kProbeLength = 1.5f;
constexpr float kBlockedSetBack = 1.1f;
constexpr float kDiscAhead = 0.75f;
// A disc faster than this when picked up was caught in flight.
const Fixed kCatchSpeed = Fixed::FromFloat(0.1f);

// Null when the hero has no skill manager or no ultimate. The action checks read null as "no
// restriction", while CastUltimate reads it as nothing to cast.
const IUltimate* UltimateOf(const Player& player)
{
    return player.skillMrg != nullptr ? player.skillMrg->ultimate() : nullptr;
}

// Falls back to the key itself when there is no battle screen or the translation comes back empty,
// so an alert does not show up blank.
std::string Translated(std::string_view key)
{
    IBattlePresentation* screen = BattleUtil::presentation();
    std::string text = screen != nullptr ? screen->Translate(key) : std::string();
    return text.empty() ? std::string(key) : text;
}

std::string PositionText(FloatVector3 p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Joins two conditions in one null check: the hero is the local player and an effects sink exists.
// Code inside such a check therefore does not run for bots or remote heroes, so simulation state
// must not depend on it.
IBattleEffects* LocalEffects(const Player& player)
{
    return BattleExtension::IsMe(&player) ? PlayerEffects::Current() : nullptr;
}

}  // namespace

// The result tells whether the press was used, not whether a strike began: a frozen hero gets true
// for a chip at the ice. Stun is tested before Freeze, so a hero with both cannot chip, and Freeze
// before the wall test, so a frozen hero inside a wall still can.
bool Player::Attack()
{
    const IUltimate* ultimate = UltimateOf(*this);
    if ((ultimate != nullptr && ultimate->NoAttack()) || HasBuff(BuffType::Stun))
    {
        return false;
    }
    if (HasBuff(BuffType::Freeze))
    {
        if (IBuff* ice = BattleExtension::GetBuff(*this, BuffType::Freeze))
        {
            ice->TryBreak();
        }
        return true;
    }
    if (InWall())
    {
        return false;
    }
    if (fsm() != nullptr)
    {
        fsm()->EnterState<AttackState>();
    }
    return true;
}

// The order of the refusals decides what the player sees and which buff is worked on. This method
// checks energy and cooldown but neither spends the one nor starts the other.
bool Player::Dash()
{
    const IUltimate* ultimate = UltimateOf(*this);
    if (IsJumping() || (ultimate != nullptr && ultimate->NoDash()))
    {
        return false;
    }
    // One full point is needed: 0.9 is refused, 1.0 passes. As this comes before the stun and
    // cooldown tests, the local player gets the energy hint even while those would refuse the dash
    // too.
    if (SP() < Fixed::One())
    {
        if (BattleExtension::IsMe(this))
        {
            ShowAlertHUD(Translated(kEnergyShort));
        }
        return false;
    }
    if (HasBuff(BuffType::Stun) ||
        (cooldownComp() != nullptr && cooldownComp()->InCooling(CooldownType::DASH)))
    {
        return false;
    }
    // A holding buff uses up the press: it gets one attempt at breaking and the dash is refused,
    // even if that attempt frees the hero. Freeze comes first, so with both buffs on, Enwind is
    // not touched until the ice is gone.
    for (const BuffType holding : {BuffType::Freeze, BuffType::Enwind})
    {
        if (HasBuff(holding))
        {
            if (IBuff* buff = BattleExtension::GetBuff(*this, holding))
            {
                buff->TryBreak();
            }
            return false;
        }
    }
    // Unlike the holding buffs above, fire does not stop the dash; the press tries to put it out
    // and goes on. That attempt is made even if the state machine then refuses the dash.
    if (HasBuff(BuffType::OnFire))
    {
        if (IBuff* fire = BattleExtension::GetBuff(*this, BuffType::OnFire))
        {
            fire->TryBreak();
        }
    }
    ActorStateMachine* machine = fsm();
    if (machine == nullptr || !machine->CanDisposeState<DashState>())
    {
        return false;
    }
    machine->EnterState<DashState>();
    return true;
}

// Handles the press: it picks the direction, turns the hero, starts the cooldown, locks rotation
// and schedules ReleaseDisc after the cast point. True means the throw was accepted; the disc does
// not exist yet and will not appear if the hero dies before the release.
bool Player::ThrowDisc()
{
    const IUltimate* ultimate = UltimateOf(*this);
    IPlayerRules* rules = PlayerWorld::Rules();
    if ((ultimate != nullptr && ultimate->NoThrow()) || (rules != nullptr && !rules->canThrowDiscs()) ||
        HasBuff(BuffType::Stun) || HasBuff(BuffType::Freeze) || !throwCdOut() || InWall())
    {
        return false;
    }
    // Placed after the refusals, so a refused press does not give away a hidden hero.
    DiscoverInTussocky(ConstCfg::AttkeInvisibleDelay());
    // One arm of the conditional is a temporary, so the reference binds to a copy of the input
    // that lives until the method returns, not to curInput itself.
    const InputData& frame = playerInput ? playerInput->curInput : InputData{};
    // The direction comes from the first source that has one: the throw vector, the aim point, the
    // last move input, then the facing. The throw vector is used as it comes, without being
    // normalized here.
    FixedVector2 d = frame.ts_throw();
    bool aimed = false;
    if (!(d.Magnitude() > Fixed::Zero()))
    {
        const FixedVector2 aim = frame.ts_aim();
        if (aim.Magnitude() > Fixed::Zero())
        {
            // The aim is a point in the world, not a direction: a hero at (2, 3) aiming at (2, 8)
            // throws along (0, 1).
            d = (aim - TS_Position()).Normalized();
            aimed = true;
        }
        else
        {
            d = last_inputMove != FixedVector2{} ? last_inputMove.Normalized() : TS_Up();
        }
    }
    // An ultimate that forbids rotation leaves the facing as it was, yet the disc still flies
    // along d.
    RotateSnapTo(d);
    if (IPlayerAppear* view = appearance())
    {
        view->OnPlayerThrow();
    }
    if (matchRecord && matchRecord->GetCurScore())
    {
        auto& record = *matchRecord->GetCurScore();
        record.throwAttacks(record.throwAttacks() + 1);
    }
    canRotate(false);
    IsOutOfFight(false);
    const Fixed castPoint = property ? property->throwCastPoint() : Fixed::Zero();
    if (cooldownComp() != nullptr && property)
    {
        cooldownComp()->AddCooldown(CooldownType::THROW, property->throwCD(), 1.0f, true, {});
    }
    // The previous throw's unlock has to go first. With a hold of 0.5 s and throws at 0 s and 0.3
    // s, the old timer would free the rotation at 0.5 s instead of 0.8 s.
    if (throwing.rotationLock)
    {
        BattleExtension::RemoveTimer(*this, throwing.rotationLock, false);
    }
    const std::uint64_t life = life_;
    // An aimed throw holds the facing for holdSeconds; otherwise it is held just until the cast
    // point, when the disc leaves.
    throwing.rotationLock =
        BattleExtension::AddTimer(*this, aimed ? Fixed::FromFloat(throwing.holdSeconds) : castPoint,
                                  Quillmere::Core::Action::From(this,
                                                                [this, life]
                                                                {
                                                                    // On a mismatch even the stored handle is left
                                                                    // alone, as it may already belong to a throw of the
                                                                    // hero's new life.
                                                                    if (life != life_)
                                                                    {
                                                                        return;
                                                                    }
                                                                    // This timer has run, so its handle is dropped
                                                                    // before a later throw could try to remove it.
                                                                    throwing.rotationLock = {};
                                                                    if (isAlive())
                                                                    {
                                                                        canRotate(true);
                                                                    }
                                                                }));
    // Each release keeps the direction chosen now; earlier releases still pending are not cancelled. The
    // slot keeps the life too, so the call captures two words and allocates nothing.
    const std::size_t slot = throwing.pending.Put(d, life);
    BattleExtension::AddTimer(*this, castPoint,
                              Quillmere::Core::Action::From(this,
                                                            [this, slot]
                                                            {
                                                                // The slot is taken before the lives are compared,
                                                                // because the life of the press is stored in it.
                                                                const auto [dir, born] =
                                                                    throwing.pending.Take(slot);
                                                                if (born == life_)
                                                                {
                                                                    ReleaseDisc(dir);
                                                                }
                                                            }));
    return true;
}

// Second half of a throw, run by the cast point timer. A hero that died in between releases
// nothing, though its cooldown and throw count were already charged at the press.
void Player::ReleaseDisc(FixedVector2 direction)
{
    if (!isAlive())
    {
        return;
    }
    // Sent before the disc is made: a listener that runs at once still finds the previous throw in
    // lastLaunch and does not find the new disc through lastDisc.
    Send(PlayerActionType::OnThrow);
    LaunchDisc(DiscLaunchPoint(), direction);
    PlaySound(kReleaseSound);
    if (IBattleEffects* fx = LocalEffects(*this))
    {
        const std::array<TrackParam, 1> params = {TrackParam{"throw_manner", "MANUAL_AIM"}};
        fx->TrackPlayerAction("throw", params);
        // The two powerups are handled independently, so one throw by a hero with both adds two
        // skill attacks and two tracked casts.
        for (const PowerupType type : {PowerupType::FireDisc, PowerupType::SlimeDisc})
        {
            if (BattleExtension::HasSkill(*this, type))
            {
                if (matchRecord && matchRecord->GetCurScore())
                {
                    auto& record = *matchRecord->GetCurScore();
                    record.skillAttacks(record.skillAttacks() + 1);
                }
                fx->TrackCastSkill(*this, type);
            }
        }
    }
}

// Uses the facing at the moment of release, not the direction kept from the press. With nothing in
// the way, a hero at the origin facing (0, 1) launches from (0, 0.75).
FloatVector3 Player::DiscLaunchPoint() const
{
    const FloatVector3 p = position();
    const FixedVector2 upFixed = TS_Up();
    const float ux = upFixed.x.ToFloat();
    const float uy = upFixed.y.ToFloat();
    if (auto* physics = PlayerWorld::Physics())
    {
        const auto hitAt =
            physics->World().CircleCast({p.x - ux * kProbeBackOff, p.y - uy * kProbeBackOff}, kProbeRadius,
                                        {ux, uy}, kProbeLength, PlayerWorld::ObstacleMask());
        if (hitAt)
        {
            float dx = hitAt->point.x - p.x;
            float dy = hitAt->point.y - p.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // If the contact point lies exactly on the hero's centre there is no direction to
            // normalize; the offset stays zero and the disc starts at the centroid.
            if (length > 0.0f)
            {
                dx /= length;
                dy /= length;
            }
            // The set-back is measured from the hit's centroid, along the line from the hero to
            // the contact point. For a hero at the origin with contact at (0, 1.5) and centroid
            // (0, 1), the disc starts at (0, -0.1), slightly behind the hero's centre. The height
            // is 0 here, while the open case keeps the hero's own.
            return {hitAt->centroid.x - dx * kBlockedSetBack, hitAt->centroid.y - dy * kBlockedSetBack, 0.0f};
        }
    }
    return {p.x + ux * kDiscAhead, p.y + uy * kDiscAhead, p.z};
}

void Player::LaunchDisc(FloatVector3 point, FixedVector2 direction)
{
    // Recorded before the spawn, so it holds this launch even when the pool returns no disc.
    throwing.lastLaunch = {point, direction};
    auto* disc = BattleContext::Current().Slot<ProjectilePool>().Spawn<::PlayerDisc>(point, TS_Rotation());
    if (disc != nullptr)
    {
        std::set<std::int32_t> powerups;
        BattleExtension::CopyAbility(*this, powerups, disc->SparePowerups());
        disc->Setup(direction, this, EquipmentID(), std::move(powerups), DiscType::Normal);
    }
}

::PlayerDisc* Player::lastDisc() const
{
    // Walks from the back, skipping projectiles of other types and discs no longer enabled. The
    // index is unsigned, so the loop counts from size down to 1 and reads i - 1; counting down to
    // 0 directly would wrap around.
    for (std::size_t i = projectiles.size(); i > 0; --i)
    {
        if (auto* disc = dynamic_cast<::PlayerDisc*>(projectiles[i - 1]); disc != nullptr && disc->enable)
        {
            return disc;
        }
    }
    return nullptr;
}

// Starts no cast by itself: with enough ultimate energy and no cast running, it raises an event
// with the input vector. Too little energy shows a hint, while a press during a cast is dropped
// silently.
void Player::CastUltimate()
{
    const IUltimate* ultimate = UltimateOf(*this);
    if (ultimate == nullptr)
    {
        return;
    }
    if (ultimateSP() < ultimateSpLimit())
    {
        if (IBattlePresentation* screen = BattleUtil::presentation())
        {
            screen->ShowAlert(Translated(kEnergyShort), 0);
        }
        return;
    }
    if (!ultimate->IsCasting())
    {
        Send(PlayerActionType::OnCastUltimate,
             playerInput ? playerInput->curInput.ts_ultimate() : FixedVector2{});
    }
}

void Player::BreakLunge(bool reduceVelocity)
{
    ActorStateMachine* machine = fsm();
    if (machine != nullptr && machine->InState<AttackState>())
    {
        machine->GetState<AttackState>()->StopLunge(reduceVelocity);
    }
}

// Without a through-walls powerup the answer is false and no physics query is made. Attack and
// ThrowDisc use it to refuse while the hero overlaps an obstacle.
bool Player::InWall() const
{
    if (!BattleExtension::HasSkill(*this, PowerupType::DashThroughWalls) &&
        !BattleExtension::HasSkill(*this, PowerupType::ThroughWall))
    {
        return false;
    }
    auto* physics = PlayerWorld::Physics();
    // One slot is enough, as the question is whether there is an overlap, not with what.
    std::array<ColliderHandle, 1> hit{};
    return physics != nullptr &&
           physics->OverlapCircle(TS_Position(), kInWallRadius, PlayerWorld::ObstacleMask(), hit) > 0;
}

void Player::RotateSnapTo(FixedVector2 direction)
{
    const IUltimate* ultimate = UltimateOf(*this);
    if (ultimate != nullptr && ultimate->NoRotate())
    {
        return;
    }
    Actor::RotateSnapTo(direction);
}

// A null disc is accepted: the recycling is skipped, but the view and the event still run. A disc
// that may not be picked up stops the method before either.
void Player::PickUpDisc(PlayerDisc* disc)
{
    if (!isAlive())
    {
        return;
    }
    if (disc != nullptr && !PickUp(*disc))
    {
        return;
    }
    if (IPlayerAppear* view = appearance())
    {
        view->OnPickDisc(disc);
    }
    Send(PlayerActionType::OnPickupDisc);
}

bool Player::PickUp(PlayerDisc& disc)
{
    if (!disc.canBePickedUp)
    {
        return false;
    }
    // Read before the recycling below, while the disc still has the speed it was caught with. A
    // speed of exactly 0.1 counts as resting.
    const bool inFlight = disc.velocityStored().Magnitude() > kCatchSpeed;
    disc.GameObjectRecycle(true);
    if (IBattleEffects* fx = LocalEffects(*this))
    {
        // Only a resting disc's pick-up names the picker; a catch in flight carries no keys of its own.
        if (inFlight)
        {
            fx->TrackPlayerAction("throw_disc_back", {});
        }
        else
        {
            const std::array<TrackParam, 1> params = {
                TrackParam{"disc_owner_character_unique_id", std::to_string(guid)}};
            fx->TrackPlayerAction("pick_disc", params);
        }
    }
    return true;
}

// Handles a new contact of the hero's body with another hero, an interactive obstacle or a
// monster; other tags have no effect here. Both sides must be alive for a hero or monster contact
// to count.
void Player::CollisionEnter2D(FixedVector2 normal, ColliderHandle other)
{
    if (!isAlive())
    {
        return;
    }
    // A collider has one tag; most of what a hero bumps into is another hero, so that tag is asked first.
    if (PlayerWorld::CompareTag(other, TagNumber<"Player">()))
    {
        auto* rival = ToPlayer(PlayerWorld::ActorOf(other));
        if (rival == nullptr || !rival->isAlive())
        {
            BDebug::Log("other player is dead");
            return;
        }
        if (rival->HasBuff(BuffType::OnFire) && !HasBuff(BuffType::OnFire) && !HasBuff(BuffType::Slime))
        {
            IBuff* fire = BattleExtension::GetBuff(*rival, BuffType::OnFire);
            // Fire that spreads keeps the strength of whoever lit it: if A set B alight and C
            // bumps into B, C burns with A's duration, damage and interval. The rival's own values
            // serve when the fire has no original owner left.
            Actor* source = fire != nullptr && fire->original.Get() != nullptr ? fire->original.Get() : rival;
            BattleExtension::AddBuff(*this, BuffType::OnFire, source->skill_FireBuffDuration, rival,
                                     source->skill_FireDamage, source->skill_FireBuffInterval, source);
        }
        if (ConstCfg::characterCollider())
        {
            // Has to come before DashCollision, which zeroes the velocity of a dashing hero; the
            // other way round, that hero would bounce off. For example, (3, -4) against the normal
            // (0, 1) becomes (3, 4).
            velocity = FixedVector2::Reflect(last_velocity, normal);
        }
        DashCollision(*rival, normal);
        return;
    }
    if (PlayerWorld::CompareTag(other, TagNumber<"InteractiveObstacle">()))
    {
        // Points from the hero to the obstacle with the hero's speed as its length: from (0, 0) to
        // an obstacle at (3, 4) at speed 5, the push is (3, 4). It is computed before a stunned
        // hero's speed is halved below.
        const FixedVector2 push =
            (PlayerWorld::PositionOf(other) - TS_Position()).Normalized() * velocity.Magnitude();
        if (IsDashing() && !PlayerWorld::IsDestructable(other))
        {
            // A dash does not push a destructible obstacle through this branch; such a contact
            // goes on to the stun test.
            PlayerWorld::Interact(other, push);
        }
        else if (HasBuff(BuffType::Stun) && velocity.Magnitude() > speedLimit() * kStunBumpShare)
        {
            PlayerWorld::Interact(other, push);
            velocity = velocity * Fixed::Half();
        }
        return;
    }
    if (PlayerWorld::CompareTag(other, TagNumber<"Monster">()))
    {
        Actor* monster = PlayerWorld::ActorOf(other);
        if (monster == nullptr || !monster->isAlive())
        {
            BDebug::Log("other player is dead");
            return;
        }
        if (IsDashing())
        {
            // The cast makes the payload an Entity pointer, the same type that DashCollision sends
            // for a hero.
            Send(PlayerActionType::OnDashHit, static_cast<Entity*>(monster));
        }
    }
}

// Changes this hero alone; the rival's side of the bump needs a call on the rival. A dashing hero
// reports the hit, has its dash timer changed and stops. A hero struck by a dash is pushed back,
// and when neither dashes nothing happens. With character collision switched off, just the event
// remains.
void Player::DashCollision(Player& other, FixedVector2 normal)
{
    const bool collide = ConstCfg::characterCollider();
    // Taken now, as the hit's handlers may set either velocity; reflected only where both dash.
    const FixedVector2 closing = last_velocity - other.last_velocity;
    if (IsDashing())
    {
        Send(PlayerActionType::OnDashHit, static_cast<Entity*>(&other));
        if (collide)
        {
            ActorStateMachine* machine = fsm();
            if (machine != nullptr && machine->InState<DashState>() && property)
            {
                machine->GetState<DashState>()->ChangeDashTimer(property->dashDuration() * kDashCutShare);
            }
            velocity = {};
        }
    }
    if (!collide)
    {
        return;
    }
    // Dashing is asked again here, so if the hit event above ended this hero's dash, it is treated
    // as one that was merely struck.
    if (!IsDashing() && other.IsDashing())
    {
        const Fixed dashSpeed = property ? property->dashSpeed() : Fixed::Zero();
        // The rival gives the direction and this hero's own dash speed the size: at a dash speed
        // of 20 the push is 10 long. Without a property record it is zero.
        BattleExtension::AddBuff(*this, BuffType::Pushback, kHitByDashPushback, &other,
                                 other.last_velocity.Normalized() * dashSpeed * kDashPushFactor);
    }
    else if (other.IsDashing())
    {
        // Both are dashing here, so the push grows with the closing speed: (4, 0) against (-4, 0)
        // closes at (8, 0), reflects off the normal (-1, 0) to (-8, 0) and gives (-6, 0).
        const FixedVector2 push = FixedVector2::Reflect(closing, normal) * kBothDashFactor;
        BattleExtension::AddBuff(*this, BuffType::Pushback, kBothDashPushback, &other, push);
        TrackDashEnd(false, "OTHER_CHARACTER", &push, &other);
    }
}

void Player::StopWithObstacles()
{
    Actor::StopWithObstacles();
    // Asked after the base call, so the dash end is reported only if the hero is still dashing
    // then.
    if (IsDashing())
    {
        TrackDashEnd(true, "SCENE_OBJ", nullptr, nullptr);
    }
}

bool Player::ThroughWall() const
{
    // During a move the stored answer wins, even when it is false; outside one, the powerup is
    // looked up afresh.
    return moveThroughWall_ ? *moveThroughWall_ : BattleExtension::HasSkill(*this, PowerupType::ThroughWall);
}

void Player::MoveActor()
{
    // Asked once: the squish (each pass) and the casts ask before anything of theirs can raise an event.
    moveThroughWall_ = BattleExtension::HasSkill(*this, PowerupType::ThroughWall);
    Actor::MoveActor();
    // Cleared so that a collision or squish check made outside a move does not use an outdated
    // answer.
    moveThroughWall_.reset();
}

FixedVector2 Player::CheckForCollisions(FixedVector2 amount)
{
    if (ThroughWall())
    {
        collisionLayer ^= PlayerWorld::ObstacleMask();
    }
    return Actor::CheckForCollisions(amount);
}

void Player::CheckForSquishing(LayerMask layerMask, int recursionDepth)
{
    if (ThroughWall())
    {
        // XOR flips the obstacle bits rather than clearing them, so it lifts obstacles only from a
        // mask that contains them: 110 ^ 010 gives 100, but 100 ^ 010 gives 110. The parameter is
        // this call's own copy.
        layerMask ^= PlayerWorld::ObstacleMask();
    }
    Actor::CheckForSquishing(layerMask, recursionDepth);
}

void Player::PlaySound(int audioId) const
{
    // Asks for the sink directly rather than through LocalEffects, because sounds of other heroes
    // must be heard too.
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->Play3DSound(audioId, *this);
    }
}

void Player::TrackAction(std::string_view action) const
{
    if (IBattleEffects* fx = LocalEffects(*this))
    {
        fx->TrackPlayerAction(action, {});
    }
}

void Player::TrackPosition(std::string_view action, std::string_view key) const
{
    if (IBattleEffects* fx = LocalEffects(*this))
    {
        const std::string at = PositionText(position());
        const std::array<TrackParam, 1> params = {TrackParam{key, at}};
        fx->TrackPlayerAction(action, params);
    }
}

void Player::TrackReviveAction(std::string_view action, const std::string& characterId) const
{
    IBattleEffects* fx = PlayerEffects::Current();
    if (fx == nullptr)
    {
        return;
    }
    const std::array<TrackParam, 1> params = {TrackParam{"revive_character_unique_id", characterId}};
    // An empty id sends the action with no parameters at all, rather than with an empty value.
    fx->TrackPlayerAction(action, characterId.empty() ? std::span<const TrackParam>{} : std::span(params));
}

void Player::TrackDashEnd(bool isCollide, std::string_view collideType, const FixedVector2* displace,
                          const Player* other) const
{
    IBattleEffects* fx = LocalEffects(*this);
    if (fx == nullptr)
    {
        return;
    }
    const std::string at = PositionText(position());
    const std::string push = displace != nullptr ? "(" + std::to_string(displace->x.ToFloat()) + ", " +
                                                       std::to_string(displace->y.ToFloat()) + ")"
                                                 : std::string();
    const std::string id =
        other != nullptr && other->staticMgr ? std::to_string(other->staticMgr->ModelID()) : std::string();
    std::array<TrackParam, 5> params = {
        TrackParam{"player_end_pos", at}, TrackParam{"is_collide", isCollide ? "True" : "False"},
        TrackParam{"collide_type", collideType}, TrackParam{"collide_displace", push},
        TrackParam{"collided_character_unique_id", id}};
    // The count cuts the array to a prefix, so the order of params matters: two entries for a dash
    // that hit nothing, three for an obstacle, five when another hero is given. A displacement
    // passed without a hero is not sent.
    const std::size_t count = collideType.empty() ? 2 : (other != nullptr ? 5 : 3);
    fx->TrackPlayerAction("jump_end", std::span<const TrackParam>(params.data(), count));
}

bool Player::IsDashSafe(FixedVector2 direction) const
{
    // Obstacles on the way are not checked; leaving the bounds and a hazard ahead of the end are allowed.
    return LevelExt::IsDashSafe(*this, direction, false, true, true);
}

bool Player::IsLungeSafe(FixedVector2 direction) const
{
    return LevelExt::IsLungeSafe(*this, direction);
}

bool Player::WillMoveIntoHazard() const
{
    return LevelExt::ActorWillMoveIntoHazard(*this);
}

}  // namespace GamePlay
