#pragma once

#include "generated/protocol/progression.dm.fwd.h"

#include <functional>

namespace Quillmere::UI
{

/// The raid requests. Each success handler acts only on an answer of the expected class; a failure
/// reaches the general error path only.
class ILTreasureRaidMsg
{
public:
    using Callback = std::function<void()>;
    using FinishCallback =
        std::function<void(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFinishResponse&)>;

    ILTreasureRaidMsg() = delete;

    static void SendTreasureZoneInfoRequest(Callback callback = {});
    static void SendTreasureZoneBuyRequest(Callback callback = {});
    /// On success the raid battle starts (`ILTreasureRaidSystem::StartFight`) after the callback.
    static void GetTreasureZoneFightRequest(Callback callback = {});
    static void SendTreasureZoneFinishRequest(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFinishRequest& request,
        FinishCallback callback = {});
    static void SendTreasureZoneMopUpRequest(Callback callback = {});
};

}  // namespace Quillmere::UI
