#include "ui/windows/HistoryCookie.h"
#include "ui/windows/WindowManager.h"

#include "tests/support/WindowStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"

namespace dm::tests
{
namespace
{

using Quillmere::UI::HistoryCookiePool;
using Quillmere::UI::HistoryCookiePtr;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

HistoryCookiePtr Cookie(const std::string& name)
{
    auto c = HistoryCookiePool::GetObj();
    c->moduleName = name;
    return c;
}

std::vector<std::string> Stack()
{
    std::vector<std::string> out;
    for (const auto& c : WindowManager::GetHistories())
    {
        out.push_back(c->moduleName);
    }
    return out;
}

TEST_F(WindowFixture, PushComparesOnlyTheTwoNewestEntries)
{
    struct Case
    {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"A"}, {"A"}},
        {{"A", "B"}, {"A", "B"}},
        {{"A", "B", "C"}, {"A", "B", "C", "A"}},
        {{}, {"A"}},
    };
    for (const Case& c : cases)
    {
        WindowManager::ClearHistory();
        for (const auto& n : c.before)
        {
            WindowManager::Push(Cookie(n));
        }
        WindowManager::Push(Cookie("A"));
        WindowManager::Push(nullptr);
        EXPECT_EQ(Stack(), c.after) << c.before.size();
    }
}

TEST_F(WindowFixture, OpeningAWindowDropsEveryHistoryEntryOfIt)
{
    for (const char* n : {"A", "B", "C", "A"})
    {
        WindowManager::ManulPushHistory(Cookie(n));
    }
    ASSERT_EQ(Stack(), (std::vector<std::string>{"A", "B", "C", "A"}));
    const auto pooled = HistoryCookiePool::GetSize();
    WindowManager::CheckShiftTopHistory("A");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "C"}));
    // The newest A went back to the pool; the deeper one was discarded.
    EXPECT_EQ(HistoryCookiePool::GetSize(), pooled + 1);
    EXPECT_EQ(WindowManager::Pop()->moduleName, "C");
    EXPECT_EQ(WindowManager::Pop()->moduleName, "B");
    EXPECT_EQ(WindowManager::Pop(), nullptr);
}

TEST_F(WindowFixture, TheBackKeyClosesTheTopWindowAndHistoryRestoresTheOneBefore)
{
    LogCapture log;
    log.Expect(engine::platform::LogType::Log, "OnPressCancelKeyHandler");
    WindowManager::SetIsAbleCheckTopClose(true);
    auto& driver = h->Driver();
    WindowManager::OpenWindow("Test/LobbyA");
    WindowManager::OpenWindow("Test/LobbyB");  // A closes with history once B is up
    WindowManager::OpenDialog("Test/LobbyC");
    EXPECT_EQ(dm::tests::DescribeStack(driver), "Window 500 Test/LobbyB\nDialog 1000 Test/LobbyC\n");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Test/LobbyA"}));

    Calls().clear();
    driver.PressBack();
    EXPECT_EQ(dm::tests::DescribeStack(driver), "Window 500 Test/LobbyA\n");
    EXPECT_TRUE(Stack().empty());
    // A came back from its hidden state with what it kept, and no new Init; it went in front of B and
    // came down to 500 when B closed.
    EXPECT_EQ(CallsOf("LobbyA."),
              (std::vector<std::string>{"LobbyA.Enter", "LobbyA.OnOrderChange", "LobbyA.OnAdapterLayout 0",
                                        "LobbyA.SetHistoryCookie LobbyA-state"}));
    EXPECT_EQ(CallsOf("LobbyB."), (std::vector<std::string>{"LobbyB.Hiding"}));
    // The open lock holds input for 0.2 s.
    EXPECT_FALSE(h->Events().enabled);
    h->RunSeconds(0.25);
    EXPECT_TRUE(h->Events().enabled);

    driver.PressBack();
    EXPECT_EQ(dm::tests::DescribeStack(driver), "");
    EXPECT_EQ(h->ExitScreenShown(), 0);
    driver.PressBack();
    EXPECT_EQ(h->ExitScreenShown(), 1);
}

TEST_F(WindowFixture, TheBackKeyAsksEachLayersTopAndFallsBackToTheExitScreen)
{
    LogCapture log;
    log.Expect(engine::platform::LogType::Log, "OnPressCancelKeyHandler");
    OpenNative("Test/A", WindowType::Window);
    OpenNative("Test/B", WindowType::Dialog);
    OpenNative("Test/C", WindowType::TopDialog);
    Native(Cached(WindowType::TopDialog, "Test/C"))->cancelClose = false;

    // Switched off: the exit screen, whatever is shown.
    h->Driver().PressBack();
    EXPECT_EQ(h->ExitScreenShown(), 1);
    EXPECT_TRUE(Cached(WindowType::Dialog, "Test/B")->Active());

    WindowManager::SetIsAbleCheckTopClose(true);
    h->Driver().PressBack();
    EXPECT_TRUE(Cached(WindowType::TopDialog, "Test/C")->Active());  // it refused
    EXPECT_FALSE(Cached(WindowType::Dialog, "Test/B")->Active());    // the one below went
    EXPECT_TRUE(Cached(WindowType::Window, "Test/A")->Active());
    EXPECT_EQ(h->ExitScreenShown(), 1);

    WindowManager::ForceDestroyAllWindow();
    WindowManager::OpenFloorWin("Test/D", {}, Quillmere::UI::FloorWindowLayer::Hall, true);
    h->Driver().PressBack();
    EXPECT_EQ(h->ExitScreenShown(), 2);
}

TEST_F(WindowFixture, BackWithANameClosesItAndGoesBackOnlyWhenThereIsHistory)
{
    OpenNative("Test/A", WindowType::Dialog);
    WindowManager::Back("Test/A", WindowType::Dialog);
    EXPECT_FALSE(Cached(WindowType::Dialog, "Test/A")->Active());
    EXPECT_EQ(WindowManager::UiLockTime(), 0.0);

    // With history: the dialog closes, input locks and the newest entry reopens at its offset.
    auto cookie = Cookie("Test/LobbyA");
    cookie->offsetDepth = 0;
    WindowManager::Push(cookie);
    OpenNative("Test/A", WindowType::Dialog);
    WindowManager::Back("Test/A", WindowType::Dialog);
    EXPECT_FALSE(Cached(WindowType::Dialog, "Test/A")->Active());
    EXPECT_GT(WindowManager::UiLockTime(), 0.0);
    EXPECT_EQ(OrderOf(Cached(WindowType::Window, "Test/LobbyA")), 500);

    // A cookie without a name, or one whose window cannot load, is dropped.
    LogCapture log;
    log.SilenceAll();
    WindowManager::Push(Cookie(""));
    WindowManager::Back();
    WindowManager::Push(Cookie("Test/Nowhere"));
    WindowManager::Back();
    EXPECT_EQ(WindowManager::GetHistoryCount(), 0);
}

// A full-screen window left through an entry that reopens nothing would never be replaced: it closes.
TEST_F(WindowFixture, BackFromAFullScreenWindowToAnEntryThatReopensNothingClosesIt)
{
    LogCapture log;
    log.SilenceAll();
    for (const std::string entry : {"", "Test/Nowhere"})
    {
        WindowManager::OpenWindow("Test/LobbyB");
        ASSERT_TRUE(Cached(WindowType::Window, "Test/LobbyB")->Active()) << entry;
        WindowManager::Push(Cookie(entry));
        WindowManager::Back("Test/LobbyB", WindowType::Window);
        EXPECT_FALSE(Cached(WindowType::Window, "Test/LobbyB")->Active()) << entry;
        EXPECT_EQ(WindowManager::GetHistoryCount(), 0) << entry;
        // A window that cannot load says so in a message box; the window left is gone all the same.
        EXPECT_EQ(dm::tests::DescribeStack(h->Driver()).find("Test/LobbyB"), std::string::npos) << entry;
        h->RunSeconds(0.25);
    }
}

}  // namespace
}  // namespace dm::tests
