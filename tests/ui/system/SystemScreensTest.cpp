/*
 * Drives the start-up and system windows through a test harness and checks what a player would
 * see: message boxes, the exit dialog, the loading screen and the splash. Message boxes are opened
 * through the static helpers and pressed by window name and button path, so a press also exercises
 * the wiring between button and callback. The loading, exit and splash screens are held directly,
 * and their public widgets are read after each call. Time passes only when a test runs frames or
 * seconds on the harness, so animations and timers have to be stepped explicitly. The language is
 * a process-wide setting, which the shared fixture saves and puts back around each test.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "core/util/GlobleDefine.h"

#include "ui/system/ExitGameUI.h"
#include "ui/system/HotfixLoadingUI.h"
#include "ui/system/MessageBoxUI.h"
#include "ui/system/SplashUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace dm::tests
{
namespace
{

using Quillmere::Define::GlobleDefine;
using Quillmere::UI::HotfixLoadingUI;
using Quillmere::UI::ScriptedUiDriver;
using Quillmere::UI::TopDialogLayer;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
using Press = ScriptedUiDriver::Press;

// The driver's lookups and the window cache both use this one name, so two boxes open on different
// layers share it and the driver has to choose between them.
constexpr const char* kBox = "Common/MessageBoxUI";

// Pins the language to English, because the expected strings are compared literally. Derived
// fixtures that override SetUp must call this one first, since they need the harness.
class ScreensFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>();
        // Read before the next line overwrites it; swapping the two would save "English" and leak
        // it into later tests.
        language_ = GlobleDefine::localOptions.language;
        GlobleDefine::SetCurrentLanguage("English");
    }
    void TearDown() override
    {
        // The language goes back while the harness still exists, so anything in it that reacts to
        // a language change is still alive.
        GlobleDefine::SetCurrentLanguage(language_);
        h.reset();
    }
    bool BoxShown() const { return h->Driver().FindShown(kBox) != nullptr; }
    std::unique_ptr<WindowHarness> h;

private:
    std::string language_;
};

TEST_F(ScreensFixture, OkClosesTheBoxBeforeItsCallbackSoTheCallbackMayOpenItAgain)
{
    auto& d = h->Driver();
    int calls = 0;
    // The counter adds 1 for the first callback and 10 for the second, so its value tells which
    // ran: 1 after the first press, 11 after both, and 2 or 20 would mean a callback ran twice.
    Util::MessageBoxTwoBtn("First question", "Title",
                           [&]
                           {
                               ++calls;
                               EXPECT_FALSE(BoxShown());
                               // Opening a box from inside the callback of another works only if
                               // the first has been closed and its callback released from the
                               // window beforehand. If closing came after the callback, it would
                               // take the new box down with it.
                               Util::MessageBoxOneBtn("Second notice", [&] { calls += 10; });
                           });
    h->RunFrames(1);
    EXPECT_EQ(d.ReadLabel(kBox, "tipdesp"), "First question");
    EXPECT_EQ(d.ReadLabel(kBox, "ComPanel/title"), "Title");
    EXPECT_TRUE(h->Driver()
                    .FindShown(kBox)
                    ->windowRoot->GetTransform()
                    .Find("btng/cancelbtn")
                    ->GetGameObject()
                    .ActiveSelf());
    h->RunSeconds(0.35);  // the pop-in
    // ASSERT rather than EXPECT, as everything below depends on this press having run the callback
    // that opens the second box.
    ASSERT_EQ(d.PressButton(kBox, "btng/okbtn"), Press::Pressed);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(d.ReadLabel(kBox, "tipdesp"), "Second notice");
    // The second box was given no title, so an empty label shows that "Title" from the first box
    // does not linger.
    EXPECT_EQ(d.ReadLabel(kBox, "ComPanel/title"), "");
    EXPECT_EQ(d.PressButton(kBox, "btng/cancelbtn"), Press::NotShown) << "one button";
    h->RunSeconds(0.35);
    ASSERT_EQ(d.PressButton(kBox, "btng/okbtn"), Press::Pressed);
    EXPECT_EQ(calls, 11);
    EXPECT_FALSE(BoxShown());
}

TEST_F(ScreensFixture, CancelAndCloseNeverRunTheCallback)
{
    auto& d = h->Driver();
    int calls = 0;
    // Each pass opens a new box, because the press in the pass before closed the last one. The
    // counter is shared by both passes, so a single check after the loop covers both buttons.
    for (const char* button : {"btng/cancelbtn", "ComPanel/closebtn"})
    {
        Util::MessageBoxTwoBtn("Sure?", [&] { ++calls; });
        h->RunSeconds(0.35);
        ASSERT_EQ(d.PressButton(kBox, button), Press::Pressed) << button;
        EXPECT_FALSE(BoxShown()) << button;
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(ScreensFixture, ABoxOpenedAsATopDialogClosesToo)
{
    auto& d = h->Driver();
    int calls = 0;
    Util::MessageBoxOneBtn(
        "Channel failed", "", [&] { ++calls; }, TopDialogLayer::Dialog);
    // Looking in the TopDialog cache proves which layer the box went to; the driver's lookup by
    // name alone would not tell. The order is checked before any frame runs, so it has to be set
    // while the window opens.
    EXPECT_EQ(WindowManager::GetWindowCacheByName(WindowType::TopDialog, kBox)->windowRoot->sortingOrder,
              2099);
    h->RunSeconds(0.35);
    ASSERT_EQ(d.PressButton(kBox, "btng/okbtn"), Press::Pressed);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(BoxShown());
}

TEST_F(ScreensFixture, ABoxOpenAsADialogAndAsATopDialogClosesOnlyTheOnePressed)
{
    auto& d = h->Driver();
    // One counter for each box, so that a press which reached the wrong callback shows up as the
    // wrong counter moving.
    int dialog = 0;
    int top = 0;
    Util::MessageBoxOneBtn("Dialog box", [&] { ++dialog; });
    Util::MessageBoxOneBtn(
        "Top box", "", [&] { ++top; }, TopDialogLayer::Dialog);
    h->RunSeconds(0.35);
    // Both boxes match the name, and the driver reads and presses the one in front. This check
    // makes sure that the press below goes to the top dialog.
    ASSERT_EQ(d.ReadLabel(kBox, "tipdesp"), "Top box") << "the top dialog is in front";
    ASSERT_EQ(d.PressButton(kBox, "btng/okbtn"), Press::Pressed);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(dialog, 0);
    ASSERT_TRUE(BoxShown()) << "the other box stays open";
    EXPECT_EQ(d.ReadLabel(kBox, "tipdesp"), "Dialog box");
    // The same name and path now reach the box underneath, since the top one is gone.
    ASSERT_EQ(d.PressButton(kBox, "btng/okbtn"), Press::Pressed);
    EXPECT_EQ(dialog, 1) << "its own callback, kept while the other box closed";
    EXPECT_EQ(top, 1);
    EXPECT_FALSE(BoxShown());
}

TEST_F(ScreensFixture, TheExitDialogShowsTheStartUpTextsAndOnlyOkQuits)
{
    // The dialog is built straight from the templates under the UI root, without the window
    // manager, and it starts hidden until Show is called.
    auto* exit = Quillmere::UI::ExitGameUI::Build(h->Templates(), &h->UiRoot());
    ASSERT_NE(exit, nullptr);
    int quits = 0;
    // Replaces the quit action with a counter, so pressing OK does not end the test process.
    exit->quitApplication = [&] { ++quits; };
    EXPECT_FALSE(exit->GetGameObject().ActiveSelf());
    struct Case
    {
        const char* language;
        const char* title;
        const char* ok;
    };
    // The language changes before each Show, so the texts must be chosen again every time the
    // dialog is shown, not once when it is built. French gets the English words, which makes it
    // the example of a language without texts of its own.
    for (const Case& c : {Case{"ChineseSimplified", "提示", "退出"}, Case{"French", "TIPS", "Quit"}})
    {
        GlobleDefine::SetCurrentLanguage(c.language);
        exit->Show();
        EXPECT_TRUE(exit->GetGameObject().ActiveSelf());
        EXPECT_EQ(exit->title->text, c.title) << c.language;
        EXPECT_EQ(exit->oktxt->text, c.ok) << c.language;
    }
    // The language is still French from the last pass, so these two labels are checked in their
    // English form as well.
    EXPECT_EQ(exit->desp->text, "Exit Game?");
    EXPECT_EQ(exit->canceltxt->text, "Cancel");
    exit->cancelbtn->onClick.Invoke();
    EXPECT_FALSE(exit->GetGameObject().ActiveSelf());
    EXPECT_EQ(quits, 0);
    // Cancel has hidden the dialog, so it is shown again before OK is pressed. The count then goes
    // from 0 to 1 through OK alone.
    exit->Show();
    exit->okbtn->onClick.Invoke();
    EXPECT_EQ(quits, 1);
}

// Opens the loading window and keeps a plain pointer to it. The window object owned by the manager
// stays the owner, so the pointer must not be used after the harness is reset.
class LoadingFixture : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // The callback receives the opened window and must have run by the time this call returns,
        // because the pointer is checked on the next statement.
        WindowManager::OpenWindowFromRes(std::string(HotfixLoadingUI::UINAME), [this](auto& w)
                                         { ui = dynamic_cast<HotfixLoadingUI*>(w.SWin.get()); });
        ASSERT_NE(ui, nullptr);
    }
    bool BoardShown() const { return ui->confirm->ActiveSelf(); }
    HotfixLoadingUI* ui = nullptr;
};

// The bar runs from -783 to 783, so x is -783 + 1566 * value: 0.5 gives 0. Values outside 0 to 1
// are held at the ends, so 2.5 lands on 783 and -1 on -783.
TEST_F(LoadingFixture, TheHandleRidesTheBarWithinItsEnds)
{
    EXPECT_EQ(ui->tip->text, "Loading...");
    EXPECT_EQ(ui->title->text, "TIPS");
    EXPECT_EQ(ui->ratio->text, "");
    EXPECT_FALSE(BoardShown());
    struct Case
    {
        float value;
        float x;
    };
    for (const Case& c : {Case{0.0f, -783.0f}, Case{1.0f, 783.0f}, Case{0.5f, 0.0f}, Case{2.5f, 783.0f},
                          Case{-1.0f, -783.0f}})
    {
        ui->SetProgress(c.value);
        EXPECT_FLOAT_EQ(ui->handlep->anchoredPosition.x, c.x) << c.value;
        // The stored position must match the one applied to the handle, also when the value was
        // clamped.
        EXPECT_FLOAT_EQ(ui->handlepos.x, c.x) << c.value;
    }
}

TEST_F(LoadingFixture, TheThreeQuestionsWriteTheBoardAndTheirButtons)
{
    int ok = 0;
    int cancel = 0;
    auto onOk = [&] { ++ok; };
    auto onCancel = [&] { ++cancel; };
    struct Case
    {
        int size;
        const char* text;
    };
    // Sizes below one megabyte are written as 1MB, so 0 and 1 give the same text. The question is
    // asked three times without an answer; each call rewrites the board, and the single OK below
    // still counts once.
    for (const Case& c : {Case{0, "New resource downloading1MB"}, Case{1, "New resource downloading1MB"},
                          Case{25, "New resource downloading25MB"}})
    {
        ui->ShowResourceNeedDownload(onOk, onCancel, c.size);
        EXPECT_EQ(ui->confirmdesp->text, c.text);
    }
    EXPECT_EQ(ui->confirmOktxt->text, "OK");
    EXPECT_EQ(ui->confirmCanceltxt->text, "Quit");
    EXPECT_TRUE(ui->confirmCancelbtn->ActiveSelf());
    ui->ClickConfirmOKHandle();
    EXPECT_FALSE(BoardShown());
    EXPECT_EQ(ok, 1);

    // No cancel callback is passed and the cancel button is hidden, yet the cancel handler can
    // still be called and has to cope with the null callback.
    ui->ShowNewPackageTip(onOk, nullptr);
    EXPECT_EQ(ui->confirmdesp->text, "New Version Update");
    EXPECT_FALSE(ui->confirmCancelbtn->ActiveSelf());
    // OK runs its callback here too, bringing the count to 2, but unlike the other two questions
    // it leaves the board up.
    ui->ClickConfirmOKHandle();
    EXPECT_TRUE(BoardShown()) << "the store page opens and the board stays";
    ui->ClickConfirmCancelHandle();
    EXPECT_FALSE(BoardShown()) << "cancel hides it without a callback";

    ui->ShowResourceError(onOk, onCancel);
    EXPECT_EQ(ui->confirmdesp->text, "Failed to get server resource.");
    EXPECT_EQ(ui->confirmOktxt->text, "Retry");
    // Pressed through the driver instead of the handler, which checks the button's own wiring. It
    // is the third OK, one for each question, hence the count of 3 below.
    ASSERT_EQ(h->Driver().PressButton(std::string(HotfixLoadingUI::UINAME), "confirm/btns/okbtn"),
              Press::Pressed);
    EXPECT_FALSE(BoardShown());
    EXPECT_EQ(ok, 3);
    EXPECT_EQ(cancel, 0);
}

class SplashFixture : public ScreensFixture
{
protected:
    // Builds the splash by hand. The two image children exist before the component is added, so it
    // can find them by name as early as its own creation.
    Quillmere::UI::SplashUI& MakeSplash()
    {
        auto& go = h->World().CreateGameObject({.name = "SplashUI", .parent = &h->UiRoot()});
        for (const char* name : {"bg", "flogo"})
        {
            h->World()
                .CreateGameObject({.name = name, .parent = &go.GetTransform()})
                .AddComponent<engine::ui::Image>();
        }
        return go.AddComponent<Quillmere::UI::SplashUI>();
    }
};

// The marks are cumulative: at 1.55 s the fade-in is complete, at 4.55 s the callback has not run,
// and at 4.85 s it has. The whole show therefore ends between the last two marks, and changing a
// duration means moving these steps.
TEST_F(SplashFixture, TheSplashFadesInHoldsAndFadesOutThenRunsItsCallback)
{
    auto& splash = MakeSplash();
    EXPECT_FALSE(splash.GetGameObject().ActiveSelf());
    int done = 0;
    splash.StartShow([&] { ++done; });
    EXPECT_EQ(splash.bg->color.r, 0.0f);
    h->RunSeconds(1.55);
    EXPECT_FLOAT_EQ(splash.bg->color.r, 1.0f);
    h->RunSeconds(3.0);
    EXPECT_EQ(done, 0);
    h->RunSeconds(0.3);
    EXPECT_EQ(done, 1);
    // The splash removes itself after its callback, and one more frame is given for the removal to
    // take effect before the world is searched.
    h->RunFrames(1);
    EXPECT_EQ(h->World().Find("SplashUI"), nullptr);
}

TEST_F(SplashFixture, DestroyingTheSplashWhileItShowsRunsNoCallbackAndLeavesNoTimer)
{
    auto& splash = MakeSplash();
    int done = 0;
    splash.StartShow([&] { ++done; });
    h->RunSeconds(2.0);  // held, the timer running
    // Destroyed at 2 s and then run on to 6 s, well past the point where an undisturbed splash has
    // called back. A timer that outlived the object would fire in that stretch. The reference must
    // not be used after this line.
    h->World().Destroy(splash.GetGameObject());
    h->RunSeconds(4.0);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace dm::tests
