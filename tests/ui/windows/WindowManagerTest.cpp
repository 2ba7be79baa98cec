/*
 * Drives the window manager through its static interface and checks the results in three places:
 * the layer tables, the canvas order and plane distance of each window, and the log of calls its
 * controller received. The tests go from ordering and closing over failed opens to destruction,
 * pooling and calls that re-enter the manager. Many of them clear the call log after their setup,
 * so that the expected list holds just what the step under test caused. Most open recording native
 * windows; the last ones use lobby-module classes, including one whose methods have the wrong
 * shape.
 */
#include "engine/scene/GameObject.h"

#include "core/util/AppConfig.h"

#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include "tests/support/WindowStack.h"

#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace dm::tests
{
namespace
{

using Quillmere::UI::BaseWindow;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
using LogType = engine::platform::LogType;

// Orders start at 500 for Window and 1000 for Dialog and grow by 50 per window in the layer. The
// plane distance is 2500 minus the order, so 550 gives 1950: a higher order lies closer to the
// camera.
TEST_F(WindowFixture, ThreeWindowsInTwoLayersTakeTheLayersOrdersAndPlaneDistances)
{
    auto& driver = h->Driver();
    ASSERT_TRUE(driver.Open("Test/A", WindowType::Window, true));
    ASSERT_TRUE(driver.Open("Test/B", WindowType::Window, true));
    ASSERT_TRUE(driver.Open("Test/C", WindowType::Dialog, true));
    const auto stack = driver.Stack();
    // Must stop the test on a wrong size, since the loop below indexes three entries.
    ASSERT_EQ(stack.size(), 3u);
    struct Expected
    {
        WindowType layer;
        const char* name;
        int order;
        float plane;
    };
    const Expected expected[] = {{WindowType::Window, "Test/A", 500, 2000.0f},
                                 {WindowType::Window, "Test/B", 550, 1950.0f},
                                 {WindowType::Dialog, "Test/C", 1000, 1500.0f}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(stack[i].layer, expected[i].layer) << i;
        EXPECT_EQ(stack[i].name, expected[i].name) << i;
        EXPECT_EQ(stack[i].order, expected[i].order) << i;
        EXPECT_FLOAT_EQ(PlaneOf(Cached(expected[i].layer, expected[i].name)), expected[i].plane) << i;
    }
    // The window's canvas renders through the UI camera, under the UI root, named by its short name.
    BaseWindow* a = Cached(WindowType::Window, "Test/A");
    EXPECT_EQ(a->windowRoot->worldCamera.Get(), &h->UiCamera());
    EXPECT_EQ(a->windowRoot->GetTransform().Parent(), &h->UiRoot());
    EXPECT_EQ(a->windowRoot->GetGameObject().Name(), "A");
    EXPECT_EQ(dm::tests::DescribeStack(driver), "Window 500 Test/A\nWindow 550 Test/B\nDialog 1000 Test/C\n");
}

// Closing hides and keeps the window: it moves to the layer's hidden list with its wrapper intact.
// B drops from 550 to 500 to fill the gap, and it hears of its new order before A hears that it is
// hiding.
TEST_F(WindowFixture, ClosingAWindowLowersTheOnesAboveAndHidesIt)
{
    OpenNative("Test/A");
    OpenNative("Test/B");
    Calls().clear();
    ASSERT_TRUE(WindowManager::CloseWindow("Test/A", WindowType::Window, false));
    BaseWindow* a = Cached(WindowType::Window, "Test/A");
    EXPECT_EQ(OrderOf(Cached(WindowType::Window, "Test/B")), 500);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.OnOrderChange", "A.Hiding"}));
    EXPECT_FALSE(a->Active());
    EXPECT_EQ(a->counter, 0);
    const auto* hidden = WindowManager::GetWindowHideByType(WindowType::Window);
    ASSERT_EQ(hidden->size(), 1u);
    EXPECT_EQ(hidden->front().get(), a);
    // Closing it again changes nothing.
    EXPECT_FALSE(WindowManager::CloseWindow("Test/A", WindowType::Window, false));
}

// The controller survives hiding, so a reopen skips Init and begins at Enter. B had dropped to 500
// when A was closed, which is why A returns at 550 and not at its old order.
TEST_F(WindowFixture, AHiddenWindowReopensInFrontWithEnterButNoNewInit)
{
    OpenNative("Test/A");
    OpenNative("Test/B");
    WindowManager::CloseWindow("Test/A", WindowType::Window, false);
    Calls().clear();
    OpenNative("Test/A");
    EXPECT_EQ(OrderOf(Cached(WindowType::Window, "Test/A")), 550);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Enter", "A.OnAdapterLayout 0"}));
    // Opening a shown window again neither moves it nor enters it; only the callback runs.
    Calls().clear();
    int callbacks = 0;
    WindowManager::OpenWindow(
        "Test/A", [&](BaseWindow&) { ++callbacks; }, WindowType::Window, -1, false, false, true);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(callbacks, 1);
}

// Top dialogs count from 2000, so an offset of 100 gives 2100 instead of the next step of 50.
// Floor windows get orders below 500, where the Window layer starts, and so lie behind it.
TEST_F(WindowFixture, OffsetsTopDialogsAndFloorWindowsPlaceByTheirOwnRules)
{
    WindowManager::OpenTopDialog("Test/A", 100, {}, false, false, true);
    WindowManager::OpenTopDialog("Test/B", Quillmere::UI::TopDialogLayer::Loading, {}, false, false, true);
    EXPECT_EQ(OrderOf(Cached(WindowType::TopDialog, "Test/A")), 2100);
    EXPECT_EQ(OrderOf(Cached(WindowType::TopDialog, "Test/B")), 2105);
    int callbacks = 0;
    auto count = [&](BaseWindow&) { ++callbacks; };
    WindowManager::OpenFloorWin("Test/C", count, Quillmere::UI::FloorWindowLayer::Hall, true);
    // The repeat does not run the callback, so the count stays at 1. This differs from OpenWindow,
    // which does run it for a window that is already shown.
    WindowManager::OpenFloorWin("Test/C", count, Quillmere::UI::FloorWindowLayer::Hall, true);
    WindowManager::OpenFloorWin("Test/D", {}, Quillmere::UI::FloorWindowLayer::BattleUI, true);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(OrderOf(Cached(WindowType::FloorWindow, "Test/C")), 490);
    EXPECT_EQ(OrderOf(Cached(WindowType::FloorWindow, "Test/D")), 460);
    // A floor window's name reaches its wrapper from the Window layer too, while that layer lacks it.
    EXPECT_EQ(Cached(WindowType::Window, "Test/C"), Cached(WindowType::FloorWindow, "Test/C"));
    EXPECT_FALSE(WindowManager::HasUIOpened() && WindowManager::HasWindowUIOpened());
    WindowManager::DestroyFloorWin("Test/C");
    EXPECT_EQ(Cached(WindowType::FloorWindow, "Test/C"), nullptr);
    // Test/D is the floor window left.
    EXPECT_EQ(WindowManager::GetFloorWindows().size(), 1u);
}

TEST_F(WindowFixture, PlaneDistancesStayInFrontOfTheCameraPastTheDepthLimit)
{
    // Twelve top dialogs in front at 50 apart: the eleventh reaches order 2500, the twelfth 2550.
    for (int i = 0; i < 12; ++i)
    {
        WindowManager::OpenTopDialog("Test/T" + std::to_string(i), -1, {}, false, false, true);
    }
    const auto& shown = *WindowManager::GetWindowShowByType(WindowType::TopDialog);
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(OrderOf(shown[10].get()), 2500);
    EXPECT_EQ(OrderOf(shown[11].get()), 2550);
    // The tenth dialog has order 2000 + 9 * 50 = 2450 and so distance 50. The same sum would give
    // 0 for the eleventh and -50 for the twelfth, so those two depend on the lower limit checked
    // below.
    EXPECT_FLOAT_EQ(PlaneOf(shown[9].get()), 50.0f);
    for (const auto& w : shown)
    {
        EXPECT_GE(PlaneOf(w.get()), WindowManager::MIN_PLANE_DISTANCE) << w->name;
    }
}

// closeOther hides the Window layer's windows even when the new window is a dialog, and it leaves
// other dialogs alone. Opening from resources goes further on the Dialog layer: it destroys the
// windows there, except those opened with dontDestroy.
TEST_F(WindowFixture, CloseOtherClosesTheWindowLayerAndFromResourcesDestroysItsOwnLayer)
{
    OpenNative("Test/A");
    OpenNative("Test/B", WindowType::Dialog);
    WindowManager::OpenDialog("Test/C", {}, true, false, true);
    EXPECT_FALSE(Cached(WindowType::Window, "Test/A")->Active());
    EXPECT_TRUE(Cached(WindowType::Dialog, "Test/B")->Active());

    // A window shown already and opened with closeOther comes back in front, entered again.
    OpenNative("Test/D");
    OpenNative("Test/E");
    Calls().clear();
    // D and E stand at 500 and 550. Both are closed first, D included, so D comes back as the
    // layer's first window at 500. Its controller was kept, hence Hiding and Enter without Init.
    OpenNative("Test/D", WindowType::Window, -1, true);
    EXPECT_EQ(CallsOf("D."), (std::vector<std::string>{"D.Hiding", "D.Enter", "D.OnAdapterLayout 0"}));
    EXPECT_EQ(OrderOf(Cached(WindowType::Window, "Test/D")), 500);

    // The name already has an entry on the Window layer; this opens it on the Dialog layer with
    // dontDestroy set, so that it can outlast the next call.
    WindowManager::OpenDialog("Test/E", {}, false, true, true);
    WindowManager::OpenDialogFromRes("Test/F", {}, true, false);
    EXPECT_EQ(Cached(WindowType::Dialog, "Test/B"), nullptr);
    EXPECT_EQ(Cached(WindowType::Dialog, "Test/C"), nullptr);
    EXPECT_NE(Cached(WindowType::Dialog, "Test/E"), nullptr);  // dontDestroy
    EXPECT_NE(Cached(WindowType::Dialog, "Test/F"), nullptr);
}

// A failed open keeps its place in the layer's table without counting as opened, and the caller's
// callback does not run. The user is told through a message box, and closing the name removes the
// entry.
TEST_F(WindowFixture, AMissingTemplateShowsTheMessageBoxAndLeavesAnEntryUntilClosed)
{
    LogCapture log;
    log.Expect(LogType::Error, "实例化UI失败");
    log.Expect(LogType::Error, "Test/Nowhere.prefab");  // the facade's own line
    log.Expect(LogType::Warning, "did not load");
    int callbacks = 0;
    WindowManager::OpenWindow(
        "Test/Nowhere", [&](BaseWindow&) { ++callbacks; }, WindowType::Window, -1, false, false, true);
    // The callback takes a reference to a finished window, and here there is none to pass.
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "实例化UI失败！'Test/Nowhere"));
    int managerLines = 0;
    for (const auto& e : log.Entries())
    {
        // Counts the lines that carry the manager's own message, to show that one failed open
        // reports it once.
        managerLines += e.text.find("实例化UI失败") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(managerLines, 1);
    // The first query also counts entries without a loaded window, the second does not; the pair
    // tells a failed entry from an empty layer.
    EXPECT_TRUE(WindowManager::HasWindowPreOrOpened());
    EXPECT_FALSE(WindowManager::HasWindowUIOpened());
    // The box is read after two frames have run, not straight after the failed open.
    h->RunFrames(2);
    auto text = h->Driver().ReadLabel("Common/MessageBoxUI", "tipdesp");
    ASSERT_TRUE(text.has_value()) << dm::tests::DescribeStack(h->Driver());
    EXPECT_NE(text->find("Test/Nowhere"), std::string::npos);
    EXPECT_EQ(h->Driver().PressButton("Common/MessageBoxUI", "btng/okbtn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(h->Driver().FindShown("Common/MessageBoxUI"), nullptr);

    EXPECT_TRUE(WindowManager::CloseWindow("Test/Nowhere", WindowType::Window, false));
    EXPECT_FALSE(WindowManager::HasWindowPreOrOpened());
}

// Covers a layer that has no tables, an empty name, and paths that lead out of the content folder.
// The bad paths fail like a missing template: they leave an entry on the layer they were asked
// for, but load nothing.
TEST_F(WindowFixture, NamesAndLayersThatCannotBeServedAreRefusedWithTheTablesUnchanged)
{
    LogCapture log;
    log.SilenceAll();
    OpenNative("Test/A");
    // Taken while A is the sole window, as the text that must still stand at the start afterwards.
    const std::string before = dm::tests::DescribeStack(h->Driver());
    WindowManager::OpenWindow("Test/B", {}, WindowType::PerWindow, -1, false, false, true);
    WindowManager::OpenWindow("", {}, WindowType::Window, -1, false, false, true);
    WindowManager::OpenWindow("../Test/B", {}, WindowType::Dialog, -1, false, false, true);
    WindowManager::OpenWindow("/etc/passwd", {}, WindowType::Dialog, -1, false, false, true);
    EXPECT_TRUE(log.Contains(LogType::Error, "layer 3 holds no windows"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "not a path inside the content"));
    EXPECT_EQ(WindowManager::GetWindowShowByType(WindowType::PerWindow), nullptr);
    EXPECT_FALSE(WindowManager::CloseWindow("", WindowType::Window, false));
    EXPECT_FALSE(WindowManager::DestroyWindowByName(""));
    // Destroying an unknown name counts as success, since the window is gone either way; an empty
    // name is refused.
    EXPECT_TRUE(WindowManager::DestroyWindowByName("Test/NeverOpened"));
    // Compares just the front part: the description lists Window before Dialog, so lines for the
    // failed Dialog entries may follow A's line without breaking the match.
    EXPECT_EQ(WindowManager::GetWindowCacheByName(WindowType::Window, ""), nullptr);
    // The refused paths left failed entries only on the Dialog layer, where they were asked for.
    EXPECT_EQ(dm::tests::DescribeStack(h->Driver()).substr(0, before.size()), before);
    EXPECT_TRUE(WindowManager::IsCached(WindowType::Dialog, "../Test/B"));
    // The request for B on the layer without tables must not have ended up on the Window layer.
    EXPECT_FALSE(WindowManager::IsCached(WindowType::Window, "Test/B"));
}

// A missing controller class costs a warning, not the window. With nobody to ask, the wrapper
// itself answers that the window cannot be cancelled and has no history cookie.
TEST_F(WindowFixture, AWindowWithoutAControllerClassIsShownWithoutOne)
{
    LogCapture log;
    log.Expect(LogType::Warning, "no lobby-module class Quillmere.UI.A");
    WindowManager::OpenDialog("Test/A", {}, false, false, false);  // A is native, asked for as lobby-module
    BaseWindow* a = Cached(WindowType::Dialog, "Test/A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(a->SWin || a->ILWin);
    EXPECT_FALSE(a->AbleCancelClose());
    EXPECT_EQ(a->GetHistoryCookie(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no lobby-module class Quillmere.UI.A"));
}

// Each pass adds one to the counter of a hidden window. A is still there with a count of 301 and
// goes on the pass after that. B was opened with dontDestroy, so its counter stays at 0.
TEST_F(WindowFixture, HiddenWindowsAreDestroyedAfterTheAutoDestroyPassesUnlessKept)
{
    // The rate is a static shared with the other tests, so the old value is kept to be put back on
    // the last line.
    const int frameRate = Quillmere::Config::AppConfig::frameRate;
    Quillmere::Config::AppConfig::frameRate = 1;  // a pass every second frame
    OpenNative("Test/A");
    OpenNative("Test/B", WindowType::Window, -1, false, true);
    WindowManager::CloseWindow("Test/A", WindowType::Window, false);
    WindowManager::CloseWindow("Test/B", WindowType::Window, false);
    Calls().clear();
    // With a frame rate of 1 the k-th pass runs in frame 2k + 1.
    h->RunFrames(2 * 301 + 1);
    ASSERT_NE(Cached(WindowType::Window, "Test/A"), nullptr) << "still hidden after 301 passes";
    EXPECT_EQ(Cached(WindowType::Window, "Test/A")->counter, 301);
    // Two more frames reach frame 605 and with it pass 302, which destroys A.
    h->RunFrames(2);
    EXPECT_EQ(Cached(WindowType::Window, "Test/A"), nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Destroy"}));
    EXPECT_NE(Cached(WindowType::Window, "Test/B"), nullptr);
    EXPECT_EQ(Cached(WindowType::Window, "Test/B")->counter, 0);
    Quillmere::Config::AppConfig::frameRate = frameRate;
}

// The ordinary destroy calls spare a window opened with dontDestroy: the top-dialog call answers
// an empty name, and destroying all dialogs leaves B in place. The forced call takes it too and
// clears the shown and hidden lists as well as the history.
TEST_F(WindowFixture, DestroyAndForcedDestroyEmptyTheTables)
{
    OpenNative("Test/A");
    OpenNative("Test/B", WindowType::Dialog, -1, false, true);
    OpenNative("Test/C", WindowType::TopDialog);
    EXPECT_EQ(WindowManager::DestroyTopWindowUI(WindowType::Window), "Test/A");
    EXPECT_EQ(WindowManager::DestroyTopDialogUI(false), "");  // B is kept
    WindowManager::DestroyAllDialogs();
    EXPECT_NE(Cached(WindowType::Dialog, "Test/B"), nullptr);
    WindowManager::ForceDestroyAllWindow();
    for (WindowType type : {WindowType::Window, WindowType::Dialog, WindowType::TopDialog})
    {
        EXPECT_TRUE(WindowManager::GetWindowShowByType(type)->empty());
        EXPECT_TRUE(WindowManager::GetWindowHideByType(type)->empty());
    }
    EXPECT_FALSE(WindowManager::HasWindowPreOrOpened());
    EXPECT_EQ(WindowManager::GetHistoryCount(), 0);
    // The scene objects go at the end of the frame.
    h->RunFrames(1);
    // Looked up by short name, because a window's scene object is called "A" and not "Test/A".
    EXPECT_EQ(h->World().Find("A"), nullptr);
    EXPECT_EQ(h->World().Find("B"), nullptr);
}

// Destroying a window hands its wrapper back to the pool, so values changed during its life must
// not reach the next user. The depth has to be 50 again, not the 80 set here, and no controller or
// canvas may remain attached.
TEST_F(WindowFixture, AReturnedWrapperStartsLikeNew)
{
    OpenNative("Test/A");
    BaseWindow* a = Cached(WindowType::Window, "Test/A");
    a->uiDepth = 80;
    a->counter = 7;
    // From here on the pointer a must not be used, because its wrapper has gone back to the pool.
    WindowManager::DestroyWindowByName("Test/A");
    auto again = Quillmere::UI::BaseWindowPool::GetObj();
    EXPECT_EQ(again->uiDepth, 50);
    EXPECT_EQ(again->counter, 0);
    EXPECT_TRUE(again->name.empty());
    EXPECT_FALSE(again->SWin || again->ILWin || again->windowRoot);
    Quillmere::UI::BaseWindowPool::Recycle(again);
}

// The destroy request arrives while the open is still under way. The open carries on to its end,
// so the window is cached and active afterwards.
TEST_F(WindowFixture, ACloseFromInsideInitLeavesTheWindowShown)
{
    // The hook has to be in place before Init runs, and OpenWindow creates the controller and
    // calls Init in one go, so it is set in the factory.
    Quillmere::UI::WindowManager::RegisterNativeWindow("Quillmere.UI.E",
                                                       []
                                                       {
                                                           auto w = std::make_shared<RecordingWindow>();
                                                           w->onInit = [](RecordingWindow&)
                                                           { WindowManager::DestroyWindowByName("Test/E"); };
                                                           return w;
                                                       });
    OpenNative("Test/E");
    ASSERT_NE(Cached(WindowType::Window, "Test/E"), nullptr);
    EXPECT_TRUE(Cached(WindowType::Window, "Test/E")->Active());
    // Puts the plain factory back, as the registration is static and would otherwise keep the
    // hook.
    Quillmere::UI::WindowManager::RegisterNativeWindow<RecordingWindow>("Quillmere.UI.E");
}

// The tick walk goes by index over the live list. With A, B, C at 0, 1, 2, A's close leaves B, C;
// the walk moves on to index 1 and finds C. Walking a copy of the list would change which windows
// tick in such a frame.
TEST_F(WindowFixture, AWindowClosingItselfInItsTickShortensThatFramesWalk)
{
    OpenNative("Test/A");
    OpenNative("Test/B");
    OpenNative("Test/C");
    // CloseWindow merely hides A, so the controller that owns this running hook stays alive until
    // the hook returns.
    Native(Cached(WindowType::Window, "Test/A"))->onTick = [](RecordingWindow&)
    { WindowManager::CloseWindow("Test/A", WindowType::Window, false); };
    Calls().clear();
    h->RunFrames(1);
    // A closed itself: B moved to index 0 and is skipped this frame; C is ticked.
    EXPECT_EQ(CallsOf("A.Tick").size(), 1u);
    EXPECT_TRUE(CallsOf("B.Tick").empty());
    EXPECT_EQ(CallsOf("C.Tick").size(), 1u);
}

// The manager calls a lobby window's methods by name, in the same order as a native one's: Init,
// Enter, layout, then one Tick per frame.
TEST_F(WindowFixture, LobbyModuleWindowsAreDrivenByOperationName)
{
    WindowManager::OpenWindow("Test/LobbyA");
    BaseWindow* w = Cached(WindowType::Window, "Test/LobbyA");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ILWin);
    h->RunFrames(2);
    EXPECT_EQ(CallsOf("LobbyA."),
              (std::vector<std::string>{"LobbyA.Init", "LobbyA.Enter", "LobbyA.OnAdapterLayout 0",
                                        "LobbyA.Tick", "LobbyA.Tick"}));
    // The Tick method is looked up once and kept.
    const auto* tick = w->_tickCacheMethod;
    // The same pointer after a further frame shows that the lookup result is reused.
    ASSERT_NE(tick, nullptr);
    h->RunFrames(1);
    EXPECT_EQ(w->_tickCacheMethod, tick);
    EXPECT_TRUE(w->AbleCancelClose());
    WindowManager::DestroyWindowByName("Test/LobbyA");
    // The test reads the log here and no longer touches w, whose window has just been destroyed.
    EXPECT_EQ(Calls().back(), "LobbyA.Destroy");
}

// Lobby code can fail by throwing, by taking another parameter type or by returning one. Each
// failure is logged under the window and operation name, and the manager carries on:
// OnAdapterLayout is still tried after Enter has thrown, and the window stays shown.
TEST_F(WindowFixture, ALobbyOperationOfTheWrongShapeIsLoggedAndTheStackStaysAsItWas)
{
    // Layout takes an int where the manager passes a float, and Able returns an int where a bool
    // is wanted.
    struct Odd : engine::module::ModuleObject
    {
        void Layout(int) { Calls().push_back("Odd.Layout"); }
        void Enter() { throw std::runtime_error("lobby code failed"); }
        int Able() { return 1; }
    };
    // Takes the place of the LobbyB class that the fixture defined. Init is not bound at all, and
    // the window opens regardless.
    h->Domain()
        .DefineClass<Odd>("Quillmere.UI.LobbyB")
        .Method("OnAdapterLayout", &Odd::Layout)
        .Method("Enter", &Odd::Enter)
        .Method("AbleCancelClose", &Odd::Able);
    LogCapture log;
    log.SilenceAll();
    WindowManager::OpenDialog("Test/LobbyB");
    BaseWindow* w = Cached(WindowType::Dialog, "Test/LobbyB");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Active());
    EXPECT_TRUE(log.Contains(LogType::Error, "window Test/LobbyB: Enter: lobby code failed"));
    EXPECT_TRUE(log.Contains(LogType::Error, "window Test/LobbyB: OnAdapterLayout: Parameter type mismatch"));
    // This call has to come before the next check, since it is what writes the log line. An answer
    // of the wrong type counts as false, even though the int is 1.
    EXPECT_FALSE(w->AbleCancelClose());
    EXPECT_TRUE(log.Contains(LogType::Error, "AbleCancelClose answered a value of another type"));
    EXPECT_EQ(dm::tests::DescribeStack(h->Driver()), "Dialog 1000 Test/LobbyB\n");
    // The mismatch is found before the call is made, so the body of Layout did not run.
    EXPECT_TRUE(CallsOf("Odd.").empty());
}

}  // namespace
}  // namespace dm::tests
