/*
 * Builds server records by hand, feeds them to the adventure model and checks what the real
 * windows make of them: state, buttons, hero lists, price, rewards, pictures and animations. The
 * fixture pins the server clock and fills the singletons the windows read, Data() replaces the
 * account and its one event, and Open() or Choose() brings a window up and hands back its
 * controller. A window already open is told of new records by a Refresh(), a SecondTick() or a
 * published event, so the tests make that call before they look again. Clock, singletons and
 * condition facts are shared by the whole process and are put back after use.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/text/UINumberJump.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/adventure/ILAdventureSystem.h"
#include "lobby/adventure/ui/ILAdventureUI.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILCampaignAssets.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Drakmoor2::Tools::TimeTool;
using Quillmere::UI::AdventureState;
using Quillmere::UI::CharactertBtnState;
using Quillmere::UI::ILAdventureChooseHeroUI;
using Quillmere::UI::ILAdventureSystem;
using Quillmere::UI::ILAdventureUI;
using Quillmere::UI::ILCampaignAssets;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// Fixed server time in milliseconds. Finish and refresh times are offsets from it, so 90 minutes
// is 90 * 60'000 = 5'400'000, and no result depends on the machine's clock.
constexpr std::int64_t kNow = 1'800'000'000'000;

// Answers null for a window that was never opened, one that is closed and one run by another type,
// so a single ASSERT_NE at the caller covers all three. The pointer is borrowed: the window record
// keeps ownership.
template <class T>
T* Controller(WindowType layer, std::string_view name)
{
    auto* window = WindowManager::GetWindowCacheByName(layer, std::string(name));
    return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
}

bool Has(const std::vector<std::string>& shown, const std::string& name)
{
    return std::find(shown.begin(), shown.end(), name) != shown.end();
}

// The bottom bar's buttons switched on, by their names below "leftBtn" and "btnRight".
std::vector<std::string> ShownButtons(const Quillmere::UI::ILAdventureUI& window)
{
    const NodeInspector bottom = NodeInspector(window.root).At("lower/bottom");
    std::vector<std::string> shown;
    for (const std::string path :
         {"leftBtn/cancleAdventureBtn", "leftBtn/advancedAdventureBtn", "leftBtn/updateAdventureBtn",
          "btnRight/beginAdventureBtn", "btnRight/buyCountAdventureBtn", "btnRight/aKeyJoinBtn",
          "btnRight/instantlyCompleteBtn", "btnRight/receiveAwardBtn"})
    {
        if (bottom.Shown(path))
        {
            // Keeps what follows the slash: "leftBtn/updateAdventureBtn" has it at index 7 and
            // gives "updateAdventureBtn". Names come out in the order of the list above, which
            // matters to a test that compares the whole vector.
            shown.push_back(path.substr(path.find('/') + 1));
        }
    }
    return shown;
}

// The sample adventure: map 1 open with two slots, map 2 behind breakthrough chapter 1; event 1 a
// 90-minute patrol giving 1000 gold; the heroes Ash (11, level 2) and Bram (12, level 1).
class AdventureWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        // The clock is pinned before the systems start, so whatever they read from it during Init
        // is already the test's time.
        TimeTool::setServerMillisec(kNow);
        Quillmere::Core::ConditionMgr::Instance()->Init();
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        // The item cells look up resources by their link.
        Quillmere::UI::ILItemSystem::Instance()->Init();
        std::vector<Msg::SubCharacterInfo> list(2);
        list[0].SetID(11);
        list[0].SetModelID(1);
        // A level id is not the level: 1002 is Ash's level 2 while 1003 is Bram's level 1.
        // Ordering by the id would put Bram first, the reverse of what the one-key choice must
        // give.
        list[0].SetLevelId(1002);
        list[1].SetID(12);
        list[1].SetModelID(3);
        list[1].SetLevelId(1003);
        Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
        Model().Init();
    }
    void TearDown() override
    {
        // Windows go first, while the model and the systems they read still exist.
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
        Quillmere::Core::ConditionMgr::Destroy();
        TimeTool::setServerMillisec(0);
    }
    static ILAdventureSystem& Model() { return *ILAdventureSystem::Instance(); }
    // The account half of the data: map 1 is the one unlocked map, the second list carries its
    // slot count, and the next refresh is an hour after kNow. Kept apart from Data() so a test can
    // renew the account without touching the event.
    static Msg::SubRoleAdventureInfo Account(int remain, std::int32_t slots)
    {
        Msg::SubRoleAdventureInfo account;
        account.SetNextRefreshTime(kNow + 3'600'000);
        account.SetRemainAdventureNum(remain);
        account.UnlockMapIds() = {1};
        account.UnlockDispatchCharacterNums() = {slots};
        return account;
    }
    // Replaces the account and all events with event 7 on map 1. The finish time picks the state:
    // 0 is an offered event, a time after the clock a running one, a time before it a finished
    // one. The heroes belong to the event, so an empty list also drops a team chosen earlier.
    static void Data(std::int64_t finish, std::vector<std::int64_t> heroes, int remain = 3,
                     std::int32_t slots = 2)
    {
        Msg::SubRoleAdventureInfo account = Account(remain, slots);
        std::vector<Msg::SubRoleAdventureEventInfo> events(1);
        events[0].SetEventId(7);
        events[0].SetEventModelId(1);
        events[0].SetAdventureMapId(1);
        events[0].SetFinishTime(finish);
        events[0].CharaterIds() = std::move(heroes);
        auto& random = events[0].RandAwardItems().emplace_back();
        random.SetItemID(86);
        random.SetItemchangeNum(5);
        // Only a started event carries its base reward in the record. For an offered one the
        // window has to work out the preview from the event's table row.
        if (finish != 0)
        {
            auto& base = events[0].BaseAwardItems().emplace_back();
            base.SetItemID(85);
            base.SetItemchangeNum(1000);
        }
        Model().InitAllInfo(&account, events);
    }
    ILAdventureUI* Open()
    {
        WindowManager::OpenWindow(std::string(ILAdventureUI::UINAME));
        // Lets the opening play out before the controller is looked up.
        h.RunSeconds(0.5);
        return Controller<ILAdventureUI>(WindowType::Window, ILAdventureUI::UINAME);
    }
    // The hero choice, opened from map 1's first slot.
    ILAdventureChooseHeroUI* Choose(ILAdventureUI& window)
    {
        // Calls the click handler directly, so no cell has to be found and tapped. The choice
        // opens on the dialog layer, above the window, which stays active underneath.
        window.CharacterChooseOnClick(1, CharactertBtnState::noWear, "");
        h.RunSeconds(0.5);
        return Controller<ILAdventureChooseHeroUI>(WindowType::Dialog, ILAdventureChooseHeroUI::UINAME);
    }
    // The refill repeats the calls that led to the pictured state, so a caller whose state needs a
    // click after the redraw has to put that click in as well.
    void Pictures(const std::string& name, const std::function<void()>& refill = {})
    {
        dm::tests::Pictures(h, DM_ADVENTURE_PICTURES, name, refill);
    }

    // Declared before the harness and so destroyed after it: the capture is still in place while
    // the harness shuts down.
    LogCapture logs;
    LobbyHarness h;
};

// Follows one offered event through its buttons: first the one-key choice, then, with a team in
// place, the start button, and the purchase button once no dispatch is left.
TEST_F(AdventureWindows, AnOfferedEventOffersTheOneKeyChoiceThenStartsWithTheChosenHeroes)
{
    Data(0, {});
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->nowMapId, 1);
    EXPECT_EQ(window->adventureState, AdventureState::NotStart);
    EXPECT_TRUE(Has(ShownButtons(*window), "aKeyJoinBtn"));
    EXPECT_TRUE(Has(ShownButtons(*window), "updateAdventureBtn"));
    ASSERT_EQ(window->baseAmounts.size(), 1u);
    window->AKeyJoinOnClick();
    EXPECT_EQ(*Model().GetNowCharacterIds(), (std::vector<std::int64_t>{11, 12})) << "highest level first";
    EXPECT_TRUE(Has(ShownButtons(*window), "beginAdventureBtn"));
    EXPECT_TRUE(Has(ShownButtons(*window), "advancedAdventureBtn")) << "a free dispatch is left";
    // Whole-number division drops the remainder: (2 + 1) * 10 = 30, and 30 / 100 is 0. On that
    // formula the team's levels would have to add up to 10 before the bonus reaches 1.
    EXPECT_EQ(window->nowCharacterValue, 0) << "levels 2 + 1 at rate 10: 30 / 100";
    Pictures("adventure-offered",
             [window]
             {
                 window->Refresh();
                 window->AKeyJoinOnClick();
             });

    // Out of free dispatches the same button asks to buy one.
    Data(0, {}, 0);
    // The new data came with an empty hero list, so after the redraw the team has to be chosen
    // again before the start button's place can show the purchase.
    window->Refresh();
    window->AKeyJoinOnClick();
    EXPECT_TRUE(Has(ShownButtons(*window), "buyCountAdventureBtn"));
    EXPECT_FALSE(Has(ShownButtons(*window), "advancedAdventureBtn"));
}

// Moves the clock by hand through one 90-minute event: at the start, after 60 minutes, and one
// minute past the end.
TEST_F(AdventureWindows, ARunningEventShowsItsHeroesAndAPriceThatFollowsTheClock)
{
    Data(kNow + 90 * 60'000, {11});
    // Makes the running team the model's current selection before the window draws, since the
    // window shows the heroes of that selection.
    Model().SetNowCharacterIds(Model().GetCharacterIdsInMap(1));
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->adventureState, AdventureState::Ing);
    EXPECT_TRUE(Has(ShownButtons(*window), "instantlyCompleteBtn"));
    EXPECT_TRUE(Has(ShownButtons(*window), "cancleAdventureBtn"));
    const std::int32_t before = window->costCount;
    EXPECT_GT(before, 0);
    Pictures("adventure-running", [window] { window->Refresh(); });
    // 30 of the 90 minutes are left. Only the tick runs here, without a Refresh(), so the lower
    // price proves that the tick itself works it out again.
    TimeTool::setServerMillisec(kNow + 60 * 60'000);
    window->SecondTick();
    EXPECT_LT(window->costCount, before);

    TimeTool::setServerMillisec(kNow + 91 * 60'000);
    window->Refresh();
    EXPECT_EQ(window->adventureState, AdventureState::Complete);
    // Comparing the whole list also proves that the cancel and instant-finish buttons are gone,
    // which a Has() check would not.
    EXPECT_EQ(ShownButtons(*window), (std::vector<std::string>{"receiveAwardBtn"}));
}

// The dialog works on the list the model holds for the map, not on a draft: a click changes the
// model at once, before OK is pressed.
TEST_F(AdventureWindows, TheHeroChoiceEditsTheMapsOwnListAndOnlyWithinItsSlots)
{
    Data(0, {});
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    auto* choose = Choose(*window);
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->characterUnlockNum, 2);
    ASSERT_EQ(choose->roster.size(), 2u);
    // The argument is a position in the roster, not a hero id: position 1 is Bram, id 12.
    choose->ChooseClick(1);
    EXPECT_EQ(*Model().GetCharacterIdsInMap(1), (std::vector<std::int64_t>{12})) << "the map's own list";
    Pictures("adventure-choose",
             [choose]
             {
                 choose->CharactersInfo();
                 choose->CharacterChoose();
             });
    choose->OKOnClick();
    h.RunSeconds(0.5);
    // One hero in two slots is enough for the start button, so a team need not be full.
    EXPECT_TRUE(Has(ShownButtons(*window), "beginAdventureBtn"));
}

// The sample heroes have no frame picture: every hero cell falls back to the hero's portrait, and a
// portrait from the atlas shows its own part of the sheet.
TEST_F(AdventureWindows, EveryHeroCellShowsTheHerosPortrait)
{
    const std::string ui(ILAdventureUI::UINAME);
    // Returns void because the ASSERT macros need it. A failed one leaves only this lambda, and
    // the test goes on to the next path; the trace tells which cell failed.
    auto sheetPart = [&](const std::string& path)
    {
        SCOPED_TRACE(path);
        auto* node = h.Driver().FindIn(ui, path);
        ASSERT_NE(node, nullptr);
        auto* raw = node->GetGameObject().GetComponent<dm::engine::ui::RawImage>();
        ASSERT_NE(raw, nullptr);
        ASSERT_NE(raw->texture, nullptr) << "no portrait: a plain square";
        // A rectangle over the whole texture is 1 by 1, an area of 1.0. A portrait cut from a
        // sheet is smaller, for example 0.25 * 0.25 = 0.0625.
        EXPECT_LT(raw->uvRect.width * raw->uvRect.height, 1.0f) << "the whole atlas, not the portrait";
    };
    Data(kNow + 90 * 60'000, {11});
    Model().SetNowCharacterIds(Model().GetCharacterIdsInMap(1));
    ASSERT_NE(Open(), nullptr);
    // The same hero is drawn by two separate cells, one moving on the map and one in the bottom
    // bar, and each loads its own picture.
    sheetPart("root/map0/info/characterIconsMove/ILAdventureHeroIcon");
    sheetPart("root/lower/bottom/charactersDispatching/characterDispatch0/bg/characterIcon");

    Data(0, {});
    // Without this the selection would still hold the running team, and the slot checked below
    // could show a hero left over from the first half.
    Model().SetNowCharacterIds({});
    // The window is still open from the first half, so it is looked up again instead of being
    // opened a second time.
    auto* window = Controller<ILAdventureUI>(WindowType::Window, ILAdventureUI::UINAME);
    ASSERT_NE(window, nullptr);
    window->Refresh();
    window->AKeyJoinOnClick();
    auto* slot = h.Driver().FindIn(ui, "root/lower/bottom/characters/characterCell0/characterIcon");
    ASSERT_NE(slot, nullptr);
    auto* image = slot->GetGameObject().GetComponent<dm::engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "portrait_ash") << "the highest level hero takes the first slot";
    EXPECT_FALSE(image->sprite->placeholder);
}

TEST_F(AdventureWindows, ASlotUnlockedFromTheOpenDialogTakesAHeroWithoutReopening)
{
    // Three dispatches are the default anyway; they are spelled out to reach the last argument, a
    // single slot.
    Data(0, {}, 3, 1);
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    auto* choose = Choose(*window);
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->characterUnlockNum, 1);
    choose->ChooseClick(0);
    // The only slot is taken by now, so this click must change nothing: it neither adds Bram nor
    // pushes Ash out.
    choose->ChooseClick(1);
    EXPECT_EQ(*Model().GetNowCharacterIds(), (std::vector<std::int64_t>{11})) << "one slot, one hero";

    // The unlock answer: the model takes the new count and announces it.
    const Msg::SubRoleAdventureInfo unlocked = Account(3, 2);
    // Only the account is renewed. Ash stays chosen, which the final list of 11 and 12 depends on.
    Model().InitAdventure(&unlocked);
    // The event carries no count, so the model has to hold the new one before this is published.
    // With the two calls swapped the dialog would read the old number.
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::ADVENTURE_CHARACTER_SLOTUNLOCK);
    EXPECT_EQ(choose->characterUnlockNum, 2);
    choose->ChooseClick(1);
    EXPECT_EQ(*Model().GetNowCharacterIds(), (std::vector<std::int64_t>{11, 12}));

    // Closed, it no longer follows the announcement.
    choose->ExitOnClick();
    h.RunSeconds(0.5);
    const Msg::SubRoleAdventureInfo more = Account(3, 3);
    Model().InitAdventure(&more);
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::ADVENTURE_CHARACTER_SLOTUNLOCK);
    // The model now says 3, and the dialog keeps the 2 it had when it closed. Reading it here
    // needs the closed dialog's controller to be still held by its window record.
    EXPECT_EQ(choose->characterUnlockNum, 2);
}

TEST_F(AdventureWindows, AMonthCardNamesItselfAndAddsItsBonusToTheRewardPreview)
{
    // The setting is in hundredths of a percent, so dividing by 100 leaves whole percents. A
    // setting of 2000, for instance, would give 20 and turn a reward of 1000 into 1200.
    const std::int32_t card = ILConstCfg::MonthlyCardPrivilege() / 100;
    ASSERT_GT(card, 0);
    Data(0, {});
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->baseAmounts.empty());
    const std::int64_t without = window->baseAmounts[0];
    // Reads the label afresh on each call, so the same lambda serves before and after the card. It
    // answers an empty optional when there is no such label.
    const auto line = [this]
    { return h.Driver().ReadLabel(std::string(ILAdventureUI::UINAME), "root/lower/bottom/privilegeTips"); };
    ASSERT_TRUE(line().has_value());
    // Compares with the translated term rather than fixed words, so the check holds in whatever
    // language the terms are loaded.
    EXPECT_NE(line()->find(Quillmere::UI::UiTerms::Translate("ADVENTURE_UI_36")), std::string::npos);

    Quillmere::UI::ILActivitySystem::Instance()->ReciveGetRoleMonthCardInfo(true, std::nullopt);
    window->Refresh();
    EXPECT_NE(line()->find(Quillmere::UI::UiTerms::Translate("ADVENTURE_UI_37")), std::string::npos);
    ASSERT_FALSE(window->baseAmounts.empty());
    // Amounts are whole numbers, so a difference of up to 1 leaves room for rounding.
    EXPECT_NEAR(static_cast<double>(window->baseAmounts[0]),
                static_cast<double>(without) * (1.0 + card / 100.0), 1.0);
    Pictures("adventure-month-card", [window] { window->Refresh(); });

    // The dispatch bonus counts from the value shown before to the new one rather than jumping.
    window->beforeCharacterValue = 40;
    window->AKeyJoinOnClick();
    auto* go = ExtensionUtil::FindGo(window->root->GetTransform(), "lower/bottom/characterBuffTips");
    auto* jump = go != nullptr ? go->GetComponent<UINumberJump>() : nullptr;
    ASSERT_NE(jump, nullptr);
    // Checked straight after the click, before any frame has run: the count must have begun but
    // not finished. One second later it must be over.
    EXPECT_FALSE(jump->isEnd);
    EXPECT_EQ(jump->end, static_cast<float>(window->nowCharacterValue));
    h.RunSeconds(1.0);
    EXPECT_TRUE(jump->isEnd);
}

TEST_F(AdventureWindows, RewardsAreItemCellsWithTheirCountsAndTheMapCellShowsItsItemWithout)
{
    Data(0, {});
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->baseAmounts.empty());
    const std::string ui(ILAdventureUI::UINAME);
    // The path inside a slot to the shared item view, the same for all three cells, so only the
    // slot part differs between the cases.
    const std::string cell = "/ILCompoundItemView/itemg/gp0/";
    const struct
    {
        std::string slot;
        bool counted;
    } cases[] = {
        {"root/lower/bottom/reward/baseReward/views/ILAdventureItemCell", true},
        {"root/lower/bottom/reward/randomReward/ILAdventureItemCell", true},
        {"root/map0/info/mapBg/item/ILAdventureItemCell", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slot);
        auto* slot = h.Driver().FindIn(ui, c.slot);
        ASSERT_NE(slot, nullptr);
        // The slot's own text stand-ins give way to the shared cell.
        auto* name = slot->Find("name");
        EXPECT_TRUE(name == nullptr || !name->GetGameObject().ActiveSelf());
        auto* icon = h.Driver().FindIn(ui, c.slot + cell + "icon");
        ASSERT_NE(icon, nullptr);
        // The icon must really be visible, so all its parents have to be on too. The count below
        // is judged by its own switch alone, since that is what tells the map's cell from the
        // reward cells.
        EXPECT_TRUE(icon->GetGameObject().ActiveInHierarchy());
        auto* count = h.Driver().FindIn(ui, c.slot + cell + "numtxt");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->GetGameObject().ActiveSelf(), c.counted);
    }
    // The expected text is built from the window's own amount, so label and preview cannot drift
    // apart. A missing label gives an empty optional and fails as well.
    EXPECT_EQ(h.Driver().ReadLabel(ui, cases[0].slot + cell + "numtxt"),
              "x" + Util::GetTextNumberLongKMBT(window->baseAmounts[0]));
}

TEST_F(AdventureWindows, AnEventTheTablesLackIsNamedAndTheWindowShowsWhatItCan)
{
    Data(0, {});
    Msg::SubRoleAdventureEventInfo unknown;
    unknown.SetEventId(8);
    unknown.SetEventModelId(99);
    unknown.SetAdventureMapId(1);
    unknown.RandAwardItems().emplace_back().SetItemID(86);
    // Event 8 lands on the same map as event 7 and takes its place there. Its model id 99 has no
    // table row, while the record itself is complete enough to draw from.
    Model().InitSingleAdventureEvent(&unknown);
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->eventCfg, nullptr);
    EXPECT_TRUE(window->baseAmounts.empty()) << "no row, no preview";
    // No finish time was set on the record, so the window takes the event as offered, just as it
    // does a known one.
    EXPECT_TRUE(Has(ShownButtons(*window), "aKeyJoinBtn")) << "the buttons still follow the record";
}

TEST_F(AdventureWindows, APictureNameThatWouldLeaveItsFolderIsRefused)
{
    // The names cover a step to the parent, an absolute path, a backslash, a step hidden in the
    // middle, a zero byte and an empty part. The zero byte needs the explicit length 3, because a
    // plain literal would end at "a" and test an ordinary name.
    for (const std::string& bad : std::vector<std::string>{"../secret", "/etc/passwd", "a\\b", "a/../../b",
                                                           std::string("a\0b", 3), "a//b"})
    {
        EXPECT_FALSE(ILCampaignAssets::IsSafeName(bad)) << bad;
        EXPECT_FALSE(ILCampaignAssets::HeroFramePath(bad, 1).has_value()) << bad;
    }
    EXPECT_EQ(ILCampaignAssets::HeroFramePath("hero_ash", 1).value_or(""), "Assets/Sprites/Bg/hero_ash.png");
    // A slash alone is no reason to refuse: a name in a subfolder passes and comes back unchanged.
    EXPECT_EQ(ILCampaignAssets::Checked("icons/stage_1", "ChallengeStage", 1), "icons/stage_1");
}

TEST_F(AdventureWindows, AMapWhoseConditionsAreMetInvitesATapWithItsUnlockEffectOverTheWindow)
{
    using Quillmere::Core::ConditionFacts;
    // Turns an effect's name into its prefab path. It has to be in place before the window opens,
    // since the map cells ask for their effect while they are drawn.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    // These facts satisfy map 2's condition, yet the account still unlocks map 1 only. Map 2 is
    // therefore ready to be unlocked but not unlocked, the state in which the effect shows.
    ConditionFacts::breakthroughChapterPassed = [](int, bool) { return true; };
    ConditionFacts::breakthroughLevelUnlocked = [](int, int, bool) { return true; };
    Data(0, {});
    auto* window = Open();
    ASSERT_NE(window, nullptr);
    // Cells count from 0: index 0 is map 1 and index 1 is map 2.
    const auto& unlocked = window->Map(0);
    const auto& waiting = window->Map(1);
    ASSERT_TRUE(waiting.conditionsMet) << "map 2 asks for a passed chapter";
    EXPECT_EQ(unlocked.UnlockEffect(), nullptr) << "an unlocked map has no unlock effect";
    auto* effect = waiting.UnlockEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetTransform().Parent()->GetGameObject().Name(), "unlock");
    const auto* canvas = effect->GetGameObject().GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // One above the window's own order draws the effect over the panel.
    EXPECT_EQ(canvas->sortingOrder, window->windowRoot->sortingOrder + 1);
    dm::tests::Snap(h, DM_ADVENTURE_PICTURES, "adventure-unlock-effect");
    // It keeps inviting, and a redraw replays the same copy.
    h.RunSeconds(2.0);
    EXPECT_TRUE(effect->GetGameObject().ActiveSelf());
    window->Refresh();
    h.RunFrames(2);
    // The same pointer as before the redraw: a new copy per Refresh() would pile up effects under
    // the cell.
    EXPECT_EQ(waiting.UnlockEffect(), effect);
    // The window is closed and its closing played out before the facts and the handler are
    // cleared, so nothing on screen still relies on them.
    WindowManager::CloseWindow(std::string(ILAdventureUI::UINAME), WindowType::Window, false);
    h.RunSeconds(0.4);
    ConditionFacts::Clear();
    Quillmere::Define::PathDefine::ClearHandlers();
}

// The unlocked map's animation runs while the model watches its event (a finish time) and rests at its
// built scale otherwise; a locked map never animates, and a redraw does not restart a running one.
TEST_F(AdventureWindows, AMapAnimatesWhileItsEventIsWatchedAndRestsOtherwise)
{
    struct Case
    {
        const char* what;
        std::int64_t finish;
        bool animates;
    };
    // The finished case ended a minute before the clock and still animates: what counts is a
    // finish time other than 0, not whether that time is still to come.
    for (const Case& c : {Case{"offered", 0, false}, Case{"running", kNow + 90 * 60'000, true},
                          Case{"finished", kNow - 60'000, true}})
    {
        SCOPED_TRACE(c.what);
        Data(c.finish, c.finish != 0 ? std::vector<std::int64_t>{11} : std::vector<std::int64_t>{});
        auto* window = Open();
        ASSERT_NE(window, nullptr);
        auto* anim = window->Map(0).MapAnim();
        ASSERT_NE(anim, nullptr) << "the panel's map cell carries its animation";
        EXPECT_EQ(anim->IsPlaying(), c.animates);
        ASSERT_NE(window->Map(1).MapAnim(), nullptr);
        EXPECT_FALSE(window->Map(1).MapAnim()->IsPlaying()) << "a locked map";
        if (c.animates)
        {
            h.RunSeconds(0.3);
            const float played = anim->Time();
            EXPECT_GT(played, 0.0F);
            window->Refresh();
            // A restart would put the time back to 0, below the value read after 0.3 seconds.
            // Equal is allowed because no frame runs in between.
            EXPECT_GE(anim->Time(), played) << "a redraw keeps it going";
            // The event given up: the next redraw stops it at its rest pose.
            Data(0, {});
            window->Refresh();
            EXPECT_FALSE(anim->IsPlaying());
            EXPECT_FLOAT_EQ(anim->GetTransform().LocalScale().x, 1.0F);
        }
        WindowManager::CloseWindow(std::string(ILAdventureUI::UINAME), WindowType::Window, false);
        // Lets the close finish, so the next case opens the window anew instead of meeting the one
        // on its way out.
        h.RunSeconds(0.4);
    }
}

}  // namespace
}  // namespace dm::tests
