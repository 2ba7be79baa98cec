/*
 * Checks how dialogs and full-screen windows appear and go away: the pop-in, the fade-in, the
 * backdrop, the notch insets and the "ShowWindowComplete" event that reports a window as shown.
 * The fixture registers native classes under names such as "Quillmere.UI.T0", and opening
 * "Test/T0" through WindowManager then creates that class. The harness h moves time on by hand, so
 * the tests can look shortly before and after an animation ends.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"

#include "ui/windows/BaseActivity.h"
#include "ui/windows/BaseDialog.h"
#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace dm::tests
{
namespace
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::UI::BaseWindow;
using Quillmere::UI::BaseWindowPtr;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

/// Counts "ShowWindowComplete" while it lives.
class CompleteWatcher
{
public:
    // Subscribing and unsubscribing each build their own handler, and what the two share is the
    // `this` passed to From. The lambda also captures `this`, so the watcher has to stay at one
    // address until its destructor has unsubscribed.
    CompleteWatcher() { EventsManager::Subscrib("ShowWindowComplete", Handler()); }
    ~CompleteWatcher() { EventsManager::UnSubscrib("ShowWindowComplete", Handler()); }
    std::vector<std::string> names;

private:
    EventsManager::EventHandler Handler()
    {
        return EventsManager::EventHandler::From(this,
                                                 [this](EventData& e)
                                                 {
                                                     // The cast matches the exact type only: publishing a
                                                     // pointer to a derived window would throw
                                                     // std::bad_any_cast. A null window is recorded as
                                                     // "?".
                                                     auto w = std::any_cast<BaseWindowPtr>(e.data);
                                                     names.push_back(w ? w->name : "?");
                                                 });
    }
};

class Dialog : public Quillmere::UI::BaseDialog
{
};
class ManualDialog : public Quillmere::UI::BaseDialog
{
public:
    // With the flag cleared, the dialog does not count as shown until someone calls EnterComplete.
    ManualDialog() { enterCompleteAuto = false; }
};
class Activity : public Quillmere::UI::BaseActivity
{
public:
    // Turns the fade-in on for these windows; the last test switches it off again for its own
    // instance.
    Activity() { showAnimation = true; }
};

class BaseWindowFixture : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that these three registrations are the ones in force when
        // a test opens its window.
        WindowFixture::SetUp();
        WindowManager::RegisterNativeWindow<Dialog>("Quillmere.UI.T0");
        WindowManager::RegisterNativeWindow<ManualDialog>("Quillmere.UI.T1");
        WindowManager::RegisterNativeWindow<Activity>("Quillmere.UI.T2");
    }
    void TearDown() override
    {
        // The names go back to RecordingWindow because other tests open them too: one of the
        // window tests opens "Test/T0" and expects its calls to be recorded.
        for (const char* n : {"T0", "T1", "T2"})
        {
            WindowManager::RegisterNativeWindow<RecordingWindow>(std::string("Quillmere.UI.") + n);
        }
        WindowFixture::TearDown();
    }
    // Reads the scale of the child called "root", which holds the content, and not that of the
    // window root itself. The window must already be in the cache of the given layer; it may be
    // closed.
    static engine::scene::Vector3 RootScale(const std::string& name, WindowType layer)
    {
        return Cached(layer, name)->windowRoot->GetTransform().Find("root")->LocalScale();
    }
};

TEST_F(BaseWindowFixture, ADialogPopsInOnRealTimeAndReportsItHasAppeared)
{
    CompleteWatcher watcher;
    // With the game's time stopped, the pop-in can finish only if it runs on real time.
    h->Loop().SetTimeScale(0.0f);
    WindowManager::OpenDialog("Test/T0", {}, false, false, true);
    // The small starting scale is set while the dialog opens, before any frame has run, so the
    // content is not seen at full size first.
    EXPECT_NEAR(RootScale("Test/T0", WindowType::Dialog).x, 0.01f, 1e-6f);
    h->RunSeconds(0.2);
    EXPECT_TRUE(watcher.names.empty());
    // Brings the total to 0.35 s, so the pop-in must end between 0.2 s and 0.35 s after opening.
    h->RunSeconds(0.15);
    EXPECT_FLOAT_EQ(RootScale("Test/T0", WindowType::Dialog).x, 1.0f);
    EXPECT_EQ(watcher.names, (std::vector<std::string>{"Test/T0"}));
}

TEST_F(BaseWindowFixture, ADialogHiddenDuringItsPopInIsLeftAtFullSize)
{
    WindowManager::OpenDialog("Test/T0", {}, false, false, true);
    // Falls inside the pop-in, which is still unfinished at 0.2 s. The closed dialog stays cached,
    // and a scale left halfway would stay with it.
    h->RunSeconds(0.1);
    WindowManager::CloseDialog("Test/T0", false);
    EXPECT_FLOAT_EQ(RootScale("Test/T0", WindowType::Dialog).x, 1.0f);
}

TEST_F(BaseWindowFixture, ADialogThatCompletesItsEnterItselfAppearsOnlyThen)
{
    CompleteWatcher watcher;
    WindowManager::OpenDialog("Test/T1", {}, false, false, true);
    // Far longer than the 0.35 s in which a dialog that completes by itself has appeared.
    h->RunSeconds(1.0);
    EXPECT_TRUE(watcher.names.empty());
    auto* dialog = dynamic_cast<ManualDialog*>(Cached(WindowType::Dialog, "Test/T1")->SWin.get());
    dialog->EnterComplete();
    // The time for the pop-in counts from EnterComplete, not from the opening a second earlier.
    h->RunSeconds(0.35);
    EXPECT_EQ(watcher.names, (std::vector<std::string>{"Test/T1"}));
}

TEST_F(BaseWindowFixture, TheBackdropTurnsDarkUnlessNearlyClearAndAClickOnItCloses)
{
    struct Case
    {
        float alpha;
        float expected;
    };
    // An alpha of 0.1 is kept, while 0.5 is raised to 0.8, so the switch lies somewhere between
    // the two.
    for (const Case& c : {Case{0.1f, 0.1f}, Case{0.5f, 0.8f}})
    {
        TestContent content({{"Test/T0", TestContent::Panel("T0", c.alpha)}});
        // The old harness has to go before the next one is made; assigning directly would
        // construct the new one while the old one was still alive.
        h.reset();
        h = std::make_unique<WindowHarness>(1920, 1080, content.Root());
        WindowManager::OpenDialog("Test/T0", {}, false, false, true);
        auto* mask = Cached(WindowType::Dialog, "Test/T0")->windowRoot->GetTransform().Find("mask");
        auto* image = mask->GetGameObject().GetComponent<engine::ui::Image>();
        EXPECT_NEAR(image->color.a, c.expected, 0.01f) << c.alpha;
        EXPECT_EQ(image->color.r, 0.0f);
        // Lets the pop-in finish, which takes up to 0.35 s, before the click arrives.
        h->RunSeconds(0.4);
        // A click outside the content lands on the backdrop.
        h->Ui().Rebuild();
        h->Events().PointerDown(1, {20.0f, 20.0f});
        h->Events().PointerUp(1, {20.0f, 20.0f});
        EXPECT_FALSE(Cached(WindowType::Dialog, "Test/T0")->Active()) << c.alpha;
        // The content is local to this iteration and the harness was built on its root, so the
        // harness is released first.
        h.reset();
    }
}

TEST_F(BaseWindowFixture, AFullScreenWindowFadesInOnRealTimeEvenWhileTheGameIsPaused)
{
    CompleteWatcher watcher;
    OpenNative("Test/A");
    h->Loop().SetTimeScale(0.0f);
    WindowManager::ZombiesWindowUI(true);  // A goes once the next full-screen window has appeared
    WindowManager::OpenWindow("Test/T2", {}, WindowType::Window, -1, false, false, true);
    h->RunSeconds(0.5);
    // At 0.5 s the new window is still fading in and A must still be there, so that no gap shows
    // behind it. Both change together by 0.65 s.
    EXPECT_TRUE(watcher.names.empty());
    EXPECT_TRUE(Cached(WindowType::Window, "Test/A")->Active());
    h->RunSeconds(0.15);
    EXPECT_EQ(watcher.names, (std::vector<std::string>{"Test/T2"}));
    EXPECT_FALSE(Cached(WindowType::Window, "Test/A")->Active()) << "its appearance closes the zombies";
    auto* group = Cached(WindowType::Window, "Test/T2")
                      ->windowRoot->GetGameObject()
                      .GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(BaseWindowFixture, TheNotchInsetsTheContentOnBothSides)
{
    WindowManager::OpenWindow("Test/T2", {}, WindowType::Window, -1, false, false, true);
    auto* activity = dynamic_cast<Activity*>(Cached(WindowType::Window, "Test/T2")->SWin.get());
    // The sign is dropped and the fraction cut off, not rounded: -44.7 becomes an inset of 44 on
    // each side, written as +44 on the left and -44 on the right.
    activity->OnAdapterLayout(-44.7f);
    EXPECT_EQ(activity->GetRoot()->OffsetMin().x, 44.0f);
    EXPECT_EQ(activity->GetRoot()->OffsetMax().x, -44.0f);
    // An offset of zero leaves the earlier insets in place instead of clearing them.
    activity->OnAdapterLayout(0.0f);
    EXPECT_EQ(activity->GetRoot()->OffsetMin().x, 44.0f);
}

TEST_F(BaseWindowFixture, AppearingWithoutAnimationWaitsForTheNextMainLoopTurn)
{
    CompleteWatcher watcher;
    WindowManager::OpenWindow("Test/A", {}, WindowType::Window, -1, false, false, true);
    // The factory form is used because the flag has to change on the instance after its
    // constructor has set it to true.
    Quillmere::UI::WindowManager::RegisterNativeWindow("Quillmere.UI.T3",
                                                       []
                                                       {
                                                           auto a = std::make_shared<Activity>();
                                                           a->showAnimation = false;
                                                           return a;
                                                       });
    WindowManager::OpenWindow("Test/T3", {}, WindowType::Window, -1, false, false, true);
    // OpenWindow returns before the event is published, so code that opens a window can still
    // subscribe or finish its own work first.
    EXPECT_TRUE(watcher.names.empty()) << "not inside Enter";
    h->RunFrames(1);
    EXPECT_EQ(watcher.names, (std::vector<std::string>{"Test/T3"}));
    // TearDown restores T0 to T2 only, so this name is given back here.
    WindowManager::RegisterNativeWindow<RecordingWindow>("Quillmere.UI.T3");
}

}  // namespace
}  // namespace dm::tests
