/*
 * Lets skill effects work with the battle's projectiles through small view objects instead of the
 * concrete classes. Spawning takes a projectile from the current battle's pool and sets it up;
 * discs and chains come back as views, which are cached by projectile address and bound again on
 * each request. Simple discs and bullets are thrown at once, whereas a chain waits for a separate
 * start call. In the other direction, the disc effects wrap a player disc in the same cached view
 * before they call the skill effect code.
 */
#include "battle/match/MatchSkillWorld.h"

#include "core/log/BDebug.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/DoppelgangerEntity.h"
#include "battle/player/Bullet.h"
#include "battle/player/Chain.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/ProjectilePool.h"
#include "battle/player/SimpleDisc.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

// Looked up on each call rather than kept, so the pool always belongs to the battle that is
// current now.
ProjectilePool& Pool()
{
    return BattleContext::Current().Slot<ProjectilePool>();
}

// Keeps the projectile's list free of duplicates: remembering the same actor twice leaves one
// entry.
void Remember(ProjectileBase& projectile, Actor& actor)
{
    if (std::find(projectile.deflectedColliders.begin(), projectile.deflectedColliders.end(), &actor) ==
        projectile.deflectedColliders.end())
    {
        projectile.deflectedColliders.push_back(&actor);
    }
}

}  // namespace

// ---- The skill effects' views of projectiles ----

// A pooled projectile keeps its address while the battle lasts; one made anew where an old one was
// gets the old one's view, bound again.
class MatchSkillWorld::DiscView : public ISkillDisc
{
public:
    explicit DiscView(ProjectileBase& projectile) : projectile_(&projectile) {}
    void Bind(ProjectileBase& projectile) { projectile_ = &projectile; }

    Actor* owner() const override { return projectile_->LiveOwner(); }
    FloatVector3 position() const override { return projectile_->position(); }
    FixedVector2 TS_Position() const override { return projectile_->TS_Position(); }
    FixedQuaternion rotation() const override { return projectile_->TS_Rotation(); }
    FixedVector2 up() const override { return CombatMath::TS_Up(*projectile_); }
    FixedVector2 right() const override { return CombatMath::TS_Right(*projectile_); }
    FixedVector2 velocity() const override { return projectile_->velocity; }
    std::int32_t equipmentID() const override
    {
        // Disc and Chain each hold their own equipment id, so both types are tried in turn; a
        // projectile that is neither reports 0.
        if (const auto* disc = dynamic_cast<const Disc*>(projectile_))
        {
            return disc->equipmentID();
        }
        if (const auto* chain = dynamic_cast<const Chain*>(projectile_))
        {
            return chain->equipmentID;
        }
        return 0;
    }
    const std::set<std::int32_t>& powerups() const override
    {
        // The function returns a reference, so the empty answer must outlive the call; a static
        // set provides that for projectiles that are not player discs.
        static const std::set<std::int32_t> kNone;
        const auto* disc = dynamic_cast<const ::PlayerDisc*>(projectile_);
        return disc != nullptr ? disc->powerups : kNone;
    }
    DiscType discType() const override
    {
        const auto* disc = dynamic_cast<const ::PlayerDisc*>(projectile_);
        return disc != nullptr ? disc->discType : DiscType::Normal;
    }
    dm::engine::physics::ColliderHandle collider() const override { return projectile_->projectileCollider; }
    void AddDeflected(Actor& actor) override { Remember(*projectile_, actor); }
    void Recycle() override { projectile_->GameObjectRecycle(true); }
    // Not part of ISkillDisc: StartChain uses it to get from a view back to the projectile behind
    // it.
    ProjectileBase& projectile() const { return *projectile_; }

private:
    // Not owned. It is never null, because the constructor and Bind both take a reference.
    ProjectileBase* projectile_;
};

// The narrower view, for any kind of projectile. It is cached in a map of its own, so one
// projectile can have a DiscView and a ProjectileView at the same time.
class MatchSkillWorld::ProjectileView : public ISkillProjectile
{
public:
    explicit ProjectileView(ProjectileBase& projectile) : projectile_(&projectile) {}
    void Bind(ProjectileBase& projectile) { projectile_ = &projectile; }

    Actor* owner() const override { return projectile_->LiveOwner(); }
    FloatVector3 position() const override { return projectile_->position(); }
    void Vanish() override { projectile_->GameObjectRecycle(true); }

private:
    ProjectileBase* projectile_;
};

// ---- The world ----

MatchSkillWorld::MatchSkillWorld() = default;
// Defined here, after the view classes, because destroying the cached views needs their complete
// types.
MatchSkillWorld::~MatchSkillWorld() = default;

namespace
{

// A projectile's view, made the first time it is asked for and bound again to whatever stands there now.
template <typename View>
View& ViewIn(std::map<const ProjectileBase*, std::unique_ptr<View>>& views, ProjectileBase& projectile)
{
    // A missing key inserts an empty pointer, which the next step fills. The view itself sits on
    // the heap, so references handed out earlier stay valid as the map grows.
    std::unique_ptr<View>& view = views[&projectile];
    if (!view)
    {
        view = std::make_unique<View>(projectile);
    }
    view->Bind(projectile);
    return *view;
}

}  // namespace

ISkillDisc& MatchSkillWorld::DiscOf(ProjectileBase& projectile)
{
    return ViewIn(discs_, projectile);
}

// Returns null when the owner is missing or no hero, when the pool gives no disc, or when the
// set-up has already switched the disc off, so callers must check the result.
ISkillDisc* MatchSkillWorld::SpawnDisc(const DiscSpawn& spawn)
{
    Player* hero = spawn.owner != nullptr ? spawn.owner->AsPlayer() : nullptr;
    if (hero == nullptr)
    {
        return nullptr;  // volleys come from heroes' discs only
    }
    auto* disc = Pool().Spawn<::PlayerDisc>(spawn.position, spawn.rotation);
    if (disc == nullptr)
    {
        return nullptr;
    }
    disc->Setup(spawn.direction, hero, spawn.equipmentID, spawn.powerups, spawn.kind);
    // The set-up gives the disc back at once when the hero's statistics cannot fly it.
    return disc->enable ? &DiscOf(*disc) : nullptr;
}

// The chain is set up but not thrown here. The caller can still adjust it through the view, for
// example with AddDeflected, and then calls StartChain.
ISkillDisc* MatchSkillWorld::SpawnChain(Actor& owner, std::int32_t jumps, FixedVector2 direction,
                                        std::int32_t equipmentID, FloatVector3 at)
{
    auto* chain = Pool().Spawn<Chain>(at, FixedQuaternion::Identity());
    if (chain == nullptr)
    {
        return nullptr;
    }
    chain->Setup(&owner, jumps, direction, equipmentID);
    return &DiscOf(*chain);
}

void MatchSkillWorld::StartChain(ISkillDisc& chain)
{
    // Only views made by this class lead back to a projectile; another ISkillDisc implementation
    // is ignored without a message.
    if (auto* view = dynamic_cast<DiscView*>(&chain))
    {
        view->projectile().StartThrow();
    }
}

void MatchSkillWorld::SpawnSimpleDisc(const SimpleDiscSpawn& spawn)
{
    if (spawn.owner == nullptr)
    {
        return;
    }
    auto* disc = Pool().Spawn<SimpleDisc>(spawn.position, spawn.rotation);
    if (disc == nullptr)
    {
        return;
    }
    disc->SetRadius(spawn.radius);
    disc->SetSacle(spawn.scale);
    disc->Setup(spawn.owner, spawn.equipmentID, spawn.direction, spawn.speed, spawn.duration,
                spawn.speedLimit);
    // The appearance is optional: without one the disc still flies and deals damage.
    if (IDiscAppear* view = disc->appearance())
    {
        view->OnAppear();
    }
    // Set before the throw, so the disc has its damage rate from the start of its flight.
    disc->damageRate(spawn.damageRate);
    disc->StartThrow();
}

void MatchSkillWorld::SpawnBullet(const BulletSpawn& spawn)
{
    if (spawn.owner == nullptr)
    {
        return;
    }
    auto* bullet = Pool().Spawn<Bullet>(spawn.position, spawn.rotation);
    if (bullet == nullptr)
    {
        return;
    }
    bullet->Setup(spawn.owner, spawn.direction, spawn.strength, spawn.duration);
    if (auto* view = bullet->Appearance<IDiscAppear>())
    {
        view->Setup(spawn.equipmentID);
    }
    // A clone's shot never strikes the hero who summoned it, even where every hero fights alone.
    if (const auto* clone = dynamic_cast<const Doppelganger*>(spawn.owner); clone != nullptr && clone->onwer)
    {
        // The exclusion is recorded on both sides: the hero gets the bullet's collider and the
        // bullet remembers the hero. Both entries must be in place before StartThrow, or the
        // bullet could meet the hero first.
        clone->onwer->AddDeflectCollider(bullet->projectileCollider);
        Remember(*bullet, *clone->onwer);
    }
    bullet->StartThrow();
}

// A null entity is fine, since the cast then gives null as well. A projectile that is no longer
// enabled also yields null, so effects do not act on one that has already been recycled.
ISkillProjectile* MatchSkillWorld::AsProjectile(Entity* entity)
{
    auto* projectile = dynamic_cast<ProjectileBase*>(entity);
    if (projectile == nullptr || !projectile->enable)
    {
        return nullptr;
    }
    return &ViewIn(projectiles_, *projectile);
}

// Returns null without a running world or its entity control, and also when the clone gets no
// body.
Doppelganger* MatchSkillWorld::SpawnDoppelganger(Actor& owner, FloatVector3 at, FixedQuaternion rotation)
{
    World::GameWorld* world = BattleManager::world();
    if (world == nullptr || !world->entityControl)
    {
        return nullptr;
    }
    auto* clone = world->entityControl->CreatEntity<DoppelgangerEntity>("Doppelganger", at, rotation, false);
    // The clone is as wide as its hero.
    const float radius = owner.physicsColliderRadius().ToFloat();
    // A hero radius of 0.4 gives the clone 0.4, while a radius of zero or less falls back to 0.5.
    if (!clone->MakeBody(radius > 0.0f ? radius : 0.5f))
    {
        BDebug::LogError("MatchSkillWorld: no body for the clone of hero " + std::to_string(owner.guid));
        // The entity already exists at this point, so it is disposed of before returning;
        // otherwise a clone without a body would stay in the world.
        clone->Dispose();
        return nullptr;
    }
    return clone;
}

// ---- Disc effects ----

namespace
{

// Goes through the battle's own MatchSkillWorld slot, so an effect gets the very view object that
// SpawnDisc returned for this disc.
ISkillDisc& ViewOf(::PlayerDisc& disc)
{
    return BattleContext::Current().Slot<MatchSkillWorld>().DiscOf(disc);
}

}  // namespace

void MatchDiscEffects::MultiDisc(::PlayerDisc& disc)
{
    SkillEffect::MultiDisc(ViewOf(disc));
}

// The skill effect may recycle the disc itself. The enable check afterwards tells the two cases
// apart: a disc already switched off is left alone, and one still enabled is recycled here, so it
// does not go back twice.
void MatchDiscEffects::MultiDiscBurst(::PlayerDisc& disc, Actor& target)
{
    ISkillDisc& view = ViewOf(disc);
    SkillEffect::MultiDiscBurst(view, target);
    // No count to burst into: the disc ends as a plain one that hit.
    if (disc.enable)
    {
        disc.GameObjectRecycle(false);
    }
}

void MatchDiscEffects::DiscExplosion(::PlayerDisc& disc)
{
    SkillEffect::DiscExplosion(&ViewOf(disc));
}

// Needs no view, because the effect starts from the two actors and not from an existing disc.
void MatchDiscEffects::SpawnChain(Actor& owner, Actor& struck, std::int32_t link, std::int32_t equipmentID)
{
    SkillEffect::SpawnChain(owner, struck, link, equipmentID);
}

// Without a current effects sink the cast is simply not tracked.
void MatchSkillWorld::TrackCastSkill(Actor& hero, PowerupType kind)
{
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->TrackCastSkill(hero, kind);
    }
}

}  // namespace GamePlay
