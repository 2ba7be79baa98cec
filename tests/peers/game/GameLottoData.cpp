/*
 * Fills the lotto, stage-award and trophy-reward lists of GameData from their tables, takes the
 * trophy item and ticket prices from the constants, and answers lookups by id. All four tables are
 * read inside one guarded lambda, and a failed read becomes a std::runtime_error. The lookups scan
 * the vectors the load filled, so they find nothing before it has run.
 */
#include "engine/text/SafeJson.h"

#include "tests/peers/game/GameData.h"
#include "tests/peers/game/TableFiles.h"

#include <stdexcept>

namespace dm::tests::peers::game
{

// The lottos and the league's trophy road.
void GameData::LoadLottos(const std::filesystem::path& tables)
{
    const auto lottoFile = tables / "DrawLotto.json";
    const auto awardFile = tables / "DrawLottoStageAward.json";
    const auto constFile = tables / "Const.json";
    std::string error;
    const bool read = engine::text::GuardJson(
        [&]
        {
            for (const auto& row : ReadTable(lottoFile, false))
            {
                LottoRow lotto;
                lotto.id = row.at("ID").get<std::int32_t>();
                lotto.freeTimes = row.value("freeTimes", 0);
                // Widened to 64 bits before the multiplication: a stageDuration of 3000000 gives
                // 3000000000, which a 32-bit int cannot hold.
                lotto.stageDurationMs = std::int64_t{row.value("stageDuration", 0)} * 1000;
                lotto.costItem = row.value("onceCostItemId", 0);
                lotto.costNum = row.value("onceCostItemNum", 1);
                lotto.mustGuarantee = row.value("mustGuaranteeNum", 0);
                lotto.prizes = Ints(row, "showAwrardItemIds");
                lottos_.push_back(std::move(lotto));
            }
            for (const auto& row : ReadTable(awardFile, false))
            {
                // Filled by position, so the struct's field order matters: swapping itemIds and
                // itemNums there would still compile and mix ids with counts.
                lottoStageAwards_.push_back({row.at("ID").get<std::int32_t>(), Ints(row, "itemIds"),
                                             Ints(row, "itemNums"), row.value("askLottoNum", 0)});
            }
            for (const auto& row : ReadTable(tables / "TrophyReward.json", false))
            {
                trophyRewards_.push_back({row.at("ID").get<std::int32_t>(), row.value("trophy", 0),
                                          Ints(row, "rewardItem"), Ints(row, "rewardItemNum")});
            }
            const auto consts = ReadTable(constFile, false);
            if (consts.is_array() && !consts.empty())
            {
                const auto& c = consts.at(0);
                trophyItem_ = ResourceItem(c.value("seasonMedalType", 0));
                // The current value is the fallback, so a missing key keeps the struct's default
                // price.
                lottoTickets_.once = c.value("onceSeniorDrawLottoCardPriceForDiamond", lottoTickets_.once);
                lottoTickets_.ten = c.value("tenSeniorDrawLottoCardPriceForDiamond", lottoTickets_.ten);
            }
        },
        error);
    if (!read)
    {
        throw std::runtime_error(lottoFile.string() + ": " + error);
    }
    // Must follow the read, since Lotto searches lottos_. Without a lotto 2 the default ticket
    // stays.
    if (const LottoRow* advanced = Lotto(2))
    {
        lottoTickets_.ticket = advanced->costItem;
    }
}

// The first row wins when ids repeat. The pointer aims into the vector, so adding rows later could
// invalidate it.
const LottoRow* GameData::Lotto(std::int32_t id) const
{
    for (const LottoRow& row : lottos_)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

const TrophyRewardRow* GameData::TrophyReward(std::int32_t id) const
{
    for (const TrophyRewardRow& row : trophyRewards_)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

const LottoStageAwardRow* GameData::LottoStageAward(std::int32_t id) const
{
    for (const LottoStageAwardRow& row : lottoStageAwards_)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace dm::tests::peers::game
