#pragma once

#include "lobby/base/define/ILRequests.h"

#include "generated/protocol/commerce.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::UI
{

/// The item messages: the server's reward push, the "read" mark of new items and the drawing-piece
/// exchange. Requests carry a success action only; a refusal reaches the network's common failure
/// path and changes nothing here.
class ILItemMsg : public ILRequests
{
public:
    using ReadDone = Heard<Com::Quillmere::Drakmoor2::Protocol::Msg::GCxSetItemReadReponse>;

    static void Init();
    static void Destroy();

    static void SendGCxSetItemReadRequest(std::int32_t itemId, ReadDone success = {});
    static void SendGCxSetItemReadRequestByList(std::vector<std::int64_t> itemIds, ReadDone success = {});
    /// On the answer: applies and shows the reward, announces the exchange, then `success`.
    static void SendExchangeDrawingPieceRequest(std::int32_t targetItemId, std::int32_t exchangeItemNum,
                                                Done success = {});
};

}  // namespace Quillmere::UI
