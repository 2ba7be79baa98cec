/*
 * Turns the campaign's level update event into two badge numbers: the base class is given the
 * event name, and Recount asks ILBreakthroughSystem afresh for the collectable rewards of each
 * model.
 */
#include "lobby/breakthrough/ILBreakthroughReddot.h"

#include "ui/system/ReddotManager.h"

#include "lobby/breakthrough/ILBreakthroughSystem.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kEvents[] = {BreakthroughEvents::UPDATE_BREAKTHROUGH_LEVEL};

}  // namespace

ILBreakthroughReddot::ILBreakthroughReddot() : ILRecountedTree(kEvents) {}

void ILBreakthroughReddot::Recount()
{
    const ILBreakthroughSystem& system = *ILBreakthroughSystem::Instance();
    ReddotManager::UpdateReddot(kNormal, system.CountCollectableRewards(false));
    ReddotManager::UpdateReddot(kHard, system.CountCollectableRewards(true));
}

}  // namespace Quillmere::UI
