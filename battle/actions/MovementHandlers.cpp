#include "core/util/FixedStep.h"

#include "battle/ability/ActionWrapper.h"
#include "battle/ability/FloatGeometry.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/ability/MotionActions.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/HandlerParts.h"
#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/player/CF_Easing.h"

#include <span>

namespace AbilitySystem
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;
using GamePlay::Actor;
namespace geo = geometry;

namespace
{

IAbilityMonster* CasterMonster(ActionWrapper& w, Actor** actor = nullptr)
{
    IUnit* caster = w.caster();
    auto* a = dynamic_cast<Actor*>(caster);
    if (!a)
    {
        return nullptr;
    }
    if (actor)
    {
        *actor = a;
    }
    return AbilityActionServices::Current().MonsterOf(*a);
}

GamePlay::BattleUtil::Easing EaseOf(GamePlay::CFEase ease)
{
    if (ease == GamePlay::CFEase::None)
    {
        return {};
    }
    return [ease](Fixed t) { return GamePlay::CF_Easing::Get(t, ease); };
}

// The direction from `from` to `to` in the plane, zero when they meet.
FixedVector2 Direction(FloatVector3 from, FloatVector3 to)
{
    const FloatVector3 d = geo::Normalized(geo::Sub(to, from));
    return FixedVector2::FromFloat({d.x, d.y});
}

// Pull and Push: the written directions are kept (see battle/actions/README.md): Pull sends the target
// away from the caster, Push brings it closer.
void MoveTargets(ActionWrapper& w, const Expression& strength, const Expression& duration, bool away)
{
    const auto list = w.GetTargets();
    auto* caster = dynamic_cast<Actor*>(w.caster());
    if (list->empty() || !caster)
    {
        return;
    }
    for (std::size_t i = list->size(); i-- > 0;)
    {
        if (i >= list->size())
        {
            continue;
        }
        const auto& entry = (*list)[i];
        if (!entry || !entry->isUnit())
        {
            return;  // a point ends the walk
        }
        auto* actor = dynamic_cast<Actor*>(entry->Unit());
        if (!actor || !actor->isAlive())
        {
            continue;
        }
        const FixedVector2 dir = away ? Direction(caster->position(), actor->position())
                                      : Direction(actor->position(), caster->position());
        GamePlay::BattleExtension::AddBuff(*actor, GamePlay::BuffType::Movement,
                                           Fixed::FromFloat(BaseRunner::Read(duration, "duration")), caster,
                                           dir, Fixed::FromFloat(BaseRunner::Read(strength, "strength")));
    }
}

}  // namespace

void AbilityActionHander::Dash(ActionWrapper& w, AbilitySystem::Dash& record)
{
    if (IAbilityMonster* monster = CasterMonster(w))
    {
        monster->Dash(Fixed::FromFloat(BaseRunner::Read(record.duration, "duration")),
                      Fixed::FromFloat(BaseRunner::Read(record.speed, "speed")), record.ease);
    }
}

void AbilityActionHander::Movement(ActionWrapper& w, AbilitySystem::Movement& record)
{
    if (IAbilityMonster* monster = CasterMonster(w))
    {
        monster->Movement(Fixed::FromFloat(BaseRunner::Read(record.duration, "duration")),
                          Fixed::FromFloat(BaseRunner::Read(record.speed, "speed")), record.ease);
    }
}

void AbilityActionHander::JumpSmash(ActionWrapper& w, AbilitySystem::JumpSmash& record)
{
    const auto list = w.GetTargets();
    if (list->empty() || !list->front())
    {
        return;
    }
    const FloatVector3 point = list->front()->point();
    const FixedVector2 tp = FixedVector2::FromFloat({point.x, point.y});
    float t = 0.0f;
    if (const auto modifier = w.modifier())
    {
        // In a modifier the jump lasts as long as the modifier.
        t = modifier->data ? BaseRunner::Read(modifier->data->duration, "duration") : 0.0f;
    }
    else
    {
        t = BaseRunner::Read(record.duration, "duration");
    }
    Actor* caster = nullptr;
    IAbilityMonster* monster = CasterMonster(w, &caster);
    if (!monster)
    {
        return;
    }
    const FixedVector2 p = caster->TS_Position();
    caster->RotateSnapTo(tp - p);
    const Fixed height = Fixed::FromFloat(BaseRunner::Read(record.jumpHight, "jumpHight"));
    const Fixed rise = height - caster->height;
    const Fixed tt = Fixed::FromFloat(t * t * 9.8f);
    // rise / (9.8 T); no jump time gives no rate rather than a division by zero.
    const Fixed rate = tt == Fixed::Zero() ? Fixed::Zero() : rise * Fixed::FromFloat(t) / tt;
    const Fixed duration = Fixed::FromFloat(t);
    const Fixed speed = GamePlay::BattleUtil::InitialVelocity(FixedVector2::Distance(tp, p), duration,
                                                              EaseOf(record.ease), dm::core::kFixedStep);
    monster->Jump(tp, duration, height, speed, rate, record.ease);
}

void AbilityActionHander::Pull(ActionWrapper& w, AbilitySystem::Pull& record)
{
    MoveTargets(w, record.strength, record.duration, true);
}

void AbilityActionHander::Push(ActionWrapper& w, AbilitySystem::Push& record)
{
    MoveTargets(w, record.strength, record.duration, false);
}

void AbilityActionHander::RotateToTarget(ActionWrapper& w, AbilitySystem::RotateToTarget&)
{
    std::shared_ptr<TargetWrapper> aim = w.target;
    if (!aim)
    {
        const auto list = w.GetTargets();
        if (list->empty() || !list->front())
        {
            return;
        }
        aim = list->front();
    }
    auto* caster = dynamic_cast<Actor*>(w.caster());
    if (!caster)
    {
        return;
    }
    const FloatVector3 d = geo::Normalized(geo::Sub(aim->point(), caster->position()));
    caster->RotateSnapTo(FixedVector2::FromFloat({d.x, d.y}));
}

void AbilityActionHander::Teleport(ActionWrapper& w, AbilitySystem::Teleport& record)
{
    const auto list = w.GetTargets();
    if (list->empty() || !list->front())
    {
        return;
    }
    const auto& first = list->front();
    const FloatVector3 at = first->point();
    FloatVector2 q{at.x, at.y};
    IUnit* casterUnit = w.caster();
    if (first->isUnit())
    {
        if (!casterUnit)
        {
            return;
        }
        // The offset is taken in the caster's facing frame.
        const FloatVector3 up = UnitUp(*casterUnit);
        const FloatVector3 right = UnitRight(*casterUnit);
        q.x += up.x * record.offset.y + right.x * record.offset.x;
        q.y += up.y * record.offset.y + right.y * record.offset.x;
    }
    else
    {
        q.x += record.offset.x;
        q.y += record.offset.y;
    }
    auto* caster = dynamic_cast<Actor*>(casterUnit);
    if (!caster)
    {
        return;
    }
    const FloatVector3 from = caster->position();
    const FloatVector2 safe = GamePlay::BattleUtil::SafetyPlace(
        {from.x, from.y}, q, caster->physicsColliderRadius(), record.isInLineOfSight);
    caster->position({safe.x, safe.y, 0.0f});
    if (IAbilityPresentation* view = AbilityActionServices::Current().presentation)
    {
        view->ForceTransform(*caster);
    }
}

void AbilityActionHander::PenetrateObstacle(Actor& actor, int depth)
{
    const GamePlay::ActorContext* context = Actor::Context();
    if (depth >= 6 || !context || !context->physics ||
        !context->physics->World().IsValid(actor.physicsCollider))
    {
        return;
    }
    const auto& physics = *context->physics;
    if (!physics.World().IsEnabled(actor.physicsCollider))
    {
        return;
    }
    const Fixed skin = Fixed::FromFloat(-0.01f);
    const Fixed radius = actor.physicsColliderRadius() + skin;
    const int count = physics.OverlapCircle(actor.TS_Position(), radius, context->obstacleLayer,
                                            std::span(touchingObstacles_));
    if (count <= 0)
    {
        return;
    }
    FixedVector2 separation;
    bool found = false;
    for (int i = 0; i < count; ++i)
    {
        const auto d =
            physics.Distance(touchingObstacles_[static_cast<std::size_t>(i)], actor.physicsCollider);
        if (d.overlapped)
        {
            separation = -(d.normal * d.distance);
            found = true;
            break;
        }
    }
    if (!found)
    {
        return;
    }
    FixedVector2 hitNormal;
    if (const auto hit =
            physics.CircleCast(actor.TS_Position(), actor.physicsColliderRadius() + skin,
                               separation.Normalized(), separation.Magnitude(), context->obstacleLayer))
    {
        hitNormal = hit->normal;
    }
    const FixedVector2 slide = separation - hitNormal * FixedVector2::Dot(separation, hitNormal);
    actor.TS_Position(actor.TS_Position() + slide);
    actor.velocity = actor.velocity + slide * context->fixedTime;
    PenetrateObstacle(actor, depth + 1);
}

}  // namespace AbilitySystem
