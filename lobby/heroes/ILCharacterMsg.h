#pragma once

#include "lobby/base/define/ILRequests.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quillmere::UI
{

/// The hero requests. Each is sent with a success handler and no fail callback, so a refused request
/// reaches only the network's general error path and changes nothing here. The handler acts only on an
/// answer of the expected class (the selection on any answer): it applies the answer, then publishes the
/// events, then calls the caller's callback.
class ILCharacterMsg : public ILRequests
{
public:
    /// 266: rewards applied, "CharacterUpgradeSuccess".
    static void SendCharacterUpgradeRequest(std::int64_t characterId, Done callback = {});
    /// 401: rewards applied and shown, "CharacterUpgradeSuccess".
    static void SendSynthesisCharacterRequest(std::int32_t modelId, Done callback = {});
    /// 268: the current hero becomes `characterId`, "CharacterChangeSuccess".
    static void SendSelectCharacterRequest(std::int64_t characterId, Done callback = {});
    /// 324: rewards applied, no event.
    static void SendExchangeCharacterPieceRequest(std::int32_t targetPieceItemId,
                                                  std::int32_t exchangeItemNum, Done callback = {});
    /// 622 with the battle's end log (null: none): the new trial status stored, "CharacterTrialStatusChange".
    static void SendRoleFinishCharacterTrialRequest(
        std::int32_t modelId, bool hasReward,
        std::unique_ptr<Com::Quillmere::Drakmoor2::Protocol::Msg::SubPveEndLog> log, Done callback = {});
    /// 620: rewards applied, the new status stored, rewards shown, "CharacterTrialStatusChange".
    static void SendCharacterTrialRewardRequest(std::int32_t modelId, Done callback = {});
};

}  // namespace Quillmere::UI
