#pragma once

#include "net/frame/NetCryptoManager.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Drakmoor2::Network
{

/// What a router needs of the connection it serves.
class IRouterOwner
{
public:
    virtual ~IRouterOwner() = default;

    virtual std::uint32_t RouterConnectionType() const = 0;
    /// True once closed (before the next connect).
    virtual bool RouterOwnerClosed() const = 0;
    /// The key exchange of the current connect attempt; none before the first. Any thread.
    virtual std::shared_ptr<NetCryptoManager> RouterCrypto() const = 0;
    /// True where every frame but the two step answers must wait for the keys (the battle link);
    /// elsewhere only frames marked as enciphered under the session keys wait.
    virtual bool HoldsEveryEarlyFrame() const = 0;
    /// Writes what is queued, as far as the connection's state allows.
    virtual void SendPendingMessage() = 0;
    /// Logs a failure of this connection.
    virtual void ReportFailure(std::string_view text) = 0;
    /// Ends the connection as lost because its bytes made no sense (any thread).
    virtual void CloseOnBadInput() = 0;
    /// One more answer with a non-zero result code.
    virtual void CountErrorAnswer() = 0;
};

}  // namespace Drakmoor2::Network
