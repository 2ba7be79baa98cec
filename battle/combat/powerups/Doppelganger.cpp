/*
 * Lets a hero's hits summon clones that fight for it, and runs those clones until they leave the
 * battle. The powerup draws its chance on a hit and hands its row's numbers to SkillEffect. A
 * clone needs Init before Setup: Init creates its property record and enters the battle-wide list,
 * while Setup ties it to an owner, fills the record and starts the lifetime. Each simulation step
 * then checks the cooldown, looks for a target, turns and attacks. Dispose takes the clone out of
 * both the owner's list and the battle-wide one.
 */
#include "battle/combat/powerups/Doppelganger.h"

#include "core/util/Chance.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/level/EnvironmentMgr.h"
#include "battle/world/BattleManager.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <array>

namespace GamePlay
{

using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

// The battle's clones by the guid of their owner.
struct CloneLists
{
    std::map<std::int64_t, std::vector<Doppelganger*>> byOwner;
};

std::vector<Entity*>& Active()
{
    return BattleManager::instance()->activeDoppelganger;
}

// The same while the battle runs; none once its manager is going (finding never makes one).
std::vector<Entity*>* ActiveIfAny()
{
    BattleManager* manager = BattleContext::Current().FindSlot<BattleManager>();
    return manager != nullptr ? &manager->activeDoppelganger : nullptr;
}

// Drops each entry equal to item and keeps the order of the rest, so an owner's list stays oldest
// first. An item that is absent changes nothing.
template <typename T>
void Erase(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

std::vector<Doppelganger*>& Doppelganger::ClonesOf(const Actor& owner)
{
    // Indexing creates an empty list for an owner that has none yet. Map nodes stay in place, so
    // the reference remains valid while lists for other owners are added.
    return BattleContext::Current().Slot<CloneLists>().byOwner[owner.guid];
}

void Doppelganger::Init()
{
    appearPath = "ActorCommonAppear";
    Actor::Init();
    property = std::make_unique<Property>();
    EnvironmentMgr::AddTo(*this);
    Active().push_back(this);
}

void Doppelganger::Setup(Actor& owner, DoppelgangerType kind, Fixed lifetime, Fixed cooldown, Fixed damage)
{
    onwer = &owner;
    ownerGuid_ = owner.guid;
    durantion = lifetime;
    attackcd = cooldown;
    dtype = kind;
    Team = owner.Team;
    timeout = false;
    // Needs dtype and onwer from the lines above: the kind picks the damage entry, and the disc
    // numbers are copied from the owner.
    SetProperty(damage);
    // With a lifetime of zero or less no timer starts, and the clone stays until something else
    // disposes it. The timer only raises a flag; OnSimulate does the disposing.
    if (lifetime > Fixed::Zero())
    {
        BattleExtension::AddTimer(*this, lifetime,
                                  Quillmere::Core::Action::From(this, [this] { TimeOut(); }));
    }
    ClonesOf(owner).push_back(this);
    SpawnPenetrateActors();
}

void Doppelganger::SetProperty(Fixed damage)
{
    property->Set(dtype == DoppelgangerType::Shooter ? PropertyType::throwDamage : PropertyType::meleeDamage,
                  damage);
    if (onwer != nullptr)
    {
        property->Set(PropertyType::discThrowDuration,
                      BattleExtension::GetProperty(*onwer, PropertyType::discThrowDuration));
        // Four times the owner's speed at the moment of this call: 5 becomes 20.
        property->Set(PropertyType::discThrowSpeed,
                      BattleExtension::GetProperty(*onwer, PropertyType::discThrowSpeed) * Fixed::FromInt(4));
    }
}

void Doppelganger::SpawnPenetrateActors()
{
    const ActorContext* context = Context();
    if (context == nullptr || context->physics == nullptr)
    {
        return;
    }
    std::array<ColliderHandle, kScratchSize> found{};
    // The search reaches half as far again as the clone's own collider: a radius of 0.4 searches
    // 0.6. The minimum keeps the loop inside the buffer should the query report more than it
    // holds.
    const int count = std::min(
        context->physics->OverlapCircle(TS_Position(), physicsColliderRadius() * Fixed::FromRatio(3, 2),
                                        context->actorLayer, found),
        kScratchSize);
    for (int i = 0; i < count; ++i)
    {
        CollisionBehaviour* behaviour =
            context->behaviourOf ? context->behaviourOf(found[static_cast<std::size_t>(i)]) : nullptr;
        const auto* other = dynamic_cast<const Actor*>(behaviour);
        if (other != nullptr && other != this)
        {
            // A clone at (1, 0) found next to an actor at (0, 0) moves to (2, 0). The overlaps
            // were gathered once at the starting place, so the next actor is mirrored from the new
            // position without a fresh query.
            TS_Position(TS_Position() + (TS_Position() - other->TS_Position()));
        }
    }
}

void Doppelganger::OnSimulate(Fixed dt)
{
    Actor::OnSimulate(dt);
    CheckThrow();
    // Checked last, so a clone whose time is up may still attack in this step, and it is disposed
    // outside the timer's callback.
    if (timeout)
    {
        Dispose();
    }
}

void Doppelganger::CheckThrow()
{
    // A clone without a cooldown component counts as ready on every step.
    if (onwer == nullptr || (cooldownComp() != nullptr && cooldownComp()->InCooling(CooldownType::ATTACK)))
    {
        return;
    }
    Actor* target = nullptr;
    const float reach = ConstCfg::AutoThrowAimDistance();
    // A clone never aims at its own hero (who differs from it by guid in a free-for-all).
    const bool found = BattleDefine::IsPVE() ? BattleUtil::AutoAimMonster(*this, reach, target, true)
                                             : BattleUtil::AutoAimPlayer(*this, reach, target, true, onwer);
    if (found && target != nullptr)
    {
        Attack(*target);
    }
}

void Doppelganger::Attack(Actor& target)
{
    if (cooldownComp() != nullptr)
    {
        cooldownComp()->AddCooldown(CooldownType::ATTACK, attackcd, 1.0f, true, {});
    }
    // The turn must precede DoAction, because Throw gets no target and launches along the clone's
    // facing.
    RotateSnapTo((target.TS_Position() - TS_Position()).Normalized());
    DoAction();
}

void Doppelganger::DoAction()
{
    if (dtype == DoppelgangerType::Warrior)
    {
        Melee();
    }
    else
    {
        Throw();
    }
}

void Doppelganger::Throw()
{
    BattleExtension::SetAnimTrigger(*this, "ThrowRight");
    const FixedVector2 up = CombatMath::TS_Up(*this);
    const FloatVector3 at = position();
    FloatVector3 launch{at.x + up.x.ToFloat() * 0.75f, at.y + up.y.ToFloat() * 0.75f, at.z};
    if (const ActorContext* context = Context(); context != nullptr && context->physics != nullptr)
    {
        const FixedVector2 origin = TS_Position() - up * Fixed::FromFloat(0.1f);
        // A wall close ahead pulls the launch point back. For a clone at (0, 0) facing +y with a
        // wall at y = 1, the circle of radius 0.5 stops with its centre at y = 0.5 and touches at
        // y = 1; taking 1.1 off along that direction launches from y = -0.6 instead of 0.75.
        if (const auto hit = context->physics->CircleCast(origin, Fixed::Half(), up, Fixed::FromFloat(1.5f),
                                                          context->obstacleLayer))
        {
            const FixedVector2 back = (hit->point - TS_Position()).Normalized() * Fixed::FromFloat(1.1f);
            const FixedVector2 p = hit->centroid - back;
            launch = {p.x.ToFloat(), p.y.ToFloat(), 0.0f};
        }
    }
    const auto* hero = dynamic_cast<const IHeroCombat*>(onwer);
    BulletSpawn bullet;
    // The clone, not the hero, owns the bullet, and speed and duration come from the clone's
    // record. The hero supplies only the equipment id, 0 if the owner is no IHeroCombat.
    bullet.owner = this;
    bullet.position = launch;
    bullet.rotation = TS_Rotation();
    bullet.direction = up;
    bullet.strength = property->Get(PropertyType::discThrowSpeed);
    bullet.duration = property->Get(PropertyType::discThrowDuration);
    bullet.equipmentID = hero != nullptr ? hero->EquipmentID() : 0;
    if (ISkillWorld* world = SkillWorldSlot::Current())
    {
        world->SpawnBullet(bullet);
    }
}

void Doppelganger::Melee()
{
    SkillEffect::CircleDamage(*this, Fixed::FromInt(10), property->Get(PropertyType::meleeDamage),
                              DamageType::DefaultDamage, DamegeSource::none);
}

void Doppelganger::Dispose()
{
    if (!enable)
    {
        return;
    }
    timeout = false;
    if (onwer != nullptr)
    {
        // Looked up without creating the slot, since a clone may be disposed while the battle's
        // own data is being torn down.
        if (CloneLists* lists = BattleContext::Current().FindSlot<CloneLists>())
        {
            if (const auto it = lists->byOwner.find(ownerGuid_); it != lists->byOwner.end())
            {
                Erase(it->second, this);
            }
        }
    }
    if (std::vector<Entity*>* active = ActiveIfAny())
    {
        Erase(*active, static_cast<Entity*>(this));
    }
    onwer = nullptr;
    Actor::Dispose();
}

}  // namespace GamePlay

namespace GamePlay::Powerup
{

void Doppelganger::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Doppelganger::Trigger>("AbilityTriggerType.OnHit");
}

void Doppelganger::RecordProperty()
{
    Powerup::RecordProperty();
    probability = Field(0);
    radius = Field(1);
    duration = Field(2);
    countLimit = Field(3);
    throwDamageRatio = Field(4);
    throwCD = Field(5);
}

void Doppelganger::Trigger(EEventData*)
{
    // The hit itself is not inspected: whatever raised the event gets the same chance, and a
    // failed draw sends no trigger event.
    if (!Chance::PercentageTrue(probability, BattleContext::Current().Random()))
    {
        return;
    }
    SkillEffect::CreatDoppelganger(*m_player, countLimit.ToInt(), duration, throwCD, throwDamageRatio,
                                   radius);
    SendTriggerEvent();
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddDoppelganger(std::vector<PowerupClass>& into)
{
    // The 6 matches Field(0) to Field(5) in RecordProperty; change both together.
    into.push_back(MakeClass<Powerup::Doppelganger>("Doppelganger", {6, {1, 2, 3, 5}}));
}

}  // namespace GamePlay
