#pragma once

#include "net/buffer/ByteBuffer.h"
#include "net/frame/IRouterOwner.h"
#include "net/frame/MessageCallBack.h"
#include "net/frame/NetOutMessage.h"
#include "net/frame/NetworkMessage.h"
#include "net/frame/ThreadSafeQueue.h"

#include "generated/protocol/envelope.dm.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Drakmoor2::Network
{

/// Between a connection's bytes and the program: envelopes and queues what is sent, cuts received
/// bytes into records on the receiving thread, and dispatches them on the main thread to the callback
/// of their sequence id or the handler of their message id.
///
/// Threads: RecvData and ReleaseHeldFrames run under the owner's receive lock; GetPending* run under
/// its send lock; everything else runs on the main thread.
class NetMsgRouter
{
public:
    using Handler = std::function<void(const NetworkMessage&)>;
    using ErrorHandler = std::function<void(std::int32_t resultCode, const NetworkMessage&)>;

    /// Result code given to the fail callback of a request whose connection was lost after it went
    /// out, or that was dropped unsent: no answer will come.
    static constexpr std::int32_t kConnectionLostResult = -1;
    /// Error number of received bytes that do not parse.
    static constexpr std::int32_t kParseError = 10022;

    explicit NetMsgRouter(IRouterOwner* owner, std::int32_t maxFrameLength = 4 * 1024 * 1024,
                          std::int32_t verificationCode = 0);

    IRouterOwner* Owner() const { return owner_; }
    void SetOwner(IRouterOwner* owner) { owner_ = owner; }

    /// Receiving thread, right after each pong is parsed.
    std::vector<Handler> OnMessagePingHandler;
    /// Main thread, after each record was handled.
    std::vector<Handler> OnMessageDispatchedHandler;
    /// After a ping was queued.
    std::vector<std::function<void(const Com::Quillmere::Framework::Protocol::Msg::RawMessage&)>>
        OnMessagePingSendHandler;

    void Start() {}
    /// Requested close: pending callbacks dropped (never called), every queue emptied.
    void Shutdown();
    /// Empties both handler maps.
    void Clear();

    void RegisterMsgHandler(std::int32_t id, Handler handler);
    void UnRegisterMsgHandler(std::int32_t id);
    void RegisterErrorMsgHandler(std::int32_t id, ErrorHandler handler);
    void UnRegisterErrorMsgHandler(std::int32_t id);

    /// Queues an application message; a callback makes it a request with a sequence id. Nothing is
    /// queued (and no callback kept) on a closed connection or before its key exchange completed.
    /// A refusal is announced ("NetFailCallbackEvent") after `fail` unless `notice` leaves it to the
    /// sender.
    void SendMsg(std::int32_t msgID, const Quillmere::Protocol::IMessage& message,
                 SuccessCallback success = {}, FailCallback fail = {},
                 FailureNotice notice = FailureNotice::Announce);
    /// Queues an inner envelope as it is, without callbacks.
    void SendRaw(Com::Quillmere::Framework::Protocol::Msg::RawMessage raw);
    void SendPing();
    /// Frames one key-exchange step and queues it on the key-exchange queue.
    void SendNetCrypto(std::int32_t step, std::vector<std::uint8_t> body);

    /// Send-pump side: the next framed application message (enciphered now, under the current keys)
    /// and the next key-exchange step.
    std::optional<NetOutMessage> GetPendingSend();
    std::optional<NetOutMessage> GetPendingCryptoSend();

    /// Receiving thread: every whole frame of the buffer becomes a queued record; a partial frame
    /// stays. Bytes that make no sense close the owner as lost and are discarded.
    void RecvData(DM2System::ByteBuffer& buffer);
    /// Once the session keys are in place: the frames that arrived before them, in order.
    void ReleaseHeldFrames();
    /// The connection was lost: requests already written get kConnectionLostResult at the next
    /// Dispatch. Any thread.
    void NoteConnectionLost() { lossEpoch_.fetch_add(1, std::memory_order_acq_rel); }

    /// Main thread, once a frame: the send pump, then every queued record in arrival order.
    void Dispatch();

    /// Main thread: what is waiting (tests and diagnostics).
    std::size_t PendingCallbackCount() const { return m_sequenceMap.size(); }
    std::uint16_t LastSequenceID() const { return m_lastSequenceID; }

private:
    struct QueuedSend
    {
        Com::Quillmere::Framework::Protocol::Msg::RawMessage raw;
        std::uint16_t sequenceID = 0;
    };

    std::uint16_t GenerateSequenceID(MessageCallBack callback);
    void HandleMsg(const NetworkMessage& record);
    void HandleError(std::int32_t error, std::string_view what);
    void OpenAndQueue(const Com::Quillmere::Framework::Protocol::Msg::EncryptMessage& envelope,
                      const NetCryptoManager& crypto);
    void FailLostRequests();
    std::int32_t HandlerKey(const NetworkMessage& record) const;

    IRouterOwner* owner_;
    const std::int32_t maxFrameLength_;
    const std::int32_t verificationCode_;

    std::map<std::int32_t, Handler> m_handlerMap;
    std::map<std::int32_t, ErrorHandler> m_errorhandlerMap;
    ThreadSafeQueue<NetOutMessage> m_cryptoQueue;
    ThreadSafeQueue<NetworkMessage> m_recvQueue;
    ThreadSafeQueue<QueuedSend> m_sendQueue;
    std::map<std::int32_t, MessageCallBack> m_sequenceMap;
    std::uint16_t m_lastSequenceID = 0;

    // Receive side, under the owner's receive lock.
    std::vector<std::unique_ptr<Com::Quillmere::Framework::Protocol::Msg::EncryptMessage>> held_;
    std::int64_t heldBytes_ = 0;

    // Sequence ids written out, for the send pump to mark (under the send lock, read on main).
    ThreadSafeQueue<std::pair<std::uint16_t, std::int64_t>> written_;
    std::atomic<std::int64_t> lossEpoch_{0};
    std::int64_t lossEpochSeen_ = 0;
};

}  // namespace Drakmoor2::Network
