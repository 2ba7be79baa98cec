/*
 * Checks when the lobby's hall window is shown, frozen and destroyed, and where its module jumps
 * point. ILHallState keeps two flags, isEnter and isfreezed, while ILHallSystem holds the one hall
 * window and carries out the freeze on it; the tests compare the flags with what is visible. A
 * freeze is asked for by a call, whereas the thaw comes from the state's tick once no full-screen
 * window is left.
 */
#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/time/ActionUpdate.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/hall/ILHallState.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/hall/ILHallUI.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/support/TestContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILHallState;
using Quillmere::UI::ILHallSystem;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

class Hall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        h.DefineWindow<Quillmere::UI::ILActivity>("Screen", Quillmere::UI::ILActivity::kClassName);
        h.DefineWindow<Quillmere::UI::ILDialog>("Pop", Quillmere::UI::ILDialog::kClassName);
        state.Init();
    }
    // The hall is held by the system class and not by the fixture, so it would otherwise pass into
    // the next test, whose first check is that there is none.
    void TearDown() override { ILHallSystem::DestroyHallUI(); }

    bool HallShown() const
    {
        // Before the first entry and after a log-out there is no hall at all, which counts as not
        // shown.
        auto hall = ILHallSystem::hallUI();
        return hall && hall->window != nullptr && hall->window->Active();
    }
    // One frame of the hall; the state's tick is called here too, since the harnesses of one process
    // share the frame list.
    void Frame()
    {
        h.RunFrames(1);
        state.Tick();
    }

    LogCapture logs;
    TestContent content{
        {{"Test/Screen", TestContent::Panel("Screen")}, {"Test/Pop", TestContent::Panel("Pop")}}};
    LobbyHarness h{content.Root()};
    ILHallState state;
};

TEST_F(Hall, TheHallFreezesUnderFullScreenWindowsAndThawsOnTheFirstFrameWithoutThem)
{
    struct Row
    {
        const char* what;
        bool isEnter;
        bool isfreezed;
        bool hallShown;
    };
    auto check = [&](const Row& r)
    {
        EXPECT_EQ(state.isEnter, r.isEnter) << r.what;
        EXPECT_EQ(state.isfreezed, r.isfreezed) << r.what;
        EXPECT_EQ(HallShown(), r.hallShown) << r.what;
    };
    check({"before the first entry", false, false, false});
    EXPECT_FALSE(ILHallSystem::hallUI());

    state.OnEnter();
    Frame();
    check({"in the hall", true, false, true});
    EXPECT_EQ(ILHallSystem::hallUI()->window->name, "Hall/ILHallUI");

    WindowManager::OpenWindow("Test/Screen");
    // Opening the window does not set the flag in this test; the state is told to freeze by this
    // call. The tick in Frame() then has to leave it frozen while the screen is open.
    state.Freeze();
    Frame();
    check({"a full-screen window over it", true, true, false});
    WindowManager::OpenDialog("Test/Pop");
    // An ordinary dialog does not cover the hall, so the one still open must not hold up the thaw.
    // What counts is whether a window fills the screen and not the layer it was opened on, as the
    // next case shows.
    WindowManager::CloseWindow("Test/Screen", WindowType::Window, false);
    Frame();
    check({"only a dialog left: thawed", true, false, true});
    WindowManager::CloseDialog("Test/Pop", false);
    // A full screen opened on the dialog layer covers the hall as well.
    WindowManager::OpenDialog("Test/Screen");
    state.Freeze();
    Frame();
    check({"a full-screen window opened as a dialog", true, true, false});
    WindowManager::CloseDialog("Test/Screen", false);
    Frame();
    check({"the screen closed: thawed", true, false, true});

    state.OnExit();
    Frame();
    check({"in a battle", false, true, false});
    // No frame runs between this and the check: entering thaws the hall by itself and does not
    // wait for the tick.
    state.OnEnter();
    check({"back in the hall", true, false, true});
}

TEST_F(Hall, AHallOutsideItsStateStaysFrozenAndALogOutDestroysIt)
{
    state.OnEnter();
    state.OnExit();
    // No full-screen window is open, so the tick would thaw the hall if it went by the windows
    // alone. Having left the state has to weigh more, or the hall would appear during a battle.
    Frame();
    EXPECT_TRUE(state.isfreezed) << "not thawed outside the hall state";
    ILHallState::DestroyHall();
    EXPECT_FALSE(ILHallSystem::hallUI());
    EXPECT_EQ(WindowManager::GetFloorWindows().size(), 0u);
    // Nothing to freeze, thaw or destroy: the flags still follow.
    state.UnFreeze();
    EXPECT_FALSE(state.isfreezed);
    ILHallSystem::FreezeHallUI();
    // A second destroy with no hall left has to do nothing, since the teardown calls it again
    // after the test.
    ILHallSystem::DestroyHallUI();
    // The next log-in opens a new hall window.
    state.OnEnter();
    EXPECT_TRUE(HallShown());
}

TEST_F(Hall, ModuleJumpsPointTheHallFingerAtTheButtonsTheHallHas)
{
    ILHallSystem& service = *ILHallSystem::Instance();
    EXPECT_EQ(service.GetModuleTransf(1), nullptr) << "no hall window yet";
    state.OnEnter();
    struct Case
    {
        int module;
        const char* button;
        const char* fly;
    };
    // For module 10 the two lookups differ: the finger goes to btn_match, the fly target is
    // btn_match_left. Modules 11 and 26 have no button in the hall and give null from both, which
    // the comparisons turn into an empty name.
    for (const Case& c :
         {Case{1, "btn_character", "btn_character"}, Case{33, "btn_start_left", "btn_start_left"},
          Case{10, "btn_match", "btn_match_left"}, Case{18, "btn_match_left", "btn_match_left"},
          Case{35, "btn_dup", "btn_dup"}, Case{11, nullptr, nullptr}, Case{26, nullptr, nullptr}})
    {
        auto* button = service.GetModuleTransf(c.module);
        auto* fly = service.GetModuleFlyTransf(c.module);
        EXPECT_EQ(button ? button->GetGameObject().Name() : std::string(), c.button ? c.button : "")
            << c.module;
        EXPECT_EQ(fly ? fly->GetGameObject().Name() : std::string(), c.fly ? c.fly : "") << c.module;
    }

    WindowManager::OpenWindow("Test/Screen");
    EXPECT_TRUE(service.LocateTo({9, 24}, {}));
    EXPECT_FALSE(WindowManager::HasWindowUIOpened()) << "every full-screen window closes";
    ASSERT_NE(service.locateToTarget(), nullptr);
    EXPECT_EQ(service.locateToTarget()->GetGameObject().Name(), "btn_mainTask");
    // 26 has no button, as the table above shows. The earlier target is kept instead of being
    // cleared, so the finger does not lose its place.
    service.LocateTo({9, 26}, {});
    EXPECT_EQ(service.locateToTarget()->GetGameObject().Name(), "btn_mainTask") << "no button: unchanged";
    EXPECT_TRUE(service.LocateTo({4, 1}, {}));
    service.ClearLocateTraget();
    EXPECT_EQ(service.locateToTarget(), nullptr);
}

}  // namespace
}  // namespace dm::tests
