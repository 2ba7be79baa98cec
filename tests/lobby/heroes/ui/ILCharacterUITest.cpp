/*
 * Opens the hero window and its dialogs on the sample tables, operates them and checks labels,
 * visible nodes, layout, effects and the data behind them. HeroWindow binds PlayerNeighbours as
 * the source of items and purchases and fills the roster directly; its tests set up the data, open
 * a window, run frames and only then look. HeroWindowAgainstPeer adds a game server peer and a
 * client, so that a pressed button becomes a request whose reply changes the roster once the
 * client is pumped. Many tests also save pictures for a person to look at.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/time/TimeTool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/EffectPlayer.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/widgets/ILCharacterRankView.h"
#include "lobby/base/window/ILTipPlacement.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterReddot.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupData.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILActiveSkillTipsUI.h"
#include "lobby/heroes/ui/ILCharacterStarupUI.h"
#include "lobby/heroes/ui/ILCharacterUI.h"
#include "lobby/heroes/ui/ILHeroTrialUI.h"
#include "lobby/heroes/ui/ILPowerDetailsUI.h"
#include "lobby/heroes/ui/ILPowerupUI.h"
#include "lobby/heroes/ui/ILUnlockCharacterUI.h"
#include "lobby/league/ILLeagueSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyLayout.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"
#include "tests/support/TempFolder.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::GameClient;
using dm::tests::peers::game::GamePeer;
using dm::tests::peers::game::GamePeerOptions;
using Quillmere::UI::ILCharacterData;
using Quillmere::UI::ILCharacterStarupUI;
using Quillmere::UI::ILCharacterSystem;
using Quillmere::UI::ILCharacterUI;
using Quillmere::UI::ILPowerupSystem;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// The sample tables: Ash (1) is the seed's hero, Bram (3) costs 30 pieces (1002) and has a trial.
constexpr std::int32_t kAsh = 1;
constexpr std::int32_t kBram = 3;
constexpr std::int32_t kPieces = 1002;
const std::string kHeroWindow(ILCharacterUI::UINAME);
const std::string kStarup(ILCharacterStarupUI::UINAME);

/// What the lobby would know of the player: items by id, as the peer's rewards and role info say.
class PlayerNeighbours : public dm::tests::QuietHeroNeighbours
{
public:
    // Counts are kept in 64 bits, as resource values arrive, and narrowed to the interface's type
    // here. An item never reported counts as 0.
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override
    {
        const auto it = items.find(itemId);
        return it == items.end() ? 0 : static_cast<std::int32_t>(it->second);
    }
    void ReciveDropItem(const Msg::SubRewards& rewards) override
    {
        for (const auto& item : rewards.Items())
        {
            // ItemNum is taken as the new total and replaces the old count, as NewCurValue does
            // for resources below. Adding it would count the same items twice.
            items[item.ItemID()] = item.ItemNum();
        }
        for (const auto& resource : rewards.Resources())
        {
            Resource(resource.Type(), resource.NewCurValue());
        }
        QuietHeroNeighbours::ReciveDropItem(rewards);
    }
    // Uses the real league lookup, so heroes get the ranks of the sample league rows.
    const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies) const override
    {
        return Quillmere::UI::ILLeagueSystem::GetCharacterLevelCfgByTrophy(trophies);
    }
    void BuyCommodity(std::int32_t commodityId, std::int32_t count) override
    {
        // The purchase is only noted, as commodity and count; no items are granted.
        bought.emplace_back(commodityId, count);
    }
    void CommodityExhibitionComplete() override { ++exhibitionsDone; }
    std::vector<std::pair<std::int32_t, std::int32_t>> bought;
    int exhibitionsDone = 0;
    void Resource(std::int32_t type, std::int64_t value)
    {
        // Resource types of the sample items: gold 18, diamonds 19, star dust 23.
        static const std::map<std::int32_t, std::int32_t> kItemOf{{18, 85}, {19, 86}, {23, 1001}};
        // A resource is stored under the item that shows it, so a gold value of type 18 is read
        // back as item 85. Types without such an item are ignored.
        if (const auto it = kItemOf.find(type); it != kItemOf.end())
        {
            items[it->second] = value;
        }
    }
    std::map<std::int32_t, std::int64_t> items;
};

class HeroWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        // Bound before the systems start, so that what they ask of their neighbours reaches this
        // player.
        Quillmere::UI::ILHeroNeighbours::Bind(&player);
        ILPowerupSystem::Instance()->Init();
        ILCharacterSystem::Instance()->Init();
    }
    void TearDown() override
    {
        // The windows close first, while the systems and the player they read from still exist;
        // the binding is taken away last.
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
    }

    // Owns the heroes as the log-in would report them.
    void Own(std::int64_t id, std::int32_t model, std::int32_t levelId, std::int32_t trophies = 0)
    {
        std::vector<Msg::SubCharacterInfo> list(1);
        list[0].SetID(id);
        list[0].SetModelID(model);
        list[0].SetLevelId(levelId);
        list[0].SetDanScore(trophies);
        // False makes this a log-in list: the hero becomes owned without being announced as newly
        // obtained.
        ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
    }
    // Gives the window 0.4 s of frames to open before it is looked up. The result may be null, so
    // tests assert it before use.
    ILCharacterUI* Open()
    {
        WindowManager::OpenWindow(kHeroWindow);
        h.RunSeconds(0.4);
        return Window();
    }
    ILCharacterUI* Window() const
    {
        auto* window = WindowManager::GetWindowCacheByName(WindowType::Window, kHeroWindow);
        return window != nullptr ? dynamic_cast<ILCharacterUI*>(window->ILWin.get()) : nullptr;
    }
    // The cache may still hold a dialog that has been closed, so only an active one counts as
    // shown.
    ILCharacterStarupUI* Starup() const
    {
        auto* window = WindowManager::GetWindowCacheByName(WindowType::Dialog, kStarup);
        return window != nullptr && window->Active() ? dynamic_cast<ILCharacterStarupUI*>(window->ILWin.get())
                                                     : nullptr;
    }
    std::string Label(const std::string& path)
    {
        h.Ui().Rebuild();
        return h.Driver().ReadLabel(kHeroWindow, "root/" + path).value_or("<none>");
    }
    // The path starts below the window's root, without the "root/" that Label and Press put in
    // front. A node that does not exist counts as not shown, just like an inactive one.
    bool Shown(const std::string& path)
    {
        ILCharacterUI* window = Window();
        auto* node = window != nullptr && window->root.Get() != nullptr
                         ? window->root->GetGameObject().GetTransform().Find(path)
                         : nullptr;
        return node != nullptr && node->GetGameObject().ActiveInHierarchy();
    }
    void Press(const std::string& path)
    {
        EXPECT_EQ(h.Driver().PressButton(kHeroWindow, "root/" + path),
                  Quillmere::UI::ScriptedUiDriver::Press::Pressed)
            << path;
    }
    // A picture for a person to look at, in the build folder.
    void Picture(const std::string& name) { dm::tests::Snap(h, DM_HERO_PICTURES, name); }
    void Language(const std::string& code)
    {
        std::string error;
        // A failed assertion leaves only this function, not the test that called it; the test goes
        // on in the old language.
        ASSERT_TRUE(h.Terms().LoadTable(
            std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms" / (code + ".json"), error))
            << error;
        h.Terms().SetLanguage(code);
        if (ILCharacterUI* window = Window())
        {
            window->Refresh();  // texts filled from terms with parameters
        }
        h.RunFrames(2);
    }

    // Members are destroyed from the last to the first: the harness goes before the player its
    // windows ask, and the log capture stays to the end.
    LogCapture logs;
    PlayerNeighbours player;
    LobbyHarness h;
};

TEST_F(HeroWindow, ListsOwnedHeroesFirstAndSelectsTheCurrentOne)
{
    Own(11, kAsh, 1001);
    // The current hero is named by server id, 11, and not by the model id kAsh.
    player.SetCharacterId(11);
    ILCharacterUI* window = Open();
    ASSERT_NE(window, nullptr);
    // Bram's larger `sort` does not put him before an owned hero.
    ASSERT_EQ(window->List().size(), 2u);
    EXPECT_EQ(window->List()[0]->modelID, kAsh);
    EXPECT_EQ(window->List()[1]->modelID, kBram);
    EXPECT_EQ(window->SelectedIndex(), 0);
    EXPECT_EQ(Label("cinfo/role_name"), "Ash");
    EXPECT_FALSE(Shown("selfunc/selbtn")) << "the current hero";
    EXPECT_TRUE(Shown("cinfo/UpgradeBtn"));
    EXPECT_FALSE(Shown("cinfo/unlockbtn"));
    EXPECT_FALSE(Shown("cinfo/unlock"));
    EXPECT_EQ(Label("cinfo/exgroup/debris/txt_debris"), "0/0") << "level 1 -> 2 costs nothing";
}

TEST_F(HeroWindow, AnAffordableHerosCellGlowsThroughTheWindowsEffectPlayerUntilItIsNoLonger)
{
    // The asset name lookup, as the start object installs it; the window layer has the host's effect source.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Own(11, kAsh, 1001);  // level 1 -> 2 costs nothing
    player.SetCharacterId(11);
    // Works out the affordable states directly, since no event is published here that would do it.
    // The cells read these states when the window draws them.
    Quillmere::UI::ILCharacterReddot::CheckCharacterDebris();
    ASSERT_NE(Open(), nullptr);
    const std::string glow = "/" + std::string(ILCharacterUI::UI_CHARACTER_EFFECT);
    EXPECT_TRUE(Shown("charlist/item_0" + glow)) << "Ash's next step is affordable";
    EXPECT_FALSE(Shown("charlist/item_1" + glow)) << "Bram's pieces are not held";
    Picture("hero-window-glow");

    // Shown again, the window keeps the one glow: redrawing a cell does not make another copy.
    WindowManager::CloseWindow(kHeroWindow, WindowType::Window, false);
    h.RunSeconds(0.4);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Shown("charlist/item_0" + glow));
    // Shown would be satisfied by the first matching node, so the copies are counted among the
    // cell's children by name.
    const auto& cell = *Window()->root->GetGameObject().GetTransform().Find("charlist/item_0");
    int copies = 0;
    for (std::size_t i = 0; i < cell.ChildCount(); ++i)
    {
        copies += cell.GetChild(i)->GetGameObject().Name() == ILCharacterUI::UI_CHARACTER_EFFECT ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    // The handler is static and would otherwise stay installed for the tests that follow.
    Quillmere::Define::PathDefine::ClearHandlers();
}

TEST_F(HeroWindow, AHeroNotOwnedShowsItsUnlockCostAccessAndTrial)
{
    Own(11, kAsh, 1001);
    player.SetCharacterId(11);
    player.items[kPieces] = 12;
    ILCharacterUI* window = Open();
    ASSERT_NE(window, nullptr);
    // Owned heroes come first, so with Ash at index 0 Bram is at 1.
    window->ClickCharacterIconHandler(1);
    h.RunFrames(1);
    EXPECT_EQ(Label("cinfo/role_name"), "Bram");
    EXPECT_TRUE(Shown("cinfo/unlock"));
    EXPECT_TRUE(Shown("cinfo/unlockbtn"));
    EXPECT_FALSE(Shown("cinfo/UpgradeBtn"));
    EXPECT_FALSE(Shown("selfunc/selbtn"));
    EXPECT_TRUE(Shown("selfunc/trialbtn"));
    EXPECT_EQ(Label("cinfo/exgroup/debris/txt_debris"), "12/30");
    EXPECT_EQ(Label("cinfo/unlock/lockdesp"), "Buy pieces in the shop");
    EXPECT_EQ(Label("selfunc/trialbtn/Label"), "Trial");
    // Pieces short: the player is told which item, and nothing is sent.
    window->ClickUnlock();
    h.RunFrames(2);
    // The alert is the sign of a refusal on the client: 12 of the 30 pieces are held.
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI"), nullptr);
}

TEST_F(HeroWindow, TheTopLevelShowsMaxAndNoStepOrGain)
{
    // Row 1009 is Ash's last level in the sample tables.
    Own(11, kAsh, 1009);
    player.SetCharacterId(11);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Label("cinfo/exgroup/debris/txt_debris"), "MAX");
    EXPECT_TRUE(Shown("cinfo/maxlvtip"));
    EXPECT_FALSE(Shown("cinfo/UpgradeBtn"));
    EXPECT_FALSE(Shown("cinfo/unlockbtn"));
    EXPECT_FALSE(Shown("cinfo/exgroup/exchangebtn"));
    // With no next level there is no gain to show, and the four property rows must be empty rather
    // than read "0".
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Label("cinfo/pgroup/p" + std::to_string(i) + "/paddvalue"), "") << i;
    }
}

TEST_F(HeroWindow, TheTopBarsMarksClearTheBackButtonAndTheHerosHeaderClearsTheCurrencyCells)
{
    Own(11, kAsh, 1001);
    player.SetCharacterId(11);
    ILCharacterUI* window = Open();
    ASSERT_NE(window, nullptr);
    // The rectangles below come from the layout, so it has to be up to date before they are read.
    h.Ui().Rebuild();
    auto& root = window->root->GetGameObject().GetTransform();
    struct Pair
    {
        const char* a;
        const char* b;
    };
    for (const Pair& p :
         {Pair{"PropertyView/cinfo/power", "ExitBtn"}, Pair{"PropertyView/cinfo/wifi", "ExitBtn"},
          Pair{"PropertyView/cinfo/wifi", "PropertyView/c1"}, Pair{"cinfo/role_name", "PropertyView/c0"},
          Pair{"cinfo/role_name", "PropertyView/c1"}, Pair{"cinfo/career", "PropertyView/c0"},
          Pair{"cinfo/starlv", "cinfo/trophy"}})
    {
        const auto a = ShownRect(root, p.a);
        const auto b = ShownRect(root, p.b);
        // Both rectangles must exist; a renamed or hidden node stops the test here instead of
        // passing as one that overlaps nothing.
        ASSERT_TRUE(a && b) << p.a << " / " << p.b;
        EXPECT_FALSE(Overlap(*a, *b)) << p.a << " over " << p.b;
    }
}

// A property row's gain is the raw difference of the next level's value and this one's.
TEST(HeroWindowGain, TheGainIsTheRawDifferenceNeverAPlusBeforeNoneOrALoss)
{
    const struct
    {
        std::int32_t cur;
        std::int32_t next;
        const char* shown;
    } cases[] = {{10, 13, "3"}, {10, 10, "0"}, {10, 5, "-5"}};
    for (const auto& c : cases)
    {
        // GainText is static and needs neither window nor tables, hence a plain TEST without the
        // fixture.
        EXPECT_EQ(ILCharacterUI::GainText(c.cur, c.next), c.shown) << c.cur << " to " << c.next;
    }
}

TEST_F(HeroWindow, AccessTextsFillTheirDollarSeparatedParameters)
{
    ILCharacterCfg row;
    row.accessText = std::vector<std::string>{"A{[0]}B{[1]}C{[2]}", "A{[0]}B{[1]}C{[2]}",
                                              "A{[0]}B{[1]}C{[2]}", "A{[0]}B{[1]}C{[2]}", "plain"};
    row.accessTextparams = std::vector<std::string>{"x", "x$y", "x$y$z", "w$x$y$z"};
    ILCharacterData hero;
    // The hero only points at the row, which is declared first and so outlives him.
    hero.cfg = &row;
    struct Case
    {
        int index;
        const char* shown;
    };
    // The index picks the text and its parameters together. One parameter fills all three places,
    // two fill the first two and leave {[2]} standing, and four, more than there are places, leave
    // the text untouched. Index 4 has a text without parameters, and index 5 has no text at all.
    for (const Case c : {Case{0, "AxBxCx"}, Case{1, "AxByC{[2]}"}, Case{2, "AxByCz"},
                         Case{3, "A{[0]}B{[1]}C{[2]}"}, Case{4, "plain"}, Case{5, ""}})
    {
        EXPECT_EQ(ILCharacterUI::GetFormatAccessText(hero, c.index), c.shown) << c.index;
    }
}

// Finds the open window of a name as its concrete controller. The result is null when it is not
// cached, not active or of another type, so tests also use it to prove that a window has closed.
template <class T>
T* Controller(WindowType layer, std::string_view name)
{
    auto* window = WindowManager::GetWindowCacheByName(layer, std::string(name));
    return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
}

TEST_F(HeroWindow, TheSkillTipGreysTheLevelsTheStarsHaveNotReachedAndShowsOncePlaced)
{
    Own(11, kAsh, 1001);
    player.SetCharacterId(11);
    ILCharacterUI* window = Open();
    ASSERT_NE(window, nullptr);
    window->ClickSkillHandler(0);
    h.RunFrames(1);
    auto* tip = Controller<Quillmere::UI::ILActiveSkillTipsUI>(WindowType::TopDialog,
                                                               Quillmere::UI::ILActiveSkillTipsUI::UINAME);
    ASSERT_NE(tip, nullptr);
    // The tip exists after one frame but is checked for full opacity only now, once it has had
    // time to be placed.
    h.RunSeconds(0.2);
    EXPECT_EQ(tip->BoxAlpha(), 1.0f);
    // Ash's skill row unlocks the first level only.
    const auto rows = tip->ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].first.starts_with("LV1.")) << rows[0].first;
    EXPECT_EQ(rows[0].first.find("<color"), std::string::npos);
    EXPECT_EQ(rows[0].second, "");
    // Reached levels are plain text, and the others are wrapped whole in a colour tag; the checks
    // at both ends make sure that no part stays outside it.
    EXPECT_TRUE(rows[1].first.starts_with("<color=#8A8B87>LV2.")) << rows[1].first;
    EXPECT_TRUE(rows[1].first.ends_with("</color>")) << rows[1].first;
    EXPECT_EQ(rows[1].second, "") << "a level Ash's skills do not list is never reached by stars";
    // Kept on the canvas, beside the pressed cell: the cell stands right of the centre, so the box's
    // right edge stays left of the cell's centre, the whole box on the 1920-wide canvas.
    using Tips = Quillmere::UI::ILActiveSkillTipsUI;
    // Positions are measured from the middle of the canvas, so 540 and 960 are half its height and
    // half its width. Half the box's width is added to x because the position is that of the box's
    // centre.
    EXPECT_LE(std::abs(tip->BoxPosition().y), 540.0f);
    EXPECT_LE(std::abs(tip->BoxPosition().x) + Tips::BG_W / 2.0f, 960.0f) << tip->BoxPosition().x;
    auto* cellObject = window->root->GetGameObject().GetTransform().Find("cinfo/skills/skill0");
    ASSERT_NE(cellObject, nullptr);
    auto* cell = cellObject->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    ASSERT_NE(cell, nullptr);
    // Centre plus half the width is the box's right edge; the arrow's width more must land on the
    // centre of the pressed cell.
    EXPECT_NEAR(tip->BoxPosition().x + Tips::BG_W / 2.0f + Tips::ARROW_W,
                Quillmere::UI::TipPlacement::CentreOnScreen(*cell).x, 0.01f)
        << "the box stands the gap off the pressed cell";
    Picture("hero-skill-tip-en");
    Language("zh-CN");
    window->ClickSkillHandler(0);
    h.RunSeconds(0.2);
    Picture("hero-skill-tip-zh-CN");
}

TEST_F(HeroWindow, ThePowerupGridPutsUnlockedFirstAndClearsANewMarkOnce)
{
    auto powerups = ILPowerupSystem::Instance();
    const auto& offered = powerups->GetAllSelectionPowerupList();
    ASSERT_GE(offered.size(), 2u);
    // The offered powerup with the largest id, unlocked and new: it leads the grid.
    Quillmere::UI::ILPowerupData* last = offered.front();
    // Picks the largest id and not simply the first entry, so that leading the grid must come from
    // being unlocked and not from the id order.
    for (auto* entry : offered)
    {
        last = entry->cfg->ID > last->cfg->ID ? entry : last;
    }
    powerups->AddSkill(last->cfg->ID, true);
    WindowManager::OpenDialog(std::string(Quillmere::UI::ILPowerupUI::UINAME));
    h.RunSeconds(0.4);
    auto* grid =
        Controller<Quillmere::UI::ILPowerupUI>(WindowType::Dialog, Quillmere::UI::ILPowerupUI::UINAME);
    ASSERT_NE(grid, nullptr);
    const int count = static_cast<int>(grid->Entries().size());
    // Four cells make a row and a started row counts in full: five entries need (5 + 3) / 4 = 2
    // rows.
    EXPECT_EQ(grid->Rows(), (count + 3) / 4);
    EXPECT_EQ(grid->Entries().front(), last);
    // Only one skill was added, so everything behind it is still locked.
    for (std::size_t i = 1; i < grid->Entries().size(); ++i)
    {
        EXPECT_FALSE(grid->Entries()[i]->unlock) << i;
    }
    EXPECT_EQ(grid->SelectedIndex(), 0);
    // Cell 0 is selected already when the grid opens; clicking it is what takes the new mark away.
    grid->ClickCell(0);
    EXPECT_FALSE(last->isNew);
    grid->ClickCell(1);
    EXPECT_EQ(grid->SelectedIndex(), 1);
    Picture("hero-powerups-en");
    Language("zh-CN");
    // Language refreshes the hero window alone, which is not open here, so the grid has to be
    // refreshed by the test.
    grid->Refresh();
    h.RunFrames(2);
    Picture("hero-powerups-zh-CN");
}

TEST_F(HeroWindow, ThePropertyDetailsListTheTablesPropertiesAndTheShortPower)
{
    Own(11, kAsh, 1001);
    player.SetCharacterId(11);
    auto heroes = ILCharacterSystem::Instance();
    // The properties and the power are worked out before the dialog opens, as it lists what the
    // hero's record holds.
    heroes->CalculateCharacterPveProperties(*heroes->GetCharacterData(std::int64_t{11}));
    WindowManager::OpenDialog(std::string(Quillmere::UI::ILPowerDetailsUI::UINAME));
    h.RunSeconds(0.4);
    auto* details = Controller<Quillmere::UI::ILPowerDetailsUI>(WindowType::Dialog,
                                                                Quillmere::UI::ILPowerDetailsUI::UINAME);
    ASSERT_NE(details, nullptr);
    const auto rows = details->Rows();
    ASSERT_EQ(rows.size(), 2u) << "the sample shows one property, then the power";
    EXPECT_EQ(rows[0].first, "PROPERTY_ROLEMASS");
    EXPECT_EQ(rows[1].first, "PART_TOTAL_POWER");
    // The expected text comes from the same short number format, so the test does not depend on
    // the power the sample tables give.
    EXPECT_EQ(rows[1].second, Util::GetTextNumberLongKMBT(heroes->GetCharacterData(std::int64_t{11})->power));
    Picture("hero-power-details-en");
    Language("zh-CN");
    Picture("hero-power-details-zh-CN");
}

TEST_F(HeroWindow, TheNewHeroPagesShowEachKnownHeroThenGoBackAndCallBackOnce)
{
    Own(11, kAsh, 1001);
    std::vector<std::int32_t> heroes{kBram, 99, kAsh};
    int called = 0;
    // ShowUI is given the test's own list and uses it up page by page, as the empty list at the
    // end shows. List and counter must therefore outlive the window.
    WindowManager::OpenWindow(std::string(Quillmere::UI::ILUnlockCharacterUI::UINAME),
                              [&](Quillmere::UI::BaseWindow& opened) {
                                  dynamic_cast<Quillmere::UI::ILUnlockCharacterUI&>(*opened.ILWin)
                                      .ShowUI(heroes, [&] { ++called; });
                              });
    h.RunSeconds(0.4);
    auto* pages = Controller<Quillmere::UI::ILUnlockCharacterUI>(WindowType::Window,
                                                                 Quillmere::UI::ILUnlockCharacterUI::UINAME);
    ASSERT_NE(pages, nullptr);
    const std::string name = "root/RewardContent/cname";
    h.Ui().Rebuild();
    EXPECT_EQ(h.Driver().ReadLabel(std::string(pages->UINAME), name).value_or(""), "Bram");
    Picture("hero-new-hero-en");
    pages->ClickOkBtnHandler();  // 99 is no hero: passed over
    h.Ui().Rebuild();
    EXPECT_EQ(h.Driver().ReadLabel(std::string(pages->UINAME), name).value_or(""), "Ash");
    // The callback waits until the last page is confirmed; turning from Bram to Ash must not
    // trigger it.
    EXPECT_EQ(called, 0);
    Language("zh-CN");
    Picture("hero-new-hero-zh-CN");
    pages->ClickOkBtnHandler();
    h.RunSeconds(0.4);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(heroes.empty());
    EXPECT_EQ(Controller<Quillmere::UI::ILUnlockCharacterUI>(WindowType::Window,
                                                             Quillmere::UI::ILUnlockCharacterUI::UINAME),
              nullptr);
}

TEST_F(HeroWindow, TheRankViewRunsLevelByLevelToTheTrophiesAfterABattle)
{
    // League rows begin at 0, 50, 150 and 400 trophies.
    Own(11, kAsh, 1001, 160);
    player.SetCharacterId(11);
    ILCharacterUI* window = Open();
    ASSERT_NE(window, nullptr);
    auto* trophy = window->root->GetGameObject().GetTransform().Find("cinfo/trophy");
    ASSERT_NE(trophy, nullptr);
    const auto level = [&]
    { return h.Driver().ReadLabel(kHeroWindow, "root/cinfo/trophy/tnum").value_or(""); };
    Quillmere::UI::ILCharacterRankView view;
    // This second view drives the trophy nodes of the open window, so their labels can be read
    // through that window's path.
    view.Init(trophy->GetGameObject());
    view.SetGrowth(11, 0);
    h.Ui().Rebuild();
    EXPECT_EQ(level(), "3") << "no trophies gained: the final state at once";
    EXPECT_FALSE(view.Animating());

    // The run starts at 160 - 120 = 40 trophies. Level 1 spans 0 to 50, so the bar begins at 40 /
    // 50 = 0.8.
    view.SetGrowth(11, 120);  // from 40 (level 1, 0.8 of it) through level 2 to 160
    h.Ui().Rebuild();
    EXPECT_EQ(level(), "1");
    EXPECT_FLOAT_EQ(view.Progress(), 0.8f);
    EXPECT_TRUE(view.Animating());
    h.RunSeconds(1.3);
    h.Ui().Rebuild();
    EXPECT_EQ(level(), "1") << "the first level's bar has filled";
    // The label changes only after a level's bar has filled, so each wait ends inside the next
    // stage and not on its border.
    h.RunSeconds(1.25);
    h.Ui().Rebuild();
    EXPECT_EQ(level(), "2");
    h.RunSeconds(1.3);
    h.Ui().Rebuild();
    EXPECT_EQ(level(), "3");
    // Level 3 spans 150 to 400 trophies, and 160 stands at (160 - 150) / 250 = 0.04 of it.
    EXPECT_NEAR(view.Progress(), 0.04f, 0.02f);
    EXPECT_FALSE(view.Animating());

    // Recycled mid-run: the bar is left alone from then on.
    view.SetGrowth(11, 120);
    h.RunSeconds(0.5);
    view.Cleanup();
    EXPECT_FALSE(view.Animating());
    // These three seconds cover what was left of the stopped run, so a step still scheduled would
    // come due while the view exists.
    h.RunSeconds(3.0);
}

TEST_F(HeroWindow, TheGiftOfferShowsAndBuysTheServersCommodityAndClosesWithItsOffer)
{
    using Quillmere::UI::ILHeroGiftSystem;
    using Quillmere::UI::ILHeroTrialUI;
    constexpr std::int64_t kNow = 1'800'000'000'000;
    // A fixed server time gives the countdown text below a known value.
    Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
    ILHeroGiftSystem::Instance()->Init();
    // Sends the server's whole offer list: with true it holds Bram's trial, with false it is
    // empty, which is how an offer disappears.
    const auto offer = [&](bool held)
    {
        Msg::GCxGetAllRoleHeroTrialResponse reply;
        if (held)
        {
            auto& entry = reply.SubRoleHeroTrialList().emplace_back();
            entry.SetHeroTrialId(1);  // Bram's trial; its row names commodity 2
            // 90,061 seconds are one day (86,400), one hour, one minute and one second, so every
            // field of the countdown has a 1 in it.
            entry.SetFinishTimeStamp(kNow + 90'061'000);
            entry.SetCommodityId(2);
        }
        ILHeroGiftSystem::Instance()->ReciveHeroGift(reply);
    };
    offer(true);
    ILHeroGiftSystem::Instance()->OpenCommodityDialog(1);
    h.RunSeconds(0.4);
    auto* gift = Controller<ILHeroTrialUI>(WindowType::Dialog, ILHeroTrialUI::UINAME);
    ASSERT_NE(gift, nullptr);
    auto* view = gift->CurrentView();
    ASSERT_NE(view, nullptr);
    const NodeInspector shown(view->root);
    EXPECT_TRUE(shown.Shown());
    EXPECT_EQ(view->root->Name(), "ILHeroTrialMoRenZhanshiView") << "any hero but 8";
    EXPECT_EQ(view->txt_countdown->text, "1d 01:01:01");
    EXPECT_EQ(shown.ShownChildren("rewardgroup"), 3u) << "three items, five cells";
    EXPECT_EQ(shown.ShownChildren("skillgroup"), 1u) << "Bram's one skill series";
    EXPECT_EQ(view->txt_confirm->text, ExtensionUtil::FormatCurrency(4.99f, "USD"));
    // The row's price is 0.3 of the original cost, so 4.99 is shown against about 16.63.
    EXPECT_EQ(view->txt_original_cost->text, ExtensionUtil::FormatCurrency(4.99f / 0.3f, "USD"));
    Picture("hero-gift-offer-en");
    Language("zh-CN");
    Picture("hero-gift-offer-zh-CN");

    // Bought, then the offer goes: closed, and the guide hears nothing.
    view->OnClickConfirm();
    ASSERT_EQ(player.bought.size(), 1u);
    // Commodity 2 from the server's offer, one piece of it.
    EXPECT_EQ(player.bought[0], (std::pair<std::int32_t, std::int32_t>{2, 1}));
    // The empty list takes the offer away and the dialog closes by itself. Only a closing by the
    // player may add to exhibitionsDone, which the second half checks.
    offer(false);
    h.RunSeconds(0.5);
    EXPECT_EQ(Controller<ILHeroTrialUI>(WindowType::Dialog, ILHeroTrialUI::UINAME), nullptr);
    EXPECT_EQ(player.exhibitionsDone, 0);

    // Closed by the player: the guide hears of it.
    offer(true);
    ILHeroGiftSystem::Instance()->OpenCommodityDialog(1);
    h.RunSeconds(0.4);
    gift = Controller<ILHeroTrialUI>(WindowType::Dialog, ILHeroTrialUI::UINAME);
    ASSERT_NE(gift, nullptr);
    gift->CurrentView()->OnClickClose();
    h.RunSeconds(0.5);
    EXPECT_EQ(player.exhibitionsDone, 1);
    // The server clock is static, so it is put back for the tests that follow.
    Drakmoor2::Tools::TimeTool::setServerMillisec(0);
}

TEST_F(HeroWindow, TheTrialChoiceAnswersOnceAndCloses)
{
    using Quillmere::UI::ILHeroGiftSystem;
    using Quillmere::UI::ILHeroRewardUI;
    ILHeroGiftSystem::Instance()->Init();
    struct Case
    {
        const char* press;  // empty: the mask
        bool answer;
    };
    for (const Case c : {Case{"root/btngroup/BtnOK", true}, Case{"root/btngroup/BlueBtn1", false}})
    {
        // Answers are collected in a list and not in a flag, so that a second call of the callback
        // would show as a second element.
        std::vector<bool> answers;
        ILHeroGiftSystem::Instance()->OpenTrialUI(1, [&](bool yes) { answers.push_back(yes); });
        h.RunSeconds(0.5);
        ASSERT_NE(Controller<ILHeroRewardUI>(WindowType::Dialog, ILHeroRewardUI::UINAME), nullptr) << c.press;
        if (c.answer)
        {
            Picture("hero-trial-choice-en");
            Language("zh-CN");
            Picture("hero-trial-choice-zh-CN");
            // The second choice is made in English again, as the first was.
            Language("en");
        }
        EXPECT_EQ(h.Driver().PressButton(std::string(ILHeroRewardUI::UINAME), c.press),
                  Quillmere::UI::ScriptedUiDriver::Press::Pressed);
        h.RunSeconds(0.5);
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.press;
        EXPECT_EQ(Controller<ILHeroRewardUI>(WindowType::Dialog, ILHeroRewardUI::UINAME), nullptr) << c.press;
    }
}

// The whole road against the game server peer: the log-in's role info fills the roster, then the window
// unlocks Bram, upgrades him twice with the star-up result each time, and the store agrees.
class HeroWindowAgainstPeer : public HeroWindow
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the log-in data below goes into its player and into the
        // roster it has started.
        HeroWindow::SetUp();
        GamePeerOptions options;
        options.store = folder / "players.db";
        peer = std::make_unique<GamePeer>(std::move(options));
        client = std::make_unique<GameClient>(peer->Host(), peer->RoutePort(), peer->ClientPublicKey());
        // An assertion that fails in SetUp keeps the test's body from running, while TearDown
        // still does; so client and peer may be unset there.
        ASSERT_TRUE(client->LogIn("hero-window"));
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        const auto* info = reply.As<Msg::GCxRoleInfoRespond>();
        ASSERT_NE(info, nullptr);
        for (const auto& item : info->ItemList())
        {
            player.items[item.ItemID()] = item.ItemNum();
        }
        for (const auto& resource : info->ResourceList())
        {
            player.Resource(resource.Type(), resource.NewCurValue());
        }
        player.SetCharacterId(info->CharacterID());
        // The roster is filled after the items and the current hero, so whatever listens to its
        // event finds the player complete.
        ILCharacterSystem::Instance()->ReciveCharacterList(info->Characters(), false);
    }
    void TearDown() override
    {
        // The client disconnects before its peer stops, and both are gone before the lobby they
        // fed is reset.
        client.reset();
        peer.reset();
        HeroWindow::TearDown();
    }
    // Frames until `done`, the network pumped between them.
    bool Until(const std::function<bool()>& done)
    {
        // Stops after 600 frames, so a reply that never comes fails the test instead of hanging
        // it. Pumping before the frame lets the windows draw a reply at once. The condition is
        // asked once more at the end, so it should have no side effects.
        for (int i = 0; i < 600 && !done(); ++i)
        {
            client->Pump();
            h.RunFrames(1);
        }
        return done();
    }
    // Asks the server again and does not look at the roster, so it tells what has really been
    // stored, as level row by model. A reply of another kind leaves the map empty.
    std::map<std::int32_t, std::int32_t> StoreLevels()
    {
        std::map<std::int32_t, std::int32_t> levels;
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        if (const auto* info = reply.As<Msg::GCxRoleInfoRespond>())
        {
            for (const auto& hero : info->Characters())
            {
                levels[hero.ModelID()] = hero.LevelId();
            }
        }
        return levels;
    }
    // The roster's view in the same shape as StoreLevels, so that the two can be compared whole.
    std::map<std::int32_t, std::int32_t> ClientLevels() const
    {
        std::map<std::int32_t, std::int32_t> levels;
        for (const ILCharacterData* hero : ILCharacterSystem::Instance()->GetOwnerCharacterList())
        {
            levels[hero->modelID] = hero->levelID;
        }
        return levels;
    }

    // Declared before the peer whose database lies in it, so the folder is removed after the peer
    // has gone.
    TempFolder folder{"dm-hero-window"};
    std::unique_ptr<GamePeer> peer;
    std::unique_ptr<GameClient> client;
};

TEST_F(HeroWindowAgainstPeer, UnlocksAHeroUpgradesItTwiceAndTheStoreAndRosterAgree)
{
    ILCharacterUI* window = Open();
    ASSERT_NE(window, nullptr);
    Picture("hero-window-en");
    Language("zh-CN");
    Picture("hero-window-zh-CN");
    Language("en");
    // The index is looked up by model because a hero's place in the list depends on who is owned.
    window->ClickCharacterIconHandler(window->GetCharacterIndexByCfgID(kBram));
    h.RunFrames(1);
    Picture("hero-window-locked-en");
    Language("zh-CN");
    Picture("hero-window-locked-zh-CN");
    Language("en");
    Press("cinfo/unlockbtn");
    // The id leaves 0 only when the server's reply has reached the roster, so this waits for the
    // whole round trip.
    ASSERT_TRUE(Until([] { return ILCharacterSystem::Instance()->GetCharacterData(kBram)->id != 0; }));
    // Bram stays selected though he moved to the owned heroes.
    ASSERT_NE(window->SelectedIndex(), -1);
    // The check for -1 comes first because the index is turned into an unsigned number here.
    EXPECT_EQ(window->List()[static_cast<std::size_t>(window->SelectedIndex())]->modelID, kBram);
    EXPECT_TRUE(Shown("cinfo/UpgradeBtn"));

    for (const int level : {2, 3})
    {
        Press("cinfo/UpgradeBtn");
        ASSERT_TRUE(Until([this] { return Starup() != nullptr; })) << "level " << level;
        h.RunSeconds(0.4);
        EXPECT_EQ(ILCharacterSystem::Instance()->GetCharacterData(kBram)->Level(), level);
        // The result shows as many stars as the level just reached: two the first time, three the
        // second.
        EXPECT_EQ(NodeInspector(Starup()->root).ShownChildren("RewardContent/starc"),
                  static_cast<std::size_t>(level));
        if (level == 3)
        {
            Picture("hero-starup-en");
            Language("zh-CN");
            Picture("hero-starup-zh-CN");
            Language("en");
        }
        // The result is closed on each pass, so that the next Until waits for a new one and does
        // not find the old dialog still active.
        Starup()->Close();
        h.RunSeconds(0.5);
        EXPECT_EQ(ILCharacterSystem::Instance()->GetStarupData().roledata, nullptr)
            << "hiding empties the record";
    }
    Picture("hero-window-upgraded-en");
    Language("zh-CN");
    Picture("hero-window-upgraded-zh-CN");
    EXPECT_EQ(StoreLevels(), ClientLevels());
    // Row 1006 is Bram's third level, where the two upgrades have taken him.
    EXPECT_EQ(ClientLevels().at(kBram), 1006);
    // The next step costs gold and pieces the player lacks: refused on the client, nothing sent.
    player.items[kPieces] = 0;
    Press("cinfo/UpgradeBtn");
    h.RunSeconds(0.5);
    // Pumping gives a reply the chance to arrive, had a request gone out; the level in the store
    // then shows that none was carried out.
    client->Pump();
    EXPECT_EQ(StoreLevels().at(kBram), 1006);
}

TEST_F(HeroWindowAgainstPeer, AnUpgradePlaysItsEffectAtTheModelOverTheStarupBackdropUnderItsDialog)
{
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    ILCharacterUI* window = Open();
    ASSERT_NE(window, nullptr);
    window->ClickCharacterIconHandler(window->GetCharacterIndexByCfgID(kBram));
    h.RunFrames(1);
    Press("cinfo/unlockbtn");
    ASSERT_TRUE(Until([] { return ILCharacterSystem::Instance()->GetCharacterData(kBram)->id != 0; }));
    Press("cinfo/UpgradeBtn");
    ASSERT_TRUE(Until([this] { return Starup() != nullptr; }));
    // A short wait only: the burst has to be still playing for the checks below.
    h.RunSeconds(0.1);
    Picture("hero-upgrade-effect");
    auto* slot = window->root->GetGameObject().GetTransform().Find("RoleSlot");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(window->UpgradeEffect(), nullptr);
    auto* upgrade = &window->UpgradeEffect()->GetTransform();
    EXPECT_EQ(upgrade->Parent(), slot) << "played on the model's slot";
    EXPECT_EQ(upgrade->GetGameObject().Name(), ILCharacterUI::UI_UPGRADE_EFFECT);
    auto* starup = Starup();
    // The dialog's order is the reference for the layers beneath it: the mask at 6 below, the
    // backdrop at 5 below, then the dialog itself.
    const int dialogOrder = starup->windowRoot->sortingOrder;
    struct Case
    {
        const char* what;
        Quillmere::Tool::ParticlePlayData* effect;
        // When this is empty the effect's canvas must not override sorting, so it keeps its place
        // among the window's own elements.
        std::optional<int> order;  // none: drawn with the window's canvas
    };
    const Case cases[] = {
        {"upgrade at the model",
         upgrade->GetGameObject().GetComponent<Quillmere::Tool::ParticlePlayData>(),
         {}},
        {"star-up backdrop", starup->BackgroundEffect(), dialogOrder - 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.effect, nullptr);
        EXPECT_TRUE(c.effect->IsPlaying());
        EXPECT_TRUE(c.effect->GetGameObject().ActiveInHierarchy());
        const auto* canvas = c.effect->GetGameObject().GetComponent<dm::engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->overrideSorting, c.order.has_value());
        if (c.order)
        {
            EXPECT_EQ(canvas->sortingOrder, *c.order);
        }
    }
    ASSERT_NE(starup->MaskCanvas(), nullptr);
    EXPECT_EQ(starup->MaskCanvas()->sortingOrder, dialogOrder - 6) << "the mask under the backdrop";
    // The upgrade burst ends after its time and is parked; the backdrop runs until its dialog hides.
    h.RunSeconds(1.5);
    // The node is switched off and not destroyed, which is why it can still be asked here.
    EXPECT_FALSE(upgrade->GetGameObject().ActiveSelf());
    EXPECT_TRUE(starup->BackgroundEffect()->IsPlaying());
    starup->Close();
    h.RunSeconds(0.5);
    EXPECT_FALSE(starup->BackgroundEffect()->IsPlaying()) << "stopped when its dialog hides";
    // Closed mid-burst, the window stops its effect; destroyed, its player takes every copy with it.
    window->PlayUpgradeEffect();
    ASSERT_NE(window->UpgradeEffect(), nullptr);
    // Fetched again, because the new burst may run on another copy than the first one did.
    upgrade = &window->UpgradeEffect()->GetTransform();
    ASSERT_TRUE(upgrade->GetGameObject().ActiveSelf());
    WindowManager::CloseWindow(kHeroWindow, WindowType::Window, false);
    h.RunSeconds(0.4);
    // After 0.4 s the burst would still be running by itself, so it is the closing of the window
    // that switched it off.
    EXPECT_FALSE(upgrade->GetGameObject().ActiveSelf());
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests
