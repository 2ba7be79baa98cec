/*
 * Checks the order in which full-screen windows and dialogs are opened, shown, hidden and reused.
 * Traced versions of the two window bases write each call into one shared list, and the open
 * callbacks and the show and hide events write into the same list, so one comparison covers the
 * whole order. Time moves when a test runs frames or seconds on the harness, which lets a test
 * look at the list between two steps. Closed windows stay in the manager's cache, so tests can
 * still look them up and reopen them.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetRegistry.h"

#include "core/events/EventsManager.h"
#include "core/util/AppConfig.h"

#include "ui/widgets/ILClipPlayer.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILDialog.h"
#include "tests/lobby/support/LobbyHarness.h"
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

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::UI::BaseWindow;
using Quillmere::UI::BaseWindowPtr;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// One list for the whole process, written by windows, callbacks and event handlers alike. It
// outlives each test, so SetUp empties it, and tests clear it again when they care about the later
// calls alone.
std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

// A window base that writes each call the manager makes, and what the bases announce, into the trace.
template <class Base>
class Traced : public Base
{
public:
    // The base runs first here, so the name is read after the base has been given its window. The
    // other overrides write their line before calling the base, so whatever the base sets off
    // comes later in the trace.
    void Init(BaseWindowPtr win) override
    {
        Base::Init(win);
        Trace().push_back("Init " + this->ModuleName());
    }
    void Enter() override
    {
        Trace().push_back("Enter " + this->ModuleName());
        Base::Enter();
    }
    void OnAdapterLayout(float offsetx) override
    {
        Trace().push_back("OnAdapterLayout " + this->ModuleName());
        Base::OnAdapterLayout(offsetx);
    }
    void Appeared() override
    {
        Trace().push_back("Appeared " + this->ModuleName());
        Base::Appeared();
    }
    // Written on entry, so what the closing sets off follows it: a dialog closed during its tween
    // reads Hiding, Appeared, Show, Hide.
    void Hiding() override
    {
        Trace().push_back("Hiding " + this->ModuleName());
        Base::Hiding();
    }
};

using TraceActivity = Traced<Quillmere::UI::ILActivity>;
using TraceDialog = Traced<Quillmere::UI::ILDialog>;

// A dialog whose body has the opening clip, as the panel gives it.
using ClipDialog = TraceDialog;

// A panel as TestContent's, with a clip player of one clip on its body.
std::string ClipPanel(const std::string& name, const std::string& clips, const std::string& lengths)
{
    // Works on the panel's JSON text: it finds the body's name and rect and puts a widget list
    // straight after them. Both clips and lengths are JSON arrays given as text. The searched text
    // must match what TestContent writes; if it is not found, replace throws for a position past
    // the end.
    std::string panel = TestContent::Panel(name);
    const std::string body = R"("name": "root", "rect": {"stretch": true},)";
    panel.replace(panel.find(body), body.size(),
                  body + R"( "widgets": [{"kind": "ClipPlayer", "clips": )" + clips + R"(, "lengths": )" +
                      lengths + "}],");
    return panel;
}

class QuietDialog : public TraceDialog
{
public:
    // Set in the constructor, so it already holds when Init runs and the mask is never looked up.
    QuietDialog() { clickoutclose = false; }
};

class WindowBases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Trace().clear();
        Start(0.6f);
    }
    void TearDown() override { Stop(); }
    // The order matters: the harness is given the content's root folder, so the content is made
    // first, and the clip player is registered before any panel that uses it is opened. BadClip
    // names two clips but gives one length. Tests that need another mask strength call Stop and
    // then this again.
    void Start(float maskAlpha)
    {
        content = std::make_unique<TestContent>(std::map<std::string, std::string>{
            {"Test/ActA", TestContent::Panel("ActA")},
            {"Test/ActB", TestContent::Panel("ActB")},
            {"Test/Pop", TestContent::Panel("Pop", maskAlpha)},
            {"Test/Clip", ClipPanel("Clip", R"(["uidialog_open"])", "[0.5]")},
            {"Test/BadClip", ClipPanel("BadClip", R"(["uidialog_open", "other"])", "[0.5]")},
            {"Test/Quiet", TestContent::Panel("Quiet")},
        });
        h = std::make_unique<LobbyHarness>(content->Root());
        Quillmere::UI::ILClipPlayer::RegisterWidget(engine::ui::WidgetRegistry::Global());
        h->DefineWindow<TraceActivity>("ActA", Quillmere::UI::ILActivity::kClassName);
        h->DefineWindow<TraceActivity>("ActB", Quillmere::UI::ILActivity::kClassName);
        h->DefineWindow<TraceDialog>("Pop", Quillmere::UI::ILDialog::kClassName);
        h->DefineWindow<ClipDialog>("Clip", Quillmere::UI::ILDialog::kClassName);
        h->DefineWindow<ClipDialog>("BadClip", Quillmere::UI::ILDialog::kClassName);
        h->DefineWindow<QuietDialog>("Quiet", Quillmere::UI::ILDialog::kClassName);
        for (const char* event : {"ShowWindowComplete", "HideWindowComplete"})
        {
            EventsManager::Subscrib(event, Announced());
        }
    }
    // Undoes Start in reverse: the handlers go while the harness still exists, then the harness,
    // then the content it was reading from.
    void Stop()
    {
        for (const char* event : {"ShowWindowComplete", "HideWindowComplete"})
        {
            EventsManager::UnSubscrib(event, Announced());
        }
        h.reset();
        content.reset();
    }
    // Subscribing and unsubscribing each build a new handler here. Using the same owner and the
    // same function both times is what lets the second be matched with the first.
    EventsManager::EventHandler Announced()
    {
        return EventsManager::EventHandler::From(
            this,
            [](EventData& e)
            {
                const auto window = std::any_cast<BaseWindowPtr>(e.data);
                // Keeps the part after the last slash, so Test/ActA becomes ActA. A name without a
                // slash is kept whole, since rfind's not-found value plus one wraps to zero.
                const std::string name = window ? window->name.substr(window->name.rfind('/') + 1) : "?";
                Trace().push_back((e.type == "ShowWindowComplete" ? "Show " : "Hide ") + name);
            });
    }
    static Quillmere::UI::WindowCallback Called(std::string name)
    {
        // The name is captured by value, because the callback is run after this function has
        // returned.
        return [name](BaseWindow&) { Trace().push_back("callback " + name); };
    }
    static BaseWindow* Cached(WindowType layer, const std::string& name)
    {
        return WindowManager::GetWindowCacheByName(layer, name);
    }
    // The dialog must have been opened on the Dialog layer before this is called, as the cache
    // result is used at once.
    static Quillmere::UI::ILDialog* DialogOf(const std::string& name)
    {
        return dynamic_cast<Quillmere::UI::ILDialog*>(Cached(WindowType::Dialog, name)->ILWin.get());
    }
    // Rebuilds the layout before the click, so the hit is tested against the panel as it now
    // stands. Press and release fall on the same point in the corner, where a click lands on the
    // mask.
    void ClickCorner()
    {
        h->Ui().Rebuild();
        h->Events().PointerDown(1, {20.0f, 20.0f});
        h->Events().PointerUp(1, {20.0f, 20.0f});
    }

    LogCapture logs;
    // Declared before the harness, so that even without Stop the harness would be destroyed first.
    std::unique_ptr<TestContent> content;
    std::unique_ptr<LobbyHarness> h;
};

TEST_F(WindowBases, AFullScreenWindowAppearsAfterTheOpenCallAndClosesTheScreenItSupersedesOnlyThen)
{
    WindowManager::OpenWindow("Test/ActA", Called("ActA"));
    // Lets the first screen finish appearing, so its late calls do not end up in the trace of the
    // second.
    h->RunFrames(2);
    Trace().clear();
    WindowManager::OpenWindow("Test/ActB", Called("ActB"));
    // The old screen is still shown beneath until the new one has appeared.
    EXPECT_TRUE(Cached(WindowType::Window, "Test/ActA")->Active());
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Init ActB", "Enter ActB", "OnAdapterLayout ActB", "callback ActB"}));
    // One frame later the new screen appears. The old one is hidden from within that step, before
    // the new one is announced as shown, so the screen is never left without a window.
    h->RunFrames(1);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Init ActB", "Enter ActB", "OnAdapterLayout ActB", "callback ActB",
                                        "Appeared ActB", "Hiding ActA", "Hide ActA", "Show ActB"}));
    EXPECT_FALSE(Cached(WindowType::Window, "Test/ActA")->Active());
}

TEST_F(WindowBases, ADialogClosedDuringItsTweenAppearsFirstAndOneClosedDuringItsClipNeverDoes)
{
    WindowManager::OpenDialog("Test/Pop", Called("Pop"));
    // A tenth of a second is still inside the opening tween. No time is run between the close and
    // the comparison, so all four closing entries come from the close call itself.
    h->RunSeconds(0.1);
    WindowManager::CloseDialog("Test/Pop", false);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Init Pop", "Enter Pop", "OnAdapterLayout Pop", "callback Pop",
                                        "Hiding Pop", "Appeared Pop", "Show Pop", "Hide Pop"}));
    Trace().clear();
    WindowManager::OpenDialog("Test/Clip");
    // The clip lasts half a second, so this closes it part way through. The full second run
    // afterwards goes well past its end, to catch an Appeared that arrives late.
    h->RunSeconds(0.2);
    WindowManager::CloseDialog("Test/Clip", false);
    h->RunSeconds(1.0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Init Clip", "Enter Clip", "OnAdapterLayout Clip",
                                                 "Hiding Clip", "Hide Clip"}));
}

TEST_F(WindowBases, ADialogsClipPlaysOnInRealTimeWhileTheGameIsPaused)
{
    // A time scale of zero stops game time, so the clip can move on by real time alone. At 0.4
    // seconds it is short of its 0.5 and nothing has been shown; at 0.6 the dialog has been
    // announced.
    h->Loop().SetTimeScale(0.0f);
    WindowManager::OpenDialog("Test/Clip");
    auto* player = DialogOf("Test/Clip")->showAni.Get();
    ASSERT_NE(player, nullptr);
    h->RunSeconds(0.4);
    EXPECT_TRUE(std::find(Trace().begin(), Trace().end(), "Show Clip") == Trace().end());
    EXPECT_GT(player->Samples(), 0) << "sampled by hand while time stands still";
    h->RunSeconds(0.2);
    EXPECT_FALSE(std::find(Trace().begin(), Trace().end(), "Show Clip") == Trace().end());
}

TEST_F(WindowBases, AClipListWithoutALengthForEachClipGivesTheBodyNoPlayerAndTheDialogItsTween)
{
    WindowManager::OpenDialog("Test/BadClip");
    EXPECT_EQ(DialogOf("Test/BadClip")->showAni.Get(), nullptr);
    // Long enough for the tween but shorter than the clip's 0.5 seconds, so the dialog being shown
    // here means that the tween opened it.
    h->RunSeconds(0.4);
    EXPECT_FALSE(std::find(Trace().begin(), Trace().end(), "Show BadClip") == Trace().end());
}

TEST_F(WindowBases, AReopenedDialogReplaysItsOpeningWithoutInitAndKeepsItsMask)
{
    WindowManager::OpenDialog("Test/Pop");
    h->RunSeconds(0.4);
    // Taken before the close, to compare with the mask after reopening: the dialog is reused from
    // the cache and must not look up or make another.
    const auto mask = DialogOf("Test/Pop")->maskui;
    WindowManager::CloseDialog("Test/Pop", false);
    Trace().clear();
    WindowManager::OpenDialog("Test/Pop");
    EXPECT_EQ(DialogOf("Test/Pop")->maskui, mask);
    h->RunSeconds(0.4);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Enter Pop", "OnAdapterLayout Pop", "Appeared Pop", "Show Pop"}));
}

TEST_F(WindowBases, AMaskDarkerThanFaintTurnsBlackAndAClickOnItClosesTheDialog)
{
    struct Case
    {
        float alpha;
        float shown;
    };
    // A mask at 0.5 is darkened to 0.8, while 0.2 and 0 are left as they are. Even the fully clear
    // mask must take the click and close the dialog.
    for (const Case& c : {Case{0.5f, 0.8f}, Case{0.2f, 0.2f}, Case{0.0f, 0.0f}})
    {
        // The mask's strength is written into the panel's content, so each case needs new content
        // and a new harness. Stop comes first, as SetUp has already started one set.
        Stop();
        Start(c.alpha);
        WindowManager::OpenDialog("Test/Pop");
        const auto* image = DialogOf("Test/Pop")->maskImg.Get();
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->color.a, c.shown, 0.01f) << c.alpha;
        h->RunSeconds(0.4);
        ClickCorner();
        EXPECT_FALSE(Cached(WindowType::Dialog, "Test/Pop")->Active()) << c.alpha;
    }
}

TEST_F(WindowBases, AMaskIgnoredOrOnAnotherLayerDoesNotCloseTheDialog)
{
    WindowManager::OpenDialog("Test/Quiet");
    h->RunSeconds(0.4);
    ClickCorner();
    EXPECT_TRUE(Cached(WindowType::Dialog, "Test/Quiet")->Active())
        << "a dialog that keeps its mask unhooked";
    EXPECT_FALSE(DialogOf("Test/Quiet")->maskui) << "its mask is never looked up";
    // Closed before the next part, so the second click meets the top dialog without this one in
    // the way.
    WindowManager::CloseDialog("Test/Quiet", false);

    // The mask closes on the Dialog layer only: a top dialog stays unless it closes itself.
    WindowManager::OpenTopDialog("Test/Pop", 88);
    h->RunSeconds(0.4);
    ClickCorner();
    // The same panel closes on such a click in the Dialog layer, so the layer alone makes the
    // difference here.
    EXPECT_TRUE(Cached(WindowType::TopDialog, "Test/Pop")->Active());
}

TEST_F(WindowBases, ANotchOffsetInsetsAScreensRootByItsWholePart)
{
    struct Case
    {
        float offset;
        float left;
        float right;
    };
    // The sign and the fraction are dropped and both sides move inwards: -37.9 gives 37 on the
    // left and -37 on the right. The fraction is cut, not rounded, or this would be 38.
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{-37.9f, 37.0f, -37.0f}, Case{12.5f, 12.0f, -12.0f}})
    {
        // Set before the window is opened, because the layout call that reads it is made during
        // the opening.
        Quillmere::Config::AppConfig::adapterOffsetx = c.offset;
        WindowManager::OpenWindow("Test/ActA");
        auto* activity =
            dynamic_cast<Quillmere::UI::ILActivity*>(Cached(WindowType::Window, "Test/ActA")->ILWin.get());
        ASSERT_NE(activity->GetRoot(), nullptr);
        EXPECT_FLOAT_EQ(activity->GetRoot()->OffsetMin().x, c.left) << c.offset;
        EXPECT_FLOAT_EQ(activity->GetRoot()->OffsetMax().x, c.right) << c.offset;
        // Destroyed and not merely closed, so the next case builds its window anew with its own
        // offset.
        WindowManager::DestroyWindowByName("Test/ActA");
    }
}

TEST_F(WindowBases, FreezingHidesTheWindowUntilThawed)
{
    WindowManager::OpenWindow("Test/ActA");
    auto* activity =
        dynamic_cast<Quillmere::UI::ILActivity*>(Cached(WindowType::Window, "Test/ActA")->ILWin.get());
    activity->Freeze();
    EXPECT_TRUE(activity->isfreezed);
    EXPECT_FALSE(Cached(WindowType::Window, "Test/ActA")->Active());
    // Freezing does not count its calls: after two of them, the single UnFreeze below is enough to
    // show the window again.
    activity->Freeze();  // already frozen: nothing
    activity->UnFreeze();
    EXPECT_FALSE(activity->isfreezed);
    EXPECT_TRUE(Cached(WindowType::Window, "Test/ActA")->Active());
}

}  // namespace
}  // namespace dm::tests
