#pragma once

#include "lobby/base/define/ILRequests.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The lotto requests and the lotto push. Each answer updates the lotto state, applies its rewards and
/// shows them, publishes the feature's event, then runs `success` (which may be empty); `fail` hears a
/// refusal (the state stays as it was). Main thread.
class ILDrawLottoMsg : public ILRequests
{
public:
    /// Registers push 593 (a lotto changed without a request: the advert-paid free draw).
    static void Init();
    static void Destroy();

    /// 285: every lotto, then "DrawLottoFreeTimeUpdate".
    static void SendDrawLottoDataRequest(Done success, Fail fail = {});
    /// 287: a stage award, shown in the common reward window, then "DrawLottoAwardUpdate".
    static void SendDrawLottoStageAwardRequest(std::int32_t lottoId, std::int32_t stageAwardId, Done success,
                                               Fail fail = {});
    /// 289: one or ten draws, shown together in the lotto reveal, then "DrawLottoStateChange".
    static void SendDrawLottoRequest(std::int32_t lottoId, std::int32_t lottoTimes, Done success,
                                     Fail fail = {});
    /// 618: advanced tickets for diamonds, shown in the common reward window, then
    /// "BuyDrawLottoCardSucceed".
    static void SendBuyDrawLottoCardRequest(std::int32_t buyNum, Done success, Fail fail = {});
};

}  // namespace Quillmere::UI
