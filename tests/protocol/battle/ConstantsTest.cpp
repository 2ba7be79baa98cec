/*
 * Checks the generated result and login code tables: their size, their uniqueness and the names of
 * chosen codes. The game and the framework number their results separately, so each list is looked
 * up through its own functions and a code means nothing without knowing its list.
 */
#include "generated/protocol/DM2ResultType.h"
#include "generated/protocol/LoginType.h"
#include "generated/protocol/ResultType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

namespace
{

namespace Game = Com::Quillmere::Drakmoor2::Protocol::Msg;
namespace Framework = Com::Quillmere::Framework::Protocol::Msg;

TEST(ResultCodes, HoldEveryCodeOnceWithUniqueNames)
{
    // The size alone would not show a duplicate. With 212 entries and one value used twice, the
    // set of values would hold 211 and the check would fail; names are tested the same way. Adding
    // or removing a code means changing the count below.
    const auto check = [](std::span<const dm::protocol::EnumEntry> entries, std::size_t count)
    {
        EXPECT_EQ(entries.size(), count);
        std::set<std::int32_t> values;
        std::set<std::string_view> names;
        for (const auto& e : entries)
        {
            values.insert(e.value);
            names.insert(e.name);
        }
        EXPECT_EQ(values.size(), count);
        EXPECT_EQ(names.size(), count);
    };
    check(Game::DM2ResultTypeEntries(), 212);
    check(Framework::ResultTypeEntries(), 328);
    check(Game::LoginTypeEntries(), 5);
}

struct NamedCode
{
    std::int32_t value;
    std::string_view name;  // empty: the list has no such code
};

// Codes outside the list, negative ones included, give an empty name instead of an error, so a
// caller can print the number itself.
TEST(ResultCodes, NameTheGameCodesTheClientActsOn)
{
    const NamedCode cases[] = {
        {0, "Success"},
        {9, "LoginFailedServerMaintenance"},
        {10, "LoginFailedServerMaintenance2"},
        {11, "GameServerOffline"},
        {12, "OtherDeviceLogin"},
        {13, "KickOutByAdmin"},
        {19, "RepeatedBind"},
        {401, "LoginFailedServerMaintenance3"},
        {1000, "FriendSystemUnlock"},
        {1006, "FriendErrorDistinctId"},
        {4501, "NeedForceUpdateValue"},
        {8011, "HttpGoogleVerifyError"},
        {9000, "PurchaseVerifyFailed"},
        {9001, "PurchaseRepeat"},
        {22, ""},
        {3600, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Game::DM2ResultTypeName(c.value), c.name) << c.value;
    }
    // The enum constant is checked apart from the name lookup, since the loop only covers the
    // lookup.
    EXPECT_EQ(static_cast<std::int32_t>(Game::DM2ResultType::NeedForceUpdateValue), 4501);
}

// One name can stand for two numbers: LoginFailedServerMaintenance is 20 here and 9 in the game's
// list, while 9 has no name here at all. Passing a code to the wrong lookup gives another name or
// none.
TEST(ResultCodes, KeepTheFrameworkNumberingApartFromTheGameOne)
{
    const NamedCode cases[] = {
        {20, "LoginFailedServerMaintenance"},  // 9 in the game's list
        {310, "SquadInASquad"},
        {474, "SquadNotExist"},
        {471, "AccessRoleSkadainfoRefused"},
        {901, "FriendSystemUnlock"},  // 1000 in the game's list
        {1452, "IdCardError"},
        {9, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Framework::ResultTypeName(c.value), c.name) << c.value;
    }
    EXPECT_EQ(static_cast<std::int32_t>(Framework::ResultType::LoginFailedServerMaintenance), 20);
    EXPECT_EQ(static_cast<std::int32_t>(Game::DM2ResultType::LoginFailedServerMaintenance), 9);
}

// The five entries counted above are 0 to 4, so 5 is the first value past the end.
TEST(LoginTypes, NameEveryKindOfAccount)
{
    const NamedCode cases[] = {{0, "None"},     {1, "Visitor"}, {2, "GooglePlay"},
                               {3, "Facebook"}, {4, "Apple"},   {5, ""}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Game::LoginTypeName(c.value), c.name) << c.value;
    }
}

}  // namespace
