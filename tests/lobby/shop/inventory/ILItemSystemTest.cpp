/*
 * Feeds rewards, log-in lists and server pushes into the inventory and reads back counts, records,
 * announced events and opened windows. ILItemSystem is the entry point, but an id may be answered
 * elsewhere: a resource item's count comes from ILCurrencySystem, and a skill item ends as an
 * unlocked powerup in ILPowerupSystem with no item record. The systems are singletons, so state
 * carries over between steps, and Destroy followed by Init gives a step an empty inventory again.
 * The last two tests go through the gateway, where one message both applies a reward and opens its
 * window.
 */
#include "core/events/EventsManager.h"

#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryEvents.h"
#include "lobby/shop/inventory/ILItemMsg.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/shop/ShopFixture.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/ILMessageID.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace dm::tests::shop;
using dm::tests::heroes::EventTape;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILCurrencySystem;
using Quillmere::UI::ILItemSystem;
using Quillmere::UI::ILPowerupSystem;
namespace Events = Quillmere::UI::InventoryEvents;

class Inventory : public ShopTest
{
protected:
    ILItemSystem& items() { return *ILItemSystem::Instance(); }
    ILCurrencySystem& money() { return *ILCurrencySystem::Instance(); }
};

TEST_F(Inventory, AResourceItemCountsItsCurrencyAndSaturatesWhereTheAmountPassesThirtyTwoBits)
{
    money().ReciveCurrency(2, 120);
    EXPECT_EQ(items().GetItemCountByItemID(kGold), 120);
    // ReciveCurrency sets the balance and does not add to it: after 120 and then 5,000,000,000 the
    // balance is exactly the second number.
    money().ReciveCurrency(2, std::int64_t{5'000'000'000});
    // Item counts are 32-bit while balances are 64-bit. The count stops at 2,147,483,647; a plain
    // narrowing of 5,000,000,000 would give 705,032,704, a believable but false amount.
    EXPECT_EQ(items().GetItemCountByItemID(kGold), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(money().GetResCount(2), 5'000'000'000);
    EXPECT_EQ(items().GetItemCountByItemID(kDiamond), 0);
    // A currency has a count but no item record, so code that looks up the record must expect null
    // even while the count is positive.
    EXPECT_EQ(items().GetILItemDataByID(kGold), nullptr);
}

TEST_F(Inventory, ACurrencyIsReplacedByTheServersValueWhateverTheChangeSays)
{
    money().ReciveCurrency(3, 100);
    // The record holds id 3, a change of 40 and a resulting amount of 5. Adding the change would
    // give 140; the resulting amount wins.
    money().ReciveCurrency(Resource(3, 40, 5).ToMsg());
    EXPECT_EQ(money().GetResCount(3), 5);
}

TEST_F(Inventory, RewardRecordsChangeBalancesAndAnnounceEachKindOnceAfterEverything)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> items;  // id, change
        bool withResource;
        std::int32_t pieces;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"resources only", {}, true, 0, {std::string(Events::ItemResourceDataChange)}},
        {"items only", {{kAshPiece, 4}, {kAshPiece, 3}}, false, 7, {std::string(Events::ItemDataChange)}},
        {"both",
         {{kAshPiece, 2}},
         true,
         2,
         {std::string(Events::ItemResourceDataChange), std::string(Events::ItemDataChange)}},
        {"a spend below zero",
         {{kAshPiece, 2}, {kAshPiece, -5}},
         false,
         -3,
         {std::string(Events::ItemDataChange)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Item changes add up, so a case has to start from nothing: without the reset, the 2
        // pieces of the third case would come on top of the 7 of the second.
        items().Destroy();
        items().Init();
        // The tape starts after Init, so it holds what the reward alone announces. TreasureDataAdd
        // is listened for but expected by no case, so hearing it fails the comparison.
        EventTape tape{Events::ItemResourceDataChange, Events::ItemDataChange, Events::TreasureDataAdd};
        std::vector<ItemRow> list;
        for (const auto& [id, change] : c.items)
        {
            list.push_back(Item(id, change));
        }
        std::vector<ResourceRow> resources;
        if (c.withResource)
        {
            resources.push_back(Resource(2, 10, 910));
        }
        const auto reward = Reward(resources, list);
        items().ReciveDropItem(reward.get());
        // The count is the plain sum of the changes and may go below zero: 2 and then -5 leave -3,
        // with no clamp to 0.
        EXPECT_EQ(items().GetItemCountByItemID(kAshPiece), c.pieces);
        EXPECT_EQ(tape.names, c.events);
        if (!c.items.empty())
        {
            ASSERT_NE(items().GetILItemDataByID(kAshPiece), nullptr);
            EXPECT_TRUE(items().GetILItemDataByID(kAshPiece)->isNew);
        }
    }
}

TEST_F(Inventory, ASkillItemUnlocksItsPowerupAndKeepsNoRecord)
{
    const auto reward = Reward({}, {Item(kSkillItem, 1, 1)});
    items().ReciveDropItem(reward.get());
    EXPECT_EQ(items().GetILItemDataByID(kSkillItem), nullptr);
    EXPECT_EQ(items().GetItemCountByItemID(kSkillItem), 0);
    const auto* powerup = ILPowerupSystem::Instance()->GetPowerupDataByID(10);
    ASSERT_NE(powerup, nullptr);
    EXPECT_TRUE(powerup->unlock);
    EXPECT_TRUE(powerup->isNew);
}

// A skill item names a skill series, whose first powerup it unlocks: series 20 holds powerups 21 and 22.
TEST_F(Inventory, ASkillItemOfTheLogInListUnlocksTheFirstPowerupOfItsSeries)
{
    std::vector<Msg::SubItem> list;
    list.push_back(Item(kSecondSkillItem, 1, 0).ToMsg());
    items().ReciveItemList(list);
    const auto* first = ILPowerupSystem::Instance()->GetPowerupDataByID(21);
    const auto* second = ILPowerupSystem::Instance()->GetPowerupDataByID(22);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->unlock);
    // Unlocked by the log-in list, the powerup is not marked new; the reward in the test above
    // does mark it.
    EXPECT_FALSE(first->isNew);
    EXPECT_FALSE(second->unlock);
}

TEST_F(Inventory, TheLogInListAddsToAnEmptyInventoryAndTheIndexPrefersTheLaterConfig)
{
    std::vector<Msg::SubItem> list;
    list.push_back(Item(kGem, 3, 0).ToMsg());
    items().ReciveItemList(list);
    EXPECT_EQ(items().ItemCount(kGem), 3);
    ASSERT_NE(ILItemSystem::FindFirstByTypeAndLinkId(11, 4), nullptr);
    EXPECT_EQ(ILItemSystem::FindFirstByTypeAndLinkId(11, 4)->ID, kGemLater);
    EXPECT_EQ(ILItemSystem::FindFirstByTypeAndLinkId(11, 5), nullptr);
    EXPECT_EQ(ILItemSystem::FindFirstByTypeAndLinkId(12, 4), nullptr);
    // The console list, one entry per config with an amount, from the last config to the first.
    ASSERT_EQ(ILItemSystem::Items().size(), 2u);
    EXPECT_EQ(ILItemSystem::Items()[0].itemId, kGemLater);
    EXPECT_EQ(ILItemSystem::Items()[0].num, 7);
    // The list must not grow across a reset: an Init that appended to the old entries would give
    // 4.
    items().Destroy();
    items().Init();
    EXPECT_EQ(ILItemSystem::Items().size(), 2u);
}

TEST_F(Inventory, AHeroPieceIsNamedAfterItsHeroAndOtherItemsByTheirKey)
{
    EXPECT_EQ(ILItemSystem::ItemName(kAshPiece), "HERO_ASH piece");
    EXPECT_EQ(ILItemSystem::ItemName(kGem), "ITEM_GEM");
    EXPECT_EQ(ILItemSystem::ItemName(424242), "");
}

TEST_F(Inventory, TheRewardPushAppliesAndShowsTheRecord)
{
    Msg::GCxNoticeRewardsEvent push;
    push.SetReward(Reward({Resource(3, 25, 125)}, {}));
    gateway->Push(ILMessageID::GCxNoticeRewardsEvent, push);
    EXPECT_EQ(money().GetResCount(3), 125);
    ASSERT_EQ(lobby.opened, std::vector<std::string>{"reward"});
    // The row shows the change, 25, and not the balance of 125 it leads to.
    EXPECT_EQ(lobby.open.front().rows.front().itemNum, 25);
}

TEST_F(Inventory, ADrawingPieceExchangeAppliesShowsAnnouncesThenCallsBack)
{
    EventTape tape{Events::ExchangeDrawingPieceSucceed, Events::ItemDataChange};
    int called = 0;
    Quillmere::UI::ILItemMsg::SendExchangeDrawingPieceRequest(kAshPiece, 2, [&] { ++called; });
    gateway->Pump();
    const auto sent = gateway->Last(ILMessageID::GCxExchangeItemRequest);
    Msg::GCxExchangeItemRequest body;
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(sent, body));
    EXPECT_EQ(body.TargetItemId(), kAshPiece);
    EXPECT_EQ(body.ExchangeItemNum(), 2);
    Msg::GCxExchangeItemResponse answer;
    answer.SetUnit(Reward({}, {Item(kAshPiece, 2)}));
    gateway->Answer(sent, ILMessageID::GCxExchangeItemResponse, answer);
    EXPECT_EQ(items().ItemCount(kAshPiece), 2);
    // The item event comes first, so a listener of the exchange event already finds the 2 pieces
    // counted.
    EXPECT_EQ(tape.names, (std::vector<std::string>{std::string(Events::ItemDataChange),
                                                    std::string(Events::ExchangeDrawingPieceSucceed)}));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(lobby.opened.size(), 1u);
}

}  // namespace
