/*
 * Turns a difficulty id into a checked private copy of a table row that the accessors read from.
 * InitDifficult() must run first: it finds the row or a fallback, copies it, repairs the copy,
 * then parses the difficulty and looks up the match row. Afterwards Pick() draws a random element
 * of a list, ByMatch() selects one by match id, and Whole() hands out the full list. The random
 * stream is kept by pointer, so it must outlive the reads.
 */
#include "battle/ai/AiDifficultConst.h"

#include "core/log/BDebug.h"

#include "battle/ai/BotServices.h"
#include "battle/player/Player.h"
#include "battle/player/StaticDataMgr.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace GamePlay
{

namespace
{

using MatchEnum::BotDifficulty;

// The row a bot plays with when the table has neither its row nor row 1: a middling easy bot.
AIDifficultCfg BuiltInRow()
{
    // Lists not set here, such as expMod or aggressionMod, are left absent and read as the neutral
    // value their accessor supplies.
    AIDifficultCfg row;
    row.ID = 1;
    row.botDifficulty = "easy";
    row.inputDelay = std::vector<float>{0.6f};
    row.actionDelay = std::vector<float>{1.0f};
    row.scanDelay = std::vector<float>{1.0f};
    row.attackProb = 20;
    row.throwProb = 25;
    row.blockProb = 10;
    row.actionProb = 30;
    row.kickProb = 10;
    row.removeDebuffProb = 15;
    row.bestThrowObjMinDot = 0.8f;
    row.targetAfterThrow = 0.3f;
    row.enterRetrieveProb = 50;
    row.retrieveDiscProb = 70;
    row.removeFrozenProb = 30;
    row.gettingBearingsDuration = 2.0f;
    row.assaultedThreatMod = std::vector<float>{1.0f};
    row.attackVictimMod = std::vector<float>{1.0f};
    row.reviveTeammateMod = 0.5f;
    row.counterRatioCoeff = 0.5f;
    row.counterModCoeff = 0.5f;
    row.counterStableTime = 2.0f;
    row.counterDecayTime = 4.0f;
    row.bestUmltimateObjMinDot = 0.7f;
    row.targetAfterUmltimate = 0.4f;
    return row;
}

// Non-finite values become 0, and so do negative ones of times; true when the value changed.
bool Fix(float& v, bool time)
{
    // The finite test has to be explicit because NaN compares false with everything. A value of
    // -0.5 becomes 0 as a time but stays -0.5 as a factor.
    if (!std::isfinite(v) || (time && v < 0.0f))
    {
        v = 0.0f;
        return true;
    }
    return false;
}

bool FixAll(std::optional<std::vector<float>>& list, bool time)
{
    bool fixed = false;
    if (list)
    {
        for (float& v : *list)
        {
            // Fix() stands on the left so that it runs for every element; with the operands
            // swapped, the first repair would short-circuit the rest. Repair() orders its calls
            // the same way for that reason.
            fixed = Fix(v, time) || fixed;
        }
    }
    return fixed;
}

}  // namespace

BotDifficulty AiDifficultConst::ParseDifficulty(std::string_view text)
{
    // The index found is cast straight to the enumeration, so the order must match the values of
    // BotDifficulty.
    static constexpr std::string_view kNames[] = {"easy", "medium", "hard", "impossible"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
    {
        if (text == kNames[i])
        {
            return static_cast<BotDifficulty>(i);
        }
    }
    int number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: "2" gives hard, while "2x", "7" and an empty text fall
    // through to easy.
    if (error == std::errc{} && end == text.data() + text.size() && number >= 0 && number <= 3)
    {
        return static_cast<BotDifficulty>(number);
    }
    return BotDifficulty::easy;
}

void AiDifficultConst::InitDifficult(const Actor& hero, dm::engine::fixmath::EngineRandom& random)
{
    const auto* player = dynamic_cast<const Player*>(&hero);
    // A hero that is not a Player, or has no static data, yields id 0, which the overload below
    // raises to row 1.
    const std::int32_t id = player != nullptr && player->staticMgr ? player->staticMgr->AiDifficuId() : 0;
    InitDifficult(id, random);
}

void AiDifficultConst::InitDifficult(std::int32_t difficultyId, dm::engine::fixmath::EngineRandom& random)
{
    random_ = &random;
    const std::int32_t id = std::max<std::int32_t>(1, difficultyId);
    const AIDifficultCfg* row = CfgMgr::GetAIDifficultCfg(id);
    if (row == nullptr && id != 1)
    {
        BDebug::LogError("AiDifficultConst: no AIDifficult row " + std::to_string(id) + ", row 1 is used");
        row = CfgMgr::GetAIDifficultCfg(1);
    }
    if (row != nullptr)
    {
        // Copying lets Repair() change values without touching the shared table.
        row_ = *row;
    }
    else
    {
        BDebug::LogError("AiDifficultConst: no AIDifficult row 1, built-in values are used");
        row_ = BuiltInRow();
    }
    Repair(row_.ID);
    // This points into the object itself, so it is valid only as long as the object lives, and a
    // copied object needs its own InitDifficult().
    aIDifficult = &row_;
    botDifficulty = ParseDifficulty(row_.botDifficulty);
    targetMatch = BotServices::Current().PvpMatchRow();
    if (targetMatch == nullptr)
    {
        BDebug::Log(
            "AiDifficultConst: the match has no PvP match row; the by-match values take the first "
            "element");
    }
}

void AiDifficultConst::Repair(std::int32_t id)
{
    bool fixed = false;
    for (auto* list : {&row_.inputDelay, &row_.actionDelay, &row_.scanDelay})
    {
        fixed = FixAll(*list, true) || fixed;
    }
    for (auto* list : {&row_.throwRotateRange, &row_.umltimateRotateRange, &row_.ambientInterestMod,
                       &row_.aggressionMod, &row_.nervousMod, &row_.assaultedThreatMod, &row_.attackVictimMod,
                       &row_.expMod, &row_.expBonusCoeff})
    {
        fixed = FixAll(*list, false) || fixed;
    }
    for (float* time : {&row_.gettingBearingsDuration, &row_.counterStableTime, &row_.counterDecayTime})
    {
        fixed = Fix(*time, true) || fixed;
    }
    for (float* value : {&row_.bestThrowObjMinDot, &row_.targetAfterThrow, &row_.bestUmltimateObjMinDot,
                         &row_.targetAfterUmltimate, &row_.umltimateRotateProb, &row_.umltimateRotateType,
                         &row_.reviveTeammateMod, &row_.counterRatioCoeff, &row_.counterModCoeff})
    {
        fixed = Fix(*value, false) || fixed;
    }
    // An absent delay list is only reported here, not filled in; Pick() later supplies the 0.
    const bool noDelays = !row_.inputDelay || row_.inputDelay->empty() || !row_.actionDelay ||
                          row_.actionDelay->empty() || !row_.scanDelay || row_.scanDelay->empty();
    if (fixed || noDelays)
    {
        BDebug::LogError("AiDifficultConst: AIDifficult row " + std::to_string(id) +
                         " has missing, negative or non-finite values; they read as 0 (delays, times) or the "
                         "neutral value (factors)");
    }
}

float AiDifficultConst::Pick(const List& list, float empty) const
{
    if (!list || list->empty())
    {
        return empty;
    }
    // A single-element list draws nothing from the stream. Growing a row's list from one element
    // to two therefore shifts every later draw made from the same stream.
    if (list->size() == 1 || random_ == nullptr)
    {
        return list->front();
    }
    const auto index = random_->Range(0, static_cast<std::int32_t>(list->size()));
    // The index is not checked, so Range() has to exclude its upper bound: a list of three needs
    // 0, 1 or 2.
    return (*list)[static_cast<std::size_t>(index)];
}

float AiDifficultConst::ByMatch(const List& list) const
{
    if (!list || list->empty())
    {
        return 1.0f;
    }
    // Without a match row the id counts as 1, which selects the first element. With three
    // elements, id 2 reads index 1, and id 5 is clamped from 4 to index 2, the last.
    const std::int32_t id = targetMatch != nullptr ? targetMatch->ID : 1;
    const std::int32_t last = static_cast<std::int32_t>(list->size()) - 1;
    return (*list)[static_cast<std::size_t>(std::clamp(id - 1, 0, last))];
}

const std::vector<float>& AiDifficultConst::Whole(const List& list)
{
    // Being static, the empty list can be returned by reference. Otherwise the reference leads
    // into row_, whose contents the next InitDifficult() replaces.
    static const std::vector<float> kEmpty;
    return list ? *list : kEmpty;
}

}  // namespace GamePlay
