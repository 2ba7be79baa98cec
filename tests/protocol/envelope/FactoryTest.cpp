#include "protocol/runtime/MessageCreator.h"

#include "tests/protocol/support/Hex.h"

#include "generated/protocol/DM2MsgTypeEnum.h"
#include "generated/protocol/MessageFactory.h"
#include "generated/protocol/MessageID.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using dm::tests::protocol::ClassNameOf;
using dm::tests::protocol::EncodeHex;
using dm::tests::protocol::JsonText;
using Quillmere::Protocol::MessageFactory;
using Quillmere::Protocol::MessageID;

// Every id the core factory makes, with its class.
const std::map<int32_t, std::string> kCoreIds = {
    {1, "RawMessage"},
    {2, "EncryptMessage"},
    {3, "EncryptMiddleMessage"},
    {4, "SubAsymmetricEncryptInfo"},
    {5, "SubSymmetricEncryptInfo"},
    {6, "SubDealTime"},
    {108, "BCxBattleStartEvent"},
    {109, "BCxBattleStartRequest"},
    {110, "BCxDropItemEvent"},
    {111, "BCxDropItemRequest"},
    {112, "BCxGameResultRequest"},
    {113, "BCxJoinMatchRoomEvent"},
    {114, "BCxLeaveForBattleRequest"},
    {115, "BCxLeaveForBattleResponse"},
    {116, "BCxLoginRequest"},
    {117, "BCxLoginResponse"},
    {118, "BCxMatchFailEvent"},
    {119, "BCxMatchMapEvent"},
    {120, "BCxMatchMapRequset"},
    {121, "BCxMatchOverEvent"},
    {122, "BCxMatchSuccessEvent"},
    {123, "BCxPlayerHurtEvent"},
    {124, "BCxPlayerHurtRequest"},
    {125, "BCxPlayerInputSyncEvent"},
    {126, "BCxPlayerInputSyncRequest"},
    {127, "BCxPlayerPointEvent"},
    {128, "BCxPlayerPointRequest"},
    {129, "BCxReadyForBattleEvent"},
    {130, "BCxReadyForBattleRequest"},
    {131, "BCxReadyForMatchRequest"},
    {132, "BCxReadyForMatchRespones"},
    {133, "BCxSyncInfoEvent"},
    {135, "BCxSyncTimeRequest"},
    {136, "BCxSyncTimeResponse"},
    {137, "BCxTransferHostEvent"},
    {138, "BCxUpdatePowerupEvent"},
    {139, "BCxUpdatePowerupRequest"},
    {216, "SubBattlePingInfo"},
    {217, "SubBattlePingV2"},
    {228, "SubDropItem"},
    {233, "SubItem"},
    {235, "SubPlayerInput"},
    {237, "SubPlayerSkillPool"},
    {238, "SubPlayerSyncInfo"},
    {239, "SubQuaternion"},
    {247, "SubSpawnPoint"},
    {249, "SubVector2"},
    {250, "SubVector3"},
    {251, "SubDamageData"},
    {305, "BCxSyncInfoRequest"},
    {411, "HCxApplePayEvent"},
    {412, "HCxGooglePayEvent"},
};

std::vector<std::string> g_errors;

void Capture(std::string_view line)
{
    g_errors.emplace_back(line);
}

TEST(CoreMessageFactory, MakesAFreshEmptyInstanceOfTheRightClass)
{
    int made = 0;
    for (const auto& [id, name] : kCoreIds)
    {
        SCOPED_TRACE(id);
        auto message = MessageFactory::CreateMessage(id, &Capture);
        if (message == nullptr)
        {
            continue;  // its catalogue file is not in yet; counted below
        }
        ++made;
        EXPECT_EQ(ClassNameOf(*message), name);
        EXPECT_EQ(EncodeHex(*message), "");
        EXPECT_EQ(JsonText(*message), "none");
        EXPECT_NE(MessageFactory::CreateMessage(id).get(), message.get());
    }
    EXPECT_EQ(made, MessageFactory::kMessageCount) << "the factory makes an id outside the core table";
    if (MessageFactory::kMessageCount < static_cast<int>(kCoreIds.size()))
    {
        GTEST_SKIP() << MessageFactory::kMessageCount << " of " << kCoreIds.size()
                     << " core ids have a class so far; the rest arrive with their catalogue files";
    }
}

TEST(CoreMessageFactory, GivesNoneAndLogsTheIdForEveryOtherId)
{
    for (int32_t id : {0, 7, 51, 107, 134, 140, 143, 144, 164, 181, 304, 407, 410, 413, 638, -1, 65535})
    {
        SCOPED_TRACE(id);
        g_errors.clear();
        EXPECT_EQ(MessageFactory::CreateMessage(id, &Capture), nullptr);
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_EQ(g_errors[0], "\u8be5\u6d88\u606f\u672a\u627e\u5230 msgID:" + std::to_string(id));
    }
}

TEST(CoreMessageFactory, IdTablesNumberTheEnvelopeAndTheEnumerations)
{
    EXPECT_EQ(MessageID::RawMessage, 1);
    EXPECT_EQ(MessageID::SubDealTime, 6);
    EXPECT_EQ(MessageID::OpCode, 51);
    EXPECT_EQ(MessageID::ResultType, 52);
    EXPECT_EQ(MessageID::ConnectStep, 53);
    EXPECT_EQ(MessageID::DM2ResultType, 181);
    EXPECT_EQ(MessageID::LoginType, 407);
    using Drakmoor2::Network::DM2MsgTypeEnum;
    EXPECT_EQ(static_cast<int32_t>(DM2MsgTypeEnum::BBMxBattleRoomEvent), 101);
    EXPECT_EQ(static_cast<int32_t>(DM2MsgTypeEnum::GSxGameRestartServerEvent), 610);
    EXPECT_EQ(static_cast<int32_t>(DM2MsgTypeEnum::LoginType), 407);
}

TEST(DecoratedMessageFactory, AsksTheDecoratorFirstAndFallsBackToTheBase)
{
    Quillmere::Protocol::DecoratedMessageFactory factory(
        [](int32_t id) { return MessageFactory::CreateMessage(id, nullptr); });
    EXPECT_EQ(ClassNameOf(*factory.NewInstance(2)), "EncryptMessage");
    EXPECT_EQ(factory.NewInstance(164), nullptr);

    factory.SetDecorator([](int32_t id) -> std::unique_ptr<Quillmere::Protocol::IMessage>
                         { return id == 164 ? MessageFactory::CreateMessage(6, nullptr) : nullptr; });
    EXPECT_EQ(ClassNameOf(*factory.NewInstance(164)), "SubDealTime");
    EXPECT_EQ(ClassNameOf(*factory.NewInstance(2)), "EncryptMessage");

    factory.SetDecorator([](int32_t) { return MessageFactory::CreateMessage(1, nullptr); });
    EXPECT_EQ(ClassNameOf(*factory.NewInstance(2)), "RawMessage") << "a later decorator replaces the earlier";
}

}  // namespace
