/*
 * Pins the wire and JSON behaviour of the progression messages, much of it about lists of numbers,
 * which are written packed. The id list feeds the shared catalogue checks, which compare the
 * schema's declarations, an empty instance and a fully filled one for each id. Two tables then
 * give worked bytes for writing and for reading. The last tests set fields on the generated
 * classes directly to pin which values count as defaults.
 */
#include "tests/protocol/progression/CatalogueCheck.h"
#include "tests/protocol/support/Hex.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace
{

using namespace dm::tests::protocol;
namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILMessageFactory;

// Every id of the progression messages with its class: part of the wire format.
const std::vector<CatalogueId> kProgressionIds = CatalogueIds(
    {255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275,
     276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 293, 294, 295, 296, 297, 298,
     299, 300, 301, 302, 303, 304, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 320,
     321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 392, 393, 394, 395, 396, 397, 398, 399,
     400, 401, 402, 422, 435, 436, 437, 438, 439, 440, 441, 442, 443, 444, 445, 448, 449, 455, 456, 464, 465,
     466, 467, 468, 469, 470, 471, 472, 473, 479, 480, 481, 590, 592, 593, 595, 612, 613, 614, 615, 616, 617,
     618, 619, 620, 621, 622, 623, 624, 625, 626, 627, 628, 629, 630, 631, 632, 633, 634, 635, 636, 637});

// Hero and equipment records that the session messages carry as well; they are declared with those.
const std::set<std::string> kDeclaredWithTheSessionMessages = {
    "SubBattleCharacterInfo", "SubCharacterTrialAwardStatusInfo",
    "SubMemberBattleInfo",    "SubPartInfo",
    "SubRolePartSlotInfo",    "SubRoleTreasureInfo",
    "SubTreasureInfo",
};

// Hands the lobby factory to the shared checks; the unnamed namespace keeps it apart from
// functions of the same name in other tests.
std::unique_ptr<Quillmere::Protocol::IMessage> Make(int32_t id)
{
    return ILMessageFactory::CreateMessage(id);
}

TEST(ProgressionCatalogue, DeclaresEveryClassOfItsIdsOutsideTheSharedRecords)
{
    std::set<std::string> expected;
    for (const auto& entry : kProgressionIds)
    {
        // These records keep their ids in the list above and are still round-tripped; they are
        // left out only of the comparison with progression.proto.
        if (kDeclaredWithTheSessionMessages.count(entry.name) == 0)
        {
            expected.insert(entry.name);
        }
    }
    EXPECT_EQ(DeclaredMessages("progression.proto"), expected);
}

TEST(ProgressionCatalogue, FactoryMakesEveryIdEmptyAndEachRoundTripsWithEveryFieldSet)
{
    // The empty set means that no field of these messages may render as "***".
    ExpectMadeEmptyAndRoundTrips(kProgressionIds, Make, {});
}

// Number lists are packed: one tag, the length in bytes, then the values. [1, 300] becomes 0A 03
// 01 AC 02, where 3 counts bytes, not elements, and a single value is packed as well. Field
// numbers from 16 up need a two-byte tag: 82 01 is 130, or 16 * 8 + 2, so field 16 as a block; C2
// 02 is 322, so field 40. The float 1.5 is 3FC00000, lowest byte first, and 4294967296 (2^32)
// takes five varint bytes.
const ByteCase kWorkedExamples[] = {
    {"GCxResolveRolePartRequest", "rolePartId: [1, 300]", "0A 03 01 AC 02"},
    {"GCxResolveRolePartRequest", "rolePartId: -1", "0A 0A FF FF FF FF FF FF FF FF FF 01"},
    {"GCxCharacterUpgradeRequest", "roleCharacterId: 300", "08 AC 02"},
    {"GCxCharacterUpgradeRequest", "", ""},
    {"GCxStartAdventureEventRequest", "eventId: 5 isSenior: true characterIds: [7, 9]",
     "08 05 10 01 1A 02 07 09"},
    {"GCxStartAdventureEventRequest", "eventId: 5", "08 05"},
    {"SubPartInfo", "isDelete: true", "20 01"},
    {"SubPartInfo", "partPropertyId: [5, 6]", "1A 02 05 06"},
    {"SubPropertyInfo", "propertyValue: 1.5", "15 00 00 C0 3F"},
    {"SubBattleCharacterInfo", "skillIds: [1, 2]", "22 02 01 02"},
    {"SubMemberBattleInfo", "characterInfo {} skillSeriesIds: 1", "0A 00 22 01 01"},
    {"SubPveEndLog", "skills: 1", "82 01 01 01"},
    {"SubPvpEndLog", "skills: 1", "C2 02 01 01"},
    {"GCxGameResultRequest", "roles { winType: -1 }", "0A 0B 38 FF FF FF FF FF FF FF FF FF 01"},
    {"GCxGameResultRequest", "roles { winType: 0 }", "0A 00"},
    {"GCxRoleEquipPartRequest", "targetInfos {}", "0A 00"},
    {"GCxTreasureZoneInfoResponse", "nextResetTime: 4294967296 maxDamage: 1 lastFightDamage: 2",
     "20 80 80 80 80 10 28 01 30 02"},
    {"GCxChallengeCapterResponse", "capterInfos {} capterInfos {} gotRewards: [2, 3]",
     "0A 00 0A 00 12 02 02 03"},
    {"SubRoleAdventureEventInfo", "charaterIds: 7", "2A 01 07"},
    {"SubRoleAdventureInfo", "unlockMapIds: 1 unlockDispatchCharacterNums: 2", "2A 01 01 32 01 02"},
    {"SubRoleDrawLottoInfo", "lottoEndTime: 1 stageLoopEndTime: 2 receivedStageAwardIds: 3 nextFreeTime: 4",
     "10 01 18 02 32 01 03 38 04"},
    {"GCxReceivedDrawLottoStageAwardReponse", "roleDrawLottos {}", "12 00"},
    {"GCxGetRoleDrawLottoRequest", "", ""},
};

TEST(ProgressionWire, WritesTheWorkedExamples)
{
    // kProgressionIds supplies the id for each row's message name; a name missing from it throws.
    ExpectByteCases(kWorkedExamples, kProgressionIds, Make);
}

// Readers must take list values packed, one by one or mixed: 18 05 1A 01 06 is a single 5 and then
// a packed 6, and both end up in one block in the order they came, 1A 02 05 06. A scalar sent
// twice keeps the last value. In the last row a varint field arrives as a block, so it is skipped
// and nothing is left to write.
const ReadCase kReadExamples[] = {
    {"GCxResolveRolePartRequest", "08 01 08 AC 02", "0A 03 01 AC 02"},
    {"SubBattleCharacterInfo", "20 01 22 01 02", "22 02 01 02"},
    {"SubPartInfo", "18 05 1A 01 06", "1A 02 05 06"},
    {"GCxChallengeCapterResponse", "10 02 12 01 03", "12 02 02 03"},
    {"SubRoleDrawLottoInfo", "30 01 30 02 32 01 03", "32 03 01 02 03"},
    // Fields 9 and 10 of the PvP end log are not declared.
    {"SubPvpEndLog", "48 01 50 01 08 02", "08 02"},
    {"GCxCharacterUpgradeRequest", "08 01 08 02", "08 02"},
    {"GCxCharacterUpgradeRequest", "0A 01 05", ""},
};

TEST(ProgressionWire, ReadsPackedAndSingleValuesAndDropsWhatItDoesNotDeclare)
{
    ExpectReadCases(kReadExamples, kProgressionIds, Make);
}

TEST(ProgressionContract, RendersOnlyWhatDiffersFromTheDefaults)
{
    Msg::GCxRoleEquipPartRequest equip;
    equip.TargetInfos().emplace_back();
    // The list holds one default record, so the key stays while the array has nothing to show.
    EXPECT_EQ(JsonText(equip), R"({"targetInfos":[]})");

    Msg::GCxGameResultRequest_RoleInfo role;
    role.SetWinType(-1);
    EXPECT_EQ(JsonText(role), R"({"winType":-1})");

    Msg::GCxTreasureZoneInfoResponse raid;
    raid.SetMaxDamage(int64_t{1} << 40);
    // 2^40 is rendered as a plain number; protobuf's own JSON mapping would put an int64 in
    // quotes.
    EXPECT_EQ(JsonText(raid), R"({"maxDamage":1099511627776})");
}

TEST(ProgressionContract, WritesAFloatThatIsNotANumberButNotANegativeZero)
{
    Msg::SubPropertyInfo property;
    // Equal to 0.0F in a comparison, so it is treated as unset although its sign bit differs.
    property.SetPropertyValue(-0.0F);
    EXPECT_EQ(EncodeHex(property), "");
    EXPECT_EQ(JsonText(property), "none");
    property.SetPropertyValue(std::numeric_limits<float>::quiet_NaN());
    // 15 is field 2 with wire type 5, followed by the four bytes of 7FC00000, lowest first.
    // Not-a-number never equals the default, so it is written.
    EXPECT_EQ(EncodeHex(property), "15 00 00 C0 7F");
}

}  // namespace
