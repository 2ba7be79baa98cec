/*
 * Checks how ProductCodes picks the store codes of one app bundle and finds the commodity and
 * price behind a code. The fixture loads purchases, whose bundle and code lists run side by side,
 * and commodities that point at them. Each test builds its object from a bundle name after the
 * tables are loaded and then queries it.
 */
#include "lobby/base/tables/ProductCodes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::engine::platform::LogType;

class ProductCodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // For "app.main", purchase 1 matches at the second place and so gives m1, 2 does not name
        // the bundle, 3 gives m3, and 4 names it but has no code list.
        const Content content = Content::Only(
            "products",
            {{"Purchase",
              R"([{"ID": 1, "appBundle": ["app.beta", "app.main", "app.cn"], "code": ["b1", "m1", "c1"]},
                             {"ID": 2, "appBundle": ["app.cn"], "code": ["c2"]},
                             {"ID": 3, "appBundle": ["app.main"], "code": ["m3"]},
                             {"ID": 4, "appBundle": ["app.main"]}])"},
             {"Commodity", R"([{"ID": 1, "currencyType": 3, "currencyNum": 4.99, "purchaseId": 1},
                              {"ID": 2, "currencyType": 3, "currencyNum": 0.99, "purchaseId": 2},
                              {"ID": 3, "currencyType": 2, "currencyNum": 50, "purchaseId": 3},
                              {"ID": 4, "currencyType": 3, "currencyNum": 9.99, "purchaseId": 3},
                              {"ID": 5, "currencyType": 3, "currencyNum": 1.99, "purchaseId": 3}])"}});
        LoadLobby(content.Compile());
    }
};

TEST_F(ProductCodesTest, EachPurchaseTakesTheCodeBesideTheBuildsBundle)
{
    dm::tests::LogCapture log;
    // The capture starts before the object is built, so lines logged during construction are
    // caught too.
    log.SilenceAll();
    const ProductCodes codes("app.main");
    EXPECT_EQ(codes.Codes(), (std::vector<std::string>{"m3", "m1"}));  // rows walked last first
    EXPECT_EQ(codes.CodeOf(1), "m1");
    EXPECT_EQ(codes.CodeOf(2), std::nullopt);
    EXPECT_EQ(codes.CodeOf(4), std::nullopt);
    EXPECT_TRUE(log.Contains(LogType::Error, "purchase 4 names the bundle without a code"));
    EXPECT_EQ(codes.CommodityOf("m1")->ID, 1);
    // c2 is a real code, but it belongs to app.cn, so a build for app.main does not know it.
    EXPECT_EQ(codes.CommodityOf("c2"), nullptr);
}

TEST_F(ProductCodesTest, TheUsdValueOfACodeIsItsCommoditysPriceOrMinusOneWithTheErrorLine)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    const ProductCodes codes("app.main");
    // Commodities 5 and 4 both sell m3: walking last first, 5 is kept; 3 is not paid in real money.
    EXPECT_FLOAT_EQ(codes.GetPurchaseUSDValue("m3"), 1.99f);
    EXPECT_TRUE(log.Contains(LogType::Error, "commodities 5 and 4 share the product code m3"));
    EXPECT_FLOAT_EQ(codes.GetPurchaseUSDValue("m1"), 4.99f);
    // Drops the lines logged so far, so the check below can be met only by the failed lookup.
    log.Clear();
    EXPECT_FLOAT_EQ(codes.GetPurchaseUSDValue("nothing"), -1.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "GetPurchaseUSDValue-Error"));
    const ProductCodes other("app.unknown");
    EXPECT_TRUE(other.Codes().empty());
}

}  // namespace
}  // namespace dm::lobby::tables
