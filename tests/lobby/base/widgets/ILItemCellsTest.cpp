/*
 * Fills the lobby's item, cost, reward and group cells from sample table rows and reads back the
 * icon, frame, amount and star names they report. The fixture starts the currency and item
 * systems, then makes one row object; panels are instantiated under it, so a group or list view
 * can bind them as its children. Held counts are put into the systems before a cell is filled,
 * because cost and item cells read them from there. Several tests fill the same cell again and
 * again, so an expectation may depend on what the fill before it left, and the order of the calls
 * matters.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"

#include "core/pools/SceneWorld.h"

#include "lobby/base/widgets/ILCompoundItemGroupView.h"
#include "lobby/base/widgets/ILCompoundItemListView.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILItemCostView.h"
#include "lobby/base/widgets/ILItemView.h"
#include "lobby/base/widgets/ILRewardView.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/parts/ILPartData.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemData.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILCompoundItemGroupView;
using Quillmere::UI::ILCompoundItemListView;
using Quillmere::UI::ILCompoundItemView;
using Quillmere::UI::ILDebrisView;
using Quillmere::UI::ILItemCostView;
using Quillmere::UI::ILItemListView;
using Quillmere::UI::ILItemView;
using Quillmere::UI::ILRewardView;
namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

// Sample rows: gold is item 85 (resource 18); part 1 is "part_hat", tier 2, level 1; treasure 1 is
// "treasure_lantern", tier 3, one star of five places.
constexpr std::int32_t kGoldItem = 85;
constexpr std::int32_t kGoldType = 18;
// Part and treasure ids come from separate tables, so both can be 1; the drop type passed with the
// id decides which table is read.
constexpr std::int32_t kPart = 1;
constexpr std::int32_t kTreasure = 1;
// Show types handed to a compound cell: with kGeneral it may draw the hero piece bar, with
// kHideDebris the same item and count leave the bar hidden.
constexpr std::int32_t kGeneral = 1;
constexpr std::int32_t kHideDebris = 2;
// Hero 1's pieces; its level row 1005 asks 10 of them, its first level row 1001 none.
constexpr std::int32_t kHeroPiece = 1002;

class ItemCells : public ::testing::Test
{
protected:
    // Silencing comes first so that it is in force while the systems start. Making the item system
    // also binds ILItemReads, and a read with none bound ends the process, so this has to happen
    // before any cell is filled.
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        root = &Quillmere::Core::SceneWorld::Get().CreateGameObject({.name = "Row"});
    }
    // The systems are singletons, so held gold, items and heroes would otherwise pass into the
    // next test. This runs before the fixture's members are destroyed, while the harness still
    // exists.
    void TearDown() override { dm::tests::ResetLobbySingletons(); }

    // Panels become children of the row in the order they are made, which gives the cell indexes
    // the group and list tests use. Callers check the result for null.
    dm::engine::scene::GameObject* Panel(std::string_view panel)
    {
        return Quillmere::UI::WindowText::Instantiate(panel, root);
    }
    /// `count` cells of `panel` in the row.
    void Cells(std::string_view panel, int count)
    {
        // A failed assertion returns from this helper alone, not from the test that called it; the
        // caller's own check of the cell count then stops the test.
        for (int i = 0; i < count; ++i)
        {
            ASSERT_NE(Panel(panel), nullptr) << panel;
        }
    }
    // Leaves the player with one hero of model 1 at the given level row. The level row sets how
    // many pieces the bar asks for, so this is how a test picks the bar's full mark.
    static void Hero(std::int32_t levelId)
    {
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        Msg::SubCharacterInfo hero;
        hero.SetID(11);
        hero.SetModelID(1);
        hero.SetLevelId(levelId);
        std::vector<Msg::SubCharacterInfo> list;
        list.push_back(std::move(hero));
        Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
    }

    // Declared before the harness and so destroyed after it: the capture still stands while the
    // harness shuts down.
    LogCapture logs;
    LobbyHarness h;
    dm::engine::scene::GameObject* root = nullptr;
};

// Stars are dealt over the places from the left, and each full round lifts every place by one
// sprite. With 7 stars on 5 places there is one full round and 2 left over, so the first two
// places show stars03 and the other three stars02. With no places the result is an empty list,
// whatever the star count.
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

    // The amount of 3 is passed on purpose: the part must ignore it and print its level in its
    // place.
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
    // One star on five places is no full round and one left over, so the first place alone rises
    // to stars02.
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

    // The same cell goes from treasure to resource, so this fill must clear the stars as well as
    // print its amount. 1234567 is above a million and is cut to one decimal with an M.
    cell.ShowDropItem(ILConstCfg::resourceType(), kGoldType, 1234567, kGeneral, true, false);
    EXPECT_EQ(cell.AmountText(), "x1.2M");
    EXPECT_EQ(cell.PartLevelText(), "");
    EXPECT_TRUE(cell.ShownStars().empty());
    // The star objects are hidden, not destroyed: none count as shown, yet all five children are
    // still there to be used again.
    EXPECT_EQ(stars->ChildCount(), 5u);
    cell.Cleanup();
    byItem.Cleanup();
}

TEST_F(ItemCells, AnItemIdShowsWhatItStandsForWithFrameIconAmountAndItsTip)
{
    struct Case
    {
        const char* what;
        std::int32_t itemId;
        std::string icon;
        std::string quality;
        std::string amount;
    };
    // Gold stands for its resource, 1008 for part 1, 1009 for treasure 1 and 1028 for hero 3 (Bram).
    const std::vector<Case> cases = {
        {"resource", kGoldItem, "goldCurrency", "quality1", "x1"},
        {"part", 1008, "part_hat", "quality2", ""},
        {"treasure", 1009, "treasure_lantern", "quality3", ""},
        {"hero item", 1028, "item_characterType", "quality3", "x1"},
    };
    // A new panel and cell for each case, so nothing from the case before can make a wrong fill
    // look right.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* made = Panel("Common/ILCompoundItemView");
        ASSERT_NE(made, nullptr);
        ILCompoundItemView cell;
        cell.Init(*made);
        // All four cases pass an amount of 1. The resource and the hero item print it as x1, while
        // the part and the treasure print nothing.
        cell.ShowItem(c.itemId, 1, kGeneral, true);
        EXPECT_EQ(cell.IconName(), c.icon);
        EXPECT_EQ(cell.QualityName(), c.quality);
        EXPECT_EQ(cell.AmountText(), c.amount);
        // The quality frame carries the button, so the press is looked for on that child and not
        // on the panel's root.
        const auto* quality = made->GetTransform().Find("itemg/quality");
        ASSERT_NE(quality, nullptr);
        const auto* press = quality->GetGameObject().GetComponent<dm::engine::ui::Button>();
        ASSERT_NE(press, nullptr);
        EXPECT_TRUE(press->interactable) << "its press opens the item's tip";
        cell.Cleanup();
    }
}

// The held number is coloured when it is below the need; holding exactly the need, 500 of 500,
// counts as enough. The two numbers are formatted differently: 2500000 held is shortened to 2.5M,
// while 1200 needed keeps its digits with a separator.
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
        // This sets the held total and does not add to it: after 120, receiving 500 shows 500 and
        // not 620. It is keyed by the resource type, while the cost names the item, so the cell
        // has to go from item 85 to resource 18 to find the count.
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kGoldType, c.held);
        EXPECT_EQ(cost.ShowCost(kGoldItem, c.needed), c.enough) << c.held;
        EXPECT_EQ(cost.NumText(), c.text);
        EXPECT_EQ(cost.IconName(), "goldCurrency");
    }
    cost.Cleanup();
}

TEST_F(ItemCells, AGroupRowShowsItsSliceOfTheListAndHidesTheRest)
{
    // The cells must be in the row before Init, which collects the children it finds there.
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
        // Amounts run from 10 to 80, so a cell's text tells which entry of the list it was given.
        drops.push_back({ILConstCfg::resourceType(), kGoldType, n * 10});
    }
    // Row 1 with six to a row starts at entry 6, counted from zero. Entries 6 and 7 hold 70 and 80
    // and go into cells 0 and 1; the other four cells are hidden.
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
    // Row 0 with two to a row rewrites cells 0 and 1, now with amounts. Cell 2 is outside the row
    // size and stays shown from the fill before, which is why three still count as shown.
    group.SetReward(pairs, 0, 2, true);
    EXPECT_EQ(group.ShownCells(), 3u) << "only the first two children of the row are refilled";
    EXPECT_EQ(group.Cells()[0]->AmountText(), "x5");
    group.SetReward(std::vector<std::int32_t>{kGoldItem}, 0, 0);
    EXPECT_EQ(group.Cells()[0]->AmountText(), "x5");
    // Row 1 with three to a row starts at entry 3, the last of four. It fills cell 0 and hides
    // cells 1 and 2; cells 3 to 5 were already hidden.
    group.SetReward(std::vector<std::int32_t>{kGoldItem, 1009, kGoldItem, 1009}, 1, 3);
    EXPECT_EQ(group.ShownCells(), 1u) << "entry 3 in cell 0; cells 3-5 stay as the pairs left them";
    group.Cleanup();
    EXPECT_TRUE(group.Cells().empty());
}

// The bar's width is held divided by needed, times the full width, and stops at full: 5 of 10
// gives 110 of 220, and 15 of 10 gives 220. The text beside it is not capped and reads 15/10. No
// bar is drawn when the hero is missing or its level asks for no pieces, so there is never a
// division by a zero need.
TEST_F(ItemCells, AHeroPieceBarFillsByWhatTheHerosLevelAsksInEitherCell)
{
    auto* made = Panel("Common/ILCompoundItemView");
    auto* small = Panel("Common/ILDebrisView");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(small, nullptr);
    ILCompoundItemView cell;
    cell.Init(*made);
    ILDebrisView debris;
    debris.Init(*small);
    const ILItemCfg* piece = ILCfgMgr::GetILItemCfg(kHeroPiece);
    ASSERT_NE(piece, nullptr);
    struct Case
    {
        const char* what;
        std::int32_t levelId;  // 0: the hero is not held
        std::int32_t held;
        std::int32_t showType;
        bool shown;
        float width;  // of the 220 bar; the small cell's 50 bar is in the same proportion
        std::string text;
    };
    const std::vector<Case> cases = {
        {"half", 1005, 5, kGeneral, true, 110.0f, "5/10"},
        {"enough", 1005, 10, kGeneral, true, 220.0f, "10/10"},
        {"more than enough stays full", 1005, 15, kGeneral, true, 220.0f, "15/10"},
        {"none held", 1005, 0, kGeneral, true, 0.0f, "0/10"},
        {"hidden by the show type", 1005, 5, kHideDebris, false, 0.0f, ""},
        {"a level that asks for no pieces", 1001, 5, kGeneral, false, 0.0f, ""},
        {"no such hero", 0, 5, kGeneral, false, 0.0f, ""},
    };
    for (const Case& c : cases)
    {
        // Runs for every case, so the one with no hero also begins from a fresh start of the
        // system instead of following straight on from the hero before it.
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        if (c.levelId != 0)
        {
            Hero(c.levelId);
        }
        const auto items = Quillmere::UI::ILItemSystem::Instance();
        // AddItemData takes a change, not a total, so the difference is passed: going from 10 to
        // 15 adds 5, and going from 15 to 0 adds -15.
        items->AddItemData(kHeroPiece, c.held - items->ItemCount(kHeroPiece), false);
        cell.ShowItem(kHeroPiece, c.held, c.showType, true);
        EXPECT_EQ(cell.ProgressShown(), c.shown) << c.what;
        // The amount follows the held count and not the bar: it is printed even where the bar is
        // hidden, and left empty at zero while the bar's own text still reads 0/10.
        EXPECT_EQ(cell.AmountText(), c.held > 0 ? "x" + std::to_string(c.held) : "") << c.what;
        if (c.showType == kGeneral)
        {
            // The small cell has no show type: it always draws the bar it can.
            debris.SetReward(*piece, c.held);
            EXPECT_EQ(debris.ProgressShown(), c.shown) << c.what;
        }
        // Every case that shows a bar uses kGeneral, so the small cell was filled in this same
        // pass and its values are not left over from an earlier case.
        if (c.shown)
        {
            EXPECT_FLOAT_EQ(cell.ProgressWidth(), c.width) << c.what;
            // Half full is 110 of 220 in the large cell and 25 of 50 in the small one.
            EXPECT_FLOAT_EQ(debris.ProgressWidth(), c.width * ILDebrisView::BAR_W / ILCompoundItemView::BAR_W)
                << c.what;
            EXPECT_EQ(debris.ProgressText(), c.text) << c.what;
        }
    }
    cell.Cleanup();
    debris.Cleanup();
}

// Unlike the compound cell, this one prints a zero, as X0, and puts a capital X before the amount.
TEST_F(ItemCells, APlainItemCellAlwaysShowsItsAmountAndGivesItsItemToTheClick)
{
    auto* made = Panel("Common/ILItemView");
    ASSERT_NE(made, nullptr);
    std::vector<std::int32_t> clicked;
    ILItemView view;
    // The callback writes into a list declared before the view, so the list outlives the cell that
    // may call it.
    view.Init(*made, [&clicked](std::int32_t id) { clicked.push_back(id); });
    struct Case
    {
        std::int32_t amount;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{0, "X0"}, {7, "X7"}, {1234567, "X1.2M"}})
    {
        view.SetData(kGoldItem, c.amount);
        EXPECT_EQ(view.Amount(), c.text) << c.amount;
    }
    EXPECT_EQ(view.IconName(), "goldCurrency");
    EXPECT_EQ(view.QualityName(), "quality1");
    // Blanks the text alone; the cell keeps its item, as the click below still reports it.
    view.SetNumTextEmpty();
    EXPECT_EQ(view.Amount(), "");
    view.OnClickQuality();
    EXPECT_EQ(clicked, std::vector<std::int32_t>{kGoldItem});
    // Giving the cell back zeroes its item and drops the callback, so the second click adds
    // nothing to the list.
    view.Cleanup();
    EXPECT_EQ(view.itemId, 0);
    view.OnClickQuality();
    EXPECT_EQ(clicked.size(), 1u) << "a cell given back calls nobody";
}

TEST_F(ItemCells, ItemRowsShowTheirSliceOfTheListFourOrEightToARow)
{
    Cells("Common/ILItemView", 4);
    ILItemListView four;
    four.Init(*root);
    ASSERT_EQ(four.Cells().size(), 4u);
    // Three are put into the bag so that the item-list fill, which is given no amounts, has a held
    // count to show.
    Quillmere::UI::ILItemSystem::Instance()->AddItemData(1010, 3, false);
    std::vector<const ILItemCfg*> items;
    for (std::int32_t id : {kGoldItem, 1001, 1002, 1003, 1010, 1004})
    {
        items.push_back(ILCfgMgr::GetILItemCfg(id));
        ASSERT_NE(items.back(), nullptr) << id;
    }
    // Row 1 of four starts at entry 4, which is item 1010, with 1004 after it. Two cells are
    // filled and the last two hidden.
    four.SetData(items, 1);
    EXPECT_TRUE(four.Cells()[0]->Shown());
    EXPECT_EQ(four.Cells()[0]->itemId, 1010);
    EXPECT_EQ(four.Cells()[0]->Amount(), "X3") << "the count held";
    EXPECT_TRUE(four.Cells()[1]->Shown());
    EXPECT_FALSE(four.Cells()[2]->Shown());
    EXPECT_FALSE(four.Cells()[3]->Shown());
    const std::vector<Quillmere::UI::IntIntKeyValue> pairs = {{kGoldItem, 40}, {1010, 2}};
    four.SetData(pairs, 0);
    EXPECT_EQ(four.Cells()[0]->Amount(), "X40") << "the amount given";
    EXPECT_EQ(four.Cells()[1]->Amount(), "X2");
    EXPECT_FALSE(four.Cells()[2]->Shown());
    // Row 1 would start at entry 4 of a list of two, so there is nothing to fill and the cells of
    // the row before must be hidden.
    four.SetData(pairs, 1);
    EXPECT_FALSE(four.Cells()[0]->Shown()) << "a row past the list shows nothing";
    four.Cleanup();
    EXPECT_TRUE(four.Cells().empty());

    // Eight to a row, no amounts; a row with more children binds only its first eight.
    auto* row = &Quillmere::Core::SceneWorld::Get().CreateGameObject({.name = "Eight"});
    // These cells get a row of their own, because the first row object already has the four plain
    // cells as children.
    for (int i = 0; i < 9; ++i)
    {
        ASSERT_NE(Quillmere::UI::WindowText::Instantiate("Common/ILCompoundItemView", row), nullptr);
    }
    ILCompoundItemListView eight;
    eight.Init(*row);
    ASSERT_EQ(eight.Cells().size(), 8u);
    std::vector<const ILItemCfg*> ten(10, ILCfgMgr::GetILItemCfg(1009));
    // Row 1 of eight starts at entry 8 of ten, so entries 8 and 9 fill cells 0 and 1 and cell 2
    // onward is hidden.
    eight.SetData(ten, 1);
    EXPECT_TRUE(eight.Cells()[1]->GetTransform()->ActiveSelf());
    EXPECT_FALSE(eight.Cells()[2]->GetTransform()->ActiveSelf());
    EXPECT_EQ(eight.Cells()[0]->IconName(), "treasure_lantern");
    EXPECT_EQ(eight.Cells()[0]->ShownStars().size(), 5u);
    EXPECT_EQ(eight.Cells()[0]->AmountText(), "");
    // Going back to the full row must show again the cells that the short row has just hidden.
    eight.SetData(ten, 0);
    for (const auto& cell : eight.Cells())
    {
        EXPECT_TRUE(cell->GetTransform()->ActiveSelf());
    }
    eight.Destroy();
    EXPECT_TRUE(eight.Cells().empty());
}

TEST_F(ItemCells, ARewardCellNamesItsItemAndCountsOnlyWhatIsThere)
{
    auto* made = Panel("Common/ILRewardView");
    ASSERT_NE(made, nullptr);
    std::vector<std::int32_t> clicked;
    ILRewardView view;
    view.Init(*made, [&clicked](std::int32_t id) { clicked.push_back(id); });
    // A count of zero leaves the count text empty, but the icon and name are still filled in.
    view.SetReward(kGoldItem, 0);
    EXPECT_EQ(view.CountText(), "");
    EXPECT_EQ(view.IconName(), "goldCurrency");
    EXPECT_FALSE(view.NameText().empty());
    view.SetReward(kGoldItem, 25);
    EXPECT_EQ(view.CountText(), "x 25");
    // No item row has this id. The fill must give up before it touches the cell, so the earlier
    // count of 25 stays.
    view.SetReward(999999, 3);
    EXPECT_EQ(view.CountText(), "x 25") << "an item without a row leaves the cell as it was";
    view.SetReward(kGoldItem, 1);
    auto* button = made->GetComponent<dm::engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    // Pressed through the panel's own button, which also shows that the cell has hooked itself to
    // it.
    button->onClick.Invoke();
    EXPECT_EQ(clicked, std::vector<std::int32_t>{kGoldItem});
    view.Destroy();
    // The same button is pressed after Destroy; the list staying at one entry shows that the cell
    // no longer listens.
    button->onClick.Invoke();
    EXPECT_EQ(clicked.size(), 1u);
}

}  // namespace
}  // namespace dm::tests
