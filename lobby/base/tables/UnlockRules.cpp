/*
 * Indexes the unlock rows by module and answers a lock query by running the row's condition lists
 * through ConditionRules. An empty result from ParseConditions counts as a met list, a text as the
 * reason it failed. The row pointers are borrowed from ILCfgMgr, and no answer is cached between
 * queries.
 */
#include "lobby/base/tables/UnlockRules.h"

#include "core/log/BDebug.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace dm::lobby::tables
{

std::string LockReason::Format(const std::function<std::string(const TextRef&)>& localise) const
{
    if (!second)
    {
        return localise(first);
    }
    // The two reasons are localised first, because the joining text takes finished strings as its
    // named values.
    return localise(
        TextRef{"OR_CONDTION_LINK", {}, {{"COND_1", localise(first)}, {"COND_2", localise(*second)}}});
}

UnlockRules::UnlockRules(const ConditionRules& conditions) : conditions_(conditions)
{
    for (const ILUnlockCfg* row : ILCfgMgr::GetILUnlockCfgList())
    {
        if (row->unlock_type != kFunction)
        {
            continue;
        }
        if (const auto [it, fresh] = byModule_.emplace(row->function_id, row); !fresh)
        {
            BDebug::LogError("UnlockRules: rows " + std::to_string(it->second->ID) + " and " +
                             std::to_string(row->ID) + " both rule module " +
                             std::to_string(row->function_id) + "; the first is kept");
            // Skipping here keeps rules_ to one row per module, matching byModule_.
            continue;
        }
        rules_.push_back(row);
    }
}

const ILUnlockCfg* UnlockRules::GetUnlockCfg(std::int32_t moduleId) const
{
    const auto it = byModule_.find(moduleId);
    return it == byModule_.end() ? nullptr : it->second;
}

std::optional<LockReason> UnlockRules::IsUnlock(std::int32_t moduleId) const
{
    const ILUnlockCfg* rule = GetUnlockCfg(moduleId);
    if (rule == nullptr || (!rule->condition1 && !rule->condition2))
    {
        return std::nullopt;
    }
    std::optional<TextRef> first;
    std::optional<TextRef> second;
    if (rule->condition1)
    {
        first = conditions_.ParseConditions(rule->condition1);
        // One met list is enough, so the second is not even asked.
        if (!first)
        {
            return std::nullopt;
        }
    }
    if (rule->condition2)
    {
        second = conditions_.ParseConditions(rule->condition2);
        if (!second)
        {
            return std::nullopt;
        }
    }
    if (first && second)
    {
        return LockReason{std::move(*first), std::move(second)};
    }
    // At least one list was present and failed to get here, so when first is empty, second holds a
    // value.
    return LockReason{first ? std::move(*first) : std::move(*second), std::nullopt};
}

}  // namespace dm::lobby::tables
