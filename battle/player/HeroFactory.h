#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/PlayerStaticData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace GamePlay
{

class Player;

namespace World
{
class GameWorld;
}

/// The hero's scene object as content would give it: its colliders' sizes. Radii in units before the
/// hero's model scale.
struct HeroTemplate
{
    float physicsRadius = 0.5f;
    float damageRadius = 0.6f;
    float pickupRadius = 0.8f;
    float insidesRadius = 0.3f;
    float deathRadius = 1.2f;
    /// The melee fan: the centre and an arc (3 to 8 points in all).
    int meleeOutlinePoints = 8;

    /// Why the template cannot make a hero, or none.
    std::optional<std::string> Check() const;
};

/// The hero target's part of a battle's set-up: the template and the registration with the world.
struct HeroFactory
{
    HeroTemplate hero;

    /// The hero of one participant, parked at `parking`: its body and colliders, Init (it joins the
    /// world's entity control) and Setup. None, with a log line naming the participant and the row, for
    /// an entry naming a missing hero, level or disc row, or a template that cannot make colliders.
    std::shared_ptr<Player> Make(World::GameWorld& world, const PlayerStaticData& data,
                                 dm::engine::fixmath::FloatVector3 parking) const;
};

/// Registers the hero with the world's factories of this battle (BattleFactories::player and
/// confirmedPosition); the template is the context's HeroFactory slot. Call at battle set-up.
void RegisterPlayerFactories(BattleContext& context);

/// The base statistics the lobby computes for a level-1 hero, by PropertyType (its hero row's own values
/// go over them): what a host standing in for the lobby (a local match, a test arena) gives each hero.
std::map<std::int32_t, float> StandardHeroPropertys();

}  // namespace GamePlay
