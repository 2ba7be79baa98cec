#include "core/events/EventsManager.h"
#include "core/storage/LocalData.h"
#include "core/time/TimeTool.h"

#include "net/connection/GameHallNetManager.h"
#include "net/connection/ILGameNetwork.h"

#include "lobby/base/window/ILMessageBoxUI.h"
#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Drakmoor2::Network::GameHallNetManager;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::UI::ILPlayerMsg;
using Quillmere::UI::ILPlayerSystem;

const std::string kBox(Quillmere::UI::ILMessageBoxUI::UINAME);
// The answer the tests count as the right one, and one of another class.
constexpr std::int32_t kRightAnswer = 292;
constexpr std::int32_t kOtherAnswer = 194;
// A refusal the error table has no row for.
constexpr std::int32_t kUnknownCode = 7777;

std::atomic<std::int64_t> steadyNow{1'000'000};

// The lobby's network road over the in-process gateway, with the player messages' default notice and
// the lobby's windows; the steady clock is the test's.
class RequestFailures : public ::testing::Test
{
protected:
    RequestFailures()
    {
        std::filesystem::create_directories(folder_);
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
        languages_.Install();
        Drakmoor2::Tools::TimeTool::SetSteadySource([] { return steadyNow.load(); });
        ILPlayerSystem::Instance()->Init();
        Quillmere::Core::EventsManager::Subscrib("ShowWindowComplete", shown_);
        Quillmere::Core::EventsManager::Subscrib("NetFailCallbackEvent", failed_);
        GameHallNetManager::instance()->SetRequestTimeout(kTimeoutMs);
    }
    ~RequestFailures() override
    {
        Quillmere::Core::EventsManager::UnSubscrib("ShowWindowComplete", shown_);
        Quillmere::Core::EventsManager::UnSubscrib("NetFailCallbackEvent", failed_);
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
        Drakmoor2::Tools::TimeTool::SetSteadySource(nullptr);
        std::filesystem::remove_all(folder_);
    }

    static constexpr std::int64_t kTimeoutMs = 1000;

    enum class Fault
    {
        WrongClass,
        NoAnswer,
        Refused,
    };

    /// Sends `request` as the hall's senders do (no fail handler of its own); `answered` counts the
    /// answers it applied.
    void Send(std::int32_t request, int& answered, ILGameNetwork::Fail fail = {})
    {
        ILGameNetwork::SendMsg<Msg::GCxServerTimestampRespond>(
            request, Msg::GCxServerTimestampRequest{},
            [&answered](const Msg::GCxServerTimestampRespond&) { ++answered; }, std::move(fail));
        gateway_.Pump();
    }

    void Meet(Fault fault, std::int32_t request)
    {
        switch (fault)
        {
            case Fault::WrongClass:
                gateway_.Answer(gateway_.Last(request), kOtherAnswer, Msg::SCxBattleLinkInfoRespond{});
                break;
            case Fault::NoAnswer:
                steadyNow += kTimeoutMs;
                GameHallNetManager::instance()->CheckTimeOuts();
                break;
            case Fault::Refused:
                gateway_.Answer(gateway_.Last(request), 0, Msg::GCxServerTimestampRespond{}, kUnknownCode);
                break;
        }
        harness_.RunSeconds(0.5);  // the box opens
    }

    std::string BoxText()
    {
        harness_.Ui().Rebuild();
        return harness_.Driver().ReadLabel(kBox, "root/ComPanel/tipdesp").value_or("<no box>");
    }

    void CloseBox()
    {
        EXPECT_EQ(harness_.Driver().PressButton(kBox, "root/ComPanel/btng/okbtn"),
                  Quillmere::UI::ScriptedUiDriver::Press::Pressed);
        harness_.RunFrames(5);
    }

    int BoxesShown() const
    {
        return static_cast<int>(std::count(shownNames_.begin(), shownNames_.end(), kBox));
    }

    dm::tests::TempFolder temp_{"dm-request-failures"};
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
    dm::tests::HarnessLanguages languages_{harness_};
    dm::tests::lobby::InProcessGateway gateway_;
    std::vector<std::string> shownNames_;
    int announced_ = 0;
    Quillmere::Core::EventsManager::EventHandler shown_ = Quillmere::Core::EventsManager::EventHandler::From(
        &shownNames_,
        [this](Quillmere::Core::EventData& event)
        {
            if (const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&event.data);
                window && *window)
            {
                shownNames_.push_back((*window)->name);
            }
        });
    Quillmere::Core::EventsManager::EventHandler failed_ = Quillmere::Core::EventsManager::EventHandler::From(
        &announced_, [this](Quillmere::Core::EventData&) { ++announced_; });
};

// The hall's five requests that a player presses for, each failing in the three ways: one box that
// names the request (and says the result is not known when it is not), then the same request again is
// sent and its answer applied.
TEST_F(RequestFailures, EachFailureOfAHallRequestShowsOneBoxNamingItAndTheNextTryGoesThrough)
{
    struct Case
    {
        Fault fault;
        const char* term;
    };
    const Case faults[] = {
        {Fault::WrongClass, "NET_REQUEST_WRONG_ANSWER"},
        {Fault::NoAnswer, "NET_REQUEST_TIMEOUT"},
        {Fault::Refused, "NET_REQUEST_REFUSED"},
    };
    const std::pair<std::int32_t, const char*> requests[] = {
        {377, "The purchase"},      {266, "The hero upgrade"},
        {337, "Opening the chest"}, {371, "Claiming the mission reward"},
        {289, "The draw"},
    };
    for (const auto& [request, name] : requests)
    {
        ASSERT_EQ(ILPlayerMsg::RequestName(request), name);
        for (const Case& c : faults)
        {
            SCOPED_TRACE(std::string(name) + " / " + c.term);
            const int boxes = BoxesShown();
            const int announced = announced_;
            int answered = 0;
            Send(request, answered);
            Meet(c.fault, request);
            EXPECT_EQ(announced_, announced + 1) << "one notice per failure";
            EXPECT_EQ(BoxesShown(), boxes + 1);
            const std::string text = BoxText();
            EXPECT_NE(text.find(name), std::string::npos) << text;
            if (c.fault == Fault::Refused)
            {
                EXPECT_NE(text.find(std::to_string(kUnknownCode)), std::string::npos) << text;
            }
            else
            {
                EXPECT_NE(text.find(c.fault == Fault::NoAnswer ? "(-2)" : "(-3)"), std::string::npos) << text;
            }
            EXPECT_EQ(answered, 0);
            CloseBox();

            Send(request, answered);
            gateway_.Answer(gateway_.Last(request), kRightAnswer, Msg::GCxServerTimestampRespond{});
            EXPECT_EQ(answered, 1) << "the next try is sent and its answer applied";
            EXPECT_EQ(announced_, announced + 1);
        }
    }
}

// A sender's own handler decides: one that says it told the player keeps the default box away; one
// that only reacts (the lotto's window going idle) leaves the telling to it.
TEST_F(RequestFailures, ASendersOwnHandlerTellsThePlayerOrPassesOnToTheDefault)
{
    struct Case
    {
        const char* what;
        ILGameNetwork::Fail fail;
        int notices;
    };
    int heard = 0;
    const Case cases[] = {
        {"tells", ILGameNetwork::Fail([&heard](std::int32_t) { return ++heard > 0; }), 0},
        {"passes on", ILGameNetwork::Fail([&heard](std::int32_t) { return ++heard < 0; }), 1},
        {"only reacts", ILGameNetwork::Fail([&heard](std::int32_t) { ++heard; }), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        heard = 0;
        const int announced = announced_;
        int answered = 0;
        Send(289, answered, c.fail);
        Meet(Fault::WrongClass, 289);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(announced_, announced + c.notices);
    }
}

// No answer in time: the box says the result is not known; the answer that still comes applies (the
// player sees it then), and a refusal that comes late is told as the news it is.
TEST_F(RequestFailures, AnAnswerAfterTheTimeOutIsStillAppliedAndALateRefusalTold)
{
    int answered = 0;
    Send(377, answered);
    Meet(Fault::NoAnswer, 377);
    EXPECT_NE(BoxText().find("(-2)"), std::string::npos) << BoxText();
    EXPECT_EQ(GameHallNetManager::instance()->WaitingRequests(), 0u);
    EXPECT_EQ(GameHallNetManager::instance()->LateRequests(), 1u);
    CloseBox();
    gateway_.Answer(gateway_.Last(377), kRightAnswer, Msg::GCxServerTimestampRespond{});
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(GameHallNetManager::instance()->LateRequests(), 0u);
    // A second copy of the answer finds nothing waiting.
    gateway_.Answer(gateway_.Last(377), kRightAnswer, Msg::GCxServerTimestampRespond{});
    EXPECT_EQ(answered, 1);

    const int announced = announced_;
    Send(266, answered);
    Meet(Fault::NoAnswer, 266);
    CloseBox();
    gateway_.Answer(gateway_.Last(266), 0, Msg::GCxServerTimestampRespond{}, kUnknownCode);
    harness_.RunFrames(5);
    EXPECT_EQ(announced_, announced + 2) << "the time-out, then the refusal that settles it";
    EXPECT_NE(BoxText().find(std::to_string(kUnknownCode)), std::string::npos) << BoxText();
    EXPECT_EQ(answered, 1);
}

}  // namespace
