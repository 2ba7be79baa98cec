#pragma once

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::UI
{

/// The adventure's traffic with the game server: eight requests, each answer applied to the model and
/// the inventory and announced, and the change push 592. An answer of another class does nothing; no
/// request has a failure handler of its own. A request still waiting for its answer is not sent again.
/// Main thread.
class ILAdventureMsg : public ILRequests
{
public:
    /// Registers push 592 and the log-in chain's step 295; Destroy takes both back.
    static void Init();
    static void Destroy();

    static void SendRoleAllAdventureRequest(Done success = {});
    static bool SendUnlockAdventureMapRequest(std::int32_t adventureMapId, Done success = {});
    static bool SendRefreshAdventureEventRequest(std::int64_t eventId, Done success = {});
    static bool SendStartAdventureEventRequest(std::int64_t eventId, bool isSenior,
                                               const std::vector<std::int64_t>& heroIds, Done success = {});
    static bool SendAbandonAdventureEventRequest(std::int64_t eventId, Done success = {});
    static bool SendReceiveAdventureEventAwardRequest(std::int64_t eventId, Done success = {});
    static bool SendBuyAdventureTimesRequest(Done success = {});
    static bool SendUnlockAdventureCharacterNumRequest(std::int32_t adventureMapId, Done success = {});
};

}  // namespace Quillmere::UI
