/*
 * Tests the core factory against CoreIdTable, its handling of ids it has no class for, the
 * numbering in the two id tables, and the decorator layer above it. The factory answers an unknown
 * id with null and one line to the log callback; Capture collects those lines in g_errors.
 * DecoratedMessageFactory relies on the same null to mean "not mine" and then turns to its base.
 */
#include "protocol/runtime/MessageCreator.h"

#include "tests/protocol/support/CoreIdTable.h"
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
using dm::tests::protocol::CoreIdTable;
using dm::tests::protocol::EncodeHex;
using dm::tests::protocol::JsonText;
using Quillmere::Protocol::MessageFactory;
using Quillmere::Protocol::MessageID;

// Shared by the tests that pass Capture, so a test that counts lines must clear it first.
std::vector<std::string> g_errors;

// Stores its own copy of the text, which stays valid after the call that logged it returns.
void Capture(std::string_view line)
{
    g_errors.emplace_back(line);
}

TEST(CoreMessageFactory, MakesAFreshEmptyInstanceOfTheRightClass)
{
    int made = 0;
    for (const auto& [id, name] : CoreIdTable())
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
        // The first message is still alive here, so a different address proves a separate
        // instance; had it been freed, the allocator could reuse its address.
        EXPECT_NE(MessageFactory::CreateMessage(id).get(), message.get());
    }
    // The loop asks only for ids in the table, so a class under any other id leaves made below
    // kMessageCount.
    EXPECT_EQ(made, MessageFactory::kMessageCount) << "the factory makes an id outside the core table";
    if (MessageFactory::kMessageCount < static_cast<int>(CoreIdTable().size()))
    {
        GTEST_SKIP() << MessageFactory::kMessageCount << " of " << CoreIdTable().size()
                     << " core ids have a class so far; the rest arrive with their catalogue files";
    }
}

TEST(CoreMessageFactory, GivesNoneAndLogsTheIdForEveryOtherId)
{
    // 51, 181 and 407 are numbered in MessageID but belong to enumerations, so having a number
    // does not imply having a class.
    for (int32_t id : {0, 7, 51, 107, 134, 140, 143, 144, 164, 181, 304, 407, 410, 413, 638, -1, 65535})
    {
        SCOPED_TRACE(id);
        g_errors.clear();
        EXPECT_EQ(MessageFactory::CreateMessage(id, &Capture), nullptr);
        // Stops here on a wrong count, since the next line reads element 0.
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

// Goes through three states: no decorator, one that answers 164 alone, and one that answers
// everything. In the second, id 2 gets null from the decorator and so still comes from the base;
// in the third, the decorator wins even though the base could make id 2.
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
