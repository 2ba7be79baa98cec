// The windows after a PvP battle on the sample panels: the result window's way on, the league reward
// window and the guide's defeat tips.

#include "core/time/TimeTool.h"
#include "core/time/TimeUtility.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/chest/ILBattleChestSystem.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleFailUI.h"
#include "lobby/result/ILBattleMultiResultUI.h"
#include "lobby/result/ILBattleRewardUI.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILBattleFailUI;
using Quillmere::UI::ILBattleMultiResultUI;
using Quillmere::UI::ILBattleRewardUI;
using Quillmere::UI::ILBattleSystem;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

const std::string kResult(ILBattleMultiResultUI::UINAME);
const std::string kReward(ILBattleRewardUI::UINAME);
const std::string kTips(ILBattleFailUI::UINAME);

// Each test starts with one owned hero (model 1, level row 1001, score 60) selected as the
// player's, and with quits at 0. Tests write the battle service's state directly through Award,
// open a dialog by name, let the harness run frames, then read labels and press buttons by their
// path.
class ResultWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        std::vector<Msg::SubCharacterInfo> list(1);
        // The id has to match the one given to SetCharacterId below, or the selected hero would
        // not be in the list.
        list[0].SetID(11);
        list[0].SetModelID(1);
        list[0].SetLevelId(1001);
        list[0].SetDanScore(60);
        Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
        Quillmere::UI::ILPlayerSystem::SetCharacterId(11);
        // The hook is static and captures this fixture, so it replaces the real way out of a match
        // with a counter and must not outlive the test.
        ILBattleSystem::quitMatch = [this] { ++quits; };
    }
    void TearDown() override
    {
        // The hook goes first, so that nothing further down can call into a fixture that is about
        // to be destroyed. The windows are then shut down before the lobby singletons are reset.
        // The harness is still alive throughout, because members are destroyed after TearDown.
        ILBattleSystem::quitMatch = nullptr;
        ILBattleSystem::Instance()->ClearGameAward();
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
    }
    // The battle service as the award of a match left it.
    void Award(bool league, std::int32_t trophies, std::int32_t chestPoints)
    {
        // No message is sent: the fields are set as they would stand after one. The event itself
        // is empty and serves by being non-null, which is how the service holds an award; the
        // numbers shown come from the two change fields.
        ILBattleSystem& battle = *ILBattleSystem::Instance();
        battle.leagueMatch = league;
        battle.localResultType = 1;
        battle.gameAwared = std::make_shared<Msg::GCxGameAwardEvent>();
        battle.changeTrophy = trophies;
        battle.changeBattleChest = chestPoints;
    }
    bool Shown(WindowType type, const std::string& name)
    {
        // The cache can hold a window that is not showing, so being found is not enough and Active
        // is asked as well.
        auto* window = WindowManager::GetWindowCacheByName(type, name);
        return window != nullptr && window->Active();
    }
    std::string Label(const std::string& window, const std::string& path)
    {
        h.Ui().Rebuild();
        return h.Driver().ReadLabel(window, path).value_or("<none>");
    }
    bool Active(const std::string& window, const std::string& path)
    {
        // Looks among the dialogs and answers false when the window, its root or the path is
        // missing. A false result therefore does not prove that the object exists but is hidden.
        // The state in the hierarchy is asked for, so an object under a hidden parent counts as
        // not active.
        auto* shown = WindowManager::GetWindowCacheByName(WindowType::Dialog, window);
        auto* body = shown != nullptr ? shown->windowRoot.Get() : nullptr;
        auto* at = body != nullptr ? body->GetTransform().Find(path) : nullptr;
        return at != nullptr && at->GetGameObject().ActiveInHierarchy();
    }
    Quillmere::UI::ScriptedUiDriver::Press Press(const std::string& window, const std::string& path)
    {
        // The result is taken before the two frames run, so it tells whether the button took the
        // press, while the state after the call already shows what the press led to. The frames
        // run after a refused press too.
        const auto pressed = h.Driver().PressButton(window, path);
        h.RunFrames(2);
        return pressed;
    }
    void Picture(const std::string& name, const std::string& language)
    {
        // The qualified name is needed: inside the class, the member Picture hides the free
        // function of the same name.
        dm::tests::Picture(h, DM_RESULT_PICTURES, name, language);
    }

    // The capture is declared before the harness, so it is built first and destroyed last and is
    // there while the harness goes down.
    LogCapture logs;
    LobbyHarness h;
    int quits = 0;
};

TEST_F(ResultWindows, WithNoChestHeldTheRewardWindowsChestStripCountsDownToTheNextChestEverySecond)
{
    // No chest held, the next one 90 s away: the strip shows the time to it, one second less each second.
    // The server's time runs on the harness's frame clock.
    using Drakmoor2::Tools::TimeTool;
    constexpr std::int64_t now = 1'800'000'000'000;
    // The two calls form one anchor: a server time and the realtime at which it held. Server time
    // then moves on with the realtime, so running frames shortens the countdown.
    TimeTool::setServerMillisec(now);
    TimeTool::setServerRealtime(TimeUtility::RealtimeMilliseconds());
    Quillmere::UI::ILBattleChestSystem::Instance()->Init();
    auto info = std::make_shared<Quillmere::UI::ILBattleChestSystem::BattleChestInfo>();
    // Both times are in milliseconds: 90000 ahead of now is 90 s, which the strip first shows as
    // 00:01:30.
    info->SetGetNextChestTime(now + 90000);
    info->SetRefreshChestTime(now + 90000);
    Quillmere::UI::ILBattleChestSystem::Instance()->SetBattleChestInfo(info);
    Award(true, 10, 3);
    WindowManager::OpenDialog(kReward);
    h.RunFrames(2);
    // Just after opening, the strip reads +0 with the progress hidden, although the award carries
    // 3 chest points.
    EXPECT_EQ(Label(kReward, "root/ILBattleChestResultView/new_text"), "+0");
    EXPECT_FALSE(Active(kReward, "root/ILBattleChestResultView/progress"));
    const std::string first = Label(kReward, "root/ILBattleChestResultView/text");
    EXPECT_EQ(first, "00:01:30");
    // Two seconds on, the once-a-second tick has shown the time left at its last beat.
    h.RunSeconds(2.2);
    // The second beat falls about 2 s after opening, with close to 88 s left. A few frames of
    // drift can bring that just under 88, which a rounding down shows as 87, so both texts are
    // right.
    const std::string later = Label(kReward, "root/ILBattleChestResultView/text");
    EXPECT_TRUE(later == "00:01:28" || later == "00:01:27") << later;
    // The server time is static and would carry over into the next test, so it is put back to 0.
    TimeTool::setServerMillisec(0);
}

TEST_F(ResultWindows, ALeagueMatchsContinueLeadsToTheRewardWindowWhoseContinueClearsTheAwardAndQuits)
{
    Award(true, 30, 2);
    WindowManager::OpenDialog(kResult);
    // The continue button stays hidden for the first second, so the run has to be longer than that
    // before the press can succeed.
    h.RunSeconds(1.2);
    ASSERT_EQ(Press(kResult, "root/btn_Contine"), Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(quits, 0) << "the league's reward window comes first";
    ASSERT_TRUE(Shown(WindowType::Dialog, kReward));
    // Press also runs two frames, but that is too short for the hero to appear, so the button
    // still refuses. The second that follows gives the hero and both counts time to finish.
    EXPECT_NE(Press(kReward, "root/BtnOK"), Quillmere::UI::ScriptedUiDriver::Press::Pressed)
        << "the continue waits for the hero to appear";
    h.RunSeconds(1.0);
    EXPECT_EQ(Label(kReward, "root/getTrophy/Score"), "+30") << "counted up to the trophies gained";
    EXPECT_EQ(Label(kReward, "root/ILBattleChestResultView/new_text"), "+2")
        << "the chest strip counts up too";
    EXPECT_TRUE(Active(kReward, "root/ILBattleChestResultView/progress"));
    EXPECT_EQ(Label(kReward, "root/portrait/name"), "Ash");
    // The manager's entry wraps the lobby window, which sits in ILWin. The cast gives null for
    // another window class, and the two ASSERTs stop the test before a null pointer is followed.
    auto* reward = WindowManager::GetWindowCacheByName(WindowType::Dialog, kReward);
    auto* shown = reward != nullptr ? dynamic_cast<ILBattleRewardUI*>(reward->ILWin.get()) : nullptr;
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->uiPlayer, nullptr);
    EXPECT_NE(shown->uiPlayer->GetCharacterTransform(), nullptr) << "the hero stands as its picture";
    Picture("reward", "en");
    Picture("reward", "zh-CN");
    ASSERT_EQ(Press(kReward, "root/BtnOK"), Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(ILBattleSystem::Instance()->gameAwared) << "the award is let go of";
    // The trophy change is cleared together with the award; left at 30 it would count as the next
    // match's gain.
    EXPECT_EQ(ILBattleSystem::Instance()->changeTrophy, 0);
    EXPECT_FALSE(Shown(WindowType::Dialog, kReward));
}

TEST_F(ResultWindows, TheRewardWindowsTrophyCountHasAPlusBeforeNoneOrAGainAndNothingBeforeALoss)
{
    const struct
    {
        std::int32_t change;
        const char* shown;
    } cases[] = {{0, "+0"}, {-3, "-3"}, {12, "+12"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        Award(true, c.change, 0);
        WindowManager::OpenDialog(kReward);
        // The score counts up from the start value, so it is read after the count has had a second
        // to reach its end.
        h.RunSeconds(1.0);
        EXPECT_EQ(Label(kReward, "root/getTrophy/Score"), c.shown);
        // The dialog is closed and given two frames, so that the next case opens it anew and shows
        // its own change, not the one before.
        WindowManager::CloseDialog(kReward, false);
        h.RunFrames(2);
    }
    EXPECT_EQ(ILBattleMultiResultUI::TrophyText(0), "0") << "the result window shows no sign before 0";
}

TEST_F(ResultWindows, ANonLeagueMatchsContinueQuitsAtOnceWithoutTheRewardWindow)
{
    // Same route as the league test, but with leagueMatch false: the one press on the result
    // window both quits and clears the award.
    Award(false, 0, 1);
    WindowManager::OpenDialog(kResult);
    h.RunSeconds(1.2);
    ASSERT_EQ(Press(kResult, "root/btn_Contine"), Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(Shown(WindowType::Dialog, kReward));
    EXPECT_FALSE(ILBattleSystem::Instance()->gameAwared) << "no stale award for the next match";
}

// Bots are named by the matching after their hero's name key, numbered from the second on one hero; a
// player's own name is never translated, even when it reads like a key. Each player has a cell of its
// own with its score, deaths and trophies; the MVP mark and "me" show on exactly the right cells, the
// podium under the side that won, and the continue button only after a second.
TEST_F(ResultWindows, EachPlayerHasACellWithItsNameNumbersAndMarks)
{
    Award(false, 0, 1);
    // The first row carries the player's own role id, and that match puts the "me" mark on its
    // cell. The other rows use negative ids, which belong to no player here.
    const std::int64_t me = Quillmere::UI::ILPlayerSystem::RoleID();
    ILBattleSystem::Instance()->lastRows = {{me, "HERO_ASH", 0, 2, 1, 2, false, 1, 60},
                                            {-1, "HERO_BRAM", 0, 1, 1, 1, true, 2, 40},
                                            {-2, "HERO_BRAM 2", 0, 0, 1, 0, false, 2, 0},
                                            {-3, "HERO_NONE 3", 0, 0, 0, 0, false, 0, 0}};
    WindowManager::OpenDialog(kResult);
    h.RunSeconds(0.5);
    EXPECT_NE(Press(kResult, "root/btn_Contine"), Quillmere::UI::ScriptedUiDriver::Press::Pressed)
        << "the continue is hidden for a second";
    h.RunSeconds(0.7);
    // The player's row fills the blue side and the other three the red side, in row order.
    // HERO_BRAM 2 is split into key and number and reads "Bram 2"; HERO_NONE has no text, so its
    // name stays as given. HERO_ASH has a text, yet stays untranslated as the player's own name.
    const struct
    {
        const char* cell;
        const char* name;
        const char* score;
        const char* deaths;
        const char* trophies;
        bool mvp;
        bool isMe;
        bool podium;
    } cases[] = {{"BlueMemberGroup/cell1", "HERO_ASH", "2", "1", "60", false, true, true},
                 {"RedMemberGroup/cell1", "Bram", "1", "1", "40", true, false, false},
                 {"RedMemberGroup/cell2", "Bram 2", "0", "1", "0", false, false, false},
                 {"RedMemberGroup/cell3", "HERO_NONE 3", "0", "0", "0", false, false, false}};
    for (const auto& c : cases)
    {
        const std::string cell = "root/Groups/" + std::string(c.cell) + "/";
        EXPECT_EQ(Label(kResult, cell + "name"), c.name) << cell;
        EXPECT_EQ(Label(kResult, cell + "kill_count/Text"), c.score) << cell;
        EXPECT_EQ(Label(kResult, cell + "death_count/Text"), c.deaths) << cell;
        EXPECT_EQ(Label(kResult, cell + "trophyVal/Text"), c.trophies) << cell;
        EXPECT_EQ(Active(kResult, cell + "mvp"), c.mvp) << cell;
        EXPECT_EQ(Active(kResult, cell + "isMe"), c.isMe) << cell;
        EXPECT_EQ(Active(kResult, cell + "taizi"), c.podium) << cell;
    }
    EXPECT_FALSE(Active(kResult, "root/Groups/BlueMemberGroup/cell2")) << "a side uses only its cells";
    // Silenced lines are still recorded, so the sound can be checked through its log line.
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Log, "ILBattleMultiResultUI: sound 36"));
    Picture("result-cells", "en");
    ASSERT_EQ(Press(kResult, "root/btn_Contine"), Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    // The rows live on the singleton and would otherwise still be there after this test.
    ILBattleSystem::Instance()->lastRows.clear();
}

TEST_F(ResultWindows, TheDefeatTipsFollowOnlyTheGuidesFirstDefeatsAndEachButtonRunsItsJump)
{
    // The tips need the guide, a defeat count that grew during the battle, and a count not past
    // the limit. From 1 to 2 passes with a limit of 3; from 3 to 4 has grown but is past it.
    const struct
    {
        bool guiding;
        std::int32_t onEntry;
        std::int32_t now;
        bool shown;
    } cases[] = {
        {true, 1, 2, true},    // a defeat within the limit of 3
        {true, 3, 4, false},   // past the limit
        {true, 2, 2, false},   // a won battle: no new defeat
        {false, 1, 2, false},  // outside the guide
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.onEntry) + " -> " + std::to_string(c.now));
        EXPECT_EQ(ILBattleFailUI::ShouldShow(c.guiding, c.onEntry, c.now, 3), c.shown);
    }
    // Going from 0 to 1 is a first defeat, so the check opens the dialog itself and the first
    // round of the loop below finds it showing.
    ILBattleFailUI::CheckAfterBattle(true, 0, 1);
    h.RunSeconds(0.5);
    ASSERT_TRUE(Shown(WindowType::Dialog, kTips));
    Picture("defeat-tips", "en");
    Picture("defeat-tips", "zh-CN");
    // The sample constant: the hero, parts and treasure jumps.
    const std::vector<int> jumps[] = {{1, 1, 0}, {1, 11, 0}, {1, 13, 0}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Each jump closes the dialog, so the second and third rounds have to open it again before
        // they can press.
        if (!Shown(WindowType::Dialog, kTips))
        {
            WindowManager::OpenDialog(kTips);
            h.RunSeconds(0.5);
        }
        Quillmere::UI::GotoMgr::Instance()->lastTaskTime = -1'000'000;  // past the once-a-second guard
        // The items are numbered from 1 in the panel and from 0 in the jumps, hence the + 1.
        ASSERT_EQ(Press(kTips, "root/bg/item" + std::to_string(i + 1) + "/gotoBtn"),
                  Quillmere::UI::ScriptedUiDriver::Press::Pressed);
        EXPECT_EQ(Quillmere::UI::GotoMgr::Instance()->_params, jumps[i]);
        EXPECT_FALSE(Shown(WindowType::Dialog, kTips)) << "the jump closes the dialogs";
    }
}

}  // namespace
}  // namespace dm::tests
