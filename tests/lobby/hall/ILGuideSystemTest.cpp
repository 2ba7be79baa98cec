/*
 * Drives the lobby's step-by-step guide from table rows written in the tests to the step ids it
 * reports to the server. The fixture compiles the rows and starts ILGuideSystem; RespondLogin then
 * hands it the server's next steps, and published events, EnterTutorial or EnterGuide set them
 * off. Results are read from the list of unfinished steps, the current step and the requests
 * caught by the in-process gateway, with a trace of events where the order matters. The guide
 * system and its static fields outlive a test, so the teardown has to put them back.
 */
#include "core/events/EventsManager.h"
#include "core/pools/ResourceGCManager.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILActivity.h"
#include "lobby/hall/ILGuidanceUI.h"
#include "lobby/hall/ILGuide.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/support/TestContent.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::lobby::tables::testing::Content;
using dm::lobby::tables::testing::LoadLobby;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILGuide;
using Quillmere::UI::ILGuideSystem;
using Quillmere::UI::WindowManager;

// One row of "Guide" with the columns these tests vary; None show type and no trigger unless told.
std::string Row(int id, int group, int serial, const std::string& extra = "")
{
    // A row gets a squad of its own unless `extra` names one, because entering a step skips the
    // earlier ones of its squad: group 1, serial 2 becomes squad 12. Serials have to stay below
    // 10, or group 1 with serial 11 would share squad 21 with group 2, serial 1. The search is for
    // the bare word, so `extra` must not contain it for another purpose.
    return R"({"ID": )" + std::to_string(id) + R"(, "groupId": )" + std::to_string(group) +
           R"(, "serialNumber": )" + std::to_string(serial) +
           (extra.find("squad") != std::string::npos
                ? ""
                : R"(, "squad": )" + std::to_string(group * 10 + serial)) +
           (extra.empty() ? "" : ", " + extra) + "}";
}

std::string Table(const std::vector<std::string>& rows)
{
    std::string text = "[";
    for (const std::string& row : rows)
    {
        // From the second row on the text is longer than its opening bracket, which is when a
        // comma is due. No rows at all give an empty array.
        text += (text.size() > 1 ? ", " : "") + row;
    }
    return text + "]";
}

// A step that, entered, publishes PauseWorldEvent with its id and, finished, UnPauseWorldEvent with it.
std::string Traced(int id)
{
    const std::string n = std::to_string(id);
    return R"("enterCallMethod": ["PauseWorldEvent"], "enterMethodParam": [")" + n +
           R"("], "finishCallMethod": ["UnPauseWorldEvent"], "finishMethodParam": [")" + n + R"("])";
}

std::string OnEvent(const std::string& event)
{
    // The result is a bare run of columns with no comma at either end, so a caller joins it to
    // others with ", " before passing it to Row.
    return R"("triggerEventType": 2, "triggerEvent": ")" + event + R"(")";
}

// A full-screen panel with two buttons, "okbtn" on the left and "otherbtn" on the right.
std::string TwoButtons()
{
    // The buttons span x -500 to -300 and 300 to 500, so a tap at the centre of one cannot land on
    // the other.
    return R"({"name": "Two", "rect": {"stretch": true}, "children": [
  {"name": "root", "rect": {"stretch": true}, "children": [
    {"name": "okbtn", "rect": {"position": [-400, 0], "size": [200, 100]}, "widgets": [{"kind": "Image"}, {"kind": "Button"}]},
    {"name": "otherbtn", "rect": {"position": [400, 0], "size": [200, 100]}, "widgets": [{"kind": "Image"}, {"kind": "Button"}]}]}]})";
}

// A test calls Load with its own rows before it logs in. Steps built with Traced leave "enter" and
// "finish" entries in `trace`, and the guide's own event leaves "guide" between them, which makes
// the order of nested calls visible.
class Guide : public ::testing::Test
{
protected:
    void Load(const std::vector<std::string>& rows,
              const std::string& groups = R"([{"ID": 1}, {"ID": 2}, {"ID": 3}])")
    {
        // The tables have to be in place before Init, which judges the rows at once: BadSteps()
        // and LoadError() can be read as soon as Load returns. The default trigger groups are 1 to
        // 3, so a test that needs an unlisted group uses 4. A test that loads twice calls
        // ClearAllModules in between.
        const Content tables =
            Content::Only("guide", {{"Guide", Table(rows)}, {"GuideTriggerGroup", groups}});
        LoadLobby(tables.Compile());
        ILGuideSystem::Instance()->Init();
    }
    void SetUp() override
    {
        logs.SilenceAll();
        h.DefineWindow<Quillmere::UI::ILActivity>("Screen", Quillmere::UI::ILActivity::kClassName);
        for (const char* event : {"PauseWorldEvent", "UnPauseWorldEvent", "GUIDE.GUIDE_ENTER_EVENT"})
        {
            Quillmere::Core::EventsManager::Subscrib(event, Tracer());
        }
    }
    void TearDown() override
    {
        for (const char* event : {"PauseWorldEvent", "UnPauseWorldEvent", "GUIDE.GUIDE_ENTER_EVENT"})
        {
            // The handler passed here is built anew, so the removal counts on two handlers from
            // Tracer() comparing equal. It captures `this`, and one left subscribed would write to
            // a destroyed fixture in a later test.
            Quillmere::Core::EventsManager::UnSubscrib(event, Tracer());
        }
        Quillmere::Core::ResourceGCManager::ClearAllModules();
        // This has to follow ClearAllModules, which stores the id of a step still current in this
        // field. Reset any earlier, the id would be there at the next test's log-in and bring that
        // step back.
        ILGuideSystem::breakGuideID = 0;
        ILGuideSystem::hooks = {};
    }
    Quillmere::Core::EventsManager::EventHandler Tracer()
    {
        return Quillmere::Core::EventsManager::EventHandler::From(
            this,
            [this](Quillmere::Core::EventData& ev)
            {
                // The pointer form of any_cast gives null for a payload that is not a string,
                // where the reference form would throw; such an event is traced as "-".
                const auto* text = std::any_cast<std::string>(&ev.data);
                trace.push_back(ev.type == "GUIDE.GUIDE_ENTER_EVENT" ? "guide"
                                : ev.type == "PauseWorldEvent"       ? "enter " + (text ? *text : "-")
                                                                     : "finish " + (text ? *text : "-"));
            });
    }
    /// The ids reported (399) so far, in order; the reports are then forgotten.
    std::vector<int> Reports()
    {
        // Pumping first brings in reports sent just before the call. Since the requests are
        // cleared at the end, an empty result proves that nothing was reported since the previous
        // call, and a test may call this merely to set a new starting point.
        gateway.Pump();
        std::vector<int> ids;
        for (const auto& request : gateway.Requests())
        {
            Msg::GCxNoviceGuideRequest body;
            if (request.MessageType() == ILMessageID::GCxNoviceGuideRequest &&
                lobby::InProcessGateway::ReadBody(request, body))
            {
                ids.push_back(body.GuideId());
            }
        }
        gateway.ClearRequests();
        return ids;
    }
    // The order is the guide system's own, and the tests compare it as well as the ids. A hidden
    // step still counts as unfinished and is listed here although Current() gives 0.
    std::vector<int> Live() const
    {
        std::vector<int> ids;
        for (const ILGuide* guide : ILGuideSystem::Instance()->Unfinished())
        {
            ids.push_back(guide->ID);
        }
        return ids;
    }
    /// A click at the centre of the element at `path` under the UI root, whatever takes it.
    void Tap(const std::string& path)
    {
        // The path begins with the window's own name, "Screen/root/okbtn", and not with the
        // "Test/Screen" used to open it. A failed assertion leaves this helper alone; the calling
        // test goes on.
        auto* at = h.UiRoot().Find(path);
        ASSERT_NE(at, nullptr) << path;
        const auto r = at->GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldRect();
        const engine::render::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        // The click goes through the event system by position instead of calling the button, so
        // the guide dialog lying on top can take it, pass it on or react to it as it would for a
        // player.
        h.Events().PointerDown(0, centre);
        h.Events().PointerUp(0, centre);
        h.RunFrames(1);
    }
    int Current() const
    {
        // 0 stands for no current step, so no row of a test may use 0 as its id.
        const ILGuide* guide = ILGuideSystem::Instance()->CurGuide();
        return guide != nullptr ? guide->ID : 0;
    }

    LogCapture logs;
    // Has to stay above the harness: members are initialised in the order they are declared, and
    // `h` reads the root of this content.
    TestContent content{{{"Test/Screen", TestContent::Panel("Screen")}, {"Test/Two", TwoButtons()}}};
    LobbyHarness h{content.Root()};
    lobby::InProcessGateway gateway;
    std::vector<std::string> trace;
};

TEST_F(Guide, AStepWithNothingToShowRunsItsListsReportsAndEntersItsPostStepInOneCall)
{
    Load({Row(101, 1, 1, OnEvent("LoginGameTrigger") + ", " + Traced(101) + R"(, "postGuideID": 102)"),
          Row(102, 1, 2, Traced(102))});
    // The answer names 101 alone, yet 102 becomes live too: a group comes in from the named step
    // to its end.
    ILGuideSystem::Instance()->RespondLogin(false, {101}, {});
    EXPECT_EQ(Live(), (std::vector<int>{101, 102}));
    trace.clear();

    EXPECT_FALSE(ILGuideSystem::Instance()->EnterTutorial()) << "no step asked for the tutorial battle";
    // The guide's event follows a step's enter list and comes again after its finish list. All
    // four entries of 101 stand before the first of 102, so a step is wound up completely before
    // its post step is entered.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter 101", "guide", "finish 101", "guide", "enter 102",
                                               "guide", "finish 102", "guide"}));
    EXPECT_EQ(Reports(), (std::vector<int>{101, 102}));
    EXPECT_TRUE(Live().empty());
    EXPECT_FALSE(ILGuideSystem::Instance()->IsGuiding());
}

// The guide's start leaves the table's shared list in group and step order, for every later reader.
TEST_F(Guide, TheStartOrdersTheSharedStepListByGroupThenStep)
{
    Load({Row(301, 3, 1), Row(202, 2, 2), Row(102, 1, 2), Row(201, 2, 1), Row(101, 1, 1)});
    std::vector<int> ids;
    // No log-in comes first: the order is settled by the time Load returns.
    for (const ILGuideCfg* row : ILCfgMgr::GetILGuideCfgList())
    {
        ids.push_back(row->ID);
    }
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 201, 202, 301}));
}

TEST_F(Guide, TheFirstRegisteredStepOfATriggerWinsAndATriggerWhileAStepIsCurrentEntersNothing)
{
    // 201 and 301 wait on one event; 201 shows a forced click on the test screen's button.
    Load({Row(201, 2, 1, OnEvent("ILHallUIUnFreeze") + R"(, "showType": 1, "uiPath": "Screen/root/okbtn")"),
          Row(301, 3, 1, OnEvent("ILHallUIUnFreeze") + ", " + Traced(301))});
    ILGuideSystem::Instance()->RespondLogin(false, {201, 301}, {});
    // The screen has to be open before the event is published. A step whose path finds nothing on
    // screen is finished and reported at once, and 201 would never become current.
    WindowManager::OpenWindow("Test/Screen");
    h.RunFrames(1);

    Quillmere::Core::EventsManager::Publish("ILHallUIUnFreeze");
    EXPECT_EQ(Current(), 201) << "registered first";
    EXPECT_NE(h.Driver().FindShown("Gudie/ILGuidanceUI"), nullptr) << "the guide dialog shows the step";
    EXPECT_EQ(Quillmere::UI::ILGuidanceUI::Showing(), ILGuideSystem::Instance()->CurGuide());

    Quillmere::Core::EventsManager::Publish("ILHallUIUnFreeze");
    EXPECT_EQ(Current(), 201) << "a second trigger while 201 is current enters nothing";
    EXPECT_EQ(Live(), (std::vector<int>{201, 301}));

    // The player presses the highlighted button: the step finishes, and the next trigger takes 301.
    h.RunFrames(3);
    Tap("Screen/root/okbtn");
    EXPECT_EQ(Live(), (std::vector<int>{301}));
    EXPECT_EQ(Reports(), (std::vector<int>{201}));
    // 301 has nothing to show, so this one call enters and finishes it and leaves the list empty.
    Quillmere::Core::EventsManager::Publish("ILHallUIUnFreeze");
    EXPECT_TRUE(Live().empty());
}

TEST_F(Guide, TheLogInSkipDropsTheLeadingSkippableStepsAndEnteringALaterGroupSkipsTheEarlierOnes)
{
    Load({Row(101, 1, 1, R"("skipType": 1)"), Row(102, 1, 2, R"("skipType": 1)"), Row(103, 1, 3),
          Row(104, 1, 4, R"("skipType": 1)"),
          Row(201, 2, 1, OnEvent("TutorialUpgradeTrigger") + ", " + Traced(201)), Row(401, 4, 1)});
    // The skip at log-in runs from the front of the group and stops at 103, which has no skipType.
    // 104 is skippable but lies behind it and stays.
    ILGuideSystem::Instance()->RespondLogin(false, {101, 201, 401}, {});
    EXPECT_EQ(Reports(), (std::vector<int>{101, 102}))
        << "skipped up to the first step that is not skippable";
    EXPECT_EQ(Live(), (std::vector<int>{103, 104, 201, 401}));

    // Entering 201 in group 2 clears what is left of group 1, and this skip works backwards. It
    // also takes 103, which the log-in skip had to leave, so skipType does not protect a step
    // here.
    Quillmere::Core::EventsManager::Publish("TutorialUpgradeTrigger");
    EXPECT_EQ(Reports(), (std::vector<int>{104, 103, 201}))
        << "group 1 skipped from its last step, then 201 reported as finished";
    EXPECT_EQ(Live(), (std::vector<int>{401}))
        << "a group the trigger-group table does not list is never skipped";
    // A step that was skipped counts as completed, just like one the player went through.
    EXPECT_TRUE(ILGuideSystem::Instance()->IsCompleated(103));
}

TEST_F(Guide, AStepSkippedFromTheListsOfAStepItEnteredIsNeverUsedAfterItWasRecycled)
{
    // 111's finish list and 121's enter list each set off the step after it in their squad, whose entering
    // force-skips them while their own finishing or entering is still under way.
    Load(
        {Row(111, 1, 1,
             OnEvent("TutorialUpgradeTrigger") +
                 R"(, "squad": 5, "finishCallMethod": ["EnterDashRangeTrigger"], "finishMethodParam": ["null"])"),
         Row(112, 1, 2, OnEvent("EnterDashRangeTrigger") + R"(, "squad": 5, "showType": 3, "uiPath": "null",
              "uiParams": ["GUIDE_STORY_1"])"),
         Row(121, 2, 1,
             OnEvent("OnDashEndTrigger") +
                 R"(, "squad": 6, "enterCallMethod": ["EnterMeleeRangeTrigger"], "enterMethodParam": ["NULL"])"),
         Row(122, 2, 2, OnEvent("EnterMeleeRangeTrigger") + R"(, "squad": 6, "showType": 3, "uiPath": "null",
              "uiParams": ["GUIDE_STORY_2"])")});
    ILGuideSystem::Instance()->RespondLogin(false, {111, 121}, {});
    // 111 shows nothing and runs straight to its finish list, which publishes the event 112 waits
    // for. 112 is thus entered while the call for 111 is still running, and a second report of 111
    // would show up below.
    ILGuideSystem::Instance()->EnterGuide(111);
    // 111 finished at once; its finish list entered 112, which force-skipped nothing left of 111.
    EXPECT_EQ(Current(), 112);
    EXPECT_EQ(Reports(), (std::vector<int>{111})) << "one report for 111";
    // 112 has one story text, so a single Next() finishes it.
    ILGuideSystem::Instance()->Next();
    EXPECT_EQ(Reports(), (std::vector<int>{112}));

    // Here the nested step comes earlier, from the enter list. By the time control returns to the
    // entering of 121, that step has been skipped and reported, so the outer call has to stop
    // there: going on would show 121 over 122 or report it twice.
    ILGuideSystem::Instance()->EnterGuide(121);
    EXPECT_EQ(Current(), 122) << "entered from 121's enter list";
    EXPECT_EQ(Reports(), (std::vector<int>{121})) << "121 skipped once, and neither shown nor finished";
    EXPECT_EQ(Live(), (std::vector<int>{122}));
    EXPECT_EQ(Quillmere::UI::ILGuidanceUI::Showing(), ILGuideSystem::Instance()->CurGuide())
        << "the dialog shows 122, not the skipped step";
}

TEST_F(Guide, TheServersProgressIsReportedAndTheStepInPlayComesBackAfterARestartOfTheClient)
{
    Load(
        {Row(101, 1, 1, OnEvent("LoginGameTrigger") + R"(, "postGuideID": 102)"),
         Row(102, 1, 2, R"("showType": 3, "uiPath": "null", "uiParams": ["GUIDE_STORY_1", "GUIDE_STORY_2"])"),
         Row(103, 1, 3, OnEvent("ILHallUIUnFreeze"))});
    ILGuideSystem::Instance()->RespondLogin(false, {101}, {});
    // 101 shows nothing, so it finishes inside this call and its post step 102 is entered. 102 has
    // story texts to show and remains current.
    ILGuideSystem::Instance()->EnterTutorial();
    EXPECT_EQ(Current(), 102);
    // The story step's dialog, in each language.
    h.RunSeconds(0.5);
    ASSERT_NE(h.Driver().FindShown("Gudie/ILGuidanceUI"), nullptr);
    Pictures(h, DM_GUIDE_PICTURES, "guide-story");
    // The server answers the report of 101 with its next step.
    gateway.Pump();
    const auto request = gateway.Last(ILMessageID::GCxNoviceGuideRequest);
    Msg::GCxNoviceGuideResponse answer;
    answer.NextGuideIds().push_back(102);
    gateway.Answer(request, ILMessageID::GCxNoviceGuideResponse, answer);
    EXPECT_EQ(ILGuideSystem::Instance()->nextGuideIds, (std::vector<int>{102}));

    // A log-out while 102 shows; the next log-in's answer still lists 102.
    Quillmere::Core::ResourceGCManager::ClearAllModules();
    // Clearing the modules empties the step list but keeps the current id in a static field, which
    // is how the step survives until the next log-in.
    EXPECT_EQ(ILGuideSystem::breakGuideID, 102);
    EXPECT_TRUE(Live().empty());
    ILGuideSystem::Instance()->Init();
    // The log-in enters the remembered step by itself, without EnterTutorial or an event, and uses
    // the id up. 103 returns as well though the answer names 102 alone, since the rest of the
    // group follows the named step.
    ILGuideSystem::Instance()->RespondLogin(false, {102}, {});
    EXPECT_EQ(Current(), 102) << "the broken step is entered again";
    EXPECT_EQ(ILGuideSystem::breakGuideID, 0);
    EXPECT_EQ(Live(), (std::vector<int>{102, 103}));
}

TEST_F(Guide, AWeakStepClickedAwayIsSkippedWhenSkippableElseHiddenAndShownAgainAndTheClickGoesOn)
{
    h.DefineWindow<Quillmere::UI::ILActivity>("Two", Quillmere::UI::ILActivity::kClassName);
    const std::string weak = R"("showType": 5, "uiPath": "Two/root/okbtn", "uiParams": ["GUIDE_TIP_HERO"],
        "maskShape": 1, "maskParam": [-1, -1, -1])";
    // 100 keeps the log-in skip from taking 101 at once.
    Load({Row(100, 1, 0), Row(101, 1, 1, OnEvent("ILHallUIUnFreeze") + ", " + weak + R"(, "skipType": 1)"),
          Row(201, 2, 1, OnEvent("ILHallUIFreeze") + ", " + weak)});
    ILGuideSystem::Instance()->RespondLogin(false, {100, 201}, {});
    WindowManager::OpenWindow("Test/Two");
    h.RunFrames(2);
    int others = 0;
    auto* other = h.UiRoot().Find("Two/root/otherbtn");
    ASSERT_NE(other, nullptr);
    // The counter tells whether a tap beside the highlighted target still reaches what lies under
    // the guide dialog.
    ExtensionUtil::AddClickEvent(&other->GetGameObject(),
                                 Quillmere::Core::Action::From(&others, [&others] { ++others; }));

    Quillmere::Core::EventsManager::Publish("ILHallUIUnFreeze");
    h.RunFrames(3);
    ASSERT_EQ(Current(), 101);
    // Current() is 0 after a skip and after a hide alike. The two differ in the report: 101 is
    // sent to the server as done, while 201 further down sends nothing and stays in the list with
    // the state Hide.
    Tap("Two/root/otherbtn");
    EXPECT_EQ(others, 1) << "the other button still gets its click";
    EXPECT_EQ(Reports(), (std::vector<int>{101})) << "skippable: skipped";
    EXPECT_EQ(Current(), 0);

    Quillmere::Core::EventsManager::Publish("ILHallUIFreeze");
    h.RunFrames(3);
    ASSERT_EQ(Current(), 201);
    EXPECT_EQ(Reports(), (std::vector<int>{100})) << "entering group 2 skips what is left of group 1";
    Tap("Two/root/otherbtn");
    EXPECT_EQ(others, 2);
    EXPECT_TRUE(Reports().empty()) << "not skippable: hidden";
    EXPECT_EQ(Current(), 0);
    ASSERT_EQ(Live(), (std::vector<int>{201}));
    EXPECT_EQ(ILGuideSystem::Instance()->GetGuide(201)->state, Quillmere::Define::GuideState::Hide);
    // These frames have to last longer than the 0.8 s after which a hidden step returns. Opening a
    // window in between would change the case tested.
    h.RunFrames(60);
    EXPECT_EQ(Current(), 201) << "no window opened meanwhile: shown again after 0.8 s";
    Tap("Two/root/okbtn");
    EXPECT_EQ(Reports(), (std::vector<int>{201})) << "its target completes it";
}

TEST_F(Guide, StepsNamingWhatTheLobbyLacksAreSkippedWithOneLineAndACycleIsRefusedNamingItsIds)
{
    // The counts of warnings below are exact, so what was logged before this load has to go first.
    logs.Clear();
    // The first three rows can be judged when the table is loaded: an unknown window as trigger,
    // an unknown callback and an unknown window in a path. 104 names an element missing from an
    // existing window, which comes out when the step starts.
    Load(
        {Row(101, 1, 1, R"("triggerEventType": 1, "triggerEvent": "ILNoSuchUI")"),
         Row(102, 1, 2, R"("finishCallMethod": ["NoSuchCallback"])"),
         Row(103, 1, 3, R"("showType": 1, "uiPath": "ILNoSuchUI/button")"),
         Row(104, 1, 4, OnEvent("LoginGameTrigger") + R"(, "showType": 1, "uiPath": "Screen/root/nosuch")")});
    EXPECT_EQ(ILGuideSystem::Instance()->BadSteps(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(logs.Count(engine::platform::LogType::Warning), 3u);
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Warning, "NoSuchCallback"));
    // Bad steps are reported as if done. Without that the server would keep naming 101 as the next
    // step and the group could not move past it.
    ILGuideSystem::Instance()->RespondLogin(false, {101}, {});
    EXPECT_EQ(Live(), (std::vector<int>{104})) << "the guide goes on with the rest of the group";
    EXPECT_EQ(Reports(), (std::vector<int>{101, 102, 103}));
    // A path that finds nothing on screen: the step is finished and reported when it starts.
    WindowManager::OpenWindow("Test/Screen");
    h.RunFrames(1);
    ILGuideSystem::Instance()->EnterTutorial();
    EXPECT_EQ(Reports(), (std::vector<int>{104}));
    EXPECT_TRUE(Live().empty());
    // Three warnings come from the load and one from the start of 104.
    EXPECT_EQ(logs.Count(engine::platform::LogType::Warning), 4u);
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Warning, "target not find"));

    Quillmere::Core::ResourceGCManager::ClearAllModules();
    // Pre and post columns are two ways to write one link: 102 naming 103 as post and 103 naming
    // 102 as pre agree, and that is no circle. 104 and 105 each want the other first, which is.
    Load({Row(101, 1, 1, R"("postGuideID": 102)"), Row(102, 1, 2, R"("postGuideID": 103)"),
          Row(103, 1, 3, R"("preGuideID": 102)"), Row(104, 1, 4, R"("preGuideID": 105)"),
          Row(105, 1, 5, R"("preGuideID": 104)")});
    EXPECT_EQ(ILGuideSystem::Instance()->LoadError(),
              "the guide's pre and post steps run in a circle: 104 -> 105 -> 104");
    // 101 is not on the circle itself, but the whole table is refused, so even this step does not
    // start.
    ILGuideSystem::Instance()->RespondLogin(false, {101}, {});
    EXPECT_TRUE(Live().empty()) << "a refused table starts no step";
}

TEST_F(Guide, TheGuideDialogLetsTheBackKeyCloseWindowsAgainOnlyWhenHiddenInTheHall)
{
    struct Case
    {
        const char* state;
        bool inHall;
    };
    for (const Case& c : {Case{"hall", true}, Case{"battle", false}, Case{"log-in", false}})
    {
        SCOPED_TRACE(c.state);
        // The hook refers to the loop's own case, which is gone after the loop; that is why it is
        // emptied below before anything else can call it.
        Quillmere::UI::ILHallSystem::inHall = [&c] { return c.inHall; };
        // The battle and the log-in turn the close off themselves; the hall has it on.
        WindowManager::SetIsAbleCheckTopClose(c.inHall);
        WindowManager::OpenDialog(std::string(Quillmere::UI::ILGuidanceUI::UINAME));
        h.RunFrames(2);
        ASSERT_NE(h.Driver().FindShown("Gudie/ILGuidanceUI"), nullptr);
        EXPECT_FALSE(WindowManager::IsAbleCheckTopClose()) << "no window closes on the back key meanwhile";
        WindowManager::CloseDialog(std::string(Quillmere::UI::ILGuidanceUI::UINAME), true);
        h.RunFrames(2);
        // The dialog turns the close off in every case but gives it back in the hall alone. In a
        // battle or at the log-in, restoring it would let the back key close windows those states
        // had locked.
        EXPECT_EQ(WindowManager::IsAbleCheckTopClose(), c.inHall);
    }
    Quillmere::UI::ILHallSystem::inHall = {};
}

}  // namespace
}  // namespace dm::tests
