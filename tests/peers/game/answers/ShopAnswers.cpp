#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/commerce.dm.h"

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int32_t kBuyCommodityRequest = 377;
constexpr std::int32_t kBuyCommodityResponse = 378;
constexpr std::int32_t kGold = 1;
constexpr std::int32_t kDiamond = 2;
constexpr std::int32_t kFree = 5;
constexpr std::int32_t kMostAtOnce = 999;

// Pays, gives and counts the purchase in one transaction: the rewards carry the new balance of what
// was paid with as well as what was bought.
Answer BuyCommodity(const Msg::GCxBuyCommodityRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxBuyCommodityResponse>();
    const CommodityRow* row = context.data.Commodity(request.CommodityID());
    if (row == nullptr)
    {
        return Reply(kBuyCommodityResponse, std::move(answer), ResultCode::UnknownThing);
    }
    const std::int32_t count = request.BuyNum();
    const bool inGame =
        row->currencyType == kGold || row->currencyType == kDiamond || row->currencyType == kFree;
    if (count < 1 || count > kMostAtOnce || !inGame)
    {
        return Reply(kBuyCommodityResponse, std::move(answer), ResultCode::BadValue);
    }
    const std::int64_t roleId = context.session.roleId;
    const std::int32_t bought = context.state.Bought(roleId, row->id);
    if (row->purchaseLimit >= 0 && bought + count > row->purchaseLimit)
    {
        return Reply(kBuyCommodityResponse, std::move(answer), ResultCode::LimitReached);
    }
    auto& rewards = answer->MutableRewards();
    if (row->currencyType != kFree)
    {
        const std::int32_t payWith =
            row->currencyType == kGold ? GameData::kGoldItem : GameData::kDiamondItem;
        if (!context.state.Change(roleId, payWith, -static_cast<std::int64_t>(row->price) * count, &rewards))
        {
            return Reply(kBuyCommodityResponse, std::make_unique<Msg::GCxBuyCommodityResponse>(),
                         ResultCode::NotEnough);
        }
    }
    for (std::size_t i = 0; i < row->itemIds.size(); ++i)
    {
        if (!context.state.Change(roleId, row->itemIds[i],
                                  static_cast<std::int64_t>(row->itemNums[i]) * count, &rewards))
        {
            return Reply(kBuyCommodityResponse, std::make_unique<Msg::GCxBuyCommodityResponse>(),
                         ResultCode::UnknownThing);
        }
    }
    context.state.SetBought(roleId, row->id, row->storeTabId, bought + count);
    auto& operated = answer->MutableRoleCommodityOperateInfos();
    operated.SetCommodityId(row->id);
    operated.SetBoughtNum(bought + count);
    operated.SetStoreType(row->storeTabId);
    return Reply(kBuyCommodityResponse, std::move(answer));
}

}  // namespace

void AddShopAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxBuyCommodityRequest>(kBuyCommodityRequest, true, &BuyCommodity));
}

}  // namespace dm::tests::peers::game
