#pragma once

#include "tables/blob/TableValue.h"

#include "lobby/base/tables/TextRef.h"

#include "generated/lobby/tables/ILRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

namespace dm::lobby::tables
{

/// The condition kinds of the "Condition" table's `conditionTypes`.
namespace ConditionKind
{
inline constexpr std::int32_t BreakthroughLevelPass = 1;
inline constexpr std::int32_t BreakthroughAdvLevelPass = 2;
inline constexpr std::int32_t ReachLeagueLevel = 3;
inline constexpr std::int32_t ReachLeagueTropy = 4;
inline constexpr std::int32_t BreakthroughChapterPass = 5;
inline constexpr std::int32_t BreakthroughAdvChapterPass = 6;
inline constexpr std::int32_t ChallengePass = 7;
inline constexpr std::int32_t ChallengeStagePass = 8;
}  // namespace ConditionKind

/// Condition specs (element 0 a "Condition" id, the rest its parameters) checked by the evaluators that
/// the feature systems register per kind. A spec is evaluated by the kind its row names (`conditionTypes`),
/// so a condition id that differs from its kind still means what its row says. Main thread only.
///
/// - No spec, or a condition id of 0 or below: no condition, met.
/// - A condition id without a row: not met, with no text, and a log line (the content is broken).
/// - A kind without an evaluator: passed over as met, with no text.
class ConditionRules
{
public:
    using Evaluator = std::function<bool(const ILConditionCfg& row, std::span<const std::int32_t> spec)>;

    void Register(std::int32_t kind, Evaluator evaluator);

    bool IsMet(const dm::tables::IntArray& spec) const;

    /// The failure text of the first spec of `group` that is not met, or nullopt when all are met (or there
    /// is no group). A spec that fails without a text gives an empty key.
    std::optional<TextRef> ParseConditions(const dm::tables::Int2Array& group) const;

    /// The row's failure, success and short success texts filled from the condition's parameters;
    /// nullopt without a row or an evaluator.
    std::optional<TextRef> GetConditionFailTip(const dm::tables::IntArray& spec) const;
    std::optional<TextRef> GetConditionSuccessTip(const dm::tables::IntArray& spec) const;
    std::optional<TextRef> GetConditionSuccessTip1(const dm::tables::IntArray& spec) const;

    /// Fills a condition text: kinds 3 and 4 take element 1 as the one positional parameter; kinds 1, 2
    /// and 8 take elements 1 and 2 as the named parameters "0" and "1"; kinds 5, 6 and 7 element 1 as "0".
    static TextRef Fill(std::string key, std::int32_t kind, std::span<const std::int32_t> spec);

private:
    // The row and evaluator of a spec, when both exist.
    const ILConditionCfg* Row(std::span<const std::int32_t> spec, const Evaluator** evaluator) const;
    std::optional<TextRef> Tip(const dm::tables::IntArray& spec, std::string ILConditionCfg::*text) const;

    std::map<std::int32_t, Evaluator> evaluators_;
};

}  // namespace dm::lobby::tables
