/*
 * Drives the breakthrough chapter window and the level reward window over sample progress and
 * reads the outcome back from the nodes they draw. Progress enters through `Reach`, which hands
 * `ILBreakthroughSystem` a login answer; `Open` then opens a dialog and lets time run, so the
 * window draws from that system. Checks go through node paths or through the window's own
 * accessors. The window manager and the lobby singletons are shared by the whole process, so
 * `TearDown` resets both. The first two tests need no window and call static functions of
 * `ILChapterCellView` directly.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/windows/WindowManager.h"

#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/breakthrough/ui/ILBreakthroughLevelRewardUI.h"
#include "lobby/breakthrough/ui/ILBreakthroughUI.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "BreakthroughPictures.h"

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILBreakthroughLevelRewardUI;
using Quillmere::UI::ILBreakthroughSystem;
using Quillmere::UI::ILBreakthroughUI;
using Quillmere::UI::ILChapterCellView;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// The chapter strip's entry `index` (the spacers at either end included), as the window names it.
NodeInspector ChapterCell(const ILBreakthroughUI& window, int index)
{
    return NodeInspector(window.root).At("Chapters/ScrollView/Content/item_" + std::to_string(index));
}

// How large the entry is drawn: the chosen chapter full size, the others smaller.
float CellScale(const ILBreakthroughUI& window, int index)
{
    const engine::scene::Transform* at = ChapterCell(window, index).Find("root");
    // The strip draws its entries between 0.88 and 1, so -1 makes a missing node fail the
    // comparison rather than crash the test.
    return at != nullptr ? at->LocalScale().x : -1.0F;
}

TEST(ChapterCell, IsFullSizeInTheSelectionSlotAndShrinksToItsFloorFurtherAway)
{
    const float w = 500.0F;
    const struct
    {
        // `x` is the cell's place in the content and `content` the scroll offset; the slot is
        // where their sum equals the cell width `w`. For 500 and -60 the sum is 440, which is 60
        // or 0.12 widths short, and the scale drops by half of that to 0.94. From 0.24 widths on
        // it stays at 0.88.
        float x, content, scale;
    } cases[] = {
        {500.0F, 0.0F, 1.0F},      // one cell width into the view
        {1000.0F, -500.0F, 1.0F},  // the next chapter, snapped
        {500.0F, -60.0F, 0.94F},   // 0.12 widths away: below the frame
        {500.0F, -120.0F, 0.88F},  // 0.24 widths away: the floor
        {0.0F, 0.0F, 0.88F},       // the spacer before the slot
        {500.0F, -0.5F, 1.0F},     // the content's x is rounded halves to even
    };
    for (const auto& c : cases)
    {
        // The tolerance is tight enough to prove the rounding: -0.5 becomes 0 and gives 1.0, while
        // unrounded it would give 0.9995.
        EXPECT_NEAR(ILChapterCellView::Scale(c.x, c.content, w), c.scale, 1e-5) << c.x << " " << c.content;
    }
    EXPECT_EQ(ILChapterCellView::EffectName("check_point_iconand_bg_2"), "Effect_UI_ILBreakthroughUI_Desert");
    EXPECT_EQ(ILChapterCellView::EffectName("chapter_1_big"), "Effect_UI_ILBreakthroughUI_Magma");
}

TEST(ChapterCell, RefusesSpriteNamesThatWouldLeaveTheAtlasesNamingTheChapter)
{
    LogCapture logs;
    // Silenced messages are still recorded, which the `Contains` check at the end relies on.
    logs.SilenceAll();
    using namespace std::string_view_literals;
    const struct
    {
        // A string view carries its own length, so the name with a null byte inside arrives whole.
        // Read as a C string it would end after `x` and look like a plain name.
        std::string_view name;
        bool safe;
    } cases[] = {{"chapter_1_big", true}, {"", true},      {"../../secret", false},
                 {"/etc/passwd", false},  {"a\\b", false}, {"c:sprite", false},
                 {"x\0y"sv, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ILChapterCellView::SafeSpriteName(c.name, 7), c.safe) << c.name;
    }
    // The 7 passed with each name comes back in the error text, so the log tells which chapter's
    // data is wrong.
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "chapter 7 names the sprite"));
}

// The sample campaign: the tutorial (chapter 0), chapter 1 (levels 1-3) and chapter 2 (levels 5-7),
// every level rewarded in both models.
class BreakthroughWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        // The names given here are the ones `Open` later asks the window manager for, so both
        // windows are defined before a test body runs.
        h.DefineWindow<ILBreakthroughUI>("ILBreakthroughUI", "Quillmere.UI.ILDialog");
        h.DefineWindow<ILBreakthroughLevelRewardUI>("ILBreakthroughLevelRewardUI", "Quillmere.UI.ILDialog");
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        System().Init();
    }
    void TearDown() override
    {
        // The windows go first, while the singletons they draw from still exist.
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
    }
    static ILBreakthroughSystem& System() { return *ILBreakthroughSystem::Instance(); }
    // Sets progress the way a login does. `level` is the level being played, not the last one
    // finished: (2, 2) shows chapter 2 as 1/3 and (1, 1) shows chapter 1 as 0/3. `received` lists
    // the level rewards already collected.
    static void Reach(int chapter, int level, std::vector<std::int32_t> received = {})
    {
        Msg::GCxGettCheckPointResponse answer;
        auto& info = answer.MutableCheckPointInfo();
        info.SetMaxChapterNum(chapter);
        info.SetMaxLevelNum(level);
        info.ReceivedAwardIds() = std::move(received);
        System().ReciveLoginCheckPointResponse(answer);
    }
    template <class T>
    T* Open(std::string_view name)
    {
        WindowManager::OpenDialog(std::string(name));
        // Opening is not finished when `OpenDialog` returns; the harness has to run for a while
        // before the window can be looked up and read.
        h.RunSeconds(0.4);
        auto* window = WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(name));
        // Null stands for three cases: no such window in the cache, a window that is not active,
        // or one of another type. Callers assert on the result before using it.
        return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
    }
    // The labels set as text are translated when drawn: `refill` draws the window again in each language.
    LogCapture logs;
    // Declared after `logs`, so it is built later and destroyed earlier, and the capture covers
    // the harness's whole life.
    LobbyHarness h;
};

TEST_F(BreakthroughWindows, TheChapterStripShowsProgressSnapsToAClickedChapterAndSweepsOnlyChaptersBehind)
{
    Reach(2, 2);
    auto* window = Open<ILBreakthroughUI>(ILBreakthroughUI::UINAME);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->ListCount(), 4u) << "the tutorial and an empty entry frame the two chapters";
    ASSERT_EQ(window->Cells().size(), 4u);
    const NodeInspector nodes(window->root);
    // Evaluated anew at each call, because the button's visibility changes with the selected
    // chapter.
    const auto sweep = [&] { return nodes.Shown("btn_group/BtnStrike"); };
    EXPECT_FALSE(ChapterCell(*window, 0).Shown("root"));
    EXPECT_FALSE(ChapterCell(*window, 3).Shown("root"));
    EXPECT_EQ(ChapterCell(*window, 1).Text("root/btn_name/txt_progress"), "3/3");
    EXPECT_EQ(ChapterCell(*window, 2).Text("root/btn_name/txt_progress"), "1/3");
    EXPECT_FALSE(ChapterCell(*window, 1).Shown("root/lock"));
    EXPECT_EQ(window->CurrentIndex(), 2) << "the chosen chapter is the furthest one";
    EXPECT_FALSE(sweep());
    // The scale falls by half the distance in cell widths, so 0.002 allows the strip to rest 0.004
    // widths off the slot.
    EXPECT_NEAR(CellScale(*window, 2), 1.0F, 0.002F);
    EXPECT_TRUE(ChapterCell(*window, 2).Shown("root/select"));
    EXPECT_FALSE(ChapterCell(*window, 1).Shown("root/select"));
    // Labels get their language when they are drawn, hence the callback that redraws the window.
    BreakthroughPictures(h, "breakthrough-chapters", [window] { window->Refresh(); });

    window->SnapTo(1);
    // The scales depend on where the strip is, so it must come to rest before they are read.
    h.RunSeconds(1.0);
    EXPECT_EQ(window->CurrentIndex(), 1);
    EXPECT_TRUE(sweep());
    EXPECT_NEAR(CellScale(*window, 1), 1.0F, 0.002F);
    EXPECT_TRUE(ChapterCell(*window, 1).Shown("root/select"));
    // The neighbour is a full width from the slot, far beyond the 0.24 where the floor begins, so
    // a small offset of the strip cannot change its scale and the check can be strict.
    EXPECT_NEAR(CellScale(*window, 2), 0.88F, 1e-5);
    window->SnapTo(3);
    EXPECT_EQ(window->CurrentIndex(), 1) << "a spacer is never selected";
    window->OnClickOK();
    // Entry 1 is chapter number 1, since the tutorial takes entry 0. The choice is kept in the
    // system, which is why the window opened next starts on it.
    EXPECT_EQ(System().GetCurChapter(false), System().GetChapterByNum(1));
    window = Open<ILBreakthroughUI>(ILBreakthroughUI::UINAME);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentIndex(), 1) << "the window opens on the chosen chapter";
    BreakthroughPictures(h, "breakthrough-chapters-first", [window] { window->Refresh(); });
}

TEST_F(BreakthroughWindows, TheChapterWindowShowsALockedChapterWithoutProgressOrEffect)
{
    // Chapter 1 is the furthest one here, which leaves chapter 2 locked.
    Reach(1, 1);
    auto* window = Open<ILBreakthroughUI>(ILBreakthroughUI::UINAME);
    ASSERT_NE(window, nullptr);
    const auto& cells = window->Cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_TRUE(ChapterCell(*window, 2).Shown("root/lock"));
    EXPECT_EQ(ChapterCell(*window, 2).Text("root/btn_name/txt_progress"), "");
    EXPECT_TRUE(cells[2]->Effect().empty());
    EXPECT_EQ(ChapterCell(*window, 1).Text("root/btn_name/txt_progress"), "0/3");
    EXPECT_FALSE(cells[1]->Effect().empty());
    window->SnapTo(2);
    window->OnClickOK();
    EXPECT_EQ(System().GetCurChapter(false), System().GetChapterByNum(1)) << "a locked chapter is not chosen";
}

TEST_F(BreakthroughWindows, LevelRewardsListCollectableRowsFirstAndCollectedRowsLast)
{
    Reach(2, 2, {2});
    auto* window = Open<ILBreakthroughLevelRewardUI>(ILBreakthroughLevelRewardUI::UINAME);
    ASSERT_NE(window, nullptr);
    const auto& rows = window->LevelObjects();
    ASSERT_EQ(rows.size(), 8u) << "the tutorial's two levels are rewarded too";
    std::vector<std::int32_t> order;
    for (const auto& row : rows)
    {
        // Level 1 is rewarded both in chapter 1 and in the tutorial, so an ID can occur twice and
        // does not identify a row by itself.
        order.push_back(row.cfg->ID);
    }
    // Collectable by chapter id and position (chapter 1, the tutorial's id 2, chapter 2's id 3), then
    // the levels not reached yet, then the collected one.
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 3, 4, 1, 5, 6, 7, 2}));
    const NodeInspector list = NodeInspector(window->root).At("ScrollView/Content");
    // The state row `index` shows: collected, collectable or not reached.
    const auto state = [&](int index)
    {
        const NodeInspector row = list.At("item_" + std::to_string(index) + "/content");
        // Adding the three flags catches rows that show no state as well as rows that show two at
        // once.
        const int shown =
            (row.Shown("got") ? 1 : 0) + (row.Shown("can_get") ? 1 : 0) + (row.Shown("cant_get") ? 1 : 0);
        EXPECT_EQ(shown, 1) << "row " << index << " shows one state";
        return row.Shown("got") ? "got" : row.Shown("can_get") ? "can_get" : "cant_get";
    };
    EXPECT_STREQ(state(0), "can_get");
    EXPECT_STREQ(state(4), "can_get");
    EXPECT_STREQ(state(5), "cant_get");
    EXPECT_STREQ(state(7), "got");
    const engine::scene::Transform* loot = list.Find("item_0/content/group");
    ASSERT_NE(loot, nullptr);
    std::size_t lootShown = 0;
    for (std::size_t k = 0; k < loot->ChildCount(); ++k)
    {
        // Hidden children are left out, so the count is of the rewards a player sees.
        lootShown += loot->GetChild(k)->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(lootShown, 2u);
    BreakthroughPictures(h, "breakthrough-level-rewards", [window] { window->Refresh(); });
    window->JumpTo(2, 2);  // chapter id 3, level 2: the sixth row, as far as the list scrolls
    const auto scrollY = [&]
    {
        const auto* rect = list.Part<engine::ui::RectTransform>("");
        return rect != nullptr ? rect->anchoredPosition.y : -1.0F;
    };
    const float jumped = scrollY();
    EXPECT_GT(jumped, 0.0F);
    // The sixth row starts five row heights down. The list may stop earlier when its end is
    // reached, so this is an upper bound and not an exact position.
    EXPECT_LE(jumped, 5 * ILBreakthroughLevelRewardUI::kRowHeight);
    window->JumpTo(9, 1);
    EXPECT_FLOAT_EQ(scrollY(), jumped) << "no such row: it stays";
    // The first argument is one below the chapter id, as 2 stood for id 3 above, so this asks for
    // level 1 of chapter id 1, the top row.
    window->JumpTo(0, 1);
    EXPECT_FLOAT_EQ(scrollY(), 0.0F);
    window->OnClickHardStart();
    ASSERT_TRUE(window->IsDiff());
    for (const auto& row : window->LevelObjects())
    {
        EXPECT_FALSE(row.IsCanReceive) << "no hard progress yet";
    }
}

TEST_F(BreakthroughWindows, AnOpenChaptersEffectPlaysInsideItsCellOverTheWindowAndIsReplayedWhenRedrawn)
{
    // Turns an effect's name into its prefab path, for example `Effect_UI_ILBreakthroughUI_Magma`
    // into `Assets/HotfixRes/Prefab/Panel/Effects/Effect_UI_ILBreakthroughUI_Magma.prefab`. The
    // handler is static and outlasts the test body, so it is cleared at the end.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Reach(1, 1);
    auto* window = Open<ILBreakthroughUI>(ILBreakthroughUI::UINAME);
    ASSERT_NE(window, nullptr);
    const auto& cells = window->Cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[2]->EffectShown(), nullptr) << "a locked chapter has none";
    auto* effect = cells[1]->EffectShown();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetGameObject().Name(), cells[1]->Effect());
    const auto* canvas = effect->GetGameObject().GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The orders stack as window, effect at +1, frame at +15, so the effect covers the window's
    // own graphics but stays beneath the frame.
    EXPECT_EQ(canvas->sortingOrder, window->windowRoot->sortingOrder + 1);
    ASSERT_NE(window->ReelBorder(), nullptr);
    EXPECT_EQ(window->ReelBorder()->sortingOrder, window->windowRoot->sortingOrder + 15)
        << "the frame over them";
    BreakthroughPictures(h, "breakthrough-chapter-effect", [window] { window->Refresh(); });
    // Redrawn, the cell replays its one copy.
    window->Refresh();
    h.RunFrames(2);
    // The same pointer as before shows that a redraw restarts the existing effect and does not
    // create a second one.
    EXPECT_EQ(cells[1]->EffectShown(), effect);
    EXPECT_TRUE(effect->IsPlaying());
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests
