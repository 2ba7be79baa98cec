/*
 * Runs the timed life of an area and applies its record to the actors in its circle. Install takes
 * the record; each step then advances the lifetime and a state machine that goes from placing to
 * running to attacking and back. An attack collects actors into a fixed list, then gives each the
 * property change and the buffs. Nearly all of this reads the record, which Dispose gives away,
 * and an attack may end in Dispose, so the record is tested again after such calls. Statistic
 * changes are noted per target and undone on disposal.
 */
#include "battle/objects/Area.h"

#include "engine/physics/FixedPhysics.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/DamageMaths.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

void Area::Init()
{
    appearPath = "CommonAppear";
    Entity::Init();
    std::vector<Entity*>& live = BattleManager::instance()->activeAreas;
    // The search keeps the area listed once even if Init runs again on the same entity.
    if (std::find(live.begin(), live.end(), this) == live.end())
    {
        live.push_back(this);
    }
}

void Area::ApplyTemplate(const ObjectTemplate& t)
{
    explodeAnimation = t.disposeDelay;
}

// Does nothing on an area that is not enabled. Otherwise it undoes the statistic changes, returns
// the record, drops the pending disposal and leaves the active list before the base class
// finishes.
void Area::Dispose()
{
    if (!enable)
    {
        return;
    }
    TakeBackGiven();
    if (data)
    {
        // The record is moved out first, so the area no longer points at it when the pool takes it
        // back.
        std::shared_ptr<AreaData> record = std::move(data);
        record->Recycle(record);
    }
    ClearTramplers();
    BattleContext::Current().Slot<World::BattleScheduler>().Cancel(deferred_);
    deferred_ = {};
    std::vector<Entity*>& live = BattleManager::instance()->activeAreas;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Entity::Dispose();
}

// Adds the state, both timers and the attack count, the values that decide when the area next
// acts, to the entity's hash.
void Area::FoldState(StateHasher& hasher) const
{
    Entity::FoldState(hasher);
    hasher.Fold(static_cast<std::int32_t>(_state));
    hasher.Fold(timer);
    hasher.Fold(leftTimer);
    hasher.Fold(static_cast<std::int32_t>(attackCount));
}

void Area::IsVisable(bool value)
{
    _isVisable = value;
    MapObjectServices::Current().View().ShowArea(*this, value);
}

void Area::LoadCharacter()
{
    // A record without a character name leaves the view untouched.
    if (data && !data->character.empty())
    {
        MapObjectServices::Current().View().ShowArea(*this, _isVisable);
    }
}

void Area::Install(std::shared_ptr<AreaData> record)
{
    // Installing the record the area already holds must not recycle it, or it would be in use and
    // in the pool at once.
    if (data && data != record)
    {
        std::shared_ptr<AreaData> old = std::move(data);
        old->Recycle(old);
    }
    data = std::move(record);
    // The new number makes a disposal deferred by an earlier install find a mismatch and do
    // nothing, in addition to the cancel below.
    ++installs_;
    BattleContext::Current().Slot<World::BattleScheduler>().Cancel(deferred_);
    deferred_ = {};
    LoadCharacter();
    ClearTramplers();
    _state = TrapStateEnum::Install;
    timer = Fixed::Zero();
    leftTimer = Fixed::Zero();
    attackCount = 0;
}

void Area::OnSimulate(Fixed dt)
{
    Entity::OnSimulate(dt);
    if (!data)
    {
        return;
    }
    // A duration of zero or less means no time limit. leftTimer counts up, and the limit is tested
    // before the state machine, so the step that reaches it makes no attack: with a duration of 1
    // and steps of 0.25 the fourth step disposes the area.
    if (data->duration > Fixed::Zero())
    {
        leftTimer += dt;
        if (leftTimer >= data->duration)
        {
            Dispose();
            return;
        }
    }
    ChangeState(dt);
}

// Each change of state zeroes the timer, and the next test adds the same dt again. With steps of
// 0.25, a place duration of 0.5, an interval of 1 and no attack delay, step 2 starts running with
// the timer at 0.25, and step 5 reaches 1 and attacks at once.
void Area::ChangeState(Fixed dt)
{
    // Three tests in order: a state entered by one is handled by the next in the same step.
    if (_state == TrapStateEnum::Install)
    {
        timer += dt;
        if (timer >= data->placeDuration)
        {
            OnStartRun();
        }
    }
    if (_state == TrapStateEnum::Running && data)
    {
        timer += dt;
        OnRunning();
        // OnRunning can be overridden and may end the area, hence the second test of the record.
        // An interval of zero or less starts no attacks from here.
        if (data && data->interval > Fixed::Zero() && timer >= data->interval)
        {
            OnInterval();
        }
    }
    if (_state == TrapStateEnum::Execute && data)
    {
        timer += dt;
        if (timer >= data->attackDelay)
        {
            OnExecute();
        }
    }
}

void Area::OnStartRun()
{
    _state = TrapStateEnum::Running;
    timer = Fixed::Zero();
    // This first attack skips the attack delay; the interval is counted from after it.
    if (data->afterPlaceExecute)
    {
        OnExecute();
    }
}

void Area::OnInterval()
{
    _state = TrapStateEnum::Execute;
    // From here the timer measures the attack delay.
    timer = Fixed::Zero();
}

void Area::OnExecute()
{
    // Set before Execute, which may change it to None after the last attack; set afterwards, it
    // would start the area running again.
    _state = TrapStateEnum::Running;
    Collect(data->radius);
    Execute();
    timer = Fixed::Zero();
}

void Area::Execute()
{
    if (!data)
    {
        return;
    }
    // Without a positive limit attacks are not counted. An attack that found nobody still uses one
    // up.
    if (data->attackCount > Fixed::Zero())
    {
        ++attackCount;
    }
    // The record is tested on each pass because acting on one target may dispose the area.
    for (std::size_t i = 0; i < tramplerCount_ && data; ++i)
    {
        Actor* target = _tramplers[i];
        if (target != nullptr && target->enable && target->isAlive())
        {
            ExecutePro(*target);
            ExecuteBuff(*target);
        }
    }
    ClearTramplers();
    // With a limit of 3, the third attack makes 3 < 3 false and falls through to the end of the
    // area.
    if (!data || !(data->attackCount > Fixed::Zero()) || Fixed::FromInt(attackCount) < data->attackCount)
    {
        return;
    }
    // No test in ChangeState matches None, so the area stops attacking while its animation runs
    // out.
    _state = TrapStateEnum::None;
    if (explodeAnimation > 0.0f)
    {
        const std::uint32_t install = installs_;
        deferred_ = BattleContext::Current().Slot<World::BattleScheduler>().DelayedCall(
            explodeAnimation,
            [this, install]
            {
                // Only the install it was set for: a later one of this entity keeps running.
                if (enable && installs_ == install)
                {
                    Dispose();
                }
            },
            true);
        // A null id means no call is pending, so the area is disposed right away below.
        if (!deferred_.IsNull())
        {
            return;
        }
    }
    Dispose();
}

void Area::ExecutePro(Actor& target)
{
    if (!data || data->propertyValue == Fixed::Zero())
    {
        return;
    }
    // Null once the caster is gone; the guid kept in the reference still serves for the credit. If
    // no caster was ever set, the area's own guid is used.
    Actor* caster = data->caster.Get();
    // Credited to the caster's guid, also once the caster is gone.
    const std::int64_t attacker = data->caster.IsSet() ? data->caster.guid() : guid;
    if (data->propertyType != PropertyType::hp)
    {
        // The change lasts while the area does: it is taken back when the area goes, so an area that
        // attacks at an interval does not raise a statistic for the rest of the match.
        BattleExtension::AddProperty(target, data->propertyType, data->propertyValue);
        // One entry per target and statistic: three attacks of +5 leave a single entry of 15,
        // taken back in one change of -15.
        const auto it = std::find_if(given_.begin(), given_.end(),
                                     [&](const Given& g)
                                     { return g.target == target.guid && g.type == data->propertyType; });
        if (it != given_.end())
        {
            it->amount += data->propertyValue;
        }
        else
        {
            given_.push_back({target.guid, data->propertyType, data->propertyValue});
        }
        return;
    }
    Fixed amount = Abs(data->propertyValue);
    // For hit points a negative value heals and a positive one damages.
    if (data->propertyValue < Fixed::Zero())
    {
        // A calculation type of 1 reads the value as a share of the target's limit: -0.2 at a
        // limit of 500 heals 100.
        if (data->calculationType == Fixed::One())
        {
            amount = amount * target.HpLimit();
        }
        const Fixed missing = target.HpLimit() - target.HP();
        // A heal stops at the limit: 100 offered to a target at 450 of 500 becomes 50. The inner
        // Max gives 0 when hit points are above the limit.
        amount = Clamp(amount, Fixed::Zero(), Max(missing, Fixed::Zero()));
        // The heal goes the combat road the battle registered, as an actor's own heal does.
        if (ActorContext* actors = Actor::Context(); actors != nullptr && actors->services != nullptr)
        {
            actors->services->ReturnBlood(target, amount, attacker);
        }
        return;
    }
    if (!target.canBeHit())
    {
        return;
    }
    // Only a hero still present gains ultimate charge, by the amount before TakeDamage has worked
    // on it.
    if (caster != nullptr && caster->Kind() == ActorKind::Hero)
    {
        if (auto* hero = dynamic_cast<IHeroCombat*>(caster))
        {
            hero->AddUltimateDamage(amount.ToFloat());
        }
    }
    DamageMaths::TakeDamage(target, amount, DamageType::DefaultDamage, DamegeSource::none, attacker, false);
}

void Area::ExecuteBuff(Actor& target)
{
    // The target is tested again because the property change just before may have killed it.
    if (!data || !target.isAlive() || data->buffs.empty())
    {
        return;
    }
    const std::size_t count = data->buffs.size();
    for (std::size_t i = 0; i < count && data; ++i)
    {
        // The direction is written into a copy, so the record keeps its marker value for the next
        // target.
        AreaBuffParam copy = data->buffs[i];
        if (copy.type == BuffType::None)
        {
            continue;
        }
        if (copy.type == BuffType::Movement && !copy.param.vector2datas.empty())
        {
            FixedVector2& v = copy.param.vector2datas.front();
            const FixedVector2 outwards = target.TS_Position() - TS_Position();
            // (1, 1) and (-1, -1) are markers for away from and towards the centre; other vectors
            // pass unchanged. For a target at (3, 4) from the centre they become (0.6, 0.8) and
            // (-0.6, -0.8).
            if (v == FixedVector2{Fixed::One(), Fixed::One()})
            {
                v = outwards.Normalized();
            }
            else if (v == FixedVector2{-Fixed::One(), -Fixed::One()})
            {
                v = (-outwards).Normalized();
            }
        }
        BattleExtension::AddBuff(target, copy.type, copy.duration, data->caster.Get(), 0,
                                 std::move(copy.param));
    }
}

Actor* Area::ActorOf(ColliderHandle collider)
{
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || !actors->behaviourOf)
    {
        return nullptr;
    }
    // Gives null when the collider's behaviour is not itself an Actor.
    return dynamic_cast<Actor*>(actors->behaviourOf(collider));
}

void Area::AddTrampler(Actor& actor)
{
    if (tramplerCount_ < kTramplers)
    {
        _tramplers[tramplerCount_++] = &actor;
    }
}

bool Area::Collect(Fixed radius)
{
    // Cleared before the physics test, so a failed query leaves no targets of an earlier attack.
    ClearTramplers();
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return false;
    }
    const int found = actors->physics->OverlapCircle(TS_Position(), radius, actors->actorLayer, results);
    return CollectFrom(found);
}

bool Area::CollectFrom(int found)
{
    bool any = false;
    for (int i = 0; i < found && i < static_cast<int>(kResults); ++i)
    {
        // The call stands left of the or, so each collider is offered even after one was taken.
        any = Collect(results[static_cast<std::size_t>(i)]) || any;
    }
    return any;
}

bool Area::Collect(ColliderHandle collider)
{
    Actor* actor = ActorOf(collider);
    if (actor == nullptr || !actor->isAlive() || !data)
    {
        return false;
    }
    // An actor is either ENEMY (1) or FRIEND (2) to the caster, never both; ALL (-1) has both bits
    // and takes either.
    const std::int32_t flag =
        BattleExtension::AreOpponents(data->caster.Get(), actor) ? AreaTeam::ENEMY : AreaTeam::FRIEND;
    if ((data->teamType & flag) == 0)
    {
        return false;
    }
    // Zero or less means no limit. With a limit of 2 the third actor is refused, so the query
    // order decides who is hit.
    if (data->targetCount > Fixed::Zero() &&
        !(Fixed::FromInt(static_cast<std::int64_t>(tramplerCount_)) < data->targetCount))
    {
        return false;
    }
    // An actor with several colliders in the circle is taken once.
    for (std::size_t i = 0; i < tramplerCount_; ++i)
    {
        if (_tramplers[i] == actor)
        {
            return false;
        }
    }
    AddTrampler(*actor);
    return true;
}

// The distance includes height, while the obstacle test runs in the xy plane only. Without physics
// the distance alone decides.
bool Area::Linecast(dm::engine::fixmath::FloatVector3 target, Fixed radius) const
{
    const dm::engine::fixmath::FloatVector3 here = position();
    const float dx = target.x - here.x;
    const float dy = target.y - here.y;
    const float dz = target.z - here.z;
    if (Fixed::FromFloat(std::sqrt(dx * dx + dy * dy + dz * dz)) > radius)
    {
        return false;
    }
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return true;
    }
    return !actors->physics->World()
                .Linecast({here.x, here.y}, {target.x, target.y}, actors->obstacleLayer)
                .has_value();
}

// Targets are looked up by guid, not held by pointer, since they may leave before the area does;
// those not found are skipped. The list is emptied either way, so nothing is taken back twice.
void Area::TakeBackGiven()
{
    if (given_.empty())
    {
        return;
    }
    World::GameWorld* world = BattleManager::world();
    for (const Given& g : given_)
    {
        Actor* target = world != nullptr && world->entityControl
                            ? world->entityControl->FindEntity<Actor>(g.target)
                            : nullptr;
        if (target != nullptr)
        {
            BattleExtension::AddProperty(*target, g.type, -g.amount);
        }
    }
    given_.clear();
}

}  // namespace GamePlay
