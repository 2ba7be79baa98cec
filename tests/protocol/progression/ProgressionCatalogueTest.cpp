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
const CatalogueId kProgressionIds[] = {
    {255, "GCxGetRolePartRequest"},
    {256, "GCxGetRolePartResponse"},
    {257, "SubPartInfo"},
    {258, "SubPropertyInfo"},
    {259, "SubRolePartSlotInfo"},
    {260, "GCxResolveRolePartReponse"},
    {261, "GCxResolveRolePartRequest"},
    {262, "GCxRoleEquipPartReponse"},
    {263, "GCxRoleEquipPartRequest"},
    {264, "GCxRolePartSlotUpgradeReponse"},
    {265, "GCxRolePartSlotUpgradeRequest"},
    {266, "GCxCharacterUpgradeRequest"},
    {267, "GCxCharacterUpgradeRespones"},
    {268, "GCxSelectCharacterRequest"},
    {269, "GCxSelectCharacterRespones"},
    {270, "SubBattleCharacterInfo"},
    {271, "SubMemberBattleInfo"},
    {272, "GCxGetRoleTreasureRequest"},
    {273, "GCxGetRoleTreasureResponse"},
    {274, "GCxRoleTreasureStarUpgradeReponse"},
    {275, "GCxRoleTreasureStarUpgradeRequest"},
    {276, "SubRoleTreasureInfo"},
    {277, "SubTreasureInfo"},
    {278, "GCxGetRoleTreasurePlanReponse"},
    {279, "GCxGetRoleTreasurePlanRequest"},
    {280, "GCxRoleOperationTreasurePlanReponse"},
    {281, "GCxRoleOperationTreasurePlanRequest"},
    {282, "SubTreasurePlanInfo"},
    {283, "GCxAddRoleTreasurePlanEvent"},
    {284, "GCxGetRoleDrawLottoReponse"},
    {285, "GCxGetRoleDrawLottoRequest"},
    {286, "GCxReceivedDrawLottoStageAwardReponse"},
    {287, "GCxReceivedDrawLottoStageAwardRequest"},
    {288, "GCxRoleDrawLottoReponse"},
    {289, "GCxRoleDrawLottoRequest"},
    {290, "SubRoleDrawLottoInfo"},
    {293, "GCxAbandonAdventureEventRequest"},
    {294, "GCxAbandonAdventureEventResponse"},
    {295, "GCxGetRoleAllAdventureRequest"},
    {296, "GCxGetRoleAllAdventureResponse"},
    {297, "GCxReceiveAdventureEventAwardRequest"},
    {298, "GCxReceiveAdventureEventAwardResponse"},
    {299, "GCxRefreshAdventureEventRequest"},
    {300, "GCxRefreshAdventureEventResponse"},
    {301, "GCxStartAdventureEventRequest"},
    {302, "GCxStartAdventureEventResponse"},
    {303, "SubRoleAdventureEventInfo"},
    {304, "SubRoleAdventureInfo"},
    {306, "GCxUnlockAdventureMapRequest"},
    {307, "GCxUnlockAdventureMapResponse"},
    {308, "GCxBuyStrengthRequest"},
    {309, "GCxBuyStrengthResponse"},
    {310, "GCxGettCheckPointRequest"},
    {311, "GCxGettCheckPointResponse"},
    {312, "GCxReceiveBattleAwardOfCheckPointRequest"},
    {313, "GCxReceiveBattleAwardOfCheckPointResponse"},
    {314, "GCxReceiveCompletionAwardOfCheckPointRequest"},
    {315, "GCxReceiveCompletionAwardOfCheckPointResponse"},
    {316, "GCxStartCheckPointRequest"},
    {317, "GCxStartCheckPointResponse"},
    {318, "GCxVerifyResultsOfCheckPointRequest"},
    {319, "GCxVerifyResultsOfCheckPointResponse"},
    {320, "SubCurCheckPointBattleInfo"},
    {321, "SubRoleCheckPointInfo"},
    {322, "SubVerifyInfo"},
    {323, "GCxVerifyResultsOfCheckPointEvent"},
    {324, "GCxExchangeCharacterPieceRequest"},
    {325, "GCxExchangeCharacterPieceRespond"},
    {326, "GCxRoleRefreshStrengthInfoEvent"},
    {327, "GCxRoleStrengthInfoRequest"},
    {328, "GCxRoleStrengthInfoResponse"},
    {329, "SubRoleRefreshStrengthInfo"},
    {330, "GCxBuyAdventureTimesRequest"},
    {331, "GCxBuyAdventureTimesResponse"},
    {332, "GCxUnlockAdventureCharacterNumRequest"},
    {333, "GCxUnlockAdventureCharacterNumResponse"},
    {392, "GCxGameResultRequest"},
    {393, "GCxGameResultResponse"},
    {394, "GCxGetTrophyRewardInfoRequest"},
    {395, "GCxGetTrophyRewardInfoResponse"},
    {396, "GCxGetTrophyRewardRequest"},
    {397, "GCxGetTrophyRewardResponse"},
    {398, "GCxNoviceGuideEvent"},
    {399, "GCxNoviceGuideRequest"},
    {400, "GCxNoviceGuideResponse"},
    {401, "GCxSynthesisCharacterRequest"},
    {402, "GCxSynthesisCharacterResponse"},
    {422, "GCxRoleCheckPointChangeEvent"},
    {435, "GCxChallengeCapterRequest"},
    {436, "GCxChallengeCapterResponse"},
    {437, "GCxChallengeEntgerRequest"},
    {438, "GCxChallengeEntgerResponse"},
    {439, "GCxChallengeFinishRequest"},
    {440, "GCxChallengeFinishResponse"},
    {441, "GCxChallengeRewardRequest"},
    {442, "GCxChallengeRewardResponse"},
    {443, "GCxChallengeSkillRequest"},
    {444, "GCxChallengeSkillResponse"},
    {445, "SubChallengeCapter"},
    {448, "GCxChallengeSkillRefreshRequest"},
    {449, "GCxChallengeSkillRefreshResponse"},
    {455, "GCxChallengeRefreshInfoRequest"},
    {456, "GCxChallengeRefreshInfoResponse"},
    {464, "GCxTreasureZoneBuyRequest"},
    {465, "GCxTreasureZoneBuyResponse"},
    {466, "GCxTreasureZoneFightRequest"},
    {467, "GCxTreasureZoneFightResponse"},
    {468, "GCxTreasureZoneFinishRequest"},
    {469, "GCxTreasureZoneFinishResponse"},
    {470, "GCxTreasureZoneInfoRequest"},
    {471, "GCxTreasureZoneInfoResponse"},
    {472, "GCxTreasureZoneMopUpRequest"},
    {473, "GCxTreasureZoneMopUpResponse"},
    {479, "GCxGetAllRoleHeroTrialRequest"},
    {480, "GCxGetAllRoleHeroTrialResponse"},
    {481, "SubRoleHeroTrial"},
    {590, "GCxBattleAwardOfCheckPointChangeEvent"},
    {592, "GCxRoleAdventureChangeEvent"},
    {593, "GCxRoleDrawLottoChangeEvent"},
    {595, "GCxChallengeSkillRefreshEvent"},
    {612, "GCxGameStartRequest"},
    {613, "GCxGameStartResponse"},
    {614, "SubPveEndLog"},
    {615, "SubPvpEndLog"},
    {616, "SubPvpStartLog"},
    {617, "SubSkillCasting"},
    {618, "GCxRoleBuyDrawLottoCardRequest"},
    {619, "GCxRoleBuyDrawLottoCardResponse"},
    {620, "GCxReceiveCharacterTrialRewardRequest"},
    {621, "GCxReceiveCharacterTrialRewardResponse"},
    {622, "GCxRoleFinishCharacterTrialRequest"},
    {623, "GCxRoleFinishCharacterTrialResponse"},
    {624, "SubCharacterTrialAwardStatusInfo"},
    {625, "GCxCharacterTrialBeginLogRequest"},
    {626, "GCxCharacterTrialBeginLogResponse"},
    {627, "GCxOnPveBattleBreakRequest"},
    {628, "GCxOnPveBattleBreakResponse"},
    {629, "GCxOnPvpBattleBreakRequest"},
    {630, "GCxOnPvpBattleBreakResponse"},
    {631, "GCxCheckPointFreeDoubleBonusRequest"},
    {632, "GCxGameModuleUnlockLogReportRequest"},
    {633, "SubPropertyList"},
    {634, "SubPveStartLog"},
    {635, "GCxCombatBeginLogRequest"},
    {636, "GCxCleanOutCheckPointRequest"},
    {637, "GCxCleanOutCheckPointResponse"},
};

// Hero and equipment records that the session messages carry as well; they are declared with those.
const std::set<std::string> kDeclaredWithTheSessionMessages = {
    "SubBattleCharacterInfo", "SubCharacterTrialAwardStatusInfo",
    "SubMemberBattleInfo",    "SubPartInfo",
    "SubRolePartSlotInfo",    "SubRoleTreasureInfo",
    "SubTreasureInfo",
};

std::unique_ptr<Quillmere::Protocol::IMessage> Make(int32_t id)
{
    return ILMessageFactory::CreateMessage(id);
}

TEST(ProgressionCatalogue, DeclaresEveryClassOfItsIdsOutsideTheSharedRecords)
{
    std::set<std::string> expected;
    for (const auto& entry : kProgressionIds)
    {
        if (kDeclaredWithTheSessionMessages.count(entry.name) == 0)
        {
            expected.insert(entry.name);
        }
    }
    EXPECT_EQ(DeclaredMessages("progression.proto"), expected);
}

TEST(ProgressionCatalogue, FactoryMakesEveryIdEmptyAndEachRoundTripsWithEveryFieldSet)
{
    ExpectMadeEmptyAndRoundTrips(kProgressionIds, Make, {});
}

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
    ExpectByteCases(kWorkedExamples, kProgressionIds, Make);
}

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
    EXPECT_EQ(JsonText(equip), R"({"targetInfos":[]})");

    Msg::GCxGameResultRequest_RoleInfo role;
    role.SetWinType(-1);
    EXPECT_EQ(JsonText(role), R"({"winType":-1})");

    Msg::GCxTreasureZoneInfoResponse raid;
    raid.SetMaxDamage(int64_t{1} << 40);
    EXPECT_EQ(JsonText(raid), R"({"maxDamage":1099511627776})");
}

TEST(ProgressionContract, WritesAFloatThatIsNotANumberButNotANegativeZero)
{
    Msg::SubPropertyInfo property;
    property.SetPropertyValue(-0.0F);
    EXPECT_EQ(EncodeHex(property), "");
    EXPECT_EQ(JsonText(property), "none");
    property.SetPropertyValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(EncodeHex(property), "15 00 00 C0 7F");
}

}  // namespace
