#include "battle/objects/MapObjectServices.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/player/Player.h"
#include "battle/player/ProjectileBase.h"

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
    if (projectileOwner)
    {
        return projectileOwner(collider);
    }
    return ProjectileBase::ThrowerOf(collider);
}

bool IMapObjectHeroes::CanUseTeleportal(const Actor& hero) const
{
    if (const auto* player = dynamic_cast<const Player*>(&hero))
    {
        return player->canUseTeleportal;
    }
    const auto it = lockedOut_.find(hero.guid);
    return it == lockedOut_.end() || !it->second;
}

void IMapObjectHeroes::CanUseTeleportal(Actor& hero, bool value)
{
    if (auto* player = dynamic_cast<Player*>(&hero))
    {
        player->canUseTeleportal = value;
        return;
    }
    lockedOut_[hero.guid] = !value;
}

void IMapObjectHeroes::AddExp(Actor& hero, dm::engine::fixmath::Fixed amount)
{
    if (auto* player = dynamic_cast<Player*>(&hero))
    {
        player->EXP(player->EXP() + amount);
        player->PickupExpHUD(amount.ToFloat());
        return;
    }
    exp_[hero.guid] += amount;
}

dm::engine::fixmath::Fixed IMapObjectHeroes::Exp(const Actor& hero) const
{
    if (const auto* player = dynamic_cast<const Player*>(&hero))
    {
        return player->EXP();
    }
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
    return it == skills.end() || it->second == nullptr || !it->second->isMax();
}

std::vector<std::int32_t> IMapObjectHeroes::SkillSeries(const Actor& hero) const
{
    const auto* combat = dynamic_cast<const IHeroCombat*>(&hero);
    const std::vector<std::int32_t>* series = combat != nullptr ? combat->SkillSeries() : nullptr;
    return series != nullptr ? *series : std::vector<std::int32_t>{};
}

}  // namespace GamePlay
