/*
 * Evaluates condition entries and words them for the player. Each question takes the same path:
 * View makes a span of the entry, Handler finds its row and the handler for the row's kind, and
 * that handler runs the test or picks a text key, which Text fills with the entry's parameters.
 * ParseConditions rests on ParseSingleConditions, which combines IsMet with the failure text. Init
 * has to run before the first question, because without registered handlers an entry is passed
 * over as met.
 */
#include "lobby/base/unlock/ConditionMgr.h"

#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "lobby/base/unlock/ConditionHandlers.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::Core
{

namespace
{

// A null array becomes an empty span, so the code below has one case to test for. The span points
// into the entry's own array and must not outlive it.
std::span<const std::int32_t> View(const dm::tables::IntArray& entry)
{
    return entry ? std::span<const std::int32_t>(*entry) : std::span<const std::int32_t>();
}

// Kinds 3 and 4 fill their one positional parameter from element 1; kinds 1, 2 and 8 the named
// parameters "0" and "1" from elements 1 and 2; kinds 5, 6 and 7 "0" from element 1.
std::string Text(const std::string& key, const ILConditionCfg& row, std::span<const std::int32_t> entry)
{
    // A missing parameter shows as an empty text here, while the handlers' tests read it as 0.
    auto param = [&entry](std::size_t i)
    { return i < entry.size() ? std::to_string(entry[i]) : std::string(); };
    using Quillmere::Define::ConditionType;
    switch (static_cast<ConditionType>(row.conditionTypes))
    {
        case ConditionType::ReachLeagueLevel:
        case ConditionType::ReachLeagueTropy:
            return Util::FormatLocalizationWord(key, param(1));
        case ConditionType::BreakthroughLevelPass:
        case ConditionType::BreakthroughAdvLevelPass:
        case ConditionType::ChallengeStagePass:
            return Util::FormatLocalizationWord(
                key, std::map<std::string, std::string>{{"0", param(1)}, {"1", param(2)}});
        case ConditionType::BreakthroughChapterPass:
        case ConditionType::BreakthroughAdvChapterPass:
        case ConditionType::ChallengePass:
            return Util::FormatLocalizationWord(key, std::map<std::string, std::string>{{"0", param(1)}});
    }
    // Reached when the row's kind is none of the cases above; the text is then localised without
    // parameters.
    return Util::FormatLocalizationWord(key);
}

}  // namespace

// The three default texts differ just in the row field that gives the key. Filling by kind is
// shared in Text, so a new kind needs a case there or its own overrides.
std::string ICondition::GetConditionFailTip(const ILConditionCfg& row, const std::any&,
                                            std::span<const std::int32_t> entry)
{
    return Text(row.conditionTips, row, entry);
}

std::string ICondition::GetConditionSuccessTip(const ILConditionCfg& row, const std::any&,
                                               std::span<const std::int32_t> entry)
{
    return Text(row.conditionText, row, entry);
}

std::string ICondition::GetConditionSuccessTip1(const ILConditionCfg& row, const std::any&,
                                                std::span<const std::int32_t> entry)
{
    return Text(row.conditonText1, row, entry);
}

std::shared_ptr<ConditionMgr> ConditionMgr::Instance()
{
    if (!_instance)
    {
        _instance = std::make_shared<ConditionMgr>();
    }
    return _instance;
}

void ConditionMgr::Init()
{
    // The flag is static, so it guards the registry across calls until Destroy resets it.
    if (isInit)
    {
        return;
    }
    isInit = true;
    conditions = MakeConditionHandlers();
}

void ConditionMgr::Destroy()
{
    if (_instance)
    {
        // The instance stays and only its handlers are dropped, so pointers from Instance remain
        // valid. With the flag cleared, a later Init fills the same object again.
        _instance->ToDestroy();
    }
    isInit = false;
}

// Two lookups use different numbers. For entry {5, 12} the registry must contain 5; if row 5 has
// conditionTypes 3, handler 3 then tests the entry with 12 as its threshold. The row is handed
// back even when its kind has no handler, which lets IsMet tell a missing row from an unknown
// kind.
ICondition* ConditionMgr::Handler(std::span<const std::int32_t> entry, const ILConditionCfg** row) const
{
    *row = nullptr;
    // The registry is asked with the condition id, the handler chosen by its row's kind: an id that is
    // not a kind number is passed over.
    if (entry.empty() || !conditions.contains(entry[0]))
    {
        return nullptr;
    }
    *row = ILCfgMgr::GetILConditionCfg(entry[0]);
    if (*row == nullptr)
    {
        return nullptr;
    }
    const auto found = conditions.find((*row)->conditionTypes);
    return found == conditions.end() ? nullptr : found->second.get();
}

bool ConditionMgr::IsMet(const dm::tables::IntArray& entry, const std::any& extra)
{
    const auto view = View(entry);
    const ILConditionCfg* row = nullptr;
    ICondition* handler = Handler(view, &row);
    if (handler != nullptr)
    {
        return handler->IsConditionSuccess(*row, extra, view);
    }
    // Repeats Handler's first check to separate the two reasons for a null handler: an id outside
    // the registry, or an empty entry, falls through and counts as met, while a registered id gets
    // here through broken content.
    if (!view.empty() && conditions.contains(view[0]))
    {
        // A kind number without a row, or a row of no known kind: broken content keeps a lock shut.
        BDebug::LogError("ConditionMgr: condition " + std::to_string(view[0]) +
                         (row == nullptr ? " has no row" : " has a row of an unknown kind") + "; not met");
        return false;
    }
    return true;
}

std::optional<std::string> ConditionMgr::ParseSingleConditions(const dm::tables::IntArray& entry,
                                                               const std::any& extra)
{
    if (!entry || IsMet(entry, extra))
    {
        return std::nullopt;
    }
    // A lock without words (its condition row is missing) still holds: callers read an empty text as
    // open, so the player is told it is not open yet.
    auto tip = GetConditionFailTip(entry, extra);
    // Covers both a missing tip, when no handler was found, and a localised text that came out
    // empty.
    return tip && !tip->empty() ? *tip : Util::FormatLocalizationWord(kNotOpenTip);
}

std::optional<std::string> ConditionMgr::ParseConditions(const dm::tables::Int2Array& group,
                                                         const std::any& extra)
{
    if (!group)
    {
        return std::nullopt;
    }
    // All entries must be met. The walk stops at the first that is not, so for met, unmet, unmet
    // the second entry's text is returned and the third is not evaluated. An empty group is met.
    for (const dm::tables::IntArray& entry : *group)
    {
        if (auto failed = ParseSingleConditions(entry, extra))
        {
            return failed;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ConditionMgr::GetConditionFailTip(const dm::tables::IntArray& entry,
                                                             const std::any& extra)
{
    return Tip(&ICondition::GetConditionFailTip, entry, extra);
}

std::optional<std::string> ConditionMgr::GetConditionSuccessTip(const dm::tables::IntArray& entry,
                                                                const std::any& extra)
{
    return Tip(&ICondition::GetConditionSuccessTip, entry, extra);
}

std::optional<std::string> ConditionMgr::GetConditionSuccessTip1(const dm::tables::IntArray& entry,
                                                                 const std::any& extra)
{
    return Tip(&ICondition::GetConditionSuccessTip1, entry, extra);
}

std::optional<std::string> ConditionMgr::Tip(ICondition::TipText text, const dm::tables::IntArray& entry,
                                             const std::any& extra) const
{
    const auto view = View(entry);
    const ILConditionCfg* row = nullptr;
    ICondition* handler = Handler(view, &row);
    // The call through the member pointer is still virtual, so a handler's own override of a text
    // is used. A handler that is not null comes with a row, which makes the dereference valid.
    return handler != nullptr ? std::optional((handler->*text)(*row, extra, view)) : std::nullopt;
}

}  // namespace Quillmere::Core
