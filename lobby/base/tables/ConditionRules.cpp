/*
 * Checks condition specs and builds their texts. Row is the shared first step: it finds the table
 * row by the spec's first element, then the evaluator by the kind in that row. IsMet runs the
 * evaluator, ParseConditions looks for the first failure in a group, and the tip getters pass the
 * chosen text column through Tip to Fill.
 */
#include "lobby/base/tables/ConditionRules.h"

#include "core/log/BDebug.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <string>
#include <utility>

namespace dm::lobby::tables
{

namespace
{

// A null spec becomes an empty span, so later code has one case for "no condition". The span does
// not own the numbers and is valid only while the spec lives.
std::span<const std::int32_t> View(const dm::tables::IntArray& spec)
{
    return spec ? std::span<const std::int32_t>(*spec) : std::span<const std::int32_t>();
}

}  // namespace

void ConditionRules::Register(std::int32_t kind, Evaluator evaluator)
{
    // Registering a kind again replaces its evaluator.
    evaluators_[kind] = std::move(evaluator);
}

const ILConditionCfg* ConditionRules::Row(std::span<const std::int32_t> spec,
                                          const Evaluator** evaluator) const
{
    *evaluator = nullptr;
    if (spec.empty() || spec[0] <= 0)
    {
        return nullptr;
    }
    const ILConditionCfg* row = ILCfgMgr::GetILConditionCfg(spec[0]);
    if (row != nullptr)
    {
        // The lookup uses the row's kind, not the spec's id: for {12, 3} whose row 12 has kind 4,
        // evaluator 4 runs. The pointer handed out stays valid when other kinds are registered, as
        // std::map does not move its entries.
        if (const auto it = evaluators_.find(row->conditionTypes); it != evaluators_.end())
        {
            *evaluator = &it->second;
        }
    }
    return row;
}

bool ConditionRules::IsMet(const dm::tables::IntArray& spec) const
{
    const std::span<const std::int32_t> view = View(spec);
    const Evaluator* evaluator = nullptr;
    const ILConditionCfg* row = Row(view, &evaluator);
    if (row == nullptr)
    {
        // Row gives null both for "no condition" and for a missing row, so the id is tested again
        // to tell them apart: {0} is met, while {99} without a row fails.
        if (!view.empty() && view[0] > 0)
        {
            BDebug::LogError("ConditionRules: condition " + std::to_string(view[0]) +
                             " has no row; it is taken as not met");
            return false;
        }
        return true;
    }
    return evaluator == nullptr || (*evaluator)(*row, view);
}

std::optional<TextRef> ConditionRules::ParseConditions(const dm::tables::Int2Array& group) const
{
    if (!group)
    {
        return std::nullopt;
    }
    for (const dm::tables::IntArray& spec : *group)
    {
        if (!IsMet(spec))
        {
            // The empty TextRef keeps a failure without a text distinct from nullopt, which means
            // all met. The return also ends the walk, so later specs are not evaluated.
            return GetConditionFailTip(spec).value_or(TextRef{});
        }
    }
    return std::nullopt;
}

std::optional<TextRef> ConditionRules::Tip(const dm::tables::IntArray& spec,
                                           std::string ILConditionCfg::*text) const
{
    const std::span<const std::int32_t> view = View(spec);
    const Evaluator* evaluator = nullptr;
    const ILConditionCfg* row = Row(view, &evaluator);
    // An evaluator is required although it is not called here: a kind that IsMet passes over gets
    // no text either.
    if (row == nullptr || evaluator == nullptr)
    {
        return std::nullopt;
    }
    return Fill(row->*text, row->conditionTypes, view);
}

std::optional<TextRef> ConditionRules::GetConditionFailTip(const dm::tables::IntArray& spec) const
{
    return Tip(spec, &ILConditionCfg::conditionTips);
}

std::optional<TextRef> ConditionRules::GetConditionSuccessTip(const dm::tables::IntArray& spec) const
{
    return Tip(spec, &ILConditionCfg::conditionText);
}

std::optional<TextRef> ConditionRules::GetConditionSuccessTip1(const dm::tables::IntArray& spec) const
{
    return Tip(spec, &ILConditionCfg::conditonText1);
}

TextRef ConditionRules::Fill(std::string key, std::int32_t kind, std::span<const std::int32_t> spec)
{
    TextRef text{std::move(key), {}, {}};
    // A parameter the spec is too short for becomes an empty string, so no element is read past
    // the end.
    auto param = [&spec](std::size_t i) { return i < spec.size() ? std::to_string(spec[i]) : std::string(); };
    switch (kind)
    {
        case ConditionKind::ReachLeagueLevel:
        case ConditionKind::ReachLeagueTropy:
            text.positional = {param(1)};
            break;
        case ConditionKind::BreakthroughLevelPass:
        case ConditionKind::BreakthroughAdvLevelPass:
        case ConditionKind::ChallengeStagePass:
            // For kind 1, the spec {20, 3, 5} gives "0" = "3" and "1" = "5"; element 0 is the
            // condition id and is never a text parameter.
            text.named = {{"0", param(1)}, {"1", param(2)}};
            break;
        case ConditionKind::BreakthroughChapterPass:
        case ConditionKind::BreakthroughAdvChapterPass:
        case ConditionKind::ChallengePass:
            text.named = {{"0", param(1)}};
            break;
        // Other kinds keep their key and get no parameters.
        default:
            break;
    }
    return text;
}

}  // namespace dm::lobby::tables
