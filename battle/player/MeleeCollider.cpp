/*
 * Decides what a swing does when its trigger touches another collider. A ray towards the touched
 * collider first rules out contacts behind an obstacle, then the collider's tag selects a clash,
 * an obstacle push or a plain lunge stop. A clash goes on through Confront, which ends the lunge
 * and throws the hero back with a Pushback buff. Visual effects are optional and skipped when no
 * effects object is present, while the gameplay part still runs.
 */
#include "battle/player/MeleeCollider.h"

#include "engine/fixmath/FixedMath.h"

#include "battle/entity/BattleExtension.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"

#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

const Fixed kRecoil = Fixed::FromInt(24);
// With equal masses a clash pushes with 24 × 1.5 = 36; against a rival of twice the hero's mass it
// is 72.
const Fixed kClashMassFactor = Fixed::FromRatio(3, 2);
const Fixed kClashPushback = Fixed::FromFloat(0.4f);
const Fixed kObstacleBounce = Fixed::FromInt(12);
const Fixed kObstaclePushback = Fixed::FromFloat(0.15f);
constexpr int kDeflectFrames = 10;
constexpr float kImpactLineDistance = 2.5f;

}  // namespace

void MeleeCollider::OnTriggerEnter2D(ColliderHandle other)
{
    Player* hero = m_player;
    if (hero == nullptr || !hero->isAlive())
    {
        return;
    }
    const FixedVector2 from = ColliderPosition();
    const FixedVector2 direction = PlayerWorld::PositionOf(other) - from;
    auto* physics = PlayerWorld::Physics();
    // The ray tests the obstacle layer only and ends at the other collider's position, so an empty
    // hit means that nothing on that layer stands between the two.
    hit = physics != nullptr
              ? physics->Raycast(from, direction.Normalized(), direction.Magnitude(), obstacleLayer())
              : std::nullopt;
    // Something else was struck first, so the contact lies behind an obstacle and is dropped.
    if (hit && hit->collider != other)
    {
        return;
    }
    if (PlayerWorld::CompareTag(other, TagNumber<"MeleeCollider">()))
    {
        OnMeleeTrigger(other, direction);
    }
    else if (PlayerWorld::CompareTag(other, TagNumber<"InteractiveObstacle">()))
    {
        // The obstacle must itself be what the ray struck; overlapping its trigger is not enough.
        if (hit && hit->collider == other)
        {
            OnInteractiveObstacleTrigger(other, direction);
        }
    }
    // A damage collider counts only when the ray met no obstacle at all.
    if (!hit && PlayerWorld::CompareTag(other, TagNumber<"DamageCollider">()))
    {
        OnDamageColliderTrigger(other, direction);
    }
}

void MeleeCollider::OnMeleeTrigger(ColliderHandle other, Vec2 /*direction*/)
{
    Player* hero = m_player;
    if (IPlayerAppear* view = hero->appearance())
    {
        // Runs before the rival is checked, so even a team-mate's swing fast-forwards the trail.
        view->FastForwardMeleeTrail();
    }
    auto* rival = ToPlayer(PlayerWorld::ActorOf(other));
    if (rival == nullptr || rival->guid == hero->guid || !BattleExtension::AreOpponents(hero, rival))
    {
        return;
    }
    const FixedVector2 at = PlayerWorld::PositionOf(other);
    CreateImpactLine({at.x.ToFloat(), at.y.ToFloat(), 0.0f});
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->CameraShake(0.5f, 0.4f);
    }
    Confront(other);
}

void MeleeCollider::Confront(ColliderHandle other)
{
    Player* hero = m_player;
    hero->DeflectCollider(other, kDeflectFrames);
    Actor* rival = PlayerWorld::ActorOf(other);
    hero->BreakLunge(true);
    const FixedVector2 towards =
        rival != nullptr ? (rival->TS_Position() - hero->TS_Position()).Normalized() : FixedVector2{};
    FixedVector2 push = -(towards * kRecoil);
    // The old velocity is dropped so that the lunge's speed does not linger beside the recoil.
    hero->velocity = {};
    if (PlayerWorld::CompareTag(other, TagNumber<"MeleeCollider">()))
    {
        push = push * (kClashMassFactor * BattleExtension::Mass(rival) / BattleExtension::Mass(hero));
    }
    BattleExtension::AddBuff(*hero, BuffType::Pushback, kClashPushback, nullptr, push);
}

void MeleeCollider::CreateImpactLine(dm::engine::fixmath::FloatVector3 location)
{
    Player* hero = m_player;
    const auto p = hero->position();
    float dx = location.x - p.x;
    float dy = location.y - p.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A contact exactly at the hero's position has no direction; skipping the division avoids
    // dividing by zero and leaves the line at the hero.
    if (length > 0.0f)
    {
        dx /= length;
        dy /= length;
    }
    // Converts to degrees and makes straight up the zero angle: a contact above gives 90 − 90 = 0,
    // one to the right 0 − 90 = −90.
    const Fixed angle =
        dm::engine::fixmath::Atan2(Fixed::FromFloat(dy), Fixed::FromFloat(dx)) * Fixed::FromFloat(57.29578f) -
        Fixed::FromInt(90);
    const dm::engine::fixmath::FloatVector3 at{p.x + dx * kImpactLineDistance, p.y + dy * kImpactLineDistance,
                                               0.0f};
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->PlayImpactLine(at, angle.ToFloat());
    }
}

void MeleeCollider::OnInteractiveObstacleTrigger(ColliderHandle other, Vec2 direction)
{
    Player* hero = m_player;
    PlayerWorld::Interact(other, direction.Normalized() * hero->speedLimit());
    hero->BreakLunge(false);
    // Points from the obstacle to the swing's collider, so the bounce leads away from the
    // obstacle.
    const FixedVector2 away = (ColliderPosition() - PlayerWorld::PositionOf(other)).Normalized();
    BattleExtension::AddBuff(*hero, BuffType::Pushback, kObstaclePushback, nullptr, away * kObstacleBounce);
}

void MeleeCollider::OnDamageColliderTrigger(ColliderHandle other, Vec2 /*direction*/)
{
    Player* hero = m_player;
    Actor* actor = PlayerWorld::ActorOf(other);
    // An opponent that cannot be hit right now does not stop the lunge; a hittable actor or a
    // non-opponent does.
    if (actor != nullptr && (actor->canBeHit() || !BattleExtension::AreOpponents(hero, actor)))
    {
        hero->BreakLunge(false);
    }
}

}  // namespace GamePlay
