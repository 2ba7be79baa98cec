#pragma once

#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/store/ILShopData.h"
#include "tests/lobby/heroes/HeroFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests::shop
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

// Item ids and types of the test tables.
inline constexpr std::int32_t kGold = 85;              // resource type 2
inline constexpr std::int32_t kDiamond = 86;           // resource type 3
inline constexpr std::int32_t kAshPiece = 1002;        // hero piece of hero 1
inline constexpr std::int32_t kSkillItem = 500;        // unlocks powerup series 10
inline constexpr std::int32_t kSecondSkillItem = 501;  // series 20, powerups 21 and 22
inline constexpr std::int32_t kChest = 600;
inline constexpr std::int32_t kGem = 700;  // 700 and 701 share type 11 and linked id 4
inline constexpr std::int32_t kGemLater = 701;
inline constexpr std::int32_t kResourceType = 1;
inline constexpr std::int32_t kWeekVitality = 10;
/// The server clock when each test starts.
inline constexpr std::int64_t kServerStart = 1'800'000'000'000;

/// A resource or item line of a reward record, made into its message when the record is built.
struct ResourceRow
{
    std::int32_t type = 0;
    std::int32_t change = 0;
    std::int64_t now = 0;
    Msg::SubResource ToMsg() const;
};
struct ItemRow
{
    std::int32_t id = 0;
    std::int32_t change = 0;
    std::int32_t newNum = 1;
    Msg::SubItem ToMsg() const;
};

/// The windows and the store as recorded calls: each opened window waits until the test closes it.
class FakeLobby : public dm::tests::WithoutEquipment<Quillmere::UI::ILInventoryNeighbours>,
                  public dm::tests::QuietShopNeighbours
{
public:
    struct Window
    {
        std::string kind;
        std::vector<Quillmere::UI::ILDropData> rows;
        std::vector<std::int32_t> heroes;
        Done done;
    };

    void OpenUnlockCharacterUI(const std::vector<std::int32_t>& modelIds, Done done) override
    {
        opened.emplace_back("heroes");
        open.push_back({"heroes", {}, modelIds, std::move(done)});
    }
    void OpenRewardUI(const std::vector<Quillmere::UI::ILDropData>& rows, Done done) override
    {
        opened.emplace_back("reward");
        open.push_back({"reward", rows, {}, std::move(done)});
    }
    void OpenDrawLottoRewardUI(const std::vector<Quillmere::UI::ILDropData>& rows, Done done) override
    {
        opened.emplace_back("lotto");
        open.push_back({"lotto", rows, {}, std::move(done)});
    }
    /// Closes the oldest open window; false when none is open.
    bool CloseOldest();

    bool IsFreeAdvertising() const override { return freeAdvertising; }
    void ShowRewardedAdvert(std::int32_t rewardId, const std::string& targetId) override
    {
        adverts.push_back(std::to_string(rewardId) + ":" + targetId);
    }
    void BeginPayment(const Quillmere::UI::CommodityInfo& commodity) override
    {
        payments.push_back(commodity.commodityId);
    }

    std::vector<Window> open;
    std::vector<std::string> opened;  // kinds in the order opened
    bool freeAdvertising = false;
    std::vector<std::string> adverts;
    std::vector<std::int32_t> payments;
};

class ShopTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static ResourceRow Resource(std::int32_t type, std::int32_t change, std::int64_t now)
    {
        return {type, change, now};
    }
    static ItemRow Item(std::int32_t id, std::int32_t change, std::int32_t newNum = 1)
    {
        return {id, change, newNum};
    }
    static std::unique_ptr<Msg::SubRewards> Reward(const std::vector<ResourceRow>& resources,
                                                   const std::vector<ItemRow>& items);
    static Msg::SubCommodityJsonInfo Commodity(std::int32_t id, std::int32_t limit, std::int32_t currency,
                                               std::int32_t price, std::int32_t store);
    static Msg::SubRoleCommodityOperateInfo Bought(std::int32_t id, std::int32_t store, std::int32_t bought);

    FakeLobby lobby;
    std::unique_ptr<dm::tests::lobby::InProcessGateway> gateway;
    std::unique_ptr<dm::tests::LogCapture> logs;
};

}  // namespace dm::tests::shop
