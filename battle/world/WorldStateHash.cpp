/*
 * Reduces the world to one number by feeding one hasher in a fixed order.
 */
#include "battle/world/WorldStateHash.h"

namespace GamePlay::World
{

std::uint64_t WorldStateHash(std::int32_t frame, const std::vector<Entity*>& entities,
                             const BattleContext& context)
{
    StateHasher hasher;
    hasher.Fold(frame);
    hasher.Fold(static_cast<std::uint64_t>(entities.size()));
    for (const Entity* entity : entities)
    {
        if (entity == nullptr)
        {
            // A null still folds, so its place counts: {null, A} and {A, null} feed different
            // sequences.
            hasher.Fold(std::uint64_t{0});
            continue;
        }
        entity->FoldState(hasher);
    }
    context.FoldState(hasher);
    return hasher.Value();
}

}  // namespace GamePlay::World
