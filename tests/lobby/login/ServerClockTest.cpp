/*
 * Checks how the client derives server time from a timestamp exchange and when it announces a new
 * day. The fixture swaps the device clock for a settable number and counts the midnight event, so
 * no case waits for real time. One case answers a timestamp request by hand through the gateway;
 * the other sets server time directly and drives the ticker itself. The clock, ticker and player
 * system are process-wide, so the destructor puts them back.
 */
#include "core/events/EventsManager.h"
#include "core/storage/LocalData.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILLoginSystem;

// Local takes no arguments and so can only read a global. The value carries over between cases, so
// a case that depends on it sets it first.
std::int64_t g_local = 0;
std::int64_t Local()
{
    return g_local;
}

class ServerClock : public ::testing::Test
{
protected:
    ServerClock()
    {
        std::filesystem::create_directories(folder_);
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        Quillmere::UI::ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
        TimeTool::SetUtcSource(&Local);
        Quillmere::UI::ILPlayerSystem::Instance()->Init();
        // The agreement is current, so the road goes on to the chain (which nobody answers here).
        Quillmere::UI::ILPlayerSystem::Instance()->SetAgreementSecret(ILConstCfg::serviceAndPrivacyVersion());
        Quillmere::Core::EventsManager::Subscrib("UTCTime0Event", counter_);
    }
    ~ServerClock() override
    {
        // Unsubscribed first, because the handler captures this fixture and must not be called
        // once it is gone. Destroying the ticker then keeps a pending midnight from reaching the
        // next case.
        Quillmere::Core::EventsManager::UnSubscrib("UTCTime0Event", counter_);
        TimeStampTicker::Destroy();
        Quillmere::UI::ILPlayerSystem::Instance()->Destroy();
        Quillmere::UI::ILPlayerSystem::SetSecretStore(nullptr);
        TimeTool::setServerMillisec(0);
        TimeTool::SetUtcSource(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // One folder per process: ctest runs the cases side by side.
    dm::tests::TempFolder temp_{"dm-server-clock"};
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
    dm::tests::lobby::InProcessGateway gateway_;
    int midnights_ = 0;
    // Kept as a member so that the same handler object is passed to both Subscrib and UnSubscrib.
    // It takes the address of midnights_, which is declared before it.
    Quillmere::Core::EventsManager::EventHandler counter_ =
        Quillmere::Core::EventsManager::EventHandler::From(
            &midnights_, [this](Quillmere::Core::EventData&) { ++midnights_; });
};

TEST_F(ServerClock, TheWholeRoundTripIsAddedToTheServersStamp)
{
    // The device's clock runs five minutes fast; the answer comes 400 ms after the question.
    g_local = 1'000'000;
    bool done = false;
    Quillmere::UI::ILLoginMsg::SendServerTimestampRequest([&done] { done = true; });
    // The request must be pumped to the gateway before Last can find it.
    gateway_.Pump();
    Msg::GCxServerTimestampRequest sent;
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(
        gateway_.Last(ILMessageID::GCxServerTimestampRequest), sent));
    EXPECT_EQ(sent.ClientTime(), 1'000'000);
    g_local = 1'000'400;
    Msg::GCxServerTimestampRespond answer;
    answer.SetClientTime(1'000'000);
    answer.SetServerTime(700'000);
    gateway_.Answer(gateway_.Last(ILMessageID::GCxServerTimestampRequest), 292, answer);
    EXPECT_TRUE(done);
    // 700'000 + (1'000'400 - 1'000'000) = 700'400. Adding half the trip would give 700'200. Both
    // local readings come from the same clock, so its five-minute error cancels out.
    EXPECT_EQ(TimeTool::ServerMillisec(), 700'400);
}

TEST_F(ServerClock, TheDayChangesOnceAtTheFirstCheckTwoSecondsPastMidnight)
{
    constexpr std::int64_t kBefore = 1'709'337'599'000;  // 2024-03-01 23:59:59.000 UTC
    constexpr std::int64_t kMidnight = 1'709'337'600'000;
    // Server time has to be set first, since the coming midnight is worked out from it.
    TimeTool::setServerMillisec(kBefore);
    ILLoginSystem::Instance()->SendServerTimeReqComplete();
    // A second pass of the road replaces the pending midnight, never adds one.
    ILLoginSystem::Instance()->SendServerTimeReqComplete();
    // The limit is exclusive: a check at exactly 2000 ms past midnight still raises nothing, and
    // the one at 2001 ms below does.
    for (const std::int64_t at : {kMidnight, kMidnight + 1000, kMidnight + 2000})
    {
        TimeTool::setServerMillisec(at);
        TimeStampTicker::SecondTick();
        EXPECT_EQ(midnights_, 0) << at;
    }
    TimeTool::setServerMillisec(kMidnight + 2001);
    TimeStampTicker::SecondTick();
    // One more tick a second later shows that the event does not repeat, and that the doubled call
    // above left no second midnight waiting.
    TimeTool::setServerMillisec(kMidnight + 3001);
    TimeStampTicker::SecondTick();
    EXPECT_EQ(midnights_, 1);
}

}  // namespace
