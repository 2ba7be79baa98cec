

/*
 * Walks the whole log-in against a game peer on real connections and checks what is sent, in which
 * order, and where the player ends up when a step goes wrong. A driver owns the peer and the
 * client; tests add fault rules or pushes to the peer, call LogIn, and then look at the recorded
 * requests and open windows. LogIn tells whether the game was entered, and its second argument
 * ends the wait early, for example when a box opens. The route and the gate both use request 164,
 * so a fault for one of them may also need a port.
 */
#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"
#include "net/probe/BattleServerPingManager.h"

#include "ui/windows/ScriptedUiDriver.h"

#include "lobby/activity/ILActivityMsg.h"
#include "lobby/drawlotto/ILDrawLottoMsg.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/store/ILShopMsg.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LoginRoadDriver.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using dm::tests::peers::game::FaultAction;
using dm::tests::peers::game::FaultRule;
using Quillmere::UI::ILLoginSystem;
using Quillmere::UI::ILPlayerSystem;

constexpr const char* kToken = dm::tests::lobby::LoginRoadDriver::kToken;

// Holds a driver that tests may replace to walk the road afresh. road_ is declared last and so
// destroyed first, while the logs and the folder it uses still exist.
class LoginRoad : public ::testing::Test
{
protected:
    LoginRoad()
    {
        // Comes before the driver is built, so its start-up is covered too. Lines are still
        // recorded: tests below search Entries for them.
        logs_.SilenceAll();
        road_ = std::make_unique<dm::tests::lobby::LoginRoadDriver>(temp_ / "data");
    }

    dm::tests::TempFolder temp_{"dm-login"};
    dm::tests::LogCapture logs_;
    std::unique_ptr<dm::tests::lobby::LoginRoadDriver> road_;
};

TEST_F(LoginRoad, AGuestLogInSendsTheRoadsRequestsInTheirOrderAndEntersTheGame)
{
    ASSERT_TRUE(road_->LogIn());
    // The route, the battle link once the gate verified, the game log-in, the clock, then the chain.
    std::vector<std::int32_t> expected{164, 193, 164, 291};
    // The chain is read from the client itself, so adding or moving a step there does not call for
    // a change here. Comparing the full list also catches a request sent twice.
    for (const auto& step : ILLoginSystem::Chain())
    {
        expected.push_back(step.request);
    }
    EXPECT_EQ(road_->Peer().Requests(), expected);
    EXPECT_TRUE(ILLoginSystem::Instance()->isReciveAllData);
    EXPECT_GT(ILPlayerSystem::RoleID(), 0);
}

// The battle link's answer names the battle servers: the probe measures them (the peer's ping port
// answers) and the join-battle report carries what it measured.
TEST_F(LoginRoad, TheBattleLinksServersAreProbedAndTheirPingsReported)
{
    using Drakmoor2::Network::BattleServerPingManager;
    // Short times keep the probe within the test's limit. The instance must exist before the
    // log-in, since the battle link's answer is what starts it.
    BattleServerPingManager::CreateInstance({.clientUdpPingInterval = 0.05f, .clientUdpPingCheckTime = 0.5f});
    ASSERT_TRUE(road_->LogIn());
    BattleServerPingManager& probe = *BattleServerPingManager::instance();
    // CanStopPing is true while a probe is under way and turns false when it has finished; the
    // wait below depends on that change.
    ASSERT_TRUE(probe.CanStopPing()) << "no probe started from the battle link";
    auto last = std::chrono::steady_clock::now();
    ASSERT_TRUE(road_->RunUntil(
        [&]
        {
            const auto now = std::chrono::steady_clock::now();
            // The probe is fed the real time since the last call, because real packets have to
            // travel between it and the peer.
            probe.Update(std::chrono::duration<float>(now - last).count());
            last = now;
            return !probe.CanStopPing();
        },
        5000));
    EXPECT_GT(road_->Peer().PingsAnswered(), 0);
    const auto report = probe.GetLocalServerPingInfoList();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->BattlePingV2List().size(), 1u);
    const auto& server = report->BattlePingV2List().front();
    EXPECT_EQ(server.PingPort(), road_->Peer().PingPort());
    EXPECT_EQ(server.MachineRoom(), "loopback");
    // Loss is a share from 0 to 1; a lost packet or two is tolerated, while a server that hardly
    // answered is not.
    EXPECT_LT(server.Loss(), 0.5f);
    // Puts an instance with default timings in place of the quick one, which would otherwise stay
    // on for later tests.
    BattleServerPingManager::CreateInstance();
}

// Searches everything the log-in leaves behind, in the captured log and under the data folder, for
// the exact bytes of the token.
TEST_F(LoginRoad, TheTokenReachesNoLogLineAndNoFileInTheClear)
{
    ASSERT_TRUE(road_->LogIn());
    for (const auto& entry : logs_.Entries())
    {
        EXPECT_EQ(entry.text.find(kToken), std::string::npos) << entry.text;
    }
    for (const auto& file : std::filesystem::recursive_directory_iterator(road_->Data()))
    {
        if (!file.is_regular_file())
        {
            continue;
        }
        // Opened as binary so that the bytes are compared just as they lie on disk.
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(kToken), std::string::npos) << file.path();
        // The account, its key and the settings are the user's alone.
        const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
        // The mask keeps the group's and others' bits: mode 0600 leaves nothing and passes, while
        // 0640 leaves 0040 and fails.
        EXPECT_EQ(file.status().permissions() & others, std::filesystem::perms::none) << file.path();
    }
}

// The road's trial-offer step keeps what its answer lists: the answer carries the request's number, so
// only the step's own callback hears it, not the offers' push handler.
TEST(LoginChain, TheTrialOffersAnsweringTheRoadsStepAreKept)
{
    namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
    using Quillmere::UI::ILHeroGiftSystem;
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    dm::tests::lobby::InProcessGateway gateway;
    ILLoginSystem::Instance()->Init();
    ILHeroGiftSystem::Instance()->Init();
    const auto& chain = ILLoginSystem::Chain();
    // The step is found by its request number, so the test does not depend on its place in the
    // chain.
    const auto step =
        std::find_if(chain.begin(), chain.end(), [](const auto& s) { return s.request == 479; });
    ASSERT_NE(step, chain.end());
    // The last check reads the step after this one, so 479 must not be the end of the chain.
    ASSERT_NE(step + 1, chain.end());
    // SendChainStep takes a position in the chain, not a request number.
    ILLoginSystem::Instance()->SendChainStep(static_cast<std::size_t>(step - chain.begin()));
    gateway.Pump();
    Msg::GCxGetAllRoleHeroTrialResponse offers;
    Msg::SubRoleHeroTrial& offer = offers.SubRoleHeroTrialList().emplace_back();
    offer.SetHeroTrialId(1);
    offer.SetFinishTimeStamp(4'000'000'000'000);
    offer.SetCommodityId(2);
    gateway.Answer(gateway.Last(479), 480, offers);
    const auto& kept = ILHeroGiftSystem::Instance()->GetHeroGifts();
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept.front()->HeroTrialId, 1);
    EXPECT_EQ(kept.front()->CommodityId, 2);
    EXPECT_EQ(gateway.CountOf((step + 1)->request), 1U) << "the road went on";
    // This test has no fixture to clean up after it, and the systems it initialised are singletons
    // shared with the tests that follow.
    dm::tests::ResetLobbySingletons();
}

// Builds a fault for one request and leaves the other fields, such as the port and the number of
// times, at the rule's defaults. `code` matters for errors; `left` is the remaining time that goes
// with a maintenance answer.
FaultRule Rule(std::int32_t request, FaultAction action, std::int32_t code = 0, std::int64_t left = 0)
{
    FaultRule rule;
    rule.request = request;
    rule.action = action;
    rule.code = code;
    rule.leftSeconds = left;
    return rule;
}

TEST_F(LoginRoad, TheServersLogInNoticeHoldsTheEntryUntilItIsClosed)
{
    // The flag is static and is set once a notice has been shown, so an earlier test could
    // otherwise keep this notice from opening.
    Quillmere::UI::ILPlayerSystem::isPopNotice = false;
    dm::tests::peers::game::ScriptedPush push;
    push.after = 0;  // once the role logged in
    push.id = 603;
    push.body = {{"noticeData", {{"noticeTitle", "Welcome"}, {"noticeContent", "<b>Hello</b> there"}}}};
    road_->Peer().Faults().Add(push);
    // The wait ends when all data has arrived, and the result must be false: the chain is complete
    // but the notice still bars the way into the game.
    ASSERT_FALSE(road_->LogIn(3000, [] { return ILLoginSystem::Instance()->isReciveAllData; }));
    ASSERT_TRUE(road_->RunUntil([this] { return road_->Opened("Notice/ILNoticeServerInfoUI"); }, 2000));
    EXPECT_FALSE(road_->Entered()) << "the chain ended, the notice is still open";
    Quillmere::UI::ScriptedUiDriver::Press last{};
    // The button may not be ready on the first try, so the press is repeated until it takes. The
    // last result is kept to explain a failure.
    ASSERT_TRUE(road_->RunUntil(
        [&]
        {
            last = road_->Harness().Driver().PressButton("Notice/ILNoticeServerInfoUI", "root/closebtn");
            return last == Quillmere::UI::ScriptedUiDriver::Press::Pressed;
        },
        2000))
        << Quillmere::UI::ScriptedUiDriver::Describe(last);
    EXPECT_TRUE(road_->Entered());
    EXPECT_TRUE(Quillmere::UI::ILPlayerSystem::isPopNotice) << "shown once a run";
}

// Narrows a fault on 164 to the gate, so that the route's request with the same number goes
// through untouched.
FaultRule GateRule(FaultAction action, std::int32_t code)
{
    FaultRule rule = Rule(164, action, code);
    rule.port = dm::tests::peers::game::PortRole::Gate;
    return rule;
}

// One row of the table: a fault, and where it should leave the player. A null window means that no
// message box may be left open either.
struct FaultCase
{
    const char* name;
    FaultRule rule;
    bool entersTheGame;
    const char* window;  // the window the road opens, or null
};

class LoginRoadFaults : public LoginRoad, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(LoginRoadFaults, EndInTheGameOrInAWindowThatLetsThePlayerOn)
{
    const FaultCase& c = GetParam();
    road_->Peer().Faults().Add(c.rule);
    // An unanswered request has to time out well within the 5000 allowed for the log-in, or the
    // dropped-answer rows would end before their box appears.
    road_->SetRequestTimeout(800);
    // Rows with a window stop as soon as it opens. Those without one wait for the game to be
    // entered.
    const bool entered = road_->LogIn(5000, [&] { return c.window != nullptr && road_->Opened(c.window); });
    EXPECT_EQ(entered, c.entersTheGame);
    if (c.window != nullptr)
    {
        EXPECT_TRUE(road_->Opened(c.window)) << c.window;
    }
    else
    {
        // A road the reconnect walked again leaves no box of the broken pass behind.
        EXPECT_FALSE(road_->Opened("Common/ILMessageBoxUI"));
    }
}

TEST_F(LoginRoad, AFailedStepIsTriedAgainFromItsBoxAndTheRoadGoesOn)
{
    // The rule strikes once, so the second try from the box gets a proper answer and the road can
    // finish.
    road_->Peer().Faults().Add(Rule(457, FaultAction::Error, 5));
    ASSERT_FALSE(road_->LogIn(5000, [this] { return road_->Opened("Common/ILMessageBoxUI"); }));
    ASSERT_TRUE(road_->Opened("Common/ILMessageBoxUI"));
    const auto before = road_->Peer().Requests();
    EXPECT_EQ(before.back(), 457) << "nothing after the failed step";
    ASSERT_TRUE(road_->PressOk());
    EXPECT_TRUE(road_->RunUntil([this] { return road_->Entered(); }, 3000));
    EXPECT_EQ(road_->Peer().Requests().back(), 482);
}

// Request 446 serves both to ask for the deletion and to cancel it, so the recorded order of
// requests is what tells the two apart.
TEST_F(LoginRoad, APendingDeletionIsOfferedForCancellingBeforeTheClock)
{
    ASSERT_TRUE(road_->LogIn());
    bool asked = false;
    Quillmere::UI::ILLoginMsg::SendDeleteAccountRequest(1, [&asked] { asked = true; });
    ASSERT_TRUE(road_->RunUntil([&asked] { return asked; }, 2000));

    // The next log-in on the same connection finds the deletion pending.
    road_->Reconnect();
    ASSERT_TRUE(road_->RunUntil([this] { return road_->Opened("Common/ILMessageBoxUI"); }, 3000));
    auto requests = road_->Peer().Requests();
    EXPECT_EQ(requests.back(), 164) << "the clock waits for the player's answer";
    ASSERT_TRUE(road_->PressOk());
    ASSERT_TRUE(road_->RunUntil([this] { return road_->Entered(); }, 3000));
    requests = road_->Peer().Requests();
    // Searched from the end, so this finds the cancellation and not the earlier request that
    // started the deletion.
    const auto cancel = std::find(requests.rbegin(), requests.rend(), 446);
    ASSERT_NE(cancel, requests.rend());
    // The iterator runs backwards, so one before it is the request that was sent next.
    EXPECT_EQ(*(cancel - 1), 291) << "the clock follows the cancelled deletion";
}

// Every step of the road through the sender the running client uses: an answer of another class is a
// failed step, so the road stops in its box (the player may try again or go back), never on the loading
// screen; the challenge step alone lets the road go on.
TEST_F(LoginRoad, AnAnswerOfAnotherClassAtAnyStepStopsTheRoadInItsBoxButAtTheChallenge)
{
    struct Step
    {
        std::string name;
        FaultRule rule;
    };
    // The port is named because the gate's step uses 164 as well and has its own entry.
    FaultRule route = Rule(164, FaultAction::Wrong);
    route.port = dm::tests::peers::game::PortRole::Route;
    std::vector<Step> steps{{"route 164", route},
                            {"gate 164", GateRule(FaultAction::Wrong, 0)},
                            {"clock 291", Rule(291, FaultAction::Wrong)}};
    for (const auto& step : ILLoginSystem::Chain())
    {
        steps.push_back({std::string(step.name) + " " + std::to_string(step.request),
                         Rule(step.request, FaultAction::Wrong)});
    }
    int run = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        // The old driver must be gone before the new one is built. Assigning directly would
        // construct the second while the first was still alive, and both work on the same
        // singletons.
        road_.reset();
        // A folder for each run keeps an account stored by one pass from influencing the next.
        road_ = std::make_unique<dm::tests::lobby::LoginRoadDriver>(temp_ / ("road" + std::to_string(run++)));
        road_->UseWholeLobby();
        road_->Peer().Faults().Add(step.rule);
        // 435 is the challenge, the one step whose failure does not hold up the log-in.
        const bool goesOn = step.rule.request == 435;
        const bool entered = road_->LogIn(5000, [this] { return road_->Opened("Common/ILMessageBoxUI"); });
        EXPECT_EQ(entered, goesOn);
        EXPECT_EQ(road_->Opened("Common/ILMessageBoxUI"), !goesOn);
        const auto entries = logs_.Entries();
        const auto stopped =
            std::count_if(entries.begin(), entries.end(),
                          [](const auto& entry)
                          { return entry.text.find("The log-in road stopped at ") != std::string::npos; });
        // Exactly one line is expected for a stop, so a failure reported twice is caught as well.
        EXPECT_EQ(stopped, goesOn ? 0 : 1);
        // The capture outlives the driver, so without this the count would include earlier passes.
        logs_.Clear();
    }
}

// A server that breaks the stream at a step after every key exchange: each reconnect verifies and walks
// the road again, but no pass reaches its end, so the tries run out and the player gets the give-up box.
TEST_F(LoginRoad, AConnectionBrokenAfterEveryKeyExchangeEndsInTheGiveUpAfterThreeReconnects)
{
    // Both ways of breaking the stream, closing it and sending a body that does not read, must
    // lead to the same end.
    for (const FaultAction action : {FaultAction::Close, FaultAction::Garble})
    {
        SCOPED_TRACE(static_cast<int>(action));
        road_.reset();
        road_ = std::make_unique<dm::tests::lobby::LoginRoadDriver>(temp_ / "broken");
        FaultRule rule = Rule(435, action);
        rule.port = dm::tests::peers::game::PortRole::Gate;
        // -1 keeps the rule in force for good. A rule that ran out would let one of the reconnects
        // succeed.
        rule.times = -1;
        road_->Peer().Faults().Add(rule);
        std::vector<std::string> heard;
        // One handler listens to both events, so a single list holds them in the order they were
        // published.
        const auto note = Quillmere::Core::EventsManager::EventHandler::From(
            &heard, [&heard](Quillmere::Core::EventData& event) { heard.push_back(event.type); });
        Quillmere::Core::EventsManager::Subscrib("OnNetReconnect", note);
        Quillmere::Core::EventsManager::Subscrib("OnNetReconnectMaxTimes", note);
        EXPECT_FALSE(road_->LogIn(
            20000, [&heard] { return !heard.empty() && heard.back() == "OnNetReconnectMaxTimes"; }));
        road_->RunUntil([] { return false; }, 500);  // nothing more follows the give-up
        // The handler refers to `heard`, which ends with this pass of the loop; it must be removed
        // before then.
        Quillmere::Core::EventsManager::UnSubscrib("OnNetReconnect", note);
        Quillmere::Core::EventsManager::UnSubscrib("OnNetReconnectMaxTimes", note);
        EXPECT_EQ(heard, (std::vector<std::string>{"OnNetReconnect", "OnNetReconnect", "OnNetReconnect",
                                                   "OnNetReconnectMaxTimes"}));
    }
}

// After the road, the features' requests fail the same way: an answer of another class reaches the
// caller's failure path with the one code, whatever the feature.
TEST_F(LoginRoad, AnAnswerOfAnotherClassFailsAFeaturesRequestAfterTheRoad)
{
    using Fail = std::function<void(std::int32_t)>;
    // Gives features with different senders one shape: `send` takes a failure callback that
    // receives just the code.
    struct Request
    {
        const char* name;
        std::int32_t id;
        std::function<void(Fail)> send;
    };
    const std::vector<Request> requests{
        {"shop purchase", 377,
         [](Fail fail)
         {
             // The shop's callback also gets the message, so a small wrapper passes on the code
             // and drops the rest.
             Quillmere::UI::ILShopMsg::SendBuyCommodityRequest(
                 1, {}, 1,
                 [fail](std::int32_t code, const Drakmoor2::Network::NetworkMessage&) { fail(code); });
         }},
        {"lotto draw", 289,
         [](Fail fail) { Quillmere::UI::ILDrawLottoMsg::SendDrawLottoRequest(1, 1, {}, fail); }},
        {"activity finish", 359,
         [](Fail fail) { Quillmere::UI::ILActivityMsg::SendGCxRoleFinishActivityRequest({1}, {}, fail); }},
        {"account deletion", 446,
         [](Fail fail) { Quillmere::UI::ILLoginMsg::SendDeleteAccountRequest(1, {}, fail); }},
    };
    road_->UseWholeLobby();
    ASSERT_TRUE(road_->LogIn());
    for (const Request& request : requests)
    {
        SCOPED_TRACE(request.name);
        // Added only after the log-in has finished, so the fault meets the feature's request and
        // not the road.
        road_->Peer().Faults().Add(Rule(request.id, FaultAction::Wrong));
        std::vector<std::int32_t> failed;
        request.send([&failed](std::int32_t code) { failed.push_back(code); });
        ASSERT_TRUE(road_->RunUntil([&failed] { return !failed.empty(); }, 2000));
        // Runs on a little longer so that a second call of the failure callback would show up in
        // the list.
        road_->RunUntil([] { return false; }, 100);
        EXPECT_EQ(failed, std::vector<std::int32_t>{Quillmere::Protocol::ILGameNetwork::WRONG_ANSWER});
    }
}

// The rows fall into three groups. A refused, unanswered or wrong answer at 457 or 291 opens the
// message box; a broken stream leads to a reconnect that finishes the log-in with no box; codes 9,
// 10 and 401 open the maintenance window, while code 5 at the gate gives the ordinary box. The
// first row shows the exception, a refused challenge that the road passes over.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginRoadFaults,
    ::testing::Values(
        FaultCase{"ChallengeRefused", Rule(435, FaultAction::Error, 5), true, nullptr},
        FaultCase{"GoldRefused", Rule(457, FaultAction::Error, 5), false, "Common/ILMessageBoxUI"},
        FaultCase{"GoldUnanswered", Rule(457, FaultAction::Drop), false, "Common/ILMessageBoxUI"},
        // A body that does not read breaks the stream: the connection is made again and the road goes on.
        FaultCase{"GoldGarbled", Rule(457, FaultAction::Garble), true, nullptr},
        FaultCase{"GoldConnectionClosed", Rule(457, FaultAction::Close), true, nullptr},
        FaultCase{"ClockConnectionClosed", Rule(291, FaultAction::Close), true, nullptr},
        FaultCase{"GoldWrongAnswer", Rule(457, FaultAction::Wrong), false, "Common/ILMessageBoxUI"},
        FaultCase{"RouteMaintenance9", Rule(164, FaultAction::Error, 9), false,
                  "Notice/ILNoticeMaintenanceUI"},
        FaultCase{"RouteMaintenance10", Rule(164, FaultAction::Error, 10, 1'800'000'000'000), false,
                  "Notice/ILNoticeMaintenanceUI"},
        FaultCase{"RouteMaintenance401", Rule(164, FaultAction::Error, 401), false,
                  "Notice/ILNoticeMaintenanceUI"},
        FaultCase{"GateMaintenance10", GateRule(FaultAction::Error, 10), false,
                  "Notice/ILNoticeMaintenanceUI"},
        FaultCase{"GateRefused", GateRule(FaultAction::Error, 5), false, "Common/ILMessageBoxUI"},
        FaultCase{"ClockUnanswered", Rule(291, FaultAction::Drop), false, "Common/ILMessageBoxUI"},
        FaultCase{"RouteWrongAnswer", Rule(164, FaultAction::Wrong), false, "Common/ILMessageBoxUI"},
        FaultCase{"RouteOnward", Rule(164, FaultAction::Onward), true, nullptr}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

}  // namespace
