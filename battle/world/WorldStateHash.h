#pragma once

#include "battle/entity/BattleContext.h"
#include "battle/entity/Entity.h"

#include <cstdint>
#include <vector>

namespace GamePlay::World
{

/// The world state hash: one 64-bit FNV-1a digest (StateHasher) folding, in this order, the logic
/// frame, the number of entities, each entity first registered to last (Entity::FoldState: guid,
/// flags, raw fixed-point position and height; actors add velocity, HP, SP and their states), then the
/// context's random sources and hash folders (BattleContext::FoldState). Same seed and inputs give the
/// same value at every step, in every run and build. Null entries fold as a 0.
std::uint64_t WorldStateHash(std::int32_t frame, const std::vector<Entity*>& entities,
                             const BattleContext& context);

}  // namespace GamePlay::World
