#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/pools/SceneWorld.h"

#include "lobby/base/widgets/ILCompoundItemGroupView.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILItemCostView.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/parts/ILPartData.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemData.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILCompoundItemGroupView;
using Quillmere::UI::ILCompoundItemView;
using Quillmere::UI::ILItemCostView;

// Sample rows: gold is item 85 (resource 18); part 1 is "part_hat", tier 2, level 1; treasure 1 is
// "treasure_lantern", tier 3, one star of five places.
constexpr std::int32_t kGoldItem = 85;
constexpr std::int32_t kGoldType = 18;
constexpr std::int32_t kPart = 1;
constexpr std::int32_t kTreasure = 1;
constexpr std::int32_t kGeneral = 1;

class ItemCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        root = &Quillmere::Core::SceneWorld::Get().CreateGameObject({.name = "Row"});
    }
    void TearDown() override { dm::tests::ResetLobbySingletons(); }

    dm::engine::scene::GameObject* Panel(std::string_view panel)
    {
        return Quillmere::UI::WindowText::Instantiate(panel, root);
    }

    LogCapture logs;
    LobbyHarness h;
    dm::engine::scene::GameObject* root = nullptr;
};

TEST(ItemCellStars, EachFullRoundOfPlacesRaisesAPlaceByOneSprite)
{
    struct Case
    {
        std::int32_t star;
        std::int32_t slots;
        std::vector<std::string> sprites;
    };
    const std::vector<Case> cases = {
        {0, 5, {"stars01", "stars01", "stars01", "stars01", "stars01"}},
        {3, 5, {"stars02", "stars02", "stars02", "stars01", "stars01"}},
        {5, 5, {"stars02", "stars02", "stars02", "stars02", "stars02"}},
        {7, 5, {"stars03", "stars03", "stars02", "stars02", "stars02"}},
        {9, 5, {"stars03", "stars03", "stars03", "stars03", "stars02"}},
        {1, 3, {"stars02", "stars01", "stars01"}},
        {4, 0, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ILCompoundItemView::StarSprites(c.star, c.slots), c.sprites) << c.star << " of " << c.slots;
    }
}

TEST_F(ItemCells, PartsAndTreasuresDrawFromTheirOwnRowsAndAnItemFillResetsThem)
{
    auto* made = Panel("Common/ILCompoundItemView");
    ASSERT_NE(made, nullptr);
    ILCompoundItemView cell;
    cell.Init(*made);

    cell.ShowDropItem(ILConstCfg::partType(), kPart, 3, kGeneral, true, false);
    EXPECT_EQ(cell.IconName(), "part_hat");
    EXPECT_EQ(cell.QualityName(), "quality2");
    EXPECT_EQ(cell.PartLevelText(), "LV1");
    EXPECT_EQ(cell.AmountText(), "") << "a part shows its level, not an amount";
    EXPECT_TRUE(cell.ShownStars().empty());

    // The star group holds one image; the other places are made, and kept for the next fill.
    cell.ShowDropItem(ILConstCfg::treasureType(), kTreasure, 1, kGeneral, true, false);
    EXPECT_EQ(cell.IconName(), "treasure_lantern");
    EXPECT_EQ(cell.QualityName(), "quality3");
    EXPECT_EQ(cell.PartLevelText(), "");
    EXPECT_EQ(cell.ShownStars(),
              (std::vector<std::string>{"stars02", "stars01", "stars01", "stars01", "stars01"}));
    const auto* stars = made->GetTransform().Find("itemg/gp0/star_parent");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->ChildCount(), 5u);

    // The same ids through their item rows look the same.
    ILCompoundItemView byItem;
    byItem.Init(*Panel("Common/ILCompoundItemView"));
    byItem.ShowItem(1009, 0, kGeneral, true);
    EXPECT_EQ(byItem.IconName(), "treasure_lantern");
    EXPECT_EQ(byItem.ShownStars(), cell.ShownStars());

    cell.ShowDropItem(ILConstCfg::resourceType(), kGoldType, 1234567, kGeneral, true, false);
    EXPECT_EQ(cell.AmountText(), "x1.2M");
    EXPECT_EQ(cell.PartLevelText(), "");
    EXPECT_TRUE(cell.ShownStars().empty());
    EXPECT_EQ(stars->ChildCount(), 5u);
    cell.Cleanup();
    byItem.Cleanup();
}

TEST_F(ItemCells, ACostColoursOnlyTheHeldNumberWhenShortAndSaysWhetherEnoughIsHeld)
{
    auto* made = Panel("Part/ILPartCostItem");
    ASSERT_NE(made, nullptr);
    ILItemCostView cost;
    cost.Init(*made);
    struct Case
    {
        std::int64_t held;
        std::int32_t needed;
        std::string text;
        bool enough;
    };
    const std::vector<Case> cases = {
        {120, 500, "<color=#F33F3F>120</color>/500", false},
        {500, 500, "500/500", true},
        {2500000, 1200, "2.5M/1,200", true},
        {0, 1, "<color=#F33F3F>0</color>/1", false},
    };
    for (const Case& c : cases)
    {
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kGoldType, c.held);
        EXPECT_EQ(cost.ShowCost(kGoldItem, c.needed), c.enough) << c.held;
        EXPECT_EQ(cost.NumText(), c.text);
        EXPECT_EQ(cost.IconName(), "goldCurrency");
    }
    cost.Cleanup();
}

TEST_F(ItemCells, AGroupRowShowsItsSliceOfTheListAndHidesTheRest)
{
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_NE(Panel("Common/ILCompoundItemView"), nullptr);
    }
    ILCompoundItemGroupView group;
    group.Init(*root);
    ASSERT_EQ(group.Cells().size(), 6u);

    std::vector<Quillmere::UI::ILDropData> drops;
    for (std::int64_t n = 1; n <= 8; ++n)
    {
        drops.push_back({ILConstCfg::resourceType(), kGoldType, n * 10});
    }
    group.SetReward(drops, 1, 6);
    EXPECT_EQ(group.ShownCells(), 2u);
    EXPECT_EQ(group.Cells()[0]->AmountText(), "x70");
    EXPECT_EQ(group.Cells()[1]->AmountText(), "x80");
    EXPECT_FALSE(group.Cells()[2]->GetTransform()->ActiveSelf());

    // Pairs: every cell of the row, no amounts unless asked; a row size below 1 changes nothing.
    const std::vector<Quillmere::UI::IntIntKeyValue> pairs = {{kGoldItem, 5}, {1009, 1}, {kGoldItem, 9}};
    group.SetReward(pairs);
    EXPECT_EQ(group.ShownCells(), 3u);
    EXPECT_EQ(group.Cells()[0]->AmountText(), "");
    EXPECT_EQ(group.Cells()[1]->IconName(), "treasure_lantern");
    group.SetReward(pairs, 0, 2, true);
    EXPECT_EQ(group.ShownCells(), 3u) << "only the first two children of the row are refilled";
    EXPECT_EQ(group.Cells()[0]->AmountText(), "x5");
    group.SetReward(std::vector<std::int32_t>{kGoldItem}, 0, 0);
    EXPECT_EQ(group.Cells()[0]->AmountText(), "x5");
    group.SetReward(std::vector<std::int32_t>{kGoldItem, 1009, kGoldItem, 1009}, 1, 3);
    EXPECT_EQ(group.ShownCells(), 1u) << "entry 3 in cell 0; cells 3-5 stay as the pairs left them";
    group.Cleanup();
    EXPECT_TRUE(group.Cells().empty());
}

}  // namespace
}  // namespace dm::tests
