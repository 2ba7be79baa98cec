#include "battle/objects/AreaKinds.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelLayers.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/WorldParts.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

bool IsRunning(Area::TrapStateEnum s)
{
    return s == Area::TrapStateEnum::Running || s == Area::TrapStateEnum::Execute;
}

int LayerIn(const dm::engine::physics::PhysicsWorld& physics, std::string_view name)
{
    return std::max(LayerNumber(physics, name), 0);
}

}  // namespace

// Totem.

void Totem::Install(std::shared_ptr<AreaData> record)
{
    Area::Install(std::move(record));
    const auto* totem = dynamic_cast<const TotemData*>(data.get());
    HP = totem != nullptr ? totem->hp : Fixed::Zero();
    dm::engine::physics::ColliderDef def;
    def.shape = dm::engine::physics::ShapeKind::Circle;
    def.radius = data->radius.ToFloat();
    def.isTrigger = true;
    def.tag = "Totem";
    if (!physics.Exists() || physics.physics() == nullptr)
    {
        physics.Create(*this, def, MapObjectMath::ToFloat2(TS_Position()));
    }
    else
    {
        physics.SetRadius(def.radius);
        physics.MoveTo(TS_Position());
    }
}

void Totem::OnTriggerEnter2D(ColliderHandle other)
{
    if (!data || _state == TrapStateEnum::None || HP <= Fixed::Zero() || deflectedColliders.count(other) != 0)
    {
        return;
    }
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return;
    }
    dm::engine::physics::PhysicsWorld& world = actors->physics->World();
    const dm::engine::physics::BodyHandle body = world.BodyOf(other);
    const FixedVector2 at = actors->physics->Position(body);
    const FixedVector2 towards = at - TS_Position();
    // Hits from behind an obstacle do not count.
    if (actors->physics->Raycast(TS_Position(), towards.Normalized(), towards.Magnitude(),
                                 actors->obstacleLayer))
    {
        return;
    }
    Actor* caster = data->caster.Get();
    if (world.LayerOf(other) == LayerIn(world, "Projectile"))
    {
        // Only a hero's own disc wears a totem down: bullets, simple discs and monsters' shots do not.
        CollisionBehaviour* behaviour = actors->behaviourOf ? actors->behaviourOf(other) : nullptr;
        const auto* projectile = dynamic_cast<const World::IBattleProjectile*>(behaviour);
        const bool otherProjectile = projectile != nullptr && !projectile->IsPlayerDisc();
        Actor* owner = otherProjectile ? nullptr : MapObjectServices::Current().ProjectileOwner(other);
        if (owner != nullptr && BattleExtension::AreOpponents(caster, owner))
        {
            HP -= BattleExtension::GetProperty(*owner, PropertyType::throwDamage);
        }
    }
    else if (world.CompareTag(other, "MeleeCollider"))
    {
        Actor* striker = MapObjectServices::Current().ProjectileOwner(other);
        if (striker != nullptr && striker->Kind() == ActorKind::Hero &&
            BattleExtension::AreOpponents(caster, striker))
        {
            HP -= BattleExtension::GetProperty(*striker, PropertyType::meleeDamage);
        }
    }
    if (HP <= Fixed::Zero())
    {
        // A totem with a lifetime ends at its next step.
        leftTimer = data->duration;
    }
}

void Totem::OnSimulate(Fixed dt)
{
    Area::OnSimulate(dt);
    const auto* totem = dynamic_cast<const TotemData*>(data.get());
    if (totem == nullptr || !(totem->atk > Fixed::Zero()) || !IsRunning(_state))
    {
        return;
    }
    Collect(data->radius);
    for (std::size_t i = 0; i < tramplerCount_; ++i)
    {
        Actor* actor = _tramplers[i];
        const bool boosted =
            std::any_of(stander_.begin(), stander_.begin() + static_cast<std::ptrdiff_t>(boostedCount_),
                        [actor](const Boost& b) { return b.actor == actor; });
        if (boosted || boostedCount_ >= kBoosted)
        {
            continue;
        }
        // Both bonuses are the melee-based value.
        const Fixed bonus = totem->atk * BattleExtension::GetProperty(*actor, PropertyType::meleeDamage);
        BattleExtension::AddProperty(*actor, PropertyType::meleeDamage, bonus);
        BattleExtension::AddProperty(*actor, PropertyType::throwDamage, bonus);
        stander_[boostedCount_++] = {actor, actor->guid, bonus, bonus};
    }
    for (std::size_t i = boostedCount_; i-- > 0;)
    {
        const Boost b = stander_[i];
        const bool inside =
            std::find(_tramplers.begin(), _tramplers.begin() + static_cast<std::ptrdiff_t>(tramplerCount_),
                      b.actor) != _tramplers.begin() + static_cast<std::ptrdiff_t>(tramplerCount_);
        if (!inside)
        {
            TakeBack(b);
            std::copy(stander_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      stander_.begin() + static_cast<std::ptrdiff_t>(boostedCount_),
                      stander_.begin() + static_cast<std::ptrdiff_t>(i));
            --boostedCount_;
        }
    }
}

void Totem::TakeBack(const Boost& boost)
{
    World::GameWorld* world = BattleManager::world();
    Actor* actor = world != nullptr && world->entityControl
                       ? world->entityControl->FindEntity<Actor>(boost.guid)
                       : boost.actor;
    if (actor != nullptr)
    {
        BattleExtension::AddProperty(*actor, PropertyType::meleeDamage, -boost.melee);
        BattleExtension::AddProperty(*actor, PropertyType::throwDamage, -boost.thrown);
    }
}

void Totem::Dispose()
{
    if (!enable)
    {
        return;
    }
    for (std::size_t i = 0; i < boostedCount_; ++i)
    {
        TakeBack(stander_[i]);
    }
    boostedCount_ = 0;
    deflectedColliders.clear();
    physics.Destroy();
    Area::Dispose();
}

// Trap.

void Trap::Install(std::shared_ptr<AreaData> record)
{
    Area::Install(std::move(record));
    opponent = data->caster.Get() != nullptr && BattleExtension::AreOpponents(*data->caster.Get());
    IsVisable(true);
}

void Trap::IsVisable(bool value)
{
    _isVisable = value;
    // A player always sees the traps of their own side.
    const bool shown = value || !opponent;
    if (shown != modelShown_)
    {
        modelShown_ = shown;
        MapObjectServices::Current().View().ShowArea(*this, shown);
    }
}

void Trap::OnStartRun()
{
    Area::OnStartRun();
    if (_state != TrapStateEnum::None && data)
    {
        IsVisable(false);
    }
}

void Trap::OnRunning()
{
    if (!CheckDiscover())
    {
        IsVisable(false);
    }
    const auto* trap = dynamic_cast<const TrapData*>(data.get());
    if (trap != nullptr && Collect(trap->triggerRadius))
    {
        // The running time is kept: the attack follows once it passes the attack delay.
        _state = TrapStateEnum::Execute;
        IsVisable(true);
    }
}

bool Trap::CheckDiscover()
{
    const auto* trap = dynamic_cast<const TrapData*>(data.get());
    if (trap == nullptr || trap->discoverRadius <= Fixed::Zero())
    {
        return true;
    }
    if (const std::vector<Actor*>* players = BattleUtil::GetPlayers())
    {
        for (Actor* p : *players)
        {
            if (p != nullptr && p->isAlive() && Linecast(p->position(), trap->discoverRadius))
            {
                IsVisable(true);
                return true;
            }
        }
    }
    for (World::IBattleProjectile* disc : BattleManager::instance()->activeDiscs)
    {
        const auto* entity = dynamic_cast<const Entity*>(disc);
        if (entity != nullptr && Linecast(entity->position(), trap->discoverRadius))
        {
            IsVisable(true);
            return true;
        }
    }
    return false;
}

void Trap::OnExecute()
{
    MapObjectServices::Current().View().PlayPFX(kBoomEffect, position(), false);
    Area::OnExecute();
}

// Snowstorm.

void Snowstorm::OnSimulate(Fixed dt)
{
    Area::OnSimulate(dt);
    const auto* storm = dynamic_cast<const SnowstormData*>(data.get());
    if (storm == nullptr || !IsRunning(_state))
    {
        return;
    }
    Collect(data->radius);
    for (std::size_t i = 0; i < tramplerCount_; ++i)
    {
        Actor* actor = _tramplers[i];
        auto* stand = std::find_if(standingDic_.begin(),
                                   standingDic_.begin() + static_cast<std::ptrdiff_t>(standingCount_),
                                   [actor](const Stand& s) { return s.actor == actor; });
        if (stand == standingDic_.begin() + static_cast<std::ptrdiff_t>(standingCount_))
        {
            if (standingCount_ >= kStanders)
            {
                continue;
            }
            standingDic_[standingCount_++] = {actor, Fixed::Zero()};
        }
        stand->time += dt;
        if (stand->time >= storm->standingTimer)
        {
            if (storm->standingBuff)
            {
                BuffParam copy = storm->standingBuff->param;
                BattleExtension::AddBuff(*actor, storm->standingBuff->type, storm->standingBuff->duration,
                                         storm->caster.Get(), 0, std::move(copy));
            }
            stand->time = Fixed::Zero();
        }
    }
    // Leaving restarts the count.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < standingCount_; ++i)
    {
        const Stand s = standingDic_[i];
        if (std::find(_tramplers.begin(), _tramplers.begin() + static_cast<std::ptrdiff_t>(tramplerCount_),
                      s.actor) != _tramplers.begin() + static_cast<std::ptrdiff_t>(tramplerCount_))
        {
            standingDic_[kept++] = s;
        }
    }
    standingCount_ = kept;
}

std::optional<Fixed> Snowstorm::StoodFor(const Actor& actor) const
{
    for (std::size_t i = 0; i < standingCount_; ++i)
    {
        if (standingDic_[i].actor == &actor)
        {
            return standingDic_[i].time;
        }
    }
    return std::nullopt;
}

void Snowstorm::Dispose()
{
    standingCount_ = 0;
    Area::Dispose();
}

// Spikes.

void Spikes::Install(std::shared_ptr<AreaData> record)
{
    Area::Install(std::move(record));
    const auto* spike = dynamic_cast<const SpikeData*>(data.get());
    box = {data->radius * Fixed::FromInt(2), spike != nullptr ? spike->length : Fixed::Zero()};
    direction = spike != nullptr
                    ? FixedVector2{Fixed::FromFloat(spike->direction.x), Fixed::FromFloat(spike->direction.y)}
                    : FixedVector2{};
    velocity = {};
}

bool Spikes::Collect(Fixed /*radius*/)
{
    ClearTramplers();
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return false;
    }
    // The signed angle from the up axis to the direction, in engine floats.
    const float dx = direction.x.ToFloat();
    const float dy = direction.y.ToFloat();
    const float angle =
        (dx == 0.0f && dy == 0.0f)
            ? 0.0f
            : static_cast<float>(std::atan2(-static_cast<double>(dx), static_cast<double>(dy)) *
                                 57.29577951308232);
    const int found =
        actors->physics->OverlapBox(TS_Position(), box, Fixed::FromFloat(angle), actors->actorLayer, results);
    return CollectFrom(found);
}

void Spikes::OnSimulate(Fixed dt)
{
    Area::OnSimulate(dt);
    if (!data || !IsRunning(_state))
    {
        return;
    }
    // Kept as the spikes have always moved: the force mode multiplies by the step a second time, so a
    // step moves speed × step², and the speeds of the content are tuned to that.
    const auto* spike = dynamic_cast<const SpikeData*>(data.get());
    const Fixed step = MapObjectMath::FixedTime();
    velocity = direction * (spike != nullptr ? spike->speed : Fixed::Zero()) * step;
    velocity = velocity * step;
    TS_Position(TS_Position() + velocity);
}

}  // namespace GamePlay
