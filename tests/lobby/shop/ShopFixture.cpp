/*
 * Prepares the shop tests to run in one process and builds the messages they feed in. SetUp loads
 * the tables, sets the server clock, creates the gateway and log capture, binds one FakeLobby as
 * both the inventory and the shop neighbours, and only then starts the systems. TearDown resets
 * the singletons while those helpers still exist, then unbinds and releases them. Windows opened
 * through the fake wait in a queue until a test calls CloseOldest, which runs their callbacks.
 */
#include "tests/lobby/shop/ShopFixture.h"

#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/support/LobbyReset.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <map>

namespace dm::tests::shop
{

namespace
{

// Gold and diamonds, a hero piece, a powerup item, a chest, two items sharing type and linked id; shop
// commodities priced in each currency, two real-money ones (one without a code for this bundle), and a
// bundle including commodity 41 and the never-listed 99.
const std::map<std::string, std::string>& Tables()
{
    // Rows refer to each other by number. Gold is item 85 because its type 1 is resourceType and
    // its linkId 2 is goldType; item 501 leads to series 20 and so to powerups 21 and 22. In
    // Purchase, code and appBundle match by position. Items 700 and 701 differ only in ID, name
    // and addAllNum, so a lookup by type and linked id alone cannot tell them apart.
    static const std::map<std::string, std::string> tables{
        {"Const", R"([{"ID": 1, "resourceType": 1, "characterPiecesType": 2, "skillType": 5, "chestType": 6,
            "battleChestType": 7, "partType": 8, "treasureType": 9, "goldType": 2, "diamondType": 3,
            "weekVitalityType": 10, "rateForCommodityCurrencyNum": 100, "viewingCumulativeNum": 3}])"},
        {"Item", R"([
            {"ID": 85, "name": "ITEM_GOLD", "type": 1, "linkId": 2},
            {"ID": 86, "name": "ITEM_DIAMOND", "type": 1, "linkId": 3},
            {"ID": 87, "name": "ITEM_WEEK", "type": 1, "linkId": 10},
            {"ID": 1002, "name": "{[hero]} piece", "type": 2, "linkId": 1},
            {"ID": 500, "name": "ITEM_SKILL", "desc": "ITEM_SKILL_DESC", "type": 5, "linkId": 10},
            {"ID": 501, "name": "ITEM_SKILL_TWO", "type": 5, "linkId": 20},
            {"ID": 600, "name": "ITEM_CHEST", "type": 6, "linkId": 0},
            {"ID": 700, "name": "ITEM_GEM", "type": 11, "linkId": 4, "addAllNum": 5},
            {"ID": 701, "name": "ITEM_GEM_LATER", "type": 11, "linkId": 4, "addAllNum": 7}])"},
        {"Powerup", R"([{"ID": 10, "describeKey": "P10_DES", "attribute": [[2, 10, 0]]},
            {"ID": 21, "describeKey": "P21_DES"}, {"ID": 22, "describeKey": "P22_DES"}])"},
        {"Properties", R"([{"ID": 2, "propertyKey": "hp", "nameText": "PROPERTY_HP"}])"},
        {"SkillSeries", R"([{"ID": 10, "skillIDs": [10], "describeKey": "SERIES10_DES", "usingType": 0,
            "enable": true}, {"ID": 20, "skillIDs": [21, 22], "usingType": 0, "enable": true}])"},
        {"Character", R"([{"ID": 1, "nameKey": "HERO_ASH", "enable": true, "sort": 1, "skill": [10],
            "openSkillLevel": [1], "properties": [[2, 1000]]}])"},
        {"Purchase", R"([
            {"ID": 1, "appBundle": ["com.other", "com.ostrel.emberlance"], "code": ["other.pack", "ember.pack"]},
            {"ID": 2, "appBundle": ["com.other"], "code": ["other.only"]}])"},
        {"StoreTab", R"([{"ID": 1}, {"ID": 2}, {"ID": 3}, {"ID": 4}])"},
        {"Commodity", R"([
            {"ID": 10, "itemIds": [1002], "itemNums": [5], "currencyType": 1, "currencyNum": 150},
            {"ID": 11, "itemIds": [1002], "itemNums": [5], "currencyType": 2, "currencyNum": 300},
            {"ID": 20, "itemIds": [86], "itemNums": [60], "currencyType": 3, "currencyNum": 0.99, "purchaseId": 1},
            {"ID": 21, "itemIds": [86], "itemNums": [60], "currencyType": 3, "currencyNum": 1.99, "purchaseId": 2},
            {"ID": 30, "itemIds": [85], "itemNums": [100], "currencyType": 4},
            {"ID": 40, "itemIds": [85], "itemNums": [1], "currencyType": 5, "includeGift": [41, 99]},
            {"ID": 41, "itemIds": [85], "itemNums": [1], "currencyType": 5},
            {"ID": 50, "itemIds": [85], "itemNums": [1], "currencyType": 5},
            {"ID": 99, "itemIds": [85], "itemNums": [1], "currencyType": 5}])"},
    };
    return tables;
}

const std::vector<std::uint8_t>& Blob()
{
    // Compiled on the first call and reused, so each later test pays only for loading.
    static const std::vector<std::uint8_t> blob =
        dm::lobby::tables::testing::Content::Only("shop", Tables()).Compile();
    return blob;
}

}  // namespace

// Takes windows in the order they were opened. The opened list is left alone, so a test can still
// check the full history afterwards.
bool FakeLobby::CloseOldest()
{
    if (open.empty())
    {
        return false;
    }
    // Moved out first, because erasing the window destroys the callback stored in it.
    Done done = std::move(open.front().done);
    // Removed before the callback runs, since that may open another window and grow this vector.
    // With heroes and reward open, closing heroes leaves reward; if the callback then opens lotto,
    // the queue is reward, lotto.
    open.erase(open.begin());
    done();
    return true;
}

void ShopTest::SetUp()
{
    dm::lobby::tables::testing::LoadLobby(Blob());
    // If this fails, the gateway and the logs are never created; TearDown copes, as resetting an
    // empty unique_ptr does nothing.
    ASSERT_TRUE(ILConstCfg::Init().ok());
    Drakmoor2::Tools::TimeTool::setServerMillisec(kServerStart);
    gateway = std::make_unique<dm::tests::lobby::InProcessGateway>();
    logs = std::make_unique<dm::tests::LogCapture>();
    // Bound ahead of the Init calls, so a system that asks a neighbour while starting gets the
    // fake.
    Quillmere::UI::ILInventoryNeighbours::Bind(&lobby);
    Quillmere::UI::ILShopNeighbours::Bind(&lobby);
    Quillmere::UI::ILPowerupSystem::Instance()->Init();
    Quillmere::UI::ILCharacterSystem::Instance()->Init();
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILItemSystem::Instance()->Init();
    Quillmere::UI::ILShopSystem::Instance()->Init();
}

void ShopTest::TearDown()
{
    // First, while the neighbours, the gateway and the log capture are still there for anything
    // the systems do as they go.
    dm::tests::ResetLobbySingletons();
    SecondTicker::Destroy();
    // The lobby is a member of the fixture, so neither pointer may remain once the test object is
    // destroyed.
    Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
    Quillmere::UI::ILShopNeighbours::Bind(nullptr);
    logs.reset();
    gateway.reset();
    // The clock is static and would otherwise carry this test's time into the next one.
    Drakmoor2::Tools::TimeTool::setServerMillisec(0);
}

// Change and resulting value are sent as given; nothing checks that they fit together, so the
// caller must pass a total that suits the test.
Msg::SubResource ResourceRow::ToMsg() const
{
    Msg::SubResource resource;
    resource.SetType(type);
    resource.SetChangeValue(change);
    resource.SetNewCurValue(now);
    return resource;
}

Msg::SubItem ItemRow::ToMsg() const
{
    Msg::SubItem item;
    // The change goes into both count fields, while the new total is separate and defaults to 1. A
    // row of item 500 with change 2 is sent as 2, 2 and a total of 1 unless the test passes
    // newNum.
    item.SetItemID(id);
    item.SetItemNum(change);
    item.SetItemchangeNum(change);
    item.SetNewNum(newNum);
    return item;
}

// The caller owns the record. Two empty lists give an empty record, not null, and repeated rows
// are kept as separate entries.
std::unique_ptr<Msg::SubRewards> ShopTest::Reward(const std::vector<ResourceRow>& resources,
                                                  const std::vector<ItemRow>& items)
{
    auto reward = std::make_unique<Msg::SubRewards>();
    for (const auto& resource : resources)
    {
        reward->Resources().push_back(resource.ToMsg());
    }
    for (const auto& item : items)
    {
        reward->Items().push_back(item.ToMsg());
    }
    return reward;
}

// All five arguments are int32, so a swapped pair still compiles. The price is a whole number
// here, although the Commodity table also has fractions such as 0.99.
Msg::SubCommodityJsonInfo ShopTest::Commodity(std::int32_t id, std::int32_t limit, std::int32_t currency,
                                              std::int32_t price, std::int32_t store)
{
    Msg::SubCommodityJsonInfo info;
    info.SetCommodityId(id);
    info.SetPurchaseLimit(limit);
    info.SetCurrencyType(currency);
    info.SetCurrencyNum(price);
    info.SetStoreType(store);
    return info;
}

// The store is the second argument here but the last one in Commodity; id and store should match
// that listing when both describe the same goods.
Msg::SubRoleCommodityOperateInfo ShopTest::Bought(std::int32_t id, std::int32_t store, std::int32_t bought)
{
    Msg::SubRoleCommodityOperateInfo info;
    info.SetCommodityId(id);
    info.SetStoreType(store);
    info.SetBoughtNum(bought);
    return info;
}

}  // namespace dm::tests::shop
