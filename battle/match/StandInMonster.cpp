/*
 * Runs a simple monster that walks to the nearest living hero and bites when in reach. Make reads
 * the table rows, scales the stats and builds a kinematic body with two colliders, one solid and
 * one a trigger that receives melee hits. Each step sets the velocity, lets the Actor base step
 * run and then copies the position to the body. Die switches the colliders off and announces the
 * death, while the body itself stays until Dispose. The physics world and the behaviour bindings
 * hold raw pointers to the monster, so Dispose must undo them before it is freed.
 */
#include "battle/match/StandInMonster.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "core/log/BDebug.h"
#include "core/util/FixedStep.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"
#include "battle/entity/Property.h"
#include "battle/entity/PropertyType.h"
#include "battle/match/MatchServices.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/CfgMgr.h"

#include <vector>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

constexpr float kDefaultRadius = 0.5f;

// Each stat is a pair with the property type in x and its value in y. The first entry of the type
// wins, and the fallback is returned when there is none.
float StatOf(const std::vector<FloatVector2>& stats, PropertyType type, float fallback)
{
    for (const FloatVector2& s : stats)
    {
        if (static_cast<std::int32_t>(s.x) == static_cast<std::int32_t>(type))
        {
            return s.y;
        }
    }
    return fallback;
}

}  // namespace

// ---- Damage trigger ----

void StandInDamageCollider::OnTriggerEnter2D(dm::engine::physics::ColliderHandle other)
{
    // Cheap checks come first: the monster must be open to hits and the other collider must carry
    // the melee tag before its actor is looked up. Hits from dead attackers or from the monster's
    // own side are dropped after that.
    if (owner == nullptr || !owner->canBeHit() || !PlayerWorld::CompareTag(other, "MeleeCollider"))
    {
        return;
    }
    Actor* attacker = PlayerWorld::ActorOf(other);
    if (attacker == nullptr || !attacker->isAlive() || !BattleExtension::AreOpponents(attacker, owner))
    {
        return;
    }
    DamageType type = DamageType::DefaultDamage;
    const Fixed damage = DamageMaths::CalculateMeleeDamage(*attacker, *owner, type);
    DamageMaths::TakeDamage(*owner, damage, type, DamegeSource::melee, attacker->guid,
                            type == DamageType::FreezeDamage);
}

Actor* StandInDamageCollider::ColliderOwner() const
{
    return owner;
}

FixedVector2 StandInDamageCollider::ColliderPosition() const
{
    return owner != nullptr ? owner->TS_Position() : FixedVector2{};
}

// ---- Monster ----

StandInMonster::StandInMonster()
{
    // The trigger behaviour is a member of the monster, so its pointer back stays valid as long as
    // the behaviour exists.
    damageBehaviour_.owner = this;
    // It sets its own speed every step.
    drag = Fixed::One();
}

StandInMonster::~StandInMonster()
{
    // Inside a destructor this call runs this class's own Dispose. After an earlier Dispose the
    // body handle is empty, so the physics part is skipped.
    Dispose();
}

// Returns null when a table row is missing, when there is no actor context or physics, or when a
// collider can't be made; only the missing rows are logged. Callers must check the result.
std::shared_ptr<StandInMonster> StandInMonster::Make(std::int32_t tableID, std::int32_t group,
                                                     std::int32_t index, FloatVector3 position, bool go)
{
    const MonsterMapCfg* map = CfgMgr::GetMonsterMapCfg(tableID);
    const MonsterCfg* cfg = map != nullptr ? CfgMgr::GetMonsterCfg(map->monsterId) : nullptr;
    if (cfg == nullptr)
    {
        BDebug::LogError("StandInMonster: the monster-map row " + std::to_string(tableID) +
                         (map == nullptr ? " is missing" : " names a missing Monster row"));
        return nullptr;
    }
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return nullptr;
    }
    auto m = std::make_shared<StandInMonster>();
    m->place = MonsterPlace{tableID, group, index};
    m->mapRow = map;
    m->row = cfg;
    m->modelId = cfg->ID;
    m->Team = TeamType::Red;

    std::vector<FloatVector2> stats;
    if (cfg->properties)
    {
        for (const auto& p : *cfg->properties)
        {
            stats.push_back({p.x, p.y});
        }
    }
    // Coefficients multiply stats the monster already has: a walk speed of 2 with a coefficient of
    // 1.5 becomes 3. One for a stat that is absent has no effect, and two for the same stat both
    // apply.
    if (map->propertiesCoefficient)
    {
        for (const auto& k : *map->propertiesCoefficient)
        {
            for (FloatVector2& s : stats)
            {
                if (static_cast<std::int32_t>(s.x) == static_cast<std::int32_t>(k.x))
                {
                    s.y *= k.y;
                }
            }
        }
    }
    // Sizes that are zero or negative count as unset: no physics radius and a scale of 1.5 give
    // 0.5 * 1.5 = 0.75. Both colliders share this radius.
    const float radius = (cfg->physicsRadius > 0.0f ? cfg->physicsRadius : kDefaultRadius) *
                         (map->scaleRate > 0.0f ? map->scaleRate : 1.0f);
    auto& physics = actors->physics->World();
    const HeroLayers& layers = PlayerWorld::Layers();
    m->body = physics.CreateBody({.type = dm::engine::physics::BodyType::Kinematic,
                                  .position = {position.x, position.y},
                                  .listener = m.get()});
    m->physicsCollider =
        physics.AddCollider(m->body, {.radius = radius, .layer = layers.actor, .tag = "Monster"});
    m->damageCollider = physics.AddCollider(
        m->body,
        {.radius = radius, .layer = layers.actorCollider, .tag = "DamageCollider", .isTrigger = true});
    // The handle is emptied after the body is destroyed, so the destructor that runs on return
    // does not touch it again.
    if (!m->physicsCollider || !m->damageCollider)
    {
        physics.DestroyBody(m->body);
        m->body = {};
        return nullptr;
    }
    if (GameWorld* world = BattleManager::world())
    {
        // Each collider is bound to a different behaviour: the solid one to the monster, the
        // trigger to its damage behaviour. Dispose unbinds the same two.
        world->BindBehaviour(m->physicsCollider, m.get());
        world->BindBehaviour(m->damageCollider, &m->damageBehaviour_);
    }
    m->physicsColliderRadius(Fixed::FromFloat(radius));
    m->position(position);
    m->Init();
    m->property = std::make_unique<Property>();
    m->property->Init(stats);
    // Full health is set only once the property object holds the scaled stats.
    m->HP(m->HpLimit());
    // Uses the scaled walk speed: 3 gives a limit of 12, and without such a stat the fallback of 2
    // gives 8.
    m->speedLimit(Fixed::FromFloat(StatOf(stats, PropertyType::walkSpeed, 2.0f) * 4.0f));
    m->actorState = StateType::None;
    m->canWalk(true);
    m->canRotate(true);
    // The first bite also has to wait a whole interval, taken from the first cooldown of the row
    // if that is positive.
    m->biteTimer_ = Fixed::FromFloat(cfg->skillCD && !cfg->skillCD->empty() && cfg->skillCD->front() > 0.0f
                                         ? cfg->skillCD->front()
                                         : kDefaultBiteInterval);
    m->SyncBody();
    // With go false the monster is in the world and can be hit, but neither walks nor bites while
    // acting_ stays false.
    m->acting_ = go;
    return m;
}

Actor* StandInMonster::Target() const
{
    const std::vector<Actor*>* heroes = BattleUtil::GetPlayers();
    if (heroes == nullptr)
    {
        return nullptr;
    }
    Actor* best = nullptr;
    Fixed bestDistance;
    for (Actor* h : *heroes)
    {
        if (h == nullptr || !h->isAlive())
        {
            continue;
        }
        // Squared distances order the heroes just as real ones do and save the square root.
        const Fixed d = (h->TS_Position() - TS_Position()).SqrMagnitude();
        // Ties go to the earlier hero of the list.
        if (best == nullptr || d < bestDistance)
        {
            best = h;
            bestDistance = d;
        }
    }
    return best;
}

void StandInMonster::OnSimulate(Fixed dt)
{
    // Cleared on every step, so a monster that is idle, dead, without a target or already in reach
    // does not drift on with its last speed.
    velocity = {};
    if (acting_ && isAlive() && BattleManager::instance()->IsState(BattleState::Playing))
    {
        if (Actor* hero = Target())
        {
            const FixedVector2 towards = hero->TS_Position() - TS_Position();
            const Fixed reach =
                physicsColliderRadius() + hero->physicsColliderRadius() + Fixed::FromFloat(kBiteReach);
            // The timer runs during the chase too and may fall below zero. With an interval of 2
            // seconds and a chase of 3, it stands near -1 on arrival, so the bite comes on the
            // first step in reach and the timer returns to 2. It stands still without a target or
            // outside the Playing state.
            biteTimer_ = biteTimer_ - dt;
            if (towards.Magnitude() > reach)
            {
                const Fixed walk = property && property->walkSpeed() > Fixed::Zero() ? property->walkSpeed()
                                                                                     : Fixed::FromInt(2);
                velocity = towards.Normalized() * walk;
                last_inputMove = towards.Normalized();
            }
            else if (biteTimer_ <= Fixed::Zero())
            {
                const auto interval =
                    row != nullptr && row->skillCD && !row->skillCD->empty() && row->skillCD->front() > 0.0f
                        ? row->skillCD->front()
                        : kDefaultBiteInterval;
                biteTimer_ = Fixed::FromFloat(interval);
                const Fixed bite = property && property->meleeDamage() > Fixed::Zero()
                                       ? property->meleeDamage()
                                       : Fixed::FromFloat(kDefaultBite);
                DamageMaths::TakeDamage(*hero, bite, DamageType::DefaultDamage, DamegeSource::melee, guid,
                                        false);
            }
        }
    }
    // The velocity has to be set before the base step, and the body synchronised after it, so that
    // any move made there reaches physics within the same step.
    Actor::OnSimulate(dt);
    SyncBody();
}

void StandInMonster::SyncBody()
{
    const ActorContext* actors = Actor::Context();
    // The validity check makes this harmless after Dispose or a failed setup, when the handle no
    // longer names a body.
    if (actors == nullptr || actors->physics == nullptr || !actors->physics->World().IsValid(body))
    {
        return;
    }
    actors->physics->SetTransform(body, TS_Position(), Fixed::Zero());
    actors->physics->World().SyncTransforms();
}

void StandInMonster::OnTriggerEnter(const dm::engine::physics::ContactEvent& event)
{
    // Only contacts of the trigger collider count as possible hits; those of the solid collider
    // are ignored.
    if (event.self == damageCollider)
    {
        damageBehaviour_.OnTriggerEnter2D(event.other);
    }
}

void StandInMonster::Die(DamegeSource deathType, std::int64_t attacker)
{
    Actor::Die(deathType, attacker);
    velocity = {};
    if (const ActorContext* actors = Actor::Context(); actors != nullptr && actors->physics != nullptr)
    {
        // Both colliders go off at once, so the dead monster neither blocks nor takes hits while
        // its body waits for Dispose.
        actors->physics->World().SetEnabled(physicsCollider, false);
        actors->physics->World().SetEnabled(damageCollider, false);
    }
    // The kill is credited only if the attacker's guid belongs to a known player of kind Hero;
    // other deaths leave the records alone.
    if (Actor* killer = BattleUtil::GetPlayer(attacker);
        killer != nullptr && killer->Kind() == ActorKind::Hero)
    {
        auto record = MatchServices::Current().Heroes().CurRecord(*killer);
        record->killNumber(record->killNumber() + 1);
    }
    // Sent last, so listeners find the colliders off and the kill already counted.
    BattleBus::Current().Send<Actor*>(BattleConst::MONSTER_DEATH, this);
}

void StandInMonster::Dispose()
{
    const ActorContext* actors = Actor::Context();
    if (body && actors != nullptr && actors->physics != nullptr && actors->physics->World().IsValid(body))
    {
        if (GameWorld* world = BattleManager::world())
        {
            // The bindings are released while the collider handles still name live colliders,
            // before the body is destroyed.
            world->UnbindBehaviour(physicsCollider);
            world->UnbindBehaviour(damageCollider);
        }
        actors->physics->World().DestroyBody(body);
    }
    body = {};
    Actor::Dispose();
}

void StandInMonster::FoldState(StateHasher& hasher) const
{
    // Adds the monster's own state to the base's. The bite timer and the acting flag decide later
    // steps, so two runs that differ in them should differ in hash; a new field that steers the
    // monster belongs here as well.
    Actor::FoldState(hasher);
    hasher.Fold(place.mapId);
    hasher.Fold(place.group);
    hasher.Fold(place.index);
    hasher.Fold(acting_);
    hasher.Fold(biteTimer_);
}

}  // namespace GamePlay::World
