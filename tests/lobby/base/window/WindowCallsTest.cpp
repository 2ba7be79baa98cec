/*
 * Checks that a dialog can be opened and filled knowing only its window name, a method name and
 * arguments held in std::any. SetUp defines the dialog class and its method in the harness's
 * domain, and WindowCalls finds the method there by name and number of arguments. The dialog
 * records the values it is given, so a refused call can be told from one that ran.
 */
#include "engine/platform/LogConsole.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/WindowCalls.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/support/TestContent.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using engine::platform::LogType;
using Quillmere::UI::BaseWindow;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
namespace WindowCalls = Quillmere::UI::WindowCalls;

// A dialog of another feature: it is filled through its "SetUI" by name, and knows nothing else.
class PageDialog : public Quillmere::UI::ILDialog
{
public:
    // Appends instead of overwriting, so a repeated or unwanted call shows up as an extra entry.
    void SetUI(std::int32_t page) { shown.push_back(page); }
    std::vector<std::int32_t> shown;
};

class WindowCallsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        content = std::make_unique<TestContent>(std::map<std::string, std::string>{
            {"Test/PageDialog", TestContent::Panel("PageDialog")},
        });
        // The content must exist before the harness is built on its root, and the class must be
        // defined before a test opens the dialog.
        h = std::make_unique<LobbyHarness>(content->Root());
        h->Domain()
            .DefineClass<PageDialog>("Quillmere.UI.PageDialog",
                                     h->Domain().FindClass(Quillmere::UI::ILDialog::kClassName))
            .Method("SetUI", &PageDialog::SetUI);
    }
    // Taken down in the reverse order of SetUp, because the harness was built on the content's
    // root.
    void TearDown() override
    {
        h.reset();
        content.reset();
    }
    static BaseWindow* Opened()
    {
        return WindowManager::GetWindowCacheByName(WindowType::Dialog, "Test/PageDialog");
    }
    // Needs an opened dialog. A window of another class throws std::bad_cast here, since a
    // reference cast cannot give null.
    static PageDialog& Dialog() { return dynamic_cast<PageDialog&>(*Opened()->ILWin); }

    LogCapture logs;
    std::unique_ptr<TestContent> content;
    std::unique_ptr<LobbyHarness> h;
};

TEST_F(WindowCallsTest, OpeningByNameFillsTheDialogThroughItsOperation)
{
    // The type is spelled out because std::any keeps the exact type it was given, and the method
    // takes an int32_t.
    WindowCalls::OpenDialog("Test/PageDialog", "SetUI", {std::any(std::int32_t{2})});
    h->RunFrames(2);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_TRUE(Opened()->Active());
    EXPECT_EQ(Dialog().shown, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(logs.Count(LogType::Error), 0u);
}

// A slip in the name, the count or the type of an argument runs nothing and names the window and the call.
TEST_F(WindowCallsTest, ACallTheWindowCannotTakeRunsNothingAndIsLogged)
{
    WindowManager::OpenDialog("Test/PageDialog");
    h->RunFrames(2);
    ASSERT_NE(Opened(), nullptr);
    struct Case
    {
        const char* what;
        const char* method;
        std::vector<std::any> args;
        const char* logged;
    };
    // The number of arguments is part of the lookup, so one too many is reported as an unknown
    // operation. The last case finds the method but hands it an int64_t, which is refused and not
    // narrowed to int32_t.
    const std::vector<Case> cases{
        {"unknown operation",
         "SetPage",
         {std::any(std::int32_t{1})},
         "no operation SetPage of 1 argument(s)"},
        {"too many arguments",
         "SetUI",
         {std::any(std::int32_t{1}), std::any(std::int32_t{2})},
         "no operation SetUI of 2 argument(s)"},
        {"wrong argument type", "SetUI", {std::any(std::int64_t{1})}, "SetUI: Parameter type mismatch"},
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so a message logged by an earlier one cannot satisfy the checks
        // below.
        logs.Clear();
        EXPECT_FALSE(WindowCalls::Call(*Opened(), c.method, c.args)) << c.what;
        EXPECT_TRUE(logs.Contains(LogType::Error, c.logged)) << c.what;
        EXPECT_TRUE(logs.Contains(LogType::Error, "Test/PageDialog")) << c.what;
    }
    EXPECT_TRUE(Dialog().shown.empty());
    // After three refusals the same window still takes a correct call, and 3 is the first value it
    // records.
    const std::any page[] = {std::int32_t{3}};
    EXPECT_TRUE(WindowCalls::Call(*Opened(), "SetUI", page));
    EXPECT_EQ(Dialog().shown, (std::vector<std::int32_t>{3}));
}

}  // namespace
}  // namespace dm::tests
