#pragma once

#include "net/frame/MessageCallBack.h"

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The shop requests and pushes. Each success handler checks the answer's class and ignores anything
/// else; the caller's action runs last. A refusal reaches the network's common failure path and leaves
/// the shops as they were.
class ILShopMsg : public ILRequests
{
public:
    /// Registers pushes 410, 591 and 597.
    static void Init();
    static void Destroy();

    /// 379: every shop. `fail` is for the module's own re-read, which must hear a refusal.
    static void SendGetCommoditiesRequest(Done success = {}, Drakmoor2::Network::FailCallback fail = {});
    /// 377. `fail` hears a refused purchase, one without an answer in time, or an answer of another class.
    static void SendBuyCommodityRequest(std::int32_t commodityId, Done success = {}, std::int32_t count = 1,
                                        Drakmoor2::Network::FailCallback fail = {});
    /// 408: the server's check before a store purchase; `success` once it cleared the commodity.
    static void SendPurchaseCommodityRequest(std::int32_t commodityId, Done success);
    /// 381.
    static void SendRefreshCommoditiesRequest(std::int32_t shopType, Done success = {});
    /// 390.
    static void SendGetShopTimesAwardRequest(Done success = {});
};

}  // namespace Quillmere::UI
