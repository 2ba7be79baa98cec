#pragma once

#include "engine/fixmath/EngineRandom.h"

#include "battle/ai/AIStateEnum.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace GamePlay
{

class Actor;

/// One bot's difficulty: its AIDifficult row and the PvP match row it plays, handing the brain its
/// delays, chances, aiming slack and interest factors. Some reads are a fresh random pick of the row's
/// list on every call, drawn from the stream given at InitDifficult.
///
/// The row is kept as a checked copy: an unknown id falls back to row 1 (and to built-in values when
/// that is missing too), a list that a pick needs but is empty reads as the neutral value, negative
/// delays and durations read as 0. Each repair is logged once at InitDifficult.
class AiDifficultConst
{
public:
    /// The row in use (the checked copy) and the match row, none when the match has none.
    const AIDifficultCfg* aIDifficult = nullptr;
    const MatchCfg* targetMatch = nullptr;
    MatchEnum::BotDifficulty botDifficulty = MatchEnum::BotDifficulty::easy;

    /// Loads row max(1, id); the match row comes from the PvP match (see BotServices), else none with a
    /// log (the by-match reads then take the first element).
    void InitDifficult(std::int32_t difficultyId, dm::engine::fixmath::EngineRandom& random);
    /// The hero's bot difficulty id from its match entry.
    void InitDifficult(const Actor& hero, dm::engine::fixmath::EngineRandom& random);

    /// The member of that name ("easy" ... "impossible") or its number; anything else is easy.
    static MatchEnum::BotDifficulty ParseDifficulty(std::string_view text);

    // Random picks, anew on every read.
    float inputDelay() const { return Pick(row_.inputDelay, 0.0f); }
    float actionDelay() const { return Pick(row_.actionDelay, 0.0f); }
    float scanDelay() const { return Pick(row_.scanDelay, 0.0f); }
    float throwRotateRange() const { return Pick(row_.throwRotateRange, 0.0f); }
    float umltimateRotateRange() const { return Pick(row_.umltimateRotateRange, 0.0f); }
    float ambientInterestMod() const { return Pick(row_.ambientInterestMod, 1.0f); }
    float aggressionMod() const { return Pick(row_.aggressionMod, 1.0f); }
    float nervousMod() const { return Pick(row_.nervousMod, 1.0f); }

    // Chances in per cent.
    float attackProb() const { return static_cast<float>(row_.attackProb); }
    float throwProb() const { return static_cast<float>(row_.throwProb); }
    float blockProb() const { return static_cast<float>(row_.blockProb); }
    /// The table has no column of its own for the ultimate.
    float ultimateProb() const { return static_cast<float>(row_.blockProb); }
    float actionProb() const { return static_cast<float>(row_.actionProb); }
    float kickProb() const { return static_cast<float>(row_.kickProb); }
    float removeFrozenProb() const { return static_cast<float>(row_.removeFrozenProb); }
    float removeDebuffProb() const { return static_cast<float>(row_.removeDebuffProb); }
    float enterRetrieveProb() const { return static_cast<float>(row_.enterRetrieveProb); }
    float retrieveDiscProb() const { return static_cast<float>(row_.retrieveDiscProb); }
    float throwRotateProb() const { return static_cast<float>(row_.throwRotateProb); }
    float throwRotateType() const { return static_cast<float>(row_.throwRotateType); }

    // Plain values.
    float bestThrowObjMinDot() const { return row_.bestThrowObjMinDot; }
    float targetAfterThrow() const { return row_.targetAfterThrow; }
    float bestUmltimateObjMinDot() const { return row_.bestUmltimateObjMinDot; }
    float targetAfterUmltimate() const { return row_.targetAfterUmltimate; }
    float umltimateRotateProb() const { return row_.umltimateRotateProb; }
    float umltimateRotateType() const { return row_.umltimateRotateType; }
    float gettingBearingsDuration() const { return row_.gettingBearingsDuration; }
    float reviveTeammateMod() const { return row_.reviveTeammateMod; }
    float counterRatioCoeff() const { return row_.counterRatioCoeff; }
    float counterModCoeff() const { return row_.counterModCoeff; }
    float counterStableTime() const { return row_.counterStableTime; }
    float counterDecayTime() const { return row_.counterDecayTime; }

    /// The whole lists (empty when the row has none).
    const std::vector<float>& assaultedThreatMod() const { return Whole(row_.assaultedThreatMod); }
    const std::vector<float>& attackVictimMod() const { return Whole(row_.attackVictimMod); }

    /// By match row: element clamp(match id − 1, 0, length − 1); 1 for an empty list.
    float expMod() const { return ByMatch(row_.expMod); }
    float expBonusCoeff() const { return ByMatch(row_.expBonusCoeff); }

private:
    using List = std::optional<std::vector<float>>;

    float Pick(const List& list, float empty) const;
    float ByMatch(const List& list) const;
    static const std::vector<float>& Whole(const List& list);
    void Repair(std::int32_t id);

    AIDifficultCfg row_;
    dm::engine::fixmath::EngineRandom* random_ = nullptr;
};

}  // namespace GamePlay
