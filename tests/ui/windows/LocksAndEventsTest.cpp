/*
 * Checks WindowManager's input locks, the notices it passes on to windows and its camera stacking,
 * together with the button presses and path lookup of ScriptedUiDriver. A lock switches off the
 * event system until a point on the harness clock, and that clock moves only when frames run, so
 * the tests choose frame lengths that fall on known sides of a lock's end. A lock time of 0 means
 * that this lock is not held. The notice tests compare the list in Calls(), which they clear
 * before each step.
 */
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventsManager.h"
#include "core/util/AppConfig.h"

#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "WindowFixture.h"

namespace dm::tests
{
namespace
{

using Quillmere::UI::ScriptedUiDriver;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
using LogType = engine::platform::LogType;

// Frames of 1/16 s land exactly on the lock ends the tests look at.
constexpr double kStep = 0.0625;

// The open lock lasts 0.2 s. Three frames bring the clock to 0.1875 s and the fourth to 0.25 s, so
// input returns in the fourth, and the stored end goes back to 0 with it.
TEST_F(WindowFixture, TheOpenLockEndsInTheFirstTickPastItsEnd)
{
    h->RunFrames(1, kStep);
    WindowManager::LockToOpenUI();
    EXPECT_FALSE(h->Events().enabled);
    h->RunFrames(3, kStep);  // 0.1875 s later
    EXPECT_FALSE(h->Events().enabled);
    h->RunFrames(1, kStep);  // 0.25 s
    EXPECT_TRUE(h->Events().enabled);
    EXPECT_EQ(WindowManager::UiLockTime(), 0.0);
}

TEST_F(WindowFixture, TheInteractionLockReplacesOnlyAShorterOpenLock)
{
    constexpr double kFrame = 0.05;
    // 0.05 s of open lock left: the 0.1 s interaction lock replaces it.
    h->RunFrames(1, kFrame);
    WindowManager::LockToOpenUI();
    // Uses up 0.15 s of the 0.2 s, leaving less than the interaction lock would add.
    h->RunFrames(3, kFrame);
    WindowManager::LockToInteract();
    // Only one of the two locks is held at a time: taking over clears the open lock's end and sets
    // a new one 0.1 s from now.
    EXPECT_EQ(WindowManager::UiLockTime(), 0.0);
    EXPECT_NEAR(WindowManager::InteractLockTime(), h->Now() + 0.1, 1e-9);
    // The replaced open lock would end about here, so input that is still off shows that the new
    // lock is the one that counts.
    h->RunFrames(1, kFrame);
    EXPECT_FALSE(h->Events().enabled);
    // Two frames and not one, because the first lands on the lock's end itself, where rounding
    // would decide the outcome.
    h->RunFrames(2, kFrame);
    EXPECT_TRUE(h->Events().enabled);
    EXPECT_EQ(WindowManager::InteractLockTime(), 0.0);

    // 0.2 s left: it stays, and so does its end.
    WindowManager::LockToOpenUI();
    // The open lock is fresh and outlasts the 0.1 s of an interaction lock, so the request below
    // has to change nothing.
    const double openEnd = WindowManager::UiLockTime();
    WindowManager::LockToInteract();
    EXPECT_EQ(WindowManager::UiLockTime(), openEnd);
    EXPECT_EQ(WindowManager::InteractLockTime(), 0.0);
    // 0.15 s have passed: an interaction lock would be over, the open lock is not. Two more frames
    // reach 0.25 s.
    h->RunFrames(3, kFrame);
    EXPECT_FALSE(h->Events().enabled);
    h->RunFrames(2, kFrame);
    EXPECT_TRUE(h->Events().enabled);
}

TEST_F(WindowFixture, TheCheckedLocksRefuseASecondClickWithinTheLock)
{
    LogCapture log;
    log.Expect(LogType::Log, "UI锁定中点击无效");
    h->RunFrames(1, kStep);
    // The checked form takes the lock and returns true when input is free; otherwise it returns
    // false and logs the refusal.
    EXPECT_TRUE(WindowManager::CheckToLockOpenUI());
    EXPECT_FALSE(WindowManager::CheckToLockOpenUI());
    EXPECT_TRUE(log.Contains(LogType::Log, "-----UI锁定中点击无效"));
    // The two kinds exclude each other, so an open lock turns away an interaction as well.
    EXPECT_FALSE(WindowManager::CheckToLockInteract());
    h->RunFrames(4, kStep);
    EXPECT_TRUE(WindowManager::CheckToLockOpenUI());
    h->RunFrames(4, kStep);
    EXPECT_TRUE(WindowManager::CheckToLockInteract());
    EXPECT_FALSE(h->Events().enabled);
    // Two frames make 0.125 s, just past the 0.1 s of the interaction lock. The open lock above
    // needed four.
    h->RunFrames(2, kStep);
    EXPECT_TRUE(h->Events().enabled);
}

TEST_F(WindowFixture, InputLocksHoldClicksWhileAWindowComesUp)
{
    OpenNative("Test/A", WindowType::Dialog);
    int clicks = 0;
    auto* button = Cached(WindowType::Dialog, "Test/A")
                       ->windowRoot->GetTransform()
                       .Find("root/okbtn")
                       ->GetGameObject()
                       .GetComponent<engine::ui::Button>();
    button->onClick.AddListener([&] { ++clicks; });
    h->RunFrames(1, kStep);
    WindowManager::Back("Test/Other", WindowType::Window);  // no history: no lock
    EXPECT_EQ(h->Driver().PressButton("Test/A", "root/okbtn"), ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(clicks, 1);

    // The history entry is what makes the next Back take a lock, since going back without history
    // leaves input free.
    WindowManager::Push(
        []
        {
            auto c = Quillmere::UI::HistoryCookiePool::GetObj();
            c->moduleName = "Test/LobbyA";
            c->wintype = WindowType::Dialog;
            c->offsetDepth = 500;
            return c;
        }());
    WindowManager::Back("Test/A", WindowType::Dialog);  // closes A, locks, reopens LobbyA on top
    // Offset 600 puts A above the reopened window at 500. The press below is therefore refused
    // because of the lock, not because something covers the button.
    OpenNative("Test/A", WindowType::Dialog, 600);
    EXPECT_EQ(h->Driver().PressButton("Test/A", "root/okbtn"), ScriptedUiDriver::Press::Locked);
    // A pointer through the event system is held back the same way.
    h->Ui().Rebuild();
    h->Events().PointerDown(3, {960.0f, 540.0f});
    h->Events().PointerUp(3, {960.0f, 540.0f});
    // The count still stands at the one click made before the lock, so the refused presses were
    // dropped and not queued.
    EXPECT_EQ(clicks, 1);
    // 0.25 s, enough to outlast the open lock.
    h->RunFrames(4, kStep);
    EXPECT_EQ(h->Driver().PressButton("Test/A", "root/okbtn"), ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(clicks, 2);
    // The lobby window lies under A now; its own button is covered.
    EXPECT_EQ(h->Driver().PressButton("Test/LobbyA", "root/okbtn"), ScriptedUiDriver::Press::Covered);
    // A window that is there but has no button at that path is told apart from a window that is
    // not there at all.
    EXPECT_EQ(h->Driver().PressButton("Test/LobbyA", "root/nothing"), ScriptedUiDriver::Press::NoButton);
    EXPECT_EQ(h->Driver().PressButton("Test/Nowhere", "root/okbtn"), ScriptedUiDriver::Press::NoWindow);
}

TEST_F(WindowFixture, PauseOrientationAndRefreshReachTheShownWindowsInTheirOrder)
{
    OpenNative("Test/A", WindowType::Window);
    OpenNative("Test/B", WindowType::Window);
    OpenNative("Test/C", WindowType::Dialog);
    OpenNative("Test/D", WindowType::TopDialog);
    OpenNative("Test/E", WindowType::Window);
    // E is closed through the manager and must drop out of all the lists below.
    WindowManager::CloseWindow("Test/E", WindowType::Window, false);
    WindowManager::OpenFloorWin("Test/F", {}, 10, true);
    WindowManager::OpenFloorWin("Test/T0", {}, 20, true);
    // B is only deactivated as an object, not closed, so it still receives every notice.
    Cached(WindowType::Window, "Test/B")->windowRoot->GetGameObject().SetActive(false);

    Calls().clear();
    WindowManager::OnApplicationPause(true);
    // Windows come in the order they were opened, then the dialog, then the top dialog. The floor
    // windows come last, with T0 on layer 20 ahead of F on layer 10.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"A.Pause", "B.Pause", "C.Pause", "D.Pause", "T0.Pause", "F.Pause"}));

    Calls().clear();
    WindowManager::Refresh();
    // Within the window layer this order is the reverse of the one for pausing: B, opened later,
    // is refreshed before A. The rest is the same.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Refresh", "A.Refresh", "C.Refresh", "D.Refresh",
                                                 "T0.Refresh", "F.Refresh"}));

    Calls().clear();
    // Set before the event is published, because the windows are handed this value as their new
    // offset.
    Quillmere::Config::AppConfig::adapterOffsetx = 44;
    Quillmere::Core::EventsManager::Publish("OnChangeOrientation");
    // Floor windows are left out here: F and T0 get no new layout.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnAdapterLayout 44", "B.OnAdapterLayout 44",
                                                 "C.OnAdapterLayout 44", "D.OnAdapterLayout 44"}));

    LogCapture log;
    log.Expect(LogType::Log, "OnLanguageChangeHandler");
    Calls().clear();
    Quillmere::Core::EventsManager::Publish("OnLanguageChange");
    // Six are the four windows above plus the two floor windows. Only the number is checked, not
    // the order.
    EXPECT_EQ(Calls().size(), 6u);
    EXPECT_TRUE(log.Contains(LogType::Log, "OnLanguageChangeHandler---"));
}

TEST_F(WindowFixture, TheUiCameraJoinsASceneCamerasStackOnce)
{
    auto& sceneCamera =
        h->World().CreateGameObject({.name = "Camera3D"}).AddComponent<engine::render::Camera>();
    WindowManager::ChangeToCameraRenderOverlayType(&sceneCamera);
    // Repeated on purpose: a second entry in the stack would make the size 2.
    WindowManager::ChangeToCameraRenderOverlayType(&sceneCamera);
    EXPECT_EQ(sceneCamera.overlayStack.size(), 1u);
    EXPECT_EQ(h->UiCamera().renderType, engine::render::CameraRenderType::Overlay);
    WindowManager::ChangeToCameraRenderBaseType(&sceneCamera);
    // Going back undoes both halves, the entry in the scene camera's stack and the render type of
    // the UI camera.
    EXPECT_TRUE(sceneCamera.overlayStack.empty());
    EXPECT_EQ(h->UiCamera().renderType, engine::render::CameraRenderType::Base);
}

// Rows and tabs made from one template share its name: "name[N]" picks the N-th of them; an index that is
// no number, or past the rows there are, names nothing rather than a neighbour. A quoted name is one node's
// whole name, so a page named "Shop/Page" is told from a node "Page" under "Shop".
TEST_F(WindowFixture, APathNamesTheNthOfChildrenThatShareANameAndNothingPastThem)
{
    auto& root = h->World().CreateGameObject({.name = "root"});
    auto& list = h->World().CreateGameObject({.name = "list", .parent = &root.GetTransform()});
    std::vector<engine::scene::GameObject*> rows;
    for (int i = 0; i < 3; ++i)
    {
        rows.push_back(&h->World().CreateGameObject({.name = "row", .parent = &list.GetTransform()}));
        // Each row gets its own label, so a path that goes on below "row[2]" shows whether the
        // right row was entered.
        h->World().CreateGameObject({.name = "label", .parent = &rows.back()->GetTransform()});
    }
    // A single child of its name, for which index 1 is already past the end.
    h->World().CreateGameObject({.name = "other", .parent = &list.GetTransform()});
    // A tabbed window's pages carry the page's window name, slash and all; "row[1]" here is a name of its
    // own.
    auto& page = h->World().CreateGameObject({.name = "Shop/Page", .parent = &root.GetTransform()});
    auto& pageTab = h->World().CreateGameObject({.name = "tab", .parent = &page.GetTransform()});
    auto& pageTab1 = h->World().CreateGameObject({.name = "tab", .parent = &page.GetTransform()});
    auto& literal = h->World().CreateGameObject({.name = "row[1]", .parent = &page.GetTransform()});
    // Builds a real "Shop" with a "Page" below it next to the node whose whole name is
    // "Shop/Page". Only the quotes decide which of the two a path means.
    auto& shop = h->World().CreateGameObject({.name = "Shop", .parent = &root.GetTransform()});
    auto& shopPage = h->World().CreateGameObject({.name = "Page", .parent = &shop.GetTransform()});
    struct Case
    {
        const char* path;
        engine::scene::Transform* found;
    };
    // Without an index the first match is taken, and empty parts from a doubled or trailing slash
    // are skipped, whereas an empty quoted name finds nothing. After a closing quote only an
    // index, a slash or the end may follow, so a stray "tab" or "x" there gives null. The
    // twenty-digit index must give null as well instead of wrapping round to a row that exists.
    // "Shop"/Page/"tab" is well formed but fails because that Page has no children.
    for (const Case& c :
         {Case{"list/row", &rows[0]->GetTransform()}, Case{"list/row[0]", &rows[0]->GetTransform()},
          Case{"list/row[2]/label", rows[2]->GetTransform().Find("label")},
          Case{"list//row[1]/", &rows[1]->GetTransform()}, Case{"list/row[3]", nullptr},
          Case{"list/row[]", nullptr}, Case{"list/row[x]", nullptr}, Case{"list/row[-1]", nullptr},
          Case{"list/row[99999999999999999999]", nullptr}, Case{"list/other[1]", nullptr},
          Case{"list/nothing", nullptr},
          // Quoted names.
          Case{"\"Shop/Page\"", &page.GetTransform()}, Case{"\"Shop/Page\"/tab", &pageTab.GetTransform()},
          Case{"\"Shop/Page\"/tab[1]", &pageTab1.GetTransform()},
          Case{"\"Shop/Page\"/\"tab\"[1]", &pageTab1.GetTransform()},
          Case{"\"Shop/Page\"/\"row[1]\"", &literal.GetTransform()},
          Case{"Shop/Page", &shopPage.GetTransform()}, Case{"\"list\"/row[1]", &rows[1]->GetTransform()},
          Case{"\"Shop/Page\"/tab[2]", nullptr}, Case{"\"Shop/Page", nullptr},
          Case{"\"Shop/Page\"tab", nullptr}, Case{"\"\"/list", nullptr},
          Case{"\"Shop/Page\"/\"tab\"[x]", nullptr}, Case{"\"Shop/Page\"/\"tab\"[1]x", nullptr},
          Case{"\"Shop/Page\"/\"tab\"[1", nullptr}, Case{"\"Shop\"/Page/\"tab\"", nullptr}})
    {
        // Compares the transforms themselves, so a neighbour with the same name does not pass.
        EXPECT_EQ(ScriptedUiDriver::FindPath(root.GetTransform(), c.path), c.found) << c.path;
    }
}

}  // namespace
}  // namespace dm::tests
