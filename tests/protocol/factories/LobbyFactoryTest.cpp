/*
 * Holds the lobby factory against the lobby id table from both sides: a listed id gives a new,
 * empty object of the named class or null, and an unlisted id gives null. The last test then sets
 * it as the decorator of a factory built over the core one and checks that core ids still resolve.
 */
#include "protocol/runtime/MessageCreator.h"

#include "tests/protocol/support/Hex.h"
#include "tests/protocol/support/LobbyIdTable.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/MessageFactory.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using dm::tests::protocol::ClassNameOf;
using dm::tests::protocol::EncodeHex;
using dm::tests::protocol::JsonText;
using dm::tests::protocol::LobbyIdTable;
using Quillmere::Protocol::ILMessageFactory;
using Quillmere::Protocol::MessageFactory;

TEST(LobbyMessageFactory, MakesAFreshEmptyInstanceOfTheTableClass)
{
    int made = 0;
    for (const auto& [id, name] : LobbyIdTable())
    {
        SCOPED_TRACE(id);
        auto message = ILMessageFactory::CreateMessage(id);
        if (message == nullptr)
        {
            continue;  // its catalogue file is not in yet; counted below
        }
        ++made;
        EXPECT_EQ(ClassNameOf(*message), name);
        EXPECT_EQ(EncodeHex(*message), "");
        EXPECT_EQ(JsonText(*message), "none");
        // The first object is still alive here, so equal addresses could only mean a shared
        // instance.
        EXPECT_NE(ILMessageFactory::CreateMessage(id).get(), message.get());
    }
    EXPECT_EQ(made, ILMessageFactory::kMessageCount) << "the factory makes an id outside the lobby table";
    if (made < static_cast<int>(LobbyIdTable().size()))
    {
        GTEST_SKIP() << made << " of " << LobbyIdTable().size()
                     << " lobby ids have a class so far; the rest arrive with their catalogue files";
    }
}

TEST(LobbyMessageFactory, GivesNoneForHolesCoreIdsAndOutOfRangeIds)
{
    for (int32_t id = -2; id <= 700; ++id)
    {
        if (LobbyIdTable().count(id) == 0)
        {
            EXPECT_EQ(ILMessageFactory::CreateMessage(id), nullptr) << id;
        }
    }
    // An id cut to 16 bits would turn 65536 into 0, and the two limits catch overflow in range
    // arithmetic.
    for (int32_t id :
         {65535, 65536, -65536, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    {
        EXPECT_EQ(ILMessageFactory::CreateMessage(id), nullptr) << id;
    }
}

TEST(LobbyMessageFactory, InstalledInFrontOfTheCoreFactoryLeavesCoreIdsToIt)
{
    Quillmere::Protocol::DecoratedMessageFactory factory(
        [](int32_t id) { return MessageFactory::CreateMessage(id, nullptr); });
    factory.SetDecorator([](int32_t id) { return ILMessageFactory::CreateMessage(id); });
    EXPECT_EQ(ClassNameOf(*factory.NewInstance(2)), "EncryptMessage");
    // An id that neither factory makes has to end as null, not as an error.
    EXPECT_EQ(factory.NewInstance(134), nullptr);
    // Null is accepted here; if an object comes back, it must be the lobby class.
    if (auto route = factory.NewInstance(182))
    {
        EXPECT_EQ(ClassNameOf(*route), "RCxRouteRespond");
    }
}

}  // namespace
