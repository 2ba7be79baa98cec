/*
 * Serves a fixed lookup from message id to class name, spelled out as literals rather than asked
 * of a factory, so it can stand as a separate record to compare one against.
 */
#include "tests/protocol/support/CoreIdTable.h"

namespace dm::tests::protocol
{

// The reference stays good until static objects are destroyed at exit, so a caller may keep it
// without copying the map. For an id with no row, at() throws std::out_of_range and find() gives
// end().
const std::map<int32_t, std::string>& CoreIdTable()
{
    // Built once, on the first call, even when several threads make that call together. The ids
    // have gaps (133 is followed by 135), so a loop over a range must expect missing ones. An id
    // listed twice would leave just one of its rows in the map, with no error.
    static const std::map<int32_t, std::string> table = {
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
    return table;
}

}  // namespace dm::tests::protocol
