/*
 * Readies a pooled match result for reuse; a second Cleanup finds no list to release.
 */
#include "battle/world/MatchResult.h"

#include "core/pools/ListPool.h"

namespace GamePlay
{

void MatchResult::Cleanup()
{
    if (players)
    {
        Framework::ListPool<Actor*>::Release(std::move(players));
        players = nullptr;
    }
    IPoolObject::Cleanup();
}

}  // namespace GamePlay
