#pragma once

#include "lobby/base/define/ILRequests.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <functional>

namespace Quillmere::UI
{

/// The raid requests. Each success handler acts only on an answer of the expected class; a failure
/// reaches the general error path only.
class ILTreasureRaidMsg : public ILRequests
{
public:
    using FinishCallback = Heard<Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFinishResponse>;

    /// Also the log-in chain's step 470.
    static void SendTreasureZoneInfoRequest(Done callback = {}, Fail fail = {});
    static void SendTreasureZoneBuyRequest(Done callback = {});
    /// On success the raid battle starts (`ILTreasureRaidSystem::StartFight`) after the callback.
    static void GetTreasureZoneFightRequest(Done callback = {});
    static void SendTreasureZoneFinishRequest(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFinishRequest& request,
        FinishCallback callback = {});
    static void SendTreasureZoneMopUpRequest(Done callback = {});
};

}  // namespace Quillmere::UI
