/*
 * Drives GotoMgr with lists of numbers and watches both ends of a jump: whether open dialogs close
 * and what reaches the feature registered for the module. Two Locator objects stand as the
 * features 26 and 13 and record what they are handed. Each Jump() moves the pinned clock on, opens
 * a dialog and then jumps, so the limit of one jump a second can be tested without waiting.
 */
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/unlock/LocationToMgr.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/base/window/ILDialog.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/support/TestContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Core::LocationToMgr;
using Quillmere::UI::GotoMgr;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// A feature system that notes the jumps it is handed.
class Locator : public Quillmere::Core::ILocateTo
{
public:
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>&) override
    {
        // Records the jump as it arrives, after GotoMgr has reshaped it, and claims it as handled.
        jumps.push_back(jumpParam);
        return true;
    }
    std::vector<std::vector<int>> jumps;
};

class Goto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        h.DefineWindow<Quillmere::UI::ILDialog>("Pop", Quillmere::UI::ILDialog::kClassName);
        // The managers get shared pointers to the same objects the fixture keeps, so the tests can
        // read the recorded jumps directly.
        LocationToMgr::Instance()->Init({{26, shops}, {13, treasures}});
        Quillmere::Core::ConditionMgr::Instance()->Init();
        Quillmere::Core::ModuleUnlockMgr::Instance()->Init();
        // Treasures (module 13) unlock with the first chapter passed.
        Quillmere::Core::ConditionFacts::breakthroughChapterPassed = [](int chapter, bool)
        { return chapter <= 1; };
        now = 1'800'000'000'000;
        Drakmoor2::Tools::TimeTool::setServerMillisec(now);
    }
    void TearDown() override
    {
        dm::tests::ResetLobbySingletons();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }
    // The jump `ms` after the last one, with a dialog open to see it close.
    void Jump(std::int64_t ms, const std::vector<int>& params)
    {
        // Times add up over the test: the gap is counted from the previous call, whether that jump
        // was taken or refused.
        now += ms;
        Drakmoor2::Tools::TimeTool::setServerMillisec(now);
        WindowManager::OpenDialog("Test/Pop");
        GotoMgr::Instance()->Goto(params);
    }
    bool DialogOpen() const
    {
        auto* record = WindowManager::GetWindowCacheByName(WindowType::Dialog, "Test/Pop");
        return record != nullptr && record->Active();
    }

    LogCapture logs;
    // Has to be declared before the harness, which is built from this content's root folder.
    TestContent content{{{"Test/Pop", TestContent::Panel("Pop")}}};
    LobbyHarness h{content.Root()};
    std::shared_ptr<Locator> shops = std::make_shared<Locator>();
    std::shared_ptr<Locator> treasures = std::make_shared<Locator>();
    std::int64_t now = 0;
};

// The rows run in order on one clock and share the one-second limit, so moving or removing a row
// changes what the later ones meet.
TEST_F(Goto, AJumpClosesTheDialogsAndHandsItsTargetOnAtMostOnceASecond)
{
    struct Case
    {
        const char* name;
        std::int64_t after;
        std::vector<int> params;
        bool dialogsClose;
        std::vector<std::vector<int>> shopJumps;
    };
    // The first number is the kind of jump, the second the module, and the rest goes to the
    // feature. The feature gets the list without the kind, filled up with zeros to three numbers:
    // {1, 26, 29} arrives as {26, 29, 0} and {1, 26} as {26, 0, 0}. An empty list closes no dialog
    // yet still starts the second's wait, which is why the last row is refused after 500.
    const std::vector<Case> cases{
        {"shop 2", 2000, {1, 26, 29}, true, {{26, 29, 0}}},
        {"within a second", 999, {1, 26, 28}, false, {}},
        {"just over a second after the last taken", 1001, {1, 26}, true, {{26, 0, 0}}},
        {"a kind not acted on", 2000, {2, 13}, true, {}},
        {"a module jump without a target", 2000, {1}, true, {}},
        {"empty", 2000, {}, false, {}},
        {"blocked by the empty one", 500, {1, 26}, false, {}},
    };
    for (const Case& c : cases)
    {
        // Emptied for each row, so a refused jump shows as an empty list and not as the previous
        // row's entry.
        shops->jumps.clear();
        Jump(c.after, c.params);
        EXPECT_EQ(!DialogOpen(), c.dialogsClose) << c.name;
        EXPECT_EQ(shops->jumps, c.shopJumps) << c.name;
    }
    // The message names kind 1 with bad parameters, which fits the row {1}: a module jump that
    // names no module.
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Error, "跳转类型1跳转参数错误"));
}

TEST_F(Goto, ALockedModuleShowsWhyAndAnUnregisteredOneIsLogged)
{
    // With no fact to answer for the chapter, module 13 counts as locked, and the jump ends in an
    // alert before the feature is asked.
    Quillmere::Core::ConditionFacts::breakthroughChapterPassed = {};
    Jump(2000, {1, 13, 5});
    EXPECT_TRUE(treasures->jumps.empty());
    auto* alert = WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI");
    EXPECT_TRUE(alert != nullptr && alert->Active()) << "the lock text as a top alert";

    Quillmere::Core::ConditionFacts::breakthroughChapterPassed = [](int, bool) { return true; };
    Jump(2000, {1, 13, 5});
    EXPECT_EQ(treasures->jumps, (std::vector<std::vector<int>>{{13, 5, 0}}))
        << "the feature decides what opens";
    // Module 99 has no feature registered. The jump is dropped with an error that names the
    // number.
    Jump(2000, {1, 99});
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Error, "跳转错误！未注册跳转：99"));
}

TEST_F(Goto, AStoredFollowUpRunsUntilTheNextJumpClearsIt)
{
    int ran = 0;
    // The lambda refers to a local, and GotoMgr outlives this test. The jump below clears the
    // callback before that local goes away.
    GotoMgr::Instance()->callBack = [&] { ++ran; };
    EXPECT_TRUE(GotoMgr::Instance()->Goto());
    Jump(2000, {1, 26});
    // Without a callback the call answers false and runs nothing, so the counter stays at 1.
    EXPECT_FALSE(GotoMgr::Instance()->Goto());
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace dm::tests
