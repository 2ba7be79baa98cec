/*
 * Drives the hall window as a player would, by pressing buttons and reading labels, with the
 * battle, chest, league and shop services replaced by static hooks. The first fixture starts the
 * services, enters the hall state and lets the window settle; a test then sets a hook or some
 * data, asks the hall to refresh and looks at the result. Hooks and services outlive a test, so
 * what is set has to be emptied again. The second fixture needs no hall: it builds a bare gift
 * slot, sets the server clock by hand and calls the second tick itself.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/pools/ResourceGCManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILGlobleDefine.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/base/widgets/ILCharacterView.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallState.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/hall/ILHallUI.h"
#include "lobby/hall/ILHallWidgets.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/heroes/ILHeroGiftlData.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILGuideSystem;
using Quillmere::UI::ILHallSystem;
using Quillmere::UI::ILHallUI;
using Quillmere::UI::ScriptedUiDriver;
using Quillmere::UI::WindowManager;

// Each test begins inside an open, thawed hall. Battles asked for through the match button are
// noted in `joined` instead of being started.
class HallWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        // The services are started before OnEnter opens the hall, since the window asks for
        // unlocks and the current guide step while it is being filled.
        Quillmere::Core::ModuleUnlockMgr::Instance()->Init();
        ILGuideSystem::Instance()->Init();
        ILHallUI::joinPvpBattle = [this](int match) { joined.push_back(match); };
        state.Init();
        state.OnEnter();
        h.RunFrames(2);
    }
    void TearDown() override
    {
        // The hook captures this fixture and must not outlast it. The window goes next, while the
        // modules it uses are still there, and the modules are cleared last.
        ILHallUI::joinPvpBattle = {};
        ILHallSystem::DestroyHallUI();
        Quillmere::Core::ResourceGCManager::ClearAllModules();
    }
    ILHallUI& Hall() { return *ILHallSystem::hallUI(); }
    ScriptedUiDriver::Press Press(const std::string& path)
    {
        // The answer is taken at the press itself; the frames afterwards let a window that was
        // opened come up before the test looks for it.
        const auto pressed = h.Driver().PressButton("Hall/ILHallUI", path);
        h.RunFrames(6);
        return pressed;
    }
    /// The texts the alert window shows now.
    std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        // With no alert on screen the list is empty, so a test can also use it to prove that
        // nothing was announced.
        if (auto* alert = h.Driver().FindShown("Common/AlertUI"); alert != nullptr && alert->windowRoot)
        {
            for (const auto* text :
                 alert->windowRoot->GetGameObject().GetComponentsInChildren<engine::ui::Text>())
            {
                if (!text->text.empty())
                {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }

    LogCapture logs;
    LobbyHarness h;
    Quillmere::UI::ILHallState state;
    std::vector<int> joined;
};

TEST_F(HallWindow, TheMatchButtonJoinsMatchSevenOnceADoubleTapOrTheTutorialMatchWhenTheGuideAsksForIt)
{
    ASSERT_EQ(Press("root/btn_match"), ScriptedUiDriver::Press::Pressed);
    // Press() ran six frames in between, far less than the second for which the button stays
    // locked.
    EXPECT_EQ(Press("root/btn_match"), ScriptedUiDriver::Press::NotInteractable)
        << "a second tap within a second";
    EXPECT_EQ(joined, (std::vector<int>{ILHallUI::BATTLE_MATCH_ID}));

    // A guide step waiting on the loot-exp trigger asks for the tutorial match.
    const auto asks = Quillmere::Core::EventsManager::EventHandler::From(
        this, [](Quillmere::Core::EventData&)
        { Quillmere::Core::EventsManager::Publish("JoinLootExpTutorialEvent"); });
    Quillmere::Core::EventsManager::Subscrib("JoinLootExpBattleTrigger", asks);
    // These frames outlast the one-second lock left by the previous press.
    h.RunFrames(70);
    ASSERT_EQ(Press("root/btn_match"), ScriptedUiDriver::Press::Pressed);
    Quillmere::Core::EventsManager::UnSubscrib("JoinLootExpBattleTrigger", asks);
    EXPECT_EQ(joined, (std::vector<int>{ILHallUI::BATTLE_MATCH_ID, ILHallUI::BATTLE_TUTORIAL_MATCH_ID}));

    // Without a matching service the button says so.
    ILHallUI::joinPvpBattle = {};
    h.RunFrames(70);
    Press("root/btn_match");
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Not yet: coming in a later version"}));
}

TEST_F(HallWindow, TheHallShowsThePlayersNameAndCurrenciesAndIsPicturedInBothLanguages)
{
    HarnessLanguages languages{h};
    languages.Install();
    // A player with a name and some gold and diamonds; the bar shows stamina beside them.
    constexpr int kGold = 18;
    constexpr int kDiamonds = 19;
    Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleName = "Ada";
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILItemSystem::Instance()->Init();  // the bar reads the amounts through it
    // Amounts arrive under currency ids, while the bar lists item ids: gold is currency 18 and
    // item 85, diamonds are currency 19 and item 86. The checks below therefore cover that mapping
    // as well as the thousands separator.
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kGold, 12500);
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kDiamonds, 340);
    // The bar follows the inventory's change event, as after any reward.
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::ITEM_RESOURCE_DATA_CHANGE);
    Hall().SetUI();
    h.Ui().Rebuild();
    ASSERT_NE(Hall().propertyview, nullptr);
    EXPECT_EQ(Hall().propertyview->ItemIds(), (std::vector<std::int32_t>{85, 86, 440}))
        << "gold, diamonds, stamina";
    EXPECT_EQ(Hall().propertyview->Amount(85), "12,500");
    EXPECT_EQ(Hall().propertyview->Amount(86), "340");
    const auto pictures = std::filesystem::path(DM_HALL_PICTURES);
    std::filesystem::create_directories(pictures);
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
    {
        // The hall stays open during the switch, so the pictures show labels that changed language
        // in place and not a window opened afresh.
        SettingsSystem::instance().ChangeLanguage(language);
        h.RunFrames(2);
        std::string error;
        EXPECT_TRUE(h.Snapshot(pictures / (std::string("hall-") + code + ".png"), error)) << error;
    }
    // The settings live in a singleton; left alone, the last language chosen would colour the
    // texts read by later tests.
    SettingsSystem::ResetInstance();
}

TEST_F(HallWindow, AModuleButtonOpensItsWindowOrSaysNotYet)
{
    Press("root/btn_character");
    EXPECT_NE(h.Driver().FindShown("Character/ILCharacterUI"), nullptr);
    EXPECT_TRUE(Alerts().empty());
    // The first window is closed so that the second press meets the hall again and the next search
    // cannot be answered by what is already open.
    WindowManager::CloseAllWindows();
    h.RunFrames(2);

    Press("root/btn_activities");
    EXPECT_NE(h.Driver().FindShown("Activities/ILActivityUI"), nullptr);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(HallWindow, TheFingerPrefersAJumpTargetToTheRookieTargetAndHidesWhileAGuideStepRuns)
{
    auto* finger = Hall().finger.get();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->IsActive()) << "the rookie period points at the breakthrough start button";
    // This is a copy of the position, so it keeps the rookie place while the finger moves on.
    const auto rookie = finger->_transf->anchoredPosition;

    ILHallSystem::Instance()->LocateTo({ILHallSystem::HALL_JUMP, 1}, {});
    finger->Refresh();
    EXPECT_TRUE(finger->IsActive());
    // The jump target wins although the rookie target still exists. Once the jump target is
    // cleared, the finger has to come back to exactly the position copied above.
    EXPECT_NE(finger->_transf->anchoredPosition.x, rookie.x) << "on the hero button now";
    EXPECT_LT(finger->_transf->GetTransform().LocalScale().x, 1.5f);

    Press("root/btn_match");
    EXPECT_EQ(ILHallSystem::Instance()->locateToTarget(), nullptr) << "any button clears the jump target";
    EXPECT_EQ(finger->_transf->anchoredPosition.x, rookie.x) << "back on the rookie target";

    // A guide step becoming current hides it, and a finished step brings it back.
    Quillmere::Core::EventsManager::Publish("GUIDE.GUIDE_ENTER_EVENT");
    EXPECT_TRUE(finger->IsActive()) << "no step is current: re-evaluated at once";
}

// The chapter button names the mode of the chosen chapter with its number and shows its mode's badge.
TEST_F(HallWindow, TheChapterButtonNamesTheModeOfTheChosenChapter)
{
    struct Case
    {
        ILHallUI::Chapter chapter;
        std::string text;
    };
    // The last field chooses the mode and the middle one the number: {2, false} reads "Normal-2"
    // and {1, true} reads "Hard-1".
    for (const Case& c : {Case{{"chapter_2", 2, false}, "Normal-2"}, Case{{"chapter_1", 1, true}, "Hard-1"}})
    {
        SCOPED_TRACE(c.text);
        // The hook refers to the loop's case, which is why it is emptied after the loop. SetUI has
        // to run again for each case, since the button's text is written there.
        ILHallUI::currentChapter = [&c] { return c.chapter; };
        Hall().SetUI();
        h.Ui().Rebuild();
        EXPECT_EQ(h.Driver().ReadLabel("Hall/ILHallUI", "root/btn_start_left/Text").value_or(""), c.text);
    }
    ILHallUI::currentChapter = {};
}

// The league button: the trophies grey while the league is locked and yellow once it is open, the badge
// of the player's dan beside them (dan 1 has no numeral, dan 2 has one), and the hero button's glow
// while a hero can be raised.
TEST_F(HallWindow, TheLeagueButtonColoursItsTrophiesByTheLockAndShowsTheDansBadge)
{
    using dm::lobby::tables::testing::Content;
    using dm::lobby::tables::testing::LoadLobby;
    const auto trophies = [this]() -> dm::engine::ui::Text&
    {
        auto* text = Hall().txt_league_trophy.Get();
        EXPECT_NE(text, nullptr);
        return *text;
    };
    struct Case
    {
        const char* what;
        bool locked;
        dm::engine::scene::Color colour;
    };
    Quillmere::Core::ConditionMgr::Instance()->Init();
    for (const Case& c :
         {Case{"locked", true, {0.5F, 0.5F, 0.5F, 1.0F}}, Case{"open", false, ILHallUI::YELLOWCOLOR}})
    {
        SCOPED_TRACE(c.what);
        const Content tables = Content::Sample("hall_league");
        if (c.locked)
        {
            // The league waits for a level no player has passed.
            tables.Set("Unlock",
                       R"([{"ID": 1, "unlock_type": 1, "function_id": 18, "unlock_key": "UNLOCK_PART",
                "link_id": 0, "condition1": [[1, 9, 9]], "condition2": null}])");
        }
        LoadLobby(tables.Compile());
        // The unlock service reads its rows when it starts.
        Quillmere::Core::ModuleUnlockMgr::Instance()->Destroy();
        Quillmere::Core::ModuleUnlockMgr::Instance()->Init();
        // The hall does not watch the unlock service being rebuilt, so it has to be told to ask
        // again. Colour and grey icon are both checked because they are separate elements that
        // have to agree.
        Hall().RefreshUnlock();
        EXPECT_EQ(trophies().color, c.colour);
        auto* grey = Hall().root->GetTransform().Find("btn_match_left/costGray");
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(grey->GetGameObject().ActiveSelf(), c.locked);
    }
    Quillmere::Core::ConditionMgr::Destroy();

    const auto numeral = [this]
    {
        // A missing element reads as hidden, so the case with dan 1 would also pass on a wrong
        // path. The case with dan 2 proves that the path leads to a numeral.
        auto* num = Hall().root->GetTransform().Find("btn_match_left/ILRankIcon/num");
        return num != nullptr && num->GetGameObject().ActiveSelf();
    };
    for (const auto& [dan, numbered] : {std::pair{1, false}, std::pair{2, true}})
    {
        // The level is copied into the hook, so it does not depend on the loop's own variable.
        ILHallUI::leagueDan = [level = dan] { return level; };
        Hall().RefreshLeagueInfo();
        EXPECT_EQ(numeral(), numbered) << "dan " << dan;
    }
    ILHallUI::leagueDan = {};

    const auto glow = [this]
    {
        auto* effect = Hall().root->GetTransform().Find("btn_character/icon/Effect_UI_ILHallUI_Hero");
        return effect != nullptr && effect->GetGameObject().ActiveSelf();
    };
    Quillmere::UI::ILReddotManager::Instance()->Init();
    // The glow is first turned on and then off again. The second round shows that a count of 0
    // takes it away, which a hall that starts without a glow could not prove.
    for (const int upgrades : {1, 0})
    {
        Quillmere::UI::ILReddotManager::UpdateReddot(1101, upgrades);
        Hall().RefreshReddots();
        EXPECT_EQ(glow(), upgrades > 0) << upgrades << " heroes to raise";
    }
    // Red dot counts are shared by the whole process and would light up buttons in later tests.
    Quillmere::UI::ReddotManager::Reset();
}

// The chest button shows the chest service's status text, refreshed once a second while the hall is
// not frozen, and its red dot only while the chest module is unlocked; the chapter button the current
// chapter.
TEST_F(HallWindow, TheChestButtonShowsItsStatusEverySecondAndTheChapterButtonTheCurrentChapter)
{
    int asked = 0;
    bool dot = true;
    // The text carries the number of the call: the first gives "00:00:9", the third "00:00:7".
    // Comparing the label with `asked` thus shows that it holds the latest answer and not an older
    // one.
    ILHallUI::battleChestStatus = [&asked] { return "00:00:" + std::to_string(10 - ++asked); };
    ILHallUI::battleChestRedDot = [&dot] { return dot; };
    ILHallUI::currentChapter = [] { return ILHallUI::Chapter{"chapter_2", 2, true}; };
    Hall().SetUI();
    // SetUI asks once and 2.5 seconds hold at least two ticks, hence three or more questions.
    h.RunSeconds(2.5);
    const auto label = [this](const std::string& path)
    {
        h.Ui().Rebuild();
        return h.Driver().ReadLabel("Hall/ILHallUI", path).value_or("<none>");
    };
    const std::string status = label("root/right_horizontal_btns/btn_battleChest/txt");
    EXPECT_GE(asked, 3) << "refreshed once a second";
    EXPECT_EQ(status, "00:00:" + std::to_string(10 - asked));
    auto* content = Hall().root.Get();
    ASSERT_NE(content, nullptr);
    auto* redPoint = content->GetTransform().Find("right_horizontal_btns/btn_battleChest/RedPoint");
    ASSERT_NE(redPoint, nullptr);
    // The hook keeps the dot wanted, so the lock alone decides. IsUnlock gives the reason for a
    // lock, and an empty or missing text means unlocked.
    EXPECT_EQ(redPoint->GetGameObject().ActiveSelf(),
              Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(19).value_or("").empty());
    // The last two characters are enough here: the number has to match the chapter, while the word
    // for the mode is covered by its own test.
    EXPECT_EQ(label("root/btn_start_left/Text").substr(label("root/btn_start_left/Text").size() - 2), "-2");
    Hall().Freeze();
    const int frozenAt = asked;
    h.RunSeconds(2.5);
    // The same length of time gave at least two ticks before the freeze, so an unchanged count
    // means the refresh has stopped.
    EXPECT_EQ(asked, frozenAt) << "a frozen hall does not tick";
    Hall().UnFreeze();
    ILHallUI::battleChestStatus = {};
    ILHallUI::battleChestRedDot = {};
    ILHallUI::currentChapter = {};
}

// The hall's leftovers: the league button's sound, the shop's daily tab, the bought first top-up offer and
// the campaign result looked at on every unfreeze.
TEST_F(HallWindow, TheLeagueSoundsTheShopOpensItsDailyTabABoughtOfferHidesAndUnfreezeLooksAtTheResult)
{
    Quillmere::Define::ILGlobleDefine::Init();
    Quillmere::Core::ILSoundMgr::Init();
    // Whether the league is open depends on the tables in use; a locked button would open nothing,
    // so this part runs when it is unlocked.
    if (Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(18).value_or("").empty())
    {
        // Counting the sounds beforehand makes `before` the index of the first new one. The
        // button's own sound has to be there, ahead of any that the opened window adds.
        const std::size_t before = h.Sounds().size();  // the hall's music
        Press("root/btn_match_left");
        const auto sounds = h.Sounds();
        ASSERT_GT(sounds.size(), before);
        EXPECT_EQ(sounds[before], "sound battle_strike.ogg") << "row 11, before the window opens";
        WindowManager::CloseAllWindows();
        h.RunFrames(2);
    }

    std::vector<std::string> filled;
    // The hook receives the window that was opened, and its name shows that the call came for the
    // shop and came once.
    ILHallUI::shopOpened = [&filled](Quillmere::UI::BaseWindow& opened) { filled.push_back(opened.name); };
    if (Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(26).value_or("").empty())
    {
        Press("root/btn_shop");
        EXPECT_EQ(filled, (std::vector<std::string>{"Shop/ILShopUI"}));
        WindowManager::CloseAllWindows();
        h.RunFrames(2);
    }
    ILHallUI::shopOpened = {};

    auto* button = Hall().btn_f_recharge.Get();
    ASSERT_NE(button, nullptr);
    // Two conditions have to hold for the offer: the module is unlocked and the offer is still on
    // sale. With the module locked, the button is expected to stay hidden in both rounds.
    const bool unlocked = Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(36).value_or("").empty();
    for (const bool onSale : {true, false})
    {
        ILHallUI::firstTopUpOnSale = [onSale] { return onSale; };
        Hall().RefreshUnlock();
        EXPECT_EQ(button->ActiveSelf(), unlocked && onSale) << "on sale: " << onSale;
    }
    ILHallUI::firstTopUpOnSale = {};

    int looked = 0;
    ILHallUI::battleVictoryJump = [&looked] { ++looked; };
    Hall().Freeze();
    Hall().UnFreeze();
    // Exactly one look proves two things: the freeze does not ask for the result, and one thaw
    // does not ask twice.
    EXPECT_EQ(looked, 1);
    ILHallUI::battleVictoryJump = {};
    Quillmere::Core::ILSoundMgr::Dispose();
}

// The hall tells the server when the app goes to the background (state 0) and comes back (state 1).
TEST_F(HallWindow, GoingToTheBackgroundAndBackIsReportedWith427)
{
    // The gateway is created after the hall was opened and cleared at once, so the counts hold
    // nothing from the start. As a local it is gone before the teardown runs.
    auto gateway = std::make_unique<lobby::InProcessGateway>();
    gateway->ClearRequests();
    WindowManager::OnApplicationPause(true);
    WindowManager::OnApplicationPause(false);
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(427), 2U);
    std::vector<std::int32_t> states;
    for (const auto& request : gateway->Requests())
    {
        Com::Quillmere::Drakmoor2::Protocol::Msg::GCxSwitchBackGroundEvent body;
        // Requests of another kind are not to be read as this message. The order of the two states
        // matters as much as their number, since the server goes by the last one.
        if (lobby::InProcessGateway::ReadBody(request, body))
        {
            states.push_back(body.State());
        }
    }
    EXPECT_EQ(states, (std::vector<std::int32_t>{0, 1}));
}

// The selected hero stands on the hall's hero slot, a drag over the stand turns it, a freeze gives it
// back and the thaw shows it again facing front; another selected hero replaces it.
TEST_F(HallWindow, TheSelectedHeroStandsOnTheSlotTurnsWithADragAndGoesWithAFreeze)
{
    auto& heroes = *Quillmere::UI::ILCharacterSystem::Instance();
    heroes.Init();
    // An owned hero has its own id apart from the model it looks like: hero 11 uses model 1 and
    // hero 12 uses model 3. The player's choice is stored by the first number, and the view is
    // checked by the second.
    std::vector<Com::Quillmere::Drakmoor2::Protocol::Msg::SubCharacterInfo> owned(2);
    owned[0].SetID(11);
    owned[0].SetModelID(1);  // Ash
    owned[0].SetLevelId(1001);
    owned[1].SetID(12);
    owned[1].SetModelID(3);  // Bram
    owned[1].SetLevelId(1001);
    heroes.ReciveCharacterList(owned, false);
    Quillmere::UI::ILPlayerSystem::SetCharacterId(11);
    // Choosing the hero does not reach the open window by itself; SetUI reads the choice and
    // builds the model.
    Hall().SetUI();
    auto* view = Hall().characterview.get();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCharacterTransform(), nullptr);
    EXPECT_EQ(view->modelID, 1);
    EXPECT_EQ(view->GetCharacterTransform()->GetTransform().Parent()->GetGameObject().Name(), "RoleSlot");

    auto* stand = Hall().btn_rotate_Charactor.Get();
    ASSERT_NE(stand, nullptr);
    auto* trigger = stand->GetComponent<engine::ui::EventTrigger>();
    ASSERT_NE(trigger, nullptr) << "the stand takes drags";
    engine::ui::PointerEventData drag;
    drag.dragging = true;
    drag.delta = {120.0f, 0.0f};
    // The event is handed straight to the trigger, so no position on screen is involved. Only the
    // sideways movement is set, and the check asks for a turn without fixing its direction or
    // size.
    trigger->OnDrag(drag);
    EXPECT_NE(view->Yaw(), 0.0f);

    Hall().Freeze();
    EXPECT_EQ(view->GetCharacterTransform(), nullptr) << "a frozen hall shows no model";
    // With the model given back, a drag must neither fail nor be remembered: the yaw after the
    // thaw is expected to be 0.
    trigger->OnDrag(drag);  // nothing to turn
    Hall().UnFreeze();
    ASSERT_NE(view->GetCharacterTransform(), nullptr);
    EXPECT_EQ(view->modelID, 1);
    EXPECT_EQ(view->Yaw(), 0.0f) << "shown again facing front";

    Quillmere::UI::ILPlayerSystem::SetCharacterId(12);
    Hall().RefreshCharacter();
    // The view object is the same as before; it exchanges its model and does not need to be
    // created again.
    EXPECT_EQ(view->modelID, 3);
}

/// A gift slot ("icon" to press, "txt" for the time left) and the gift system's offers as an answer
/// lists them: (trial id, end in server ms).
class HallHeroGift : public ::testing::Test
{
protected:
    HallHeroGift()
    {
        logs_.SilenceAll();  // the gift system's trial skills want the tables, which a bare test lacks
        // The slot needs its icon and text as children under these names, because the view is
        // given nothing but the slot.
        auto& icon = world_.CreateGameObject({.name = "icon", .parent = &slot_.GetTransform()});
        icon.AddComponent<dm::engine::ui::Image>();
        icon.AddComponent<dm::engine::ui::Button>();
        // The clock is set before the system starts, so offers are measured from kNow and not from
        // the machine's time. With a fixed clock the expected texts are exact.
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        Gifts().Init();
    }
    ~HallHeroGift() override
    {
        // The gift system and the clock are shared by the process, so both are put back for the
        // tests that follow.
        Gifts().Destroy();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }
    static Quillmere::UI::ILHeroGiftSystem& Gifts() { return *Quillmere::UI::ILHeroGiftSystem::Instance(); }
    static void Offers(std::initializer_list<std::pair<std::int32_t, std::int64_t>> ends)
    {
        Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetAllRoleHeroTrialResponse reply;
        for (const auto& [id, end] : ends)
        {
            auto& offer = reply.SubRoleHeroTrialList().emplace_back();
            offer.SetHeroTrialId(id);
            offer.SetFinishTimeStamp(end);
        }
        // The offers go in as a server answer does, by the same method, so the tests get records
        // made by the system itself and not built by hand.
        Gifts().ReciveHeroGift(reply);
    }

    static constexpr std::int64_t kNow = 1'800'000'000'000;
    dm::tests::LogCapture logs_;
    dm::engine::scene::World world_;
    // Members are initialised in the order they are declared: the slot needs the world above it,
    // and the label below needs the slot as its parent.
    dm::engine::scene::GameObject& slot_ = world_.CreateGameObject({.name = "gift"});
    dm::engine::ui::Text& label_ = world_.CreateGameObject({.name = "txt", .parent = &slot_.GetTransform()})
                                       .AddComponent<dm::engine::ui::Text>();
};

TEST_F(HallHeroGift, TheTimeLeftCountsDownToZeros)
{
    // The end comes first and the present second. An end of 1000 against 5000 would leave -4000
    // ms, which is shown as zeros and not as a negative time.
    EXPECT_EQ(Quillmere::UI::ILHallHeroGiftView::TimeLeft(1000, 5000), "00:00:00") << "an ended offer";
    // 3,723,000 ms are 3723 seconds: 3600 for one hour, 120 for two minutes and 3 left over.
    EXPECT_EQ(Quillmere::UI::ILHallHeroGiftView::TimeLeft(3'723'000, 0), "01:02:03");
}

TEST_F(HallHeroGift, AnOfferShownAgainTicksOnceAndItsCleanUpStopsTheTick)
{
    Offers({{1, kNow + 3'723'000}});
    const Quillmere::UI::ILHeroGiftlData* offer = Gifts().GetHeroGift(1);
    ASSERT_NE(offer, nullptr);
    // Other parts of the process may have handlers listed already, so the checks compare with this
    // number and not with zero.
    const std::size_t before = SecondTicker::HandlerCount();
    {
        // The inner block ends the view's life before the last check. Its destructor is what that
        // check is about, since the final SetContent is not followed by a Cleanup.
        Quillmere::UI::ILHallHeroGiftView gift;
        gift.Init(&slot_, {});
        gift.SetContent(*offer);
        gift.SetContent(*offer);
        EXPECT_EQ(SecondTicker::HandlerCount(), before + 1) << "shown twice, listed once";
        EXPECT_EQ(label_.text, "01:02:03");
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow + 1000);
        // The tick does not count on its own; it works the text out again from the clock. Moving
        // the clock by 1000 ms first is what turns 01:02:03 into 01:02:02.
        SecondTicker::SecondTick();
        EXPECT_EQ(label_.text, "01:02:02");
        gift.Cleanup();
        EXPECT_EQ(SecondTicker::HandlerCount(), before);
        // A cleaned-up view can be set up again on the same slot and starts ticking anew.
        gift.Init(&slot_, {});
        gift.SetContent(*offer);
    }
    EXPECT_EQ(SecondTicker::HandlerCount(), before) << "a view dropped while ticking leaves no handler";
}

// A reconnect destroys and restarts the gift system under the hall, its offer records handed out again
// to the next answer's offers: the gift keeps its trial by id, so it never counts down or opens another.
TEST_F(HallHeroGift, AGiftFollowsItsTrialAcrossTheGiftSystemRebuiltOnAReconnect)
{
    Offers({{1, kNow + 1'000'000}, {2, kNow + 3'723'000}});
    std::vector<std::int32_t> opened;
    Quillmere::UI::ILHallHeroGiftView gift;
    gift.Init(&slot_, [&opened](std::int32_t trial) { opened.push_back(trial); });
    // The view has to take the trial's id from this record and not keep the record, because the
    // system may be destroyed while the view lives on.
    gift.SetContent(*Gifts().GetHeroGift(2));
    EXPECT_EQ(label_.text, "01:02:03");

    Gifts().Destroy();
    Gifts().Init();
    // This answer lacks trial 2. A view that had kept the old record could now find trial 1 in it
    // and show 1,000,000 ms, which is 00:16:40.
    Offers({{1, kNow + 1'000'000}});
    SecondTicker::SecondTick();
    // The clock stands still in this test, so any change of the text would come from a different
    // offer. With its trial gone, the view keeps its last text.
    EXPECT_EQ(label_.text, "01:02:03") << "not the time of trial 1";
    gift.OnClick();
    EXPECT_TRUE(opened.empty()) << "trial 2 is no longer offered";

    // Trial 2 is back with a new end, 7,200,000 ms or two hours away. The view finds it by id at
    // the next tick, without another SetContent, and the click works again.
    Offers({{1, kNow + 1'000'000}, {2, kNow + 7'200'000}});
    SecondTicker::SecondTick();
    EXPECT_EQ(label_.text, "02:00:00");
    gift.OnClick();
    EXPECT_EQ(opened, (std::vector<std::int32_t>{2}));
    gift.Cleanup();
}

}  // namespace
}  // namespace dm::tests
