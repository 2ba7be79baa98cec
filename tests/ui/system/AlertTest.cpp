/*
 * Raises notices through the Util calls and checks the one alert window that shows them: how its
 * columns fill and recycle, how long notices stay, and how it treats the back key. The window is
 * looked up in the window manager's cache, since the Util calls are not asked for it. Each test
 * has its own harness, and time moves only when the test runs frames.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "ui/system/AlertUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace dm::tests
{
namespace
{

using Quillmere::Define::AlertType;
using Quillmere::UI::AlertUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
using LogType = engine::platform::LogType;

class AlertFixture : public ::testing::Test
{
protected:
    void SetUp() override { h = std::make_unique<WindowHarness>(); }
    void TearDown() override { h.reset(); }

    // Null if the window is not cached or is of another class. The pointer is borrowed from the
    // cached window, so it must not outlive the harness.
    static AlertUI* Alerts()
    {
        auto* w = WindowManager::GetWindowCacheByName(WindowType::TopDialog, std::string(AlertUI::UINAME));
        return w != nullptr ? dynamic_cast<AlertUI*>(w->SWin.get()) : nullptr;
    }
    // A cached window may be closed, so finding it is not enough; its active state has to be asked
    // as well.
    static bool Shown()
    {
        auto* w = WindowManager::GetWindowCacheByName(WindowType::TopDialog, std::string(AlertUI::UINAME));
        return w != nullptr && w->Active();
    }

    std::unique_ptr<WindowHarness> h;
};

TEST_F(AlertFixture, NoticesJoinTheOpenWindowAtTheSystemNoticeOrder)
{
    Util::ShowAlert("Reward collected");
    Util::ShowAlert("Second notice", AlertType::Bottom);
    ASSERT_NE(Alerts(), nullptr);
    // Two notices in different columns still share a single open window.
    EXPECT_EQ(WindowManager::GetWindowShowByType(WindowType::TopDialog)->size(), 1u);
    EXPECT_EQ(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI")
                  ->windowRoot->sortingOrder,
              2109);
    EXPECT_EQ(Alerts()->top_view->ShowCount(), 1);
    EXPECT_EQ(Alerts()->bottom_view->ShowCount(), 1);
    h->RunFrames(1);
    // The text is a term, shown translated.
    EXPECT_EQ(h->Driver().ReadLabel("Common/AlertUI", "Top/template/Text"), "Reward collected");
}

TEST_F(AlertFixture, AFullColumnReusesItsOldestNoticeAndOlderOnesClimb)
{
    // One notice more than the column holds, so the fourth has to take over the object of the
    // first.
    for (int i = 0; i < 4; ++i)
    {
        Util::ShowAlert("Alert_Sample");
        h->RunFrames(2);
    }
    AlertUI* alerts = Alerts();
    EXPECT_EQ(alerts->top_view->ShowCount(), 3);
    // Only three message objects exist: the template and two made like it.
    EXPECT_EQ(h->World().Find("AlertUI")->GetTransform().Find("Top")->ChildCount(), 3u);
    // Gives the climbing notices time to settle before their positions are compared.
    h->RunSeconds(0.3);
    const auto& shows = alerts->top_view->shows;
    // One step is a notice's height plus a gap of 2. The list runs from oldest to newest, so index
    // 2 sits at the start position and index 0 two steps above it.
    const float step = shows.front()->root->sizeDelta.y + 2.0f;
    const float start = alerts->top_view->initPosition.y;
    EXPECT_NEAR(shows[2]->root->anchoredPosition.y, start, 1e-3f);
    EXPECT_NEAR(shows[1]->root->anchoredPosition.y, start + step, 1e-3f);
    EXPECT_NEAR(shows[0]->root->anchoredPosition.y, start + 2 * step, 1e-3f);

    Util::ShowNumberAlert(0, 700, "+", " gold");
    Util::ShowNumberAlert(0, 30, "+", " gems");
    EXPECT_EQ(alerts->numberJump_view->ShowCount(), 1);
    const auto& number = alerts->numberJump_view->shows.front()->header;
    EXPECT_EQ(number->text, "+0 gems")
        << "the second restarts the one number notice, counting from its start";
    // 5, 10, ... 30: six steps of at least 0.05 s.
    h->RunFrames(6 * 4);
    EXPECT_EQ(number->text, "+30 gems");
}

TEST_F(AlertFixture, NoticesKeepTheirTimeWhileTheGameIsPausedAndTheEmptyWindowClosesItself)
{
    // With game time stopped, only notices timed in real time can still run out.
    h->Loop().SetTimeScale(0.0f);
    Util::ShowAlert("Alert_Sample");
    // The checks at 2.4 s and 2.6 s bracket the start of the fade-out; 0.45 s later the notice
    // must be gone.
    h->RunSeconds(2.4);
    AlertUI* alerts = Alerts();
    ASSERT_EQ(alerts->top_view->ShowCount(), 1);
    EXPECT_FALSE(alerts->top_view->shows.front()->isFadingOut);
    h->RunSeconds(0.2);
    EXPECT_TRUE(alerts->top_view->shows.front()->isFadingOut);
    h->RunSeconds(0.45);
    EXPECT_EQ(alerts->top_view->ShowCount(), 0);
    EXPECT_FALSE(Shown()) << "closed in the frame its last notice went";
    // The window that closed itself must open again for a new notice.
    Util::ShowAlert("Alert_Sample");
    EXPECT_TRUE(Shown());
}

TEST_F(AlertFixture, TheBackKeyLeavesTheAlertsAloneAndAnUnknownColumnFallsBackToTheTop)
{
    LogCapture backKey;
    backKey.Expect(LogType::Log, "OnPressCancelKeyHandler");
    WindowManager::SetIsAbleCheckTopClose(true);
    Util::ShowAlert("Alert_Sample");
    h->Driver().PressBack();
    EXPECT_TRUE(Shown());
    // The key press passed over the alert window and, with nothing else to close, reached the exit
    // callback.
    EXPECT_EQ(h->ExitScreenShown(), 1);

    LogCapture log;
    log.Expect(LogType::Error, "AlertUI: no column 7");
    // The cast makes a value that names no column. The notice is still shown, joining the earlier
    // one at the top, hence the count of 2.
    Util::ShowAlert("Alert_Sample", static_cast<AlertType>(7));
    EXPECT_EQ(Alerts()->top_view->ShowCount(), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "AlertUI: no column 7; shown at the top"));
}

}  // namespace
}  // namespace dm::tests
