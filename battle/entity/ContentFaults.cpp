/*
 * Keeps a battle's faults in the order first noted; seen_ drops repeats of the same text.
 */
#include "battle/entity/ContentFaults.h"

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

void ContentFaults::Note(const std::string& what)
{
    ContentFaults& faults = BattleContext::Current().Slot<ContentFaults>();
    if (faults.seen_.insert(what).second)
    {
        faults.notes_.push_back(what);
    }
}

}  // namespace GamePlay
