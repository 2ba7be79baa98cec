#pragma once

#include "core/events/EventData.h"

#include "net/frame/NetworkMessage.h"

#include "lobby/base/define/ILRequests.h"
#include "lobby/base/tables/ErrorTexts.h"

#include "generated/protocol/session.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillmere::UI
{

class ILSubscriber;

/// The player's requests and server pushes, and the one road by which a server result code reaches the
/// player (`ErrorTip`). Every send goes through the lobby's network facade, which drops it silently
/// without a connection; a success callback runs only for an answer of the expected class, after it
/// was stored. Main thread.
class ILPlayerMsg : public ILRequests
{
public:
    /// The error table, the game-server verification, the kick and battle-link handlers, the failed
    /// requests and the pushes 596, 598, 603 and 605. Destroy undoes each.
    static void Init();
    static void Destroy();

    static void SendRoleInfoRequest(std::int64_t roleId, Done success = {}, Fail fail = {});
    /// Change type 1 renames (the name as typed, the current sex, head 0); 2 changes the head icon
    /// (empty name, sex 0). The server decides what it takes; "RoleInfoChange" follows its answer.
    static void SendChangeRoleBasicRequset(std::int32_t changeType, const std::string& name, std::int32_t sex,
                                           std::int32_t headIconId, Done success = {});
    static void SendGetAllRoleUnlockHeadIconIdRequest(Done success = {}, Fail fail = {});
    /// The battle link (193) after each verified game-server key exchange; the battle servers its answer
    /// names (as the link record's push does) are handed to the ping probe.
    static void SendBattleListRequest();
    /// Pause (0) or resume (1); `type` 1 while a platform screen is open.
    static void SendSwitchBackGroundRequest(std::int64_t roleId, std::int32_t state, std::int32_t type);
    static void SendBuyGoldInfo(Done success = {}, Fail fail = {});
    /// `buyType` 1 the free purchase, 2 paid with diamonds.
    static void BuyGoldRequest(std::int32_t buyType, Done success = {});
    static void SendGameModuleUnlockLogReportRequest(std::int32_t moduleId);

    /// Shows a server result code as the error table says: a top alert for type 1, else a box whose
    /// button quits for 11, 12 and 4501; nothing for 9, 10 and 401 (the maintenance window's) and
    /// nothing but a log line for a code without a row.
    static void ErrorTip(std::int32_t code);
    /// Whether ErrorTip has something of its own to say for the code (a row of the error table).
    static bool HasErrorTip(std::int32_t code);
    /// The one default notice of a failed request (its "NetFailCallbackEvent"): the error tip of a
    /// server's code, a box naming the request for a code without a row, for no answer in time (its
    /// result not known yet) and for an answer of the wrong class; nothing for a lost connection,
    /// whose reconnect road tells the player.
    static void FailureTip(std::int32_t requestId, std::int32_t code);
    /// What the player calls the request in a notice ("The purchase"); a request without a name of
    /// its own is "The request".
    static std::string RequestName(std::int32_t requestId);

    static void HandleErrorCode(Quillmere::Core::EventData& ev);
    static void HandleGCxKickClientErrorCB(std::int32_t resultCode,
                                           const Drakmoor2::Network::NetworkMessage& message);
    static void HandleSubBattleLinkInfo(const Drakmoor2::Network::NetworkMessage& message);
    /// Sends the battle link, then starts the game log-in when the gateway is online at the gate.
    static void GameServerVerifySuccessHandler();

    /// What the messages hand to the log-in road, which fills it when it starts.
    struct LoginRoad
    {
        Done sendLogin;
        Heard<Com::Quillmere::Drakmoor2::Protocol::Msg::SubPopUpNoticeData> openLoginNotice;
    };
    static inline LoginRoad loginRoad;

private:
    /// The one toggle of the handlers Init hooks and Destroy unhooks.
    static ILSubscriber& Hooks();
    static void Hook(bool on);

    static inline std::unique_ptr<dm::lobby::tables::ErrorTexts> _errorcfgdic;
};

}  // namespace Quillmere::UI
