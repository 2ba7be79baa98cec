/*
 * Drives the shared message box, the loading window and the wait mask through a running lobby
 * harness and checks what reaches the screen. The windows are opened through static calls (ILUtil,
 * LoadingManager, ILLoadingMaskUI) and then looked up by layer and name in WindowManager, so a
 * check does not depend on the opener's own view of them. The base fixture reads labels and
 * presses buttons through the harness driver, and the loading and mask fixtures add a lookup on
 * the top dialog layer. Time moves when a test runs the harness, so timed behaviour must be given
 * its seconds or frames before it is checked.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/window/ILLoadingMaskUI.h"
#include "lobby/base/window/ILLoadingUI.h"
#include "lobby/base/window/ILMessageBoxUI.h"
#include "lobby/base/window/LoadingManager.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Tool::ILUtil;
using Quillmere::UI::ILLoadingMaskUI;
using Quillmere::UI::ILLoadingUI;
using Quillmere::UI::ILMessageBoxUI;
using Quillmere::UI::LoadingManager;
using Quillmere::UI::ScriptedUiDriver;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

using Quillmere::UI::BaseWindow;

const std::string kBox(ILMessageBoxUI::UINAME);

class SharedDialogs : public ::testing::Test
{
protected:
    void SetUp() override { logs.SilenceAll(); }

    // Gives null when that layer's cache has no box. The layer matters because boxes of the same
    // name can be open on two layers at once.
    BaseWindow* Box(WindowType layer = WindowType::Dialog) const
    {
        return WindowManager::GetWindowCacheByName(layer, kBox);
    }
    // Call this once a box has been opened on that layer: the record is dereferenced at once.
    // Shown is the query for a box that may be absent.
    ILMessageBoxUI* BoxOf(WindowType layer = WindowType::Dialog) const
    {
        return dynamic_cast<ILMessageBoxUI*>(Box(layer)->ILWin.get());
    }
    // A record can stay cached after its window closed, so being found is not enough; it has to be
    // active too.
    bool Shown(WindowType layer = WindowType::Dialog) const
    {
        return Box(layer) != nullptr && Box(layer)->Active();
    }
    std::string Label(const std::string& path)
    {
        h.Ui().Rebuild();
        return h.Driver().ReadLabel(kBox, "root/ComPanel/" + path).value_or("<none>");
    }
    ScriptedUiDriver::Press Press(const std::string& path)
    {
        h.RunSeconds(0.4);  // past the opening and its input lock
        return h.Driver().PressButton(kBox, "root/ComPanel/" + path);
    }

    // Declared before the harness and so destroyed after it: the capture is still alive while the
    // harness shuts down.
    LogCapture logs;
    LobbyHarness h;
};

// The first request gives only the message and leaves both button texts empty, so title, OK and
// Cancel come from the defaults. The second passes "MENU_OK", a term that could be translated, to
// show that a given text is left alone.
TEST_F(SharedDialogs, AnEmptyTextShowsItsTranslatedDefaultAndAGivenOneShowsAsItIs)
{
    ILUtil::MessageBoxTwoBtnText("Sell it?", std::string(), std::string(), {}, 0);
    EXPECT_EQ(Label("title"), "Tips");
    EXPECT_EQ(Label("btng/okbtn/Label"), "OK");
    EXPECT_EQ(Label("btng/cancelbtn/Label"), "Cancel");
    EXPECT_EQ(Label("tipdesp"), "Sell it?");
    // A second request refills the same box; given texts are not translated.
    ILUtil::MessageBoxTwoBtnText("MENU_OK", "MENU_OK", "Yes", "No", {}, 2);
    EXPECT_EQ(Label("title"), "MENU_OK");
    EXPECT_EQ(Label("tipdesp"), "MENU_OK");
    EXPECT_EQ(Label("btng/okbtn/Label"), "Yes");
    EXPECT_EQ(BoxOf()->panelrect->sizeDelta.x, 1182.0f);
    // One window after two requests: the second call reused the open box and did not stack another
    // on top.
    EXPECT_EQ(WindowManager::GetWindowShowByType(WindowType::Dialog)->size(), 1u);
}

TEST_F(SharedDialogs, TheButtonsCloseTheBoxFirstAndRunOnlyTheirOwnCallback)
{
    struct Case
    {
        const char* button;
        std::vector<std::string> ran;
    };
    // The corner close button counts as a cancel, so it shares the cancel button's expected
    // callback.
    const std::vector<Case> cases{
        {"btng/okbtn", {"ok"}},
        {"btng/cancelbtn", {"cancel"}},
        {"closebtn", {"cancel"}},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case. The callbacks capture it by reference, and the press that runs
        // them happens inside the same pass of the loop.
        std::vector<std::string> ran;
        ILUtil::MessageBoxOneBtnText(
            "?", std::string(), std::string(),
            [&]
            {
                ran.push_back("ok");
                EXPECT_FALSE(Shown()) << "closed before the callback";
            },
            [&] { ran.push_back("cancel"); }, -1, 0, true);
        BoxOf()->SetDesAlignment(4);
        // The one-button form shows no cancel button; it is shown here to try it.
        BoxOf()->cancelbtn->GetGameObject().SetActive(true);
        EXPECT_EQ(Press(c.button), ScriptedUiDriver::Press::Pressed) << c.button;
        EXPECT_EQ(ran, c.ran) << c.button;
        EXPECT_FALSE(Shown()) << c.button;
    }
}

// The last argument, false, is what forbids cancelling: the close button is hidden, and neither
// the back key nor a click outside the panel may close the box.
TEST_F(SharedDialogs, ABoxThatMayNotBeCancelledClosesOnlyByItsButtons)
{
    bool ok = false;
    ILUtil::MessageBoxOneBtnText(
        "Quit?", std::string(), std::string(), [&] { ok = true; }, {}, -1, 0, false);
    h.RunSeconds(0.4);
    EXPECT_FALSE(BoxOf()->closebtn->GetGameObject().ActiveSelf());
    h.Driver().PressBack();
    // Back is pressed again with the top-close check switched on, so the box has to withstand it
    // with that check explicitly enabled.
    WindowManager::SetIsAbleCheckTopClose(true);
    h.Driver().PressBack();
    h.Ui().Rebuild();
    h.Events().PointerDown(1, {20.0f, 20.0f});
    h.Events().PointerUp(1, {20.0f, 20.0f});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Press("btng/okbtn"), ScriptedUiDriver::Press::Pressed);
    EXPECT_TRUE(ok);
}

// Layer -1 puts the box on the ordinary dialog layer and 108 on the top one. The loop closes
// neither, so both are open when the click comes.
TEST_F(SharedDialogs, ABoxOnATopLayerClosesThereAndLeavesTheOtherLayersBox)
{
    struct Case
    {
        int layer;
        WindowType where;
    };
    for (const Case& c : {Case{-1, WindowType::Dialog}, Case{108, WindowType::TopDialog}})
    {
        ILUtil::MessageBoxTwoBtn("?", std::string(), {}, c.layer, 0);
        ASSERT_TRUE(Shown(c.where)) << c.layer;
        EXPECT_EQ(BoxOf(c.where)->topDialogLayer, c.layer);
    }
    // The top one goes with a mask click, by its own layer's name; the dialog stays.
    h.RunSeconds(0.4);
    h.Ui().Rebuild();
    h.Events().PointerDown(1, {20.0f, 20.0f});
    h.Events().PointerUp(1, {20.0f, 20.0f});
    EXPECT_FALSE(Shown(WindowType::TopDialog));
    EXPECT_TRUE(Shown(WindowType::Dialog));
}

class Loading : public SharedDialogs
{
protected:
    // Null while the manager holds no loading window, which is why Percent tests it before reading
    // the text.
    ILLoadingUI* Window() const { return LoadingManager::Instance()->Window().get(); }
    std::string Percent() const { return Window() != nullptr ? Window()->ratio->text : "<none>"; }
    // Asks WindowManager and not LoadingManager, so it tells whether the window is still up even
    // after the manager has been told to end.
    bool WindowShown() const
    {
        auto* record =
            WindowManager::GetWindowCacheByName(WindowType::TopDialog, std::string(ILLoadingUI::UINAME));
        return record != nullptr && record->Active();
    }
};

TEST_F(Loading, TheBarCreepsToNinetyWaitsThereAndRunsOutWithoutShowingAnythingBetween)
{
    LoadingManager::Instance()->StartLoading();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->window->name, "Loading/ILLoadingUI");
    h.RunSeconds(0.1);
    EXPECT_EQ(Percent(), "0%");
    // Forty seconds in steps of 1/40 s are 1600 frames, enough for the bar to reach its limit of
    // 0.9 and be seen resting there.
    h.RunSeconds(40.0, 1.0 / 40.0);
    EXPECT_EQ(Percent(), "90%");
    EXPECT_FLOAT_EQ(Window()->Value(), 0.9f);

    std::set<std::string> seen;
    std::vector<std::string> order;
    // The test keeps its own handle, because the callback and the loop below still read the text
    // after the manager has been told to end.
    const auto window = LoadingManager::Instance()->Window();
    LoadingManager::Instance()->EndLoading(
        [&]
        {
            order.push_back(WindowShown() ? "callback while shown" : "callback after close");
            seen.insert(window->ratio->text);
        });
    // At most 60 frames of 1/40 s, or 1.5 s. A window that never closes then fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 60 && WindowShown(); ++i)
    {
        seen.insert(window->ratio->text);
        h.RunFrames(1, 1.0 / 40.0);
    }
    EXPECT_FALSE(WindowShown());
    // A single entry proves two things: the callback ran exactly once, and it ran before the
    // window went away.
    EXPECT_EQ(order, (std::vector<std::string>{"callback while shown"}));
    for (const std::string& percent : seen)
    {
        EXPECT_TRUE(percent == "90%" || percent == "100%") << percent;
    }
    EXPECT_TRUE(seen.contains("100%"));
}

// The sums tell the outcomes apart: 1 from the immediate callback plus 10 from the first close
// gives 11. If the second, empty close replaced the callback the total would stay 1, and if the
// callback ran twice it would be 21.
TEST_F(Loading, AnEndWithoutAWindowRunsItsCallbackAtOnceAndALaterCloseKeepsTheFirstCallback)
{
    int ran = 0;
    LoadingManager::Instance()->EndLoading([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    LoadingManager::Instance()->StartLoading();
    auto window = LoadingManager::Instance()->Window();
    window->Close([&] { ran += 10; });
    window->Close();
    h.RunSeconds(1.0, 1.0 / 40.0);
    EXPECT_EQ(ran, 11);
}

TEST_F(Loading, ANewLoadingThatFindsTheLastStillRunningOutRunsItsEndAndCreepsAgain)
{
    LoadingManager::Instance()->StartLoading();
    h.RunSeconds(0.2, 1.0 / 40.0);
    int ended = 0;
    LoadingManager::Instance()->EndLoading([&] { ++ended; });
    // Two frames are 0.05 s, so the old bar is still running out when the next loading starts. Its
    // callback must run at that moment and not be lost.
    h.RunFrames(2, 1.0 / 40.0);
    LoadingManager::Instance()->StartLoading();
    EXPECT_EQ(ended, 1);
    // Long enough for the earlier run-out to have finished; had it carried on, it would have
    // closed the window under the new loading.
    h.RunSeconds(2.0, 1.0 / 40.0);
    EXPECT_TRUE(WindowShown()) << "the new loading holds the window";
}

class WaitMask : public SharedDialogs
{
protected:
    bool MaskShown() const
    {
        auto* record =
            WindowManager::GetWindowCacheByName(WindowType::TopDialog, std::string(ILLoadingMaskUI::UINAME));
        return record != nullptr && record->Active();
    }
};

// The argument is a set of bits: 1 is the reconnect, 2 the payment, 3 both. Running 29.5 s and
// then 1.5 s more looks at the mask on either side of the thirty-second mark.
TEST_F(WaitMask, AReconnectHoldsTheMaskPastItsThirtySecondsAndAPaymentAloneDoesNot)
{
    struct Case
    {
        const char* name;
        int bits;
        bool after30;
    };
    for (const Case& c : {Case{"payment", 2, false}, Case{"reconnect and payment", 3, true}})
    {
        ILLoadingMaskUI::Show(c.bits);
        EXPECT_TRUE(MaskShown()) << c.name;
        h.RunSeconds(29.5, 0.5);
        EXPECT_TRUE(MaskShown()) << c.name;
        h.RunSeconds(1.5, 0.5);
        EXPECT_EQ(MaskShown(), c.after30) << c.name;
        // The reconnect case ends with the mask still up, so it is forced shut and no reason is
        // carried over.
        ILLoadingMaskUI::ForceClose();
    }
}

TEST_F(WaitMask, ClearingOneReasonKeepsTheMaskWhileAnotherHoldsIt)
{
    ILLoadingMaskUI::Show(1);
    ILLoadingMaskUI::Show(2);
    // Past the thirty seconds the mask is still up because of the reconnect. Removing bit 1 from 1
    // + 2 leaves 2, and the mask must stay until that bit is cleared as well.
    h.RunSeconds(31.0, 0.5);
    ILLoadingMaskUI::Close(1);
    EXPECT_TRUE(MaskShown()) << "the count is over; the payment still holds it";
    EXPECT_TRUE(ILLoadingMaskUI::HasShowStatus(2));
    ILLoadingMaskUI::Close(4);  // a reason that was never set
    EXPECT_TRUE(MaskShown());
    ILLoadingMaskUI::Close(2);
    EXPECT_FALSE(MaskShown());
    h.Driver().PressBack();
}

// The loading window part-way, then the wait mask, in each language.
TEST_F(Loading, TheLoadingWindowAndTheWaitMaskArePicturedInBothLanguages)
{
    HarnessLanguages languages{h};
    languages.Install();
    auto picture = [&](const std::string& name) { Snap(h, DM_WINDOW_PICTURES, name); };
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
    {
        SettingsSystem::instance().ChangeLanguage(language);
        LoadingManager::Instance()->StartLoading();
        h.RunSeconds(3.0, 1.0 / 40.0);
        // Makes sure the picture shows a bar that has moved, not the empty one of the first
        // frames.
        EXPECT_NE(Percent(), "0%") << code;
        picture(std::string("loading-") + code);
        LoadingManager::Instance()->EndLoading({});
        h.RunSeconds(3.0, 1.0 / 40.0);
        EXPECT_FALSE(WindowShown());
        ILLoadingMaskUI::Show(1);
        h.RunSeconds(1.0, 0.5);
        picture(std::string("wait-mask-") + code);
        ILLoadingMaskUI::ForceClose();
    }
    // The language was changed in a singleton, so without this the last one chosen would carry
    // over into later tests.
    SettingsSystem::ResetInstance();
}

}  // namespace
}  // namespace dm::tests
