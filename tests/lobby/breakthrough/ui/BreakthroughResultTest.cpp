/*
 * Opens the campaign result window in a lobby harness and reads back what it shows by node path. A
 * test passes a result, a number of rewards and the chest points gained, then lets harness time
 * run so that opening, tips and closing have happened before the checks. Doubling is reached in
 * two ways: by an event published while the window is open, and by a button press whose request is
 * answered through an in-process gateway. The rookie period follows from the remembered furthest
 * chapter, which tests set directly. The chest strip's arithmetic is checked without a window.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/breakthrough/ui/ILBreakthroughResultUI.h"
#include "lobby/chest/ILBattleChestSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>

#include "BreakthroughPictures.h"

namespace dm::tests
{
namespace
{

using Quillmere::UI::ChestProgress;
using Quillmere::UI::ILBattleChestResultView;
using Quillmere::UI::ILBreakthroughResult;
using Quillmere::UI::ILBreakthroughResultUI;
using Quillmere::UI::ILDropData;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// What the result window shows, read by node path as a script's `expect` reads it.
bool VictoryShown(const ILBreakthroughResultUI& window)
{
    const NodeInspector nodes(window.root);
    // Both nodes are checked, so a window that draws the victory and the defeat part together does
    // not pass as a victory.
    return nodes.Shown("succeed") && !nodes.Shown("fail");
}

bool DoubleButtonShown(const ILBreakthroughResultUI& window)
{
    return NodeInspector(window.root).Shown("ReceveBtns/adv_receive");
}

std::string ReceiveLabel(const ILBreakthroughResultUI& window)
{
    return NodeInspector(window.root).Text("ReceveBtns/receive/TextRe");
}

// A result's reward row `row` and the doubled mark of its cell `cell`, as the window names them.
std::string RewardRow(int row)
{
    return "ScrollView/ILResultItemGroupView[" + std::to_string(row) + "]";
}

std::string DoubleMark(int row, int cell)
{
    // Rows and cells count from 0, with five cells to a row: row 2, cell 0 is the mark on the
    // eleventh reward.
    return RewardRow(row) + "/group/ILCompoundItemView[" + std::to_string(cell) + "]/double";
}

std::string ProgressText(const ILBreakthroughResultUI& window)
{
    return NodeInspector(window.root).Text("progress_bg/progress/TextRe");
}

float ProgressFill(const ILBreakthroughResultUI& window)
{
    const auto* bar = NodeInspector(window.root).Find("progress_bg/progress/bar");
    const auto* image = bar != nullptr ? bar->GetGameObject().GetComponent<dm::engine::ui::Image>() : nullptr;
    // A missing node or image gives -1, which no fill amount equals, so a lost bar fails the
    // comparison instead of passing as an empty one.
    return image != nullptr ? image->fillAmount : -1.0F;
}

TEST(BattleChestStrip, ShowsThePointsTowardTheNextChestAndFillsFromWhereTheBattleStarted)
{
    // The total already includes the gained points. With 250 and 30 the battle began at 220, so
    // the bar runs from 20 to 50 of 100. With 230 and 50 it began at 180, in the chest before, so
    // the bar starts empty and ends at 30. A total of 200 leaves no remainder and is shown as a
    // full bar, while a total of 0 is shown as an empty one.
    const struct
    {
        std::int32_t total, gained;
        std::string text;
        float start, target;
    } cases[] = {
        {250, 30, "50/100", 0.2F, 0.5F},  // within one chest
        {230, 50, "30/100", 0.0F, 0.3F},  // a chest completed on the way starts from empty
        {60, 20, "60/100", 0.0F, 0.6F},   // below one chest before the battle: from empty, not 0.4
        {200, 0, "100/100", 1.0F, 1.0F},  // a whole number of chests shows a full bar
        {0, 0, "0/100", 0.0F, 0.0F},
    };
    for (const auto& c : cases)
    {
        const ChestProgress p = ILBattleChestResultView::Progress(c.total, c.gained, 100);
        EXPECT_EQ(p.Text(), c.text) << c.total << "/" << c.gained;
        EXPECT_FLOAT_EQ(p.start, c.start) << c.total << "/" << c.gained;
        EXPECT_FLOAT_EQ(p.target, c.target) << c.total << "/" << c.gained;
    }
    // A table without a chest size shows an empty bar instead of dividing by zero.
    EXPECT_FLOAT_EQ(ILBattleChestResultView::Progress(250, 30, 0).target, 0.0F);
    // The fill eases toward the target from its last value and ends there.
    EXPECT_FLOAT_EQ(ILBattleChestResultView::FillStep(0.2F, 0.5F, 0.0F), 0.2F);
    // An easing position past the end, here 1.5, gives exactly the target and does not overshoot
    // it.
    EXPECT_FLOAT_EQ(ILBattleChestResultView::FillStep(0.2F, 0.5F, 1.5F), 0.5F);
}

class BreakthroughResult : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        h.DefineWindow<ILBreakthroughResultUI>("ILBreakthroughResultUI", "Quillmere.UI.ILDialog");
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILBreakthroughSystem::Instance()->Init();
        // The strip reads its total from this balance. With 30 points gained, a test expects the
        // same text as Progress(250, 30).
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(ILConstCfg::battleChestScoreType(), 250);
    }
    // The windows are shut down first, while the systems they read from are still set up.
    void TearDown() override
    {
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
    }
    // Opens the window with made-up rewards and returns it once it is open. The result is null if
    // the window is missing, inactive or of another type, so callers assert it. The window manager
    // keeps ownership of the pointer.
    ILBreakthroughResultUI* Show(const ILBreakthroughResult& result, std::size_t rewards, std::int32_t chest)
    {
        std::vector<ILDropData> rows;
        for (std::size_t i = 0; i < rewards; ++i)
        {
            // Items 85 and 86 alternate and the amounts rise by ten: three rewards are 10 of 85,
            // 20 of 86 and 30 of 85.
            rows.push_back({0, i % 2 == 0 ? 85 : 86, static_cast<std::int64_t>(10 * (i + 1))});
        }
        ILBreakthroughResultUI::Open(result, rows, chest);
        h.RunSeconds(0.4);
        auto* window = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                           std::string(ILBreakthroughResultUI::UINAME));
        // The cache can still hold a window that has been closed, so finding it there is not
        // enough; it must also be active.
        return window != nullptr && window->Active()
                   ? dynamic_cast<ILBreakthroughResultUI*>(window->ILWin.get())
                   : nullptr;
    }
    // Declared before the harness, so it is destroyed after it and is still there while the
    // harness shuts down.
    LogCapture logs;
    LobbyHarness h;
};

TEST_F(BreakthroughResult, AVictoryShowsItsLevelsAndRowsOfFiveAndDoublingMarksEveryShownCell)
{
    // The result holds the victory flag, the levels won and the levels in the chapter. Eleven
    // rewards make rows of 5, 5 and 1, so the last row is only partly filled.
    auto* window = Show({true, 3, 3}, 11, 30);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(VictoryShown(*window));
    EXPECT_EQ(ProgressText(*window), "3/3");
    EXPECT_FLOAT_EQ(ProgressFill(*window), 1.0F);
    EXPECT_TRUE(DoubleButtonShown(*window));
    // This inspector is used again after the doubling event, so it has to read the live nodes and
    // not a snapshot.
    const NodeInspector nodes(window->root);
    const auto cells = [&](int row) { return nodes.ShownChildren(RewardRow(row) + "/group"); };
    ASSERT_NE(nodes.Find(RewardRow(2)), nullptr);
    EXPECT_EQ(nodes.Find(RewardRow(3)), nullptr) << "three rows";
    EXPECT_EQ(cells(0), 5u);
    EXPECT_EQ(cells(1), 5u);
    EXPECT_EQ(cells(2), 1u);
    EXPECT_EQ(nodes.Text("ILBattleChestResultView/text"),
              ILBattleChestResultView::Progress(250, 30, ILConstCfg::openBattleChestNeedScoreNum()).Text());
    EXPECT_TRUE(nodes.Shown("ILBattleChestResultView/progress")) << "the chest bar";
    EXPECT_FALSE(nodes.Shown(DoubleMark(0, 0)));
    BreakthroughPictures(h, "breakthrough-result");
    // The advert's doubled reward arrives as a push while the window is open.
    Quillmere::Core::EventsManager::Publish(
        Quillmere::UI::ILBreakthroughMsg::RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT);
    EXPECT_TRUE(window->isDouble);
    EXPECT_FALSE(DoubleButtonShown(*window));
    // This is the last of the eleven rewards, alone in its row, so the mark has to reach past the
    // first row.
    EXPECT_TRUE(nodes.Shown(DoubleMark(2, 0)));
    EXPECT_EQ(cells(2), 1u) << "the counts stay; only the mark is added";
    BreakthroughPictures(h, "breakthrough-result-doubled");
}

TEST_F(BreakthroughResult, ADefeatWithoutRewardsOffersNoDoubleAndWithoutAnAdvertTheWindowStays)
{
    auto* window = Show({false, 1, 3}, 0, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(VictoryShown(*window));
    EXPECT_FALSE(DoubleButtonShown(*window));
    EXPECT_EQ(ProgressText(*window), "1/3");
    EXPECT_NEAR(ProgressFill(*window), 1.0F / 3.0F, 1e-6);
    EXPECT_EQ(ReceiveLabel(*window), Quillmere::UI::UiTerms::Translate("MENU_OK"));
    BreakthroughPictures(h, "breakthrough-result-defeat");
    window->OnClickReceiveBtn();
    h.RunSeconds(0.4);
    const auto* closed =
        WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(ILBreakthroughResultUI::UINAME));
    // A closed window may have left the cache or may stay in it inactive; both count as closed.
    EXPECT_TRUE(closed == nullptr || !closed->Active());

    // Past the rookie period, not advert-free and no advert ready: the hint, and nothing changes.
    Quillmere::UI::ILBreakthroughSystem::Instance()->lastBreakthroughMaxChapter = 1000;
    window = Show({true, 3, 3}, 2, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ILBreakthroughResultUI::isRookiePeriod());
    window->OnClickAdReceiveBtn();
    EXPECT_TRUE(DoubleButtonShown(*window));
    EXPECT_FALSE(window->isDouble);
}

TEST_F(BreakthroughResult, ServerTimesInThePastRepeatNoRequestFasterThanOnceInFiveSeconds)
{
    dm::tests::lobby::InProcessGateway gateway;
    Quillmere::UI::ILBattleChestSystem::Instance()->Init();
    // No chest held, the refresh and the next chest a minute behind the server's clock: the strip shows
    // the status text every second and must not ask the server again and again.
    auto info = std::make_shared<Quillmere::UI::ILBattleChestSystem::BattleChestInfo>();
    const std::int64_t now = Drakmoor2::Tools::TimeTool::ServerMillisec();
    // A time that has already passed keeps the refresh due at every tick. No request is answered
    // in this test, so nothing moves the times forward and repeats are held back by the client's
    // own limit.
    info->SetRefreshChestTime(now - 60000);
    info->SetGetNextChestTime(now - 60000);
    Quillmere::UI::ILBattleChestSystem::Instance()->SetBattleChestInfo(info);
    auto* window = Show({true, 3, 3}, 3, 10);
    ASSERT_NE(window, nullptr);
    const NodeInspector strip = NodeInspector(window->root).At("ILBattleChestResultView");
    EXPECT_FALSE(strip.Shown("progress"));
    EXPECT_EQ(strip.Text("new_text"), "+0");
    // Requests sent while the window opened are left out; the count covers the twenty seconds that
    // follow.
    gateway.ClearRequests();
    constexpr double kSeconds = 20.0;
    for (int second = 0; second < static_cast<int>(kSeconds); ++second)
    {
        h.RunSeconds(1.0);
        gateway.Pump();
    }
    // Counts are kept per message type, because each kind of request has the limit to itself.
    std::map<std::int32_t, int> sent;
    for (const auto& request : gateway.Requests())
    {
        ++sent[request.MessageType()];
    }
    for (const auto& [id, count] : sent)
    {
        // Twenty seconds at one request in five allow 20 / 5 + 1 = 5: one at the start and one at
        // the end of each interval.
        EXPECT_LE(count, static_cast<int>(kSeconds / 5.0) + 1)
            << "request " << id << " was sent " << count << " times";
    }
}

TEST_F(BreakthroughResult, TheRookieTipPointsAtTheDoubleButtonOnlyInTheNormalModelsRookiePeriod)
{
    const std::int32_t rookie = ILConstCfg::RookiePeriod();
    ASSERT_GT(rookie, 0);
    auto& system = *Quillmere::UI::ILBreakthroughSystem::Instance();
    // Each row without a tip differs from the first row in one value: the furthest chapter, the
    // model or the rewards. The period's end is exclusive, so rookie - 1 still shows the tip and
    // rookie does not.
    const struct
    {
        const char* what;
        bool hard;
        std::int32_t furthest;
        std::size_t rewards;
        bool tip;
    } cases[] = {
        {"normal model, early chapter", false, 0, 2, true},
        {"normal model, last rookie chapter", false, rookie - 1, 2, true},
        {"normal model, past the rookie period", false, rookie, 2, false},
        {"hard model", true, 0, 2, false},
        {"no reward: no double button", false, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        system.SetCurChapter(c.hard, system.GetChapterByNum(1));
        system.lastBreakthroughMaxChapter = c.furthest;
        auto* window = Show({true, 3, 3}, c.rewards, 0);
        ASSERT_NE(window, nullptr) << c.what;
        h.RunSeconds(0.2);
        // Show has already run 0.4 s, so 0.6 s have passed since Open. The tip's 0.35 s therefore
        // cannot count from the Open call itself.
        EXPECT_FALSE(ILBreakthroughResultUI::RookieTipShown()) << c.what << ": not before 0.35 s";
        h.RunSeconds(0.4);
        EXPECT_EQ(ILBreakthroughResultUI::RookieTipShown(), c.tip) << c.what;
        if (c.tip)
        {
            BreakthroughPictures(h, "breakthrough-rookie-tip");
        }
        // The window is closed in each round, so the next case starts with neither a window nor a
        // tip left over.
        window->CloseUI();
        h.RunSeconds(0.4);
        EXPECT_FALSE(ILBreakthroughResultUI::RookieTipShown()) << c.what << ": the tip goes with the window";
    }
}

TEST_F(BreakthroughResult, TheRookiePeriodDoublesForFreeOnceAPressAndARefusalClosesTheWindow)
{
    dm::tests::lobby::InProcessGateway gateway;
    Quillmere::UI::ILBreakthroughSystem::Instance()->lastBreakthroughMaxChapter = 0;
    ASSERT_TRUE(ILBreakthroughResultUI::isRookiePeriod());
    auto* window = Show({true, 3, 3}, 2, 0);
    ASSERT_NE(window, nullptr);
    window->OnClickAdReceiveBtn();
    // Both presses come before the gateway is pumped, so the second meets a request that is still
    // waiting for its answer.
    window->OnClickAdReceiveBtn();
    gateway.Pump();
    // 631 asks for the free double and 312 for the ordinary award, so the zero below shows that
    // the rookie period took the free way. 313 is the answer to either.
    EXPECT_EQ(gateway.CountOf(631), 1u) << "a second press before the answer sends nothing";
    EXPECT_EQ(gateway.CountOf(312), 0u);
    Com::Quillmere::Drakmoor2::Protocol::Msg::GCxReceiveBattleAwardOfCheckPointResponse award;
    award.MutableRewardUnit();
    gateway.Answer(gateway.Last(631), 313, award);
    EXPECT_TRUE(window->isDouble);
    EXPECT_FALSE(DoubleButtonShown(*window));

    // The first window was not closed by the test, so opening the next result must itself clear
    // the doubled state.
    window = Show({true, 3, 3}, 2, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isDouble) << "a new result starts undoubled";
    window->OnClickAdReceiveBtn();
    gateway.Pump();
    // The last argument is the refusal code. The window then needs some harness time to close.
    gateway.Answer(gateway.Last(631), 313, award, 4);
    h.RunSeconds(0.4);
    const auto* closed =
        WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(ILBreakthroughResultUI::UINAME));
    EXPECT_TRUE(closed == nullptr || !closed->Active()) << "a refused double closes the window";
}

TEST_F(BreakthroughResult, TheResultEffectsDrawOverTheWindowWithTheirArtAndStopWhenItHides)
{
    struct Case
    {
        const char* what;
        ILBreakthroughResult result;
        std::array<bool, 3> shown;  // victory backdrop, victory burst, defeat
    };
    for (const Case& c : {Case{"victory", {true, 3, 3}, {true, true, false}},
                          Case{"defeat", {false, 1, 3}, {false, false, true}}})
    {
        SCOPED_TRACE(c.what);
        auto* window = Show(c.result, 1, 0);
        ASSERT_NE(window, nullptr);
        // The effects come in the order of the shown array. The pointers are used again after the
        // dialog is closed, so the test relies on the hidden window keeping these objects.
        const auto effects = window->Effects();
        for (std::size_t i = 0; i < effects.size(); ++i)
        {
            ASSERT_NE(effects[i], nullptr) << i;
            // One above the window root's own order places the effect over the window, whatever
            // order the root was given.
            EXPECT_EQ(effects[i]->GetGameObject().GetComponent<engine::ui::Canvas>()->sortingOrder,
                      window->windowRoot->sortingOrder + 1)
                << i;
            EXPECT_EQ(effects[i]->GetGameObject().ActiveInHierarchy(), c.shown[i]) << i;
        }
        if (c.shown[0])
        {
            BreakthroughPictures(h, "breakthrough-result-effects");
        }
        WindowManager::CloseDialog(std::string(ILBreakthroughResultUI::UINAME), false);
        h.RunSeconds(0.3);
        for (auto* effect : effects)
        {
            EXPECT_FALSE(effect->IsPlaying());
        }
    }
}

}  // namespace
}  // namespace dm::tests
