#pragma once

#include "net/frame/NetworkMessage.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Drakmoor2::Network
{

using SuccessCallback = std::function<void(const std::shared_ptr<Quillmere::Protocol::IMessage>&)>;
using FailCallback = std::function<void(std::int32_t resultCode, const NetworkMessage&)>;

/// Who tells the player that a request the server refused failed.
enum class FailureNotice : std::uint8_t
{
    Announce,  ///< the router publishes "NetFailCallbackEvent" after the fail callback
    ByCaller,  ///< the sender has its own policy and announces what it does not handle itself
};

/// The callbacks of one request waiting for its answer.
struct MessageCallBack
{
    SuccessCallback success;
    FailCallback fail;
    std::int32_t msgTypeID = 0;
    FailureNotice notice = FailureNotice::Announce;
    /// Loss count of the router when the request went out; -1 while it waits in the send queue.
    std::int64_t sentInEpoch = -1;
};

}  // namespace Drakmoor2::Network
