#include "net/frame/NetMsgRouter.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
using Drakmoor2::DM2System::ByteBuffer;
using Drakmoor2::Network::NetCryptoManager;
using Drakmoor2::Network::NetMsgRouter;
using Drakmoor2::Network::NetworkMessage;
using Drakmoor2::Network::ProtobufMsgSerializer;
using Bytes = std::vector<std::uint8_t>;

/// A server frame: connectStep and the id-prefixed middle envelope in plain.
Bytes ServerFrame(std::int32_t step, const Msg::EncryptMiddleMessage& middle)
{
    Msg::EncryptMessage envelope;
    envelope.SetConnectStep(step);
    const auto body = ProtobufMsgSerializer::Serialize(3, &middle);
    envelope.SetEncryptMessageBody(std::string(body.begin(), body.end()));
    return ProtobufMsgSerializer::TranslateSendMsg(2, envelope);
}

Bytes PushFrame(std::int32_t requestId)
{
    Msg::EncryptMiddleMessage middle;
    middle.MutableMessage().SetOpcode(66);
    middle.MutableMessage().SetRequestId(requestId);
    return ServerFrame(3, middle);
}

class NetMsgRouterTest : public ::testing::Test
{
protected:
    NetMsgRouterTest() : router_(&owner_) { owner_.router = &router_; }
    void SetUp() override { logs_.SilenceAll(); }

    dm::tests::LogCapture logs_;
    dm::tests::RecordingOwner owner_;
    NetMsgRouter router_;
};

}  // namespace

TEST_F(NetMsgRouterTest, SequenceIdsRunFromOneAndSkipZeroWhenTheyWrap)
{
    owner_.crypto = dm::tests::CompletedExchange();
    Msg::SubDealTime body;
    int firstAnswered = 0;
    int afterWrapAnswered = 0;
    router_.SendMsg(6, body, [&](const auto&) { ++firstAnswered; });
    EXPECT_EQ(router_.LastSequenceID(), 1);
    // Pings take ids from the same counter (a ping may take 0; a request never does).
    router_.SendPing();
    EXPECT_EQ(router_.LastSequenceID(), 2);
    for (int i = 3; i <= 65535; ++i)
    {
        router_.SendMsg(6, body, {}, [](std::int32_t, const NetworkMessage&) {});
    }
    EXPECT_EQ(router_.LastSequenceID(), 65535);
    router_.SendPing();
    EXPECT_EQ(router_.LastSequenceID(), 0);
    router_.SendMsg(6, body, [&](const auto&) { ++afterWrapAnswered; });
    EXPECT_EQ(router_.LastSequenceID(), 1);
    router_.SendMsg(6, body);
    EXPECT_EQ(router_.LastSequenceID(), 1) << "a message without callbacks takes no id";
    EXPECT_EQ(router_.PendingCallbackCount(), 65534U);

    // The answer to id 1 reaches the request made after the wrap, which replaced the first one.
    Msg::EncryptMiddleMessage middle;
    middle.MutableMessage().SetOpcode(static_cast<std::int32_t>(Drakmoor2::Network::ENetOpcode::Response));
    middle.MutableMessage().SetRequestId(1);
    ByteBuffer buffer;
    buffer.WriteBytes(ServerFrame(3, middle));
    router_.RecvData(buffer);
    router_.Dispatch();
    EXPECT_EQ(afterWrapAnswered, 1);
    EXPECT_EQ(firstAnswered, 0);
    EXPECT_EQ(router_.PendingCallbackCount(), 65533U);
}

TEST_F(NetMsgRouterTest, StepRecordsOpenToTheFixedPlainText)
{
    static const dm::tests::peers::RsaTestKey key(1024);
    NetCryptoManager::ForgetPublicKey();
    Drakmoor2::Network::NetworkSettings settings;
    settings.loadPublicKey = [] { return std::optional<std::string>(key.PublicXml()); };
    std::vector<std::pair<std::int32_t, Bytes>> steps;
    NetCryptoManager crypto(0, settings,
                            [&](std::int32_t step, Bytes body) { steps.emplace_back(step, body); });
    ASSERT_TRUE(crypto.SendCryptoSetp1());
    NetworkMessage answer;
    auto middle = std::make_shared<Msg::EncryptMiddleMessage>();
    middle->MutableAsymmetricInfo().SetPublicKey(key.PublicXml());
    middle->SymmetricInfos().emplace_back().SetNid(3);
    answer.MessageBody = middle;
    ASSERT_TRUE(crypto.processNetCrypto(answer));
    ASSERT_EQ(steps.size(), 2U);
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].first, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(steps[i].second.size(), 128U);
        EXPECT_EQ(key.Decrypt(steps[i].second), (Bytes{0x03, 0x00, 0x12, 0x00}));
    }
    // The step cipher stays plain whatever the server named.
    EXPECT_EQ(crypto.getCurrentCryptoInfo()->nid, 0);
}

TEST_F(NetMsgRouterTest, KeyExchangeRefusesAnswersItCannotContinue)
{
    static const dm::tests::peers::RsaTestKey key(1024);
    struct Case
    {
        const char* name;
        bool withKey;
        int entries;
        std::string serverKey;
    };
    const Case cases[] = {
        {"no server key", false, 1, ""},
        {"no cipher entry", true, 0, key.PublicXml()},
        {"server key that does not parse", true, 1, "<RSAKeyValue>"},
    };
    for (const auto& c : cases)
    {
        NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Network::NetworkSettings settings;
        settings.loadPublicKey = [] { return std::optional<std::string>(key.PublicXml()); };
        NetCryptoManager crypto(0, settings, nullptr);
        ASSERT_TRUE(crypto.SendCryptoSetp1());
        NetworkMessage answer;
        auto middle = std::make_shared<Msg::EncryptMiddleMessage>();
        if (c.withKey)
        {
            middle->MutableAsymmetricInfo().SetPublicKey(c.serverKey);
        }
        for (int i = 0; i < c.entries; ++i)
        {
            middle->SymmetricInfos().emplace_back();
        }
        answer.MessageBody = middle;
        EXPECT_FALSE(crypto.processNetCrypto(answer)) << c.name;
        EXPECT_FALSE(crypto.isCryptoSuccess()) << c.name;
    }
    NetCryptoManager::ForgetPublicKey();
    NetCryptoManager missing(0, {}, nullptr);
    EXPECT_FALSE(missing.SendCryptoSetp1());
}

TEST_F(NetMsgRouterTest, FramesAheadOfTheSessionKeysWaitForThem)
{
    owner_.crypto = dm::tests::CompletedExchange();
    // A second exchange still at step 2: the server's step-3 frame must not be opened yet.
    static const dm::tests::peers::RsaTestKey key(1024);
    NetCryptoManager::ForgetPublicKey();
    Drakmoor2::Network::NetworkSettings settings;
    settings.loadPublicKey = [] { return std::optional<std::string>(key.PublicXml()); };
    auto pending = std::make_shared<NetCryptoManager>(0, settings, nullptr);
    pending->SendCryptoSetp1();
    NetworkMessage first;
    auto middle = std::make_shared<Msg::EncryptMiddleMessage>();
    middle->MutableAsymmetricInfo().SetPublicKey(key.PublicXml());
    middle->SymmetricInfos().emplace_back();
    first.MessageBody = middle;
    pending->processNetCrypto(first);
    owner_.crypto = pending;

    int pushes = 0;
    router_.RegisterMsgHandler(3, [&](const NetworkMessage& m) { owner_.crypto->processNetCrypto(m); });
    router_.RegisterErrorMsgHandler(0, [](std::int32_t, const NetworkMessage&) {});
    Msg::EncryptMiddleMessage keys;
    keys.SymmetricInfos().emplace_back();
    keys.SymmetricInfos().emplace_back();
    auto bytes = ServerFrame(2, keys);
    const auto push = PushFrame(0);
    bytes.insert(bytes.end(), push.begin(), push.end());
    auto buffer = ByteBuffer();
    buffer.WriteBytes(bytes);
    router_.RecvData(buffer);
    EXPECT_EQ(buffer.ReadableBytes(), 0);
    router_.OnMessageDispatchedHandler.push_back(
        [&](const NetworkMessage& m)
        {
            if (m.Opcode == Drakmoor2::Network::ENetOpcode::Response)
            {
                ++pushes;
            }
        });
    router_.Dispatch();  // the step answer completes the exchange
    ASSERT_TRUE(pending->isCryptoSuccess());
    EXPECT_EQ(pushes, 0);
    router_.ReleaseHeldFrames();
    router_.Dispatch();
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(owner_.badInput, 0);
}

TEST_F(NetMsgRouterTest, AFrameWithoutAMessageIsConsumedAndParsingGoesOn)
{
    owner_.crypto = dm::tests::CompletedExchange();
    auto bytes = ServerFrame(3, Msg::EncryptMiddleMessage{});
    const auto push = PushFrame(0);
    bytes.insert(bytes.end(), push.begin(), push.end());
    ByteBuffer buffer;
    buffer.WriteBytes(bytes);
    int records = 0;
    router_.OnMessageDispatchedHandler.push_back([&](const NetworkMessage&) { ++records; });
    router_.RecvData(buffer);
    router_.Dispatch();
    EXPECT_EQ(records, 1);
    EXPECT_EQ(buffer.ReadableBytes(), 0);
    EXPECT_EQ(owner_.badInput, 0);
}

TEST_F(NetMsgRouterTest, BadBytesCloseTheOwnerAndDiscardWhatFollows)
{
    owner_.crypto = dm::tests::CompletedExchange();
    Bytes bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00};
    const auto push = PushFrame(0);
    bytes.insert(bytes.end(), push.begin(), push.end());
    ByteBuffer buffer;
    buffer.WriteBytes(bytes);
    router_.RecvData(buffer);
    EXPECT_EQ(owner_.badInput, 1);
    EXPECT_EQ(buffer.ReadableBytes(), 0);
}

TEST_F(NetMsgRouterTest, PushWithAResultCodeGoesToTheErrorHandlerOnly)
{
    owner_.crypto = dm::tests::CompletedExchange();
    Msg::EncryptMiddleMessage middle;
    middle.MutableMessage().SetOpcode(66);
    middle.MutableMessage().SetMessageType(6);
    middle.MutableMessage().SetResultType(12);
    const auto frame = ServerFrame(3, middle);
    ByteBuffer buffer;
    buffer.WriteBytes(frame);
    int normal = 0;
    int code = 0;
    router_.RegisterMsgHandler(6, [&](const NetworkMessage&) { ++normal; });
    router_.RegisterMsgHandler(6, [&](const NetworkMessage&) { normal += 100; });
    router_.RegisterErrorMsgHandler(6, [&](std::int32_t c, const NetworkMessage&) { code = c; });
    router_.RecvData(buffer);
    router_.Dispatch();
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(owner_.errorAnswers, 0);
}
