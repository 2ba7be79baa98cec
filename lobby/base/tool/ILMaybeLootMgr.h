#pragma once

#include "core/util/KeyValueRecords.h"

#include "generated/lobby/tables/ILRecords.h"

#include <memory>
#include <span>
#include <vector>

namespace Quillmere::Core
{

/// The loot preview: every shown item a set of loot ids can possibly give, each once, ignoring weights,
/// counts and draws (those are the server's). Walks the loot tree with the table rules' guards against
/// cycles and runaway depth. Main thread.
class ILMaybeLootMgr
{
public:
    /// Groups the "LootItem" rows by loot, once.
    static void Init();
    /// The ids are taken from the last to the first.
    static std::vector<const ILLootItemCfg*> CalculateLootItemCfgs(std::span<const std::int32_t> lootIds);
    /// An order of reward pairs by their item rows: a pair without a row last, then higher tier, lower
    /// type, lower id first. Answers like a comparer: -1, 0 or 1.
    static int Sort(const IntIntKeyValue& a, const IntIntKeyValue& b);
    /// Forgets the groups (after the tables were loaded again).
    static void Reset();
};

}  // namespace Quillmere::Core
