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
    static void SendGetCommoditiesRequest(Done success = {}, Fail fail = {});
    /// 377. `fail` hears a refused purchase, one without an answer in time, or an answer of another
    /// class; without one the network's default notice names the purchase.
    static void SendBuyCommodityRequest(std::int32_t commodityId, Done success = {}, std::int32_t count = 1,
                                        Fail fail = {});
    /// 408: the server's check before a store purchase; `success` once it cleared the commodity.
    static void SendPurchaseCommodityRequest(std::int32_t commodityId, Done success);
    /// 381.
    static void SendRefreshCommoditiesRequest(std::int32_t shopType, Done success = {});
    /// 390.
    static void SendGetShopTimesAwardRequest(Done success = {});
};

}  // namespace Quillmere::UI
