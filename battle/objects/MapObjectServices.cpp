/*
 * Answers what the map objects ask about heroes, projectile colliders and the random source of
 * their looks, and falls back where the battle has registered nothing. The static accessors work
 * on whichever battle context is current. The hero defaults keep lockouts and experience in maps
 * keyed by guid, where a missing entry means free to teleport and no experience.
 */
#include "battle/objects/MapObjectServices.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/ContactParts.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/entity/InstalledSlot.h"

namespace GamePlay
{

MapObjectLooks::MapObjectLooks(BattleContext& context)
    : random_(BattleContext::StreamSeed(context.Seed(), "mapObjectLooks"))
{
}

dm::engine::fixmath::EngineRandom& MapObjectLooks::Random()
{
    return BattleContext::Current().Slot<MapObjectLooks>().random_;
}

MapObjectServices& MapObjectServices::Current()
{
    return GamePlay::InstalledSlot<MapObjectServices>(GamePlay::BattleContext::Current());
}

Actor* MapObjectServices::ProjectileOwner(dm::engine::physics::ColliderHandle collider) const
{
    // A registered lookup has the last word: its null is returned as it is, without trying the
    // actors' own colliders.
    if (projectileOwner)
    {
        return projectileOwner(collider);
    }
    const ActorContext* actors = Actor::Context();
    CollisionBehaviour* behaviour =
        actors != nullptr && actors->behaviourOf ? actors->behaviourOf(collider) : nullptr;
    // A cast of null gives null, so a missing actor context, lookup or behaviour falls through
    // both casts to the null return.
    if (auto* actor = dynamic_cast<Actor*>(behaviour))
    {
        return actor;
    }
    if (auto* part = dynamic_cast<IActorCollider*>(behaviour))
    {
        return part->ColliderOwner();
    }
    return nullptr;
}

bool IMapObjectHeroes::CanUseTeleportal(const Actor& hero) const
{
    const auto it = lockedOut_.find(hero.guid);
    return it == lockedOut_.end() || !it->second;
}

void IMapObjectHeroes::CanUseTeleportal(Actor& hero, bool value)
{
    // The map holds the lockout, the opposite of value: allowing a hero stores false.
    lockedOut_[hero.guid] = !value;
}

void IMapObjectHeroes::AddExp(Actor& hero, dm::engine::fixmath::Fixed amount)
{
    exp_[hero.guid] += amount;
}

dm::engine::fixmath::Fixed IMapObjectHeroes::Exp(const Actor& hero) const
{
    const auto it = exp_.find(hero.guid);
    return it == exp_.end() ? dm::engine::fixmath::Fixed::Zero() : it->second;
}

bool IMapObjectHeroes::AppendPowerup(const Actor& hero, const SkillSeriesCfg& series) const
{
    if (!series.enable)
    {
        return false;
    }
    if (hero.skillMrg == nullptr)
    {
        return true;
    }
    const auto& skills = hero.skillMrg->skills();
    const auto it = skills.find(series.ID);
    // A series not held, or held as a null entry, is still open; only one at its top level is
    // refused.
    return it == skills.end() || it->second == nullptr || !it->second->isMax();
}

std::vector<std::int32_t> IMapObjectHeroes::SkillSeries(const Actor& hero) const
{
    const auto* combat = dynamic_cast<const IHeroCombat*>(&hero);
    const std::vector<std::int32_t>* series = combat != nullptr ? combat->SkillSeries() : nullptr;
    return series != nullptr ? *series : std::vector<std::int32_t>{};
}

}  // namespace GamePlay
