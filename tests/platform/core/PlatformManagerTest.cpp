/*
 * Drives the platform manager through a fake host, a recording channel and a clock that moves only
 * when a test moves it. The host's makeCore wraps the fixture's channel in a platform core, so a
 * call on the manager ends as a line in that channel's record. Events are checked with a bus
 * watcher, and timed work runs when a test ticks the second ticker by hand. The manager keeps
 * static state, so the fixture resets it after each test, and tests that loop over cases also
 * reset it after each case.
 */
#include "core/events/EventDefine.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "platform/core/PlatformManager.h"

#include "tests/platform/core/PlatformFakes.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/envelope.dm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Quillmere::Platform
{
namespace
{

using Quillmere::Define::EventDefine;
using testing::BusWatch;
using testing::ChannelCore;
using testing::RecordingChannel;

// The test clock, in milliseconds. It outlives each fixture, so SetUp puts it back to 1'000'000
// before a test begins.
std::int64_t gNow = 1'000'000;
std::int64_t Now()
{
    return gNow;
}

class PlatformManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Drakmoor2::Tools::TimeTool::SetUtcSource(&Now);
        gNow = 1'000'000;
        // The lambdas read the fixture when they are called, not when they are set, so a test can
        // change channel afterwards and the host reports the new value.
        PlatformManager::SetHost({.channelId = [this] { return channel; },
                                  .customId = [] { return std::string("custom-id"); },
                                  .quitApplication = [this] { ++quits; },
                                  .makeCore = [this] { return std::make_unique<ChannelCore>(&recorded); }});
        log.SilenceAll();
    }
    void TearDown() override
    {
        // The host's lambdas hold this fixture and the cores point at its channel, so both are let
        // go here, while the fixture's members still exist.
        PlatformManager::Reset();
        PlatformManager::SetHost({});
        Drakmoor2::Tools::TimeTool::SetUtcSource(nullptr);
    }
    // Starts the manager and then empties the record, so whatever the start-up sent to the channel
    // does not count in the test that follows.
    std::shared_ptr<PlatformManager> Started()
    {
        auto m = PlatformManager::instance();
        m->InitPlatform();
        recorded.calls.clear();
        return m;
    }

    std::int32_t channel = 1;
    int quits = 0;
    RecordingChannel recorded;
    dm::tests::LogCapture log;
};

TEST_F(PlatformManagerTest, APaymentIsRefusedOnlyWhileNowIsEarlierThanTheLocksEnd)
{
    const struct
    {
        // With the lock taken at 1'000'000 its end is 1'000'000 + PAYMENT_LOCK_TIME. One
        // millisecond before that the payment is refused; at that very value it passes.
        std::int64_t after;  // ms after the lock was taken
        bool unlocked;
        bool passes;
    } cases[] = {
        {0, false, false},
        {PlatformManager::PAYMENT_LOCK_TIME - 1, false, false},
        {PlatformManager::PAYMENT_LOCK_TIME, false, true},  // exactly at the end: not earlier
        {10, true, true},
    };
    for (const auto& c : cases)
    {
        auto m = Started();
        gNow = 1'000'000;
        m->LockPayment();
        if (c.unlocked)
        {
            m->UnLockPayment();
        }
        gNow += c.after;
        // The manager takes the product before the order and the channel takes them the other way
        // round, which is why the recorded line has order-7 first.
        m->Payment(PayPlatform::Google, "product.1", "order-7");
        EXPECT_EQ(recorded.Count("Payment 3 order-7 product.1"), c.passes ? 1u : 0u) << c.after;
        EXPECT_EQ(log.Contains(dm::engine::platform::LogType::Log, "Payment-Is-Lock"), !c.passes) << c.after;
        // Without this, the refusal logged by an early case would still be found in a later one
        // whose payment passes.
        log.Clear();
        PlatformManager::Reset();
    }
}

TEST_F(PlatformManagerTest, EachLockShowsThePaymentBitOfTheMaskAndOneUnlockClearsIt)
{
    BusWatch watch({EventDefine::MASK_LOADING_SHOW, EventDefine::MASK_LOADING_HIDE});
    auto m = Started();
    m->LockPayment();
    gNow += 1000;
    m->LockPayment();
    // The first lock was taken at 1'000'000 and the second at 1'001'000, so the end now counts
    // from 1'001'000.
    EXPECT_EQ(m->paylocktime, gNow + PlatformManager::PAYMENT_LOCK_TIME);  // the second restarts the time
    m->UnLockPayment();
    EXPECT_EQ(m->paylocktime, 0);
    // Two shows and one hide: locks are not counted up, so a single unlock is enough after any
    // number of them.
    ASSERT_EQ(watch.heard.size(), 3u);
    EXPECT_EQ(watch.Count(EventDefine::MASK_LOADING_SHOW), 2u);
    EXPECT_EQ(watch.heard.back().type, EventDefine::MASK_LOADING_HIDE);
    for (const auto& h : watch.heard)
    {
        EXPECT_EQ(h.intdata, 2);
    }
}

TEST_F(PlatformManagerTest, ALockNobodyAnswersEndsWithItsTimeAndTakesTheMaskWithIt)
{
    BusWatch watch({EventDefine::MASK_LOADING_SHOW, EventDefine::MASK_LOADING_HIDE});
    auto m = Started();
    m->LockPayment();
    // Stops one millisecond short of the end, so this tick has to leave both the lock and the mask
    // alone. The next millisecond reaches the end, and the tick after it clears both.
    gNow += PlatformManager::PAYMENT_LOCK_TIME - 1;
    SecondTicker::SecondTick();
    EXPECT_NE(m->paylocktime, 0);
    EXPECT_EQ(watch.Count(EventDefine::MASK_LOADING_HIDE), 0u);
    gNow += 1;
    SecondTicker::SecondTick();
    EXPECT_EQ(m->paylocktime, 0);
    EXPECT_EQ(watch.Count(EventDefine::MASK_LOADING_HIDE), 1u);
    // Ended: the next seconds check nothing more.
    SecondTicker::SecondTick();
    EXPECT_EQ(watch.Count(EventDefine::MASK_LOADING_HIDE), 1u);
    // The lock ended by its time, with no call to UnLockPayment, and that is enough for the return
    // of focus to recheck purchases again.
    PlatformManager::OnApplicationPause(false);
    EXPECT_EQ(recorded.Count("CheckPurchasesAsync"), 1u);
}

TEST_F(PlatformManagerTest, ThePurchaseRecheckWaitsForTheUnlockOnFocusAndOnEnteringTheLobby)
{
    auto m = Started();
    m->LockPayment();
    // The clock moves but no second is ticked, so nothing ends the lock. Payment would pass at
    // this time, while the recheck goes by whether the lock is still set.
    gNow += PlatformManager::PAYMENT_LOCK_TIME + 1;  // expired, but never unlocked
    PlatformManager::OnApplicationPause(false);
    Core::EventsManager::Publish(EventDefine::ON_ENTER_GAME);
    EXPECT_EQ(recorded.Count("CheckPurchasesAsync"), 0u);
    EXPECT_EQ(recorded.Count("OnEnterGameHandler"), 1u);  // the channel still hears the entry

    m->UnLockPayment();
    PlatformManager::OnApplicationPause(true);  // losing focus checks nothing
    EXPECT_EQ(recorded.Count("CheckPurchasesAsync"), 0u);
    PlatformManager::OnApplicationPause(false);
    Core::EventsManager::Publish(EventDefine::ON_ENTER_GAME);
    // One recheck from the return of focus and one from entering the game.
    EXPECT_EQ(recorded.Count("CheckPurchasesAsync"), 2u);
}

TEST_F(PlatformManagerTest, TheDeviceIdIsTheAppStoresUuidOnlyOnChannelFiveOnceItCame)
{
    const struct
    {
        std::int32_t channel;
        const char* uuid;
        const char* expected;
    } cases[] = {
        {1, "", "custom-id"}, {1, "ios-uuid", "custom-id"}, {4, "ios-uuid", "custom-id"},
        {5, "", "custom-id"}, {5, "ios-uuid", "ios-uuid"},
    };
    for (const auto& c : cases)
    {
        channel = c.channel;
        Started();
        // Set after the start and before the read, so each case is judged by its own uuid. On
        // channel 5 an empty one still gives the custom id.
        PlatformManager::cacheUUID = c.uuid;
        EXPECT_EQ(PlatformManager::GetDeviceID(), c.expected) << c.channel << " " << c.uuid;
        PlatformManager::Reset();
    }
}

TEST_F(PlatformManagerTest, PermissionAnswersSplitAtEveryComma)
{
    EXPECT_EQ(PlatformManager::ParseRePermissionsResponse("0,null"), (std::vector<std::string>{"0", "null"}));
    // Two commas in a row keep an empty entry between them, so positions are not shifted. An empty
    // answer gives no list at all, rather than a list with one empty text.
    EXPECT_EQ(PlatformManager::ParseRePermissionsResponse("1,,x"), (std::vector<std::string>{"1", "", "x"}));
    EXPECT_FALSE(PlatformManager::ParseRePermissionsResponse("").has_value());
}

TEST_F(PlatformManagerTest, APostBodyIsTheIdLowByteFirstAndTheMessageAndReadsBack)
{
    Com::Quillmere::Framework::Protocol::Msg::RawMessage answer;
    answer.SetResultType(9001);
    const std::vector<std::uint8_t> body = PlatformManager::PackProtoMsg(answer, 1);
    ASSERT_GE(body.size(), 2u);
    // Id 1 takes two bytes, 0x01 and then 0x00; with the high byte first they would be swapped.
    // Reading back picks the message type by this id.
    EXPECT_EQ(body[0], 0x01);
    EXPECT_EQ(body[1], 0x00);
    auto back = PlatformManager::UnPackProtoMsg(body);
    auto* raw = dynamic_cast<Com::Quillmere::Framework::Protocol::Msg::RawMessage*>(back.get());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->ResultType(), 9001);

    // No bytes, half an id, id 0 with a body behind it, and id 0x7f7f: each gives a null pointer
    // instead of a message.
    const std::vector<std::vector<std::uint8_t>> nothing = {
        {}, {0x01}, {0x00, 0x00, 0x08, 0x01}, {0x7f, 0x7f}};
    for (const auto& bytes : nothing)
    {
        EXPECT_EQ(PlatformManager::UnPackProtoMsg(bytes), nullptr) << bytes.size();
    }
}

TEST_F(PlatformManagerTest, LeavingBeforeTheStartUpEndsTheApplicationDirectly)
{
    auto m = PlatformManager::instance();
    m->ExitKillGame();
    EXPECT_EQ(quits, 1);
    // From here on a platform core exists, so the second exit goes to its ExitGame and the host's
    // quit count stays at 1.
    m->InitPlatform();
    m->ExitKillGame();
    EXPECT_EQ(quits, 1);  // the platform core leaves now
    EXPECT_EQ(dynamic_cast<ChannelCore*>(m->PlatformCore())->exits, 1);
}

TEST_F(PlatformManagerTest, ForwardsToTheChannelWithItsOwnNamesAndOrder)
{
    auto m = Started();
    m->UpdateRegisterEvent("role-1");
    EXPECT_EQ(PlatformManager::playerId, "role-1");
    EXPECT_TRUE(recorded.calls.empty());  // a register event reaches no core
    m->UpdateLoginEvent("role-2");
    m->ConsumptionProduct("token-9");
    // The channel gets the whole text, while the log gets only what follows the first comma.
    m->ReportUserDataAfterLogin("secret-token,GooglePlay,10023");
    PlatformManager::OnOnApplicationRealPause(true);
    EXPECT_EQ(recorded.calls,
              (std::vector<std::string>{"UploadLoginEvent role-2", "ConsumProduct token-9",
                                        "Report secret-token,GooglePlay,10023", "Pause true"}));
    EXPECT_EQ(PlatformManager::playerId, "role-2");
    // The account token never reaches the log.
    EXPECT_TRUE(
        log.Contains(dm::engine::platform::LogType::Log, "ReportUserDataAfterLogin:GooglePlay,10023"));
    EXPECT_FALSE(log.Contains(dm::engine::platform::LogType::Log, "secret-token"));
}

}  // namespace
}  // namespace Quillmere::Platform
