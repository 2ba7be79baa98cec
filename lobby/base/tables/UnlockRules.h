#pragma once

#include "lobby/base/tables/ConditionRules.h"
#include "lobby/base/tables/TextRef.h"

#include "generated/lobby/tables/ILRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dm::lobby::tables
{

/// Why a module is locked: the failure text of its one present condition list, or of both lists.
struct LockReason
{
    TextRef first;
    /// Set when both lists are present and fail; the two are shown joined by "OR_CONDTION_LINK".
    std::optional<TextRef> second;

    /// The text to show: `first`, or "OR_CONDTION_LINK" with the named parameters "COND_1" and "COND_2"
    /// holding the two localised texts.
    std::string Format(const std::function<std::string(const TextRef&)>& localise) const;
};

/// The module unlock rules of the "Unlock" table: each module id (`function_id`) of a row of kind 1 has
/// two alternative lists of condition specs, `condition1` and `condition2`; a module is unlocked when it
/// has no rule, when neither list is present, or when every spec of one present list is met. Main thread
/// only; the conditions are asked at each call, so `conditions` must outlive this object.
class UnlockRules
{
public:
    static constexpr std::int32_t kFunction = 1;

    /// Registers the rows of kind 1 in list order; a second row for one module id is logged and left out,
    /// so the first one rules.
    explicit UnlockRules(const ConditionRules& conditions);

    /// The rule of a module, or nullptr.
    const ILUnlockCfg* GetUnlockCfg(std::int32_t moduleId) const;
    /// The registered rules in list order.
    const std::vector<const ILUnlockCfg*>& Rules() const { return rules_; }

    /// nullopt when the module is unlocked, else why it is locked.
    std::optional<LockReason> IsUnlock(std::int32_t moduleId) const;

private:
    const ConditionRules& conditions_;
    std::map<std::int32_t, const ILUnlockCfg*> byModule_;
    std::vector<const ILUnlockCfg*> rules_;
};

}  // namespace dm::lobby::tables
