/*
 * Carries messages between the program and an enciphered connection. Sends wait as plain inner
 * envelopes and are enciphered only when the owner's send pump asks for the next frame, while
 * key-exchange steps travel in a queue of their own. Received bytes are cut into envelopes, opened
 * with the current cipher and queued as records, which Dispatch later hands to the waiting
 * callback or a registered handler. Frames that arrive ahead of the session keys are held and
 * released in order once the exchange succeeds. A loss counter, stamped on requests as they go
 * out, decides which callbacks fail after a lost connection.
 */
#include "net/frame/NetMsgRouter.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/frame/MsgParseException.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Drakmoor2::Network
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;

namespace
{

// Steps 1 and 2 carry the exchange itself; an envelope marked 3 is enciphered under the session
// keys.
constexpr std::int32_t kStepGenerateNewPublicKey = 1;
constexpr std::int32_t kStepFirstSymmetricEncrypt = 2;
constexpr std::int32_t kStepLogicSymmetricEncrypt = 3;

// Step answers must never be held back: the exchange can only succeed by processing them, so
// holding one would wait for a success that it has to bring about itself.
bool IsStepAnswer(std::int32_t step)
{
    return step == kStepGenerateNewPublicKey || step == kStepFirstSymmetricEncrypt;
}

}  // namespace

NetMsgRouter::NetMsgRouter(IRouterOwner* owner, std::int32_t maxFrameLength, std::int32_t verificationCode)
    : owner_(owner), maxFrameLength_(maxFrameLength), verificationCode_(verificationCode)
{
}

// Registered handlers survive this, and m_lastSequenceID keeps counting: if the last id was 41,
// the next request takes 42, so a late answer to a dropped request does not meet a new callback
// under the same id straight away.
void NetMsgRouter::Shutdown()
{
    m_sequenceMap.clear();
    m_sendQueue.Clear();
    m_recvQueue.Clear();
    m_cryptoQueue.Clear();
    written_.Clear();
}

void NetMsgRouter::Clear()
{
    m_handlerMap.clear();
    m_errorhandlerMap.clear();
}

void NetMsgRouter::RegisterMsgHandler(std::int32_t id, Handler handler)
{
    if (!handler)
    {
        return;
    }
    // emplace never replaces, so the first handler registered for an id stays in force and a
    // second one is only logged. To swap a handler, unregister the id first.
    if (!m_handlerMap.emplace(id, std::move(handler)).second)
    {
        BDebug::Log("m_handlerMap 注册重复:" + std::to_string(id));
    }
}

void NetMsgRouter::UnRegisterMsgHandler(std::int32_t id)
{
    m_handlerMap.erase(id);
}

void NetMsgRouter::RegisterErrorMsgHandler(std::int32_t id, ErrorHandler handler)
{
    if (!handler)
    {
        return;
    }
    if (!m_errorhandlerMap.emplace(id, std::move(handler)).second)
    {
        BDebug::Log("m_errorhandlerMap 注册重复:" + std::to_string(id));
    }
}

void NetMsgRouter::UnRegisterErrorMsgHandler(std::int32_t id)
{
    m_errorhandlerMap.erase(id);
}

// Returns 0 when neither callback is given, and 0 is what marks a message that expects no answer.
// Real ids therefore run from 1 to 65535 and wrap past 0: after 65535 comes 1. Giving out 0 for a
// request would make HandleMsg skip the callback lookup for its answer.
std::uint16_t NetMsgRouter::GenerateSequenceID(MessageCallBack callback)
{
    if (!callback.success && !callback.fail)
    {
        return 0;
    }
    m_lastSequenceID = m_lastSequenceID == 65535 ? 1 : static_cast<std::uint16_t>(m_lastSequenceID + 1);
    m_sequenceMap[m_lastSequenceID] = std::move(callback);
    return m_lastSequenceID;
}

void NetMsgRouter::SendMsg(std::int32_t msgID, const Quillmere::Protocol::IMessage& message,
                           SuccessCallback success, FailCallback fail, FailureNotice notice)
{
    if (owner_ == nullptr)
    {
        return;
    }
    const auto type = std::to_string(owner_->RouterConnectionType());
    if (owner_->RouterOwnerClosed())
    {
        owner_->ReportFailure(type + " SendMsg Connection Is Not Connected");
        return;
    }
    const auto crypto = owner_->RouterCrypto();
    if (!crypto || !crypto->isCryptoSuccess())
    {
        // No envelope can be made yet; a callback kept now would never be answered.
        BDebug::LogError("SendMsg serializer is failed: " + type + ", msgID=" + std::to_string(msgID));
        return;
    }
    QueuedSend queued;
    if (const auto* raw = dynamic_cast<const Msg::RawMessage*>(&message))
    {
        // The queue needs an envelope of its own because the caller keeps the message, so the
        // content is copied through its byte form. Its request id and opcode go out as the caller
        // set them; queued.sequenceID stays 0, so no loss tracking applies.
        Quillmere::Protocol::MergeFromBytes(queued.raw, Quillmere::Protocol::ToBytes(*raw));
    }
    else
    {
        // The final -1 is sentInEpoch and means not yet written. FailLostRequests leaves such an
        // entry alone, since the message may still go out on the next connection.
        MessageCallBack callback{std::move(success), std::move(fail), msgID, notice, -1};
        queued.sequenceID = GenerateSequenceID(std::move(callback));
        const auto body = ProtobufMsgSerializer::Serialize(msgID, &message);
        queued.raw.SetMessageBody(std::string(body.begin(), body.end()));
        queued.raw.SetMessageType(msgID);
        // A nonzero id makes the message a Request; without callbacks the id is 0 and it goes out
        // as a plain Send.
        queued.raw.SetOpcode(
            static_cast<std::int32_t>(queued.sequenceID != 0 ? ENetOpcode::Request : ENetOpcode::Send));
        queued.raw.SetRequestId(queued.sequenceID);
    }
    m_sendQueue.Enqueue(std::move(queued));
    owner_->SendPendingMessage();
}

void NetMsgRouter::SendRaw(Msg::RawMessage raw)
{
    if (owner_ == nullptr || owner_->RouterOwnerClosed())
    {
        return;
    }
    m_sendQueue.Enqueue(QueuedSend{std::move(raw), 0});
    owner_->SendPendingMessage();
}

void NetMsgRouter::SendPing()
{
    const auto crypto = owner_ != nullptr ? owner_->RouterCrypto() : nullptr;
    if (!crypto || !crypto->isCryptoSuccess())
    {
        BDebug::Log("pingSend error");
        return;
    }
    if (owner_->RouterOwnerClosed())
    {
        owner_->ReportFailure("SendPing Connection Is Not Connected");
        return;
    }
    QueuedSend ping;
    ping.raw.SetOpcode(static_cast<std::int32_t>(ENetOpcode::Ping));
    // Pings draw from the same counter as requests: after request 7 a ping takes 8 and the next
    // request 9. No callback is stored for the ping's id.
    m_lastSequenceID = static_cast<std::uint16_t>(m_lastSequenceID + 1);
    ping.raw.SetRequestId(m_lastSequenceID);
    for (const auto& handler : OnMessagePingSendHandler)
    {
        handler(ping.raw);
    }
    m_sendQueue.Enqueue(std::move(ping));
    owner_->SendPendingMessage();
}

void NetMsgRouter::SendNetCrypto(std::int32_t step, std::vector<std::uint8_t> body)
{
    Msg::EncryptMessage envelope;
    envelope.SetPublicKeyVersion(1);
    envelope.SetConnectStep(step);
    envelope.SetVerificationCode(verificationCode_);
    envelope.SetEncryptMessageBody(std::string(body.begin(), body.end()));
    // Kept apart from m_sendQueue because that queue stands still until the exchange succeeds; a
    // step placed there would wait for the very success it is needed for.
    m_cryptoQueue.Enqueue(
        NetOutMessage{ProtobufMsgSerializer::TranslateSendMsg(ProtobufMsgSerializer::kEnvelopeId, envelope)});
    if (owner_ != nullptr)
    {
        owner_->SendPendingMessage();
    }
}

std::optional<NetOutMessage> NetMsgRouter::GetPendingSend()
{
    const auto crypto = owner_ != nullptr ? owner_->RouterCrypto() : nullptr;
    // Checked before anything is dequeued, so messages stay queued in order while keys are being
    // exchanged.
    if (!crypto || !crypto->isCryptoSuccess())
    {
        return std::nullopt;
    }
    auto queued = m_sendQueue.TryDequeue();
    if (!queued)
    {
        return std::nullopt;
    }
    const auto sequenceID = queued->sequenceID;
    auto envelope = crypto->getEncryptMessge(std::move(queued->raw));
    if (!envelope)
    {
        return std::nullopt;
    }
    if (sequenceID != 0)
    {
        // The epoch is taken when the frame is handed out, not when the request was queued. The
        // callback map belongs to the main thread, so the pair goes through a queue and
        // FailLostRequests applies it there.
        written_.Enqueue({sequenceID, lossEpoch_.load(std::memory_order_acquire)});
    }
    return NetOutMessage{
        ProtobufMsgSerializer::TranslateSendMsg(ProtobufMsgSerializer::kEnvelopeId, *envelope)};
}

std::optional<NetOutMessage> NetMsgRouter::GetPendingCryptoSend()
{
    return m_cryptoQueue.TryDequeue();
}

void NetMsgRouter::HandleError(std::int32_t error, std::string_view what)
{
    owner_->ReportFailure("receive error " + std::to_string(error) + ": " + std::string(what));
    owner_->CloseOnBadInput();
}

void NetMsgRouter::OpenAndQueue(const Msg::EncryptMessage& envelope, const NetCryptoManager& crypto)
{
    // The flag has to be read before the cipher. Session ciphers are published before the flag is
    // set, so a true flag guarantees that the cipher fetched next is the session one; in the
    // opposite order a step cipher could be paired with a true flag.
    const bool done = crypto.isCryptoSuccess();
    const auto cipher = crypto.getCurrentCryptoInfo();
    if (!cipher)
    {
        throw MsgParseException("frame before the key exchange started");
    }
    NetworkMessage record;
    if (!ProtobufMsgSerializer::OpenEnvelope(envelope, *cipher, done, owner_->RouterConnectionType(), record))
    {
        return;
    }
    if (record.Opcode == ENetOpcode::Pong)
    {
        for (const auto& handler : OnMessagePingHandler)
        {
            handler(record);
        }
    }
    // Pongs are queued too, after their handlers have run on this thread, so
    // OnMessageDispatchedHandler also sees them on the main thread.
    m_recvQueue.Enqueue(std::move(record));
}

void NetMsgRouter::RecvData(DM2System::ByteBuffer& buffer)
{
    if (owner_ == nullptr)
    {
        buffer.SkipBytes(buffer.ReadableBytes());
        return;
    }
    try
    {
        while (buffer.IsReadable())
        {
            const std::int32_t before = buffer.ReaderIndex();
            auto envelope = ProtobufMsgSerializer::ReadFrame(buffer, maxFrameLength_);
            if (!envelope)
            {
                // Only part of the frame has arrived. Rewinding to its start lets the next call
                // read it again from the beginning once more bytes are there.
                buffer.SetReaderIndex(before);
                return;
            }
            const auto crypto = owner_->RouterCrypto();
            if (!crypto)
            {
                throw MsgParseException("frame before the key exchange started");
            }
            // A frame marked step 3 is held until the exchange succeeds. When the owner holds
            // every early frame, so is one with any other step except 1 and 2.
            const bool early = !crypto->isCryptoSuccess() &&
                               (envelope->ConnectStep() == kStepLogicSymmetricEncrypt ||
                                (owner_->HoldsEveryEarlyFrame() && !IsStepAnswer(envelope->ConnectStep())));
            if (early)
            {
                // Enciphered under keys the main thread has not installed yet: wait for them.
                heldBytes_ += buffer.ReaderIndex() - before;
                // The limit applies to the sum of held frames, not to each one. With a limit of 4
                // MiB, frames of 3 MiB and 1 MiB are kept, and one further frame closes the
                // connection.
                if (heldBytes_ > maxFrameLength_)
                {
                    throw MsgParseException("too many frames ahead of the key exchange");
                }
                held_.push_back(std::move(envelope));
                continue;
            }
            // Held frames arrived before this one, so they are queued first to keep arrival order.
            if (!held_.empty())
            {
                ReleaseHeldFrames();
            }
            OpenAndQueue(*envelope, *crypto);
        }
    }
    catch (const std::exception& error)
    {
        // After a parse error the start of the next frame is unknown, so the rest of the buffer is
        // dropped along with the held frames. Records queued earlier still reach Dispatch.
        buffer.SkipBytes(buffer.ReadableBytes());
        held_.clear();
        heldBytes_ = 0;
        HandleError(kParseError, error.what());
    }
}

void NetMsgRouter::ReleaseHeldFrames()
{
    const auto crypto = owner_ != nullptr ? owner_->RouterCrypto() : nullptr;
    if (!crypto || !crypto->isCryptoSuccess() || held_.empty())
    {
        return;
    }
    // Moved to a local and the byte count reset before opening, so no frame can be released twice.
    // If one fails to open, those after it are dropped with the local list.
    auto held = std::move(held_);
    held_.clear();
    heldBytes_ = 0;
    try
    {
        for (const auto& envelope : held)
        {
            OpenAndQueue(*envelope, *crypto);
        }
    }
    catch (const std::exception& error)
    {
        HandleError(kParseError, error.what());
    }
}

// First applies the marks left by GetPendingSend, then fails requests written before the latest
// loss. A request written in epoch 0 fails once the counter reaches 1, while one written in epoch
// 1 after a reconnect stays, as does an unsent one at -1. A mark whose request was already
// answered finds no entry and is discarded.
void NetMsgRouter::FailLostRequests()
{
    while (auto written = written_.TryDequeue())
    {
        auto found = m_sequenceMap.find(written->first);
        if (found != m_sequenceMap.end() && found->second.sentInEpoch < 0)
        {
            found->second.sentInEpoch = written->second;
        }
    }
    const auto epoch = lossEpoch_.load(std::memory_order_acquire);
    if (epoch == lossEpochSeen_)
    {
        return;
    }
    lossEpochSeen_ = epoch;
    // Collected first and called after the loop, because a fail callback may send again or shut
    // the router down and so change the map being walked.
    std::vector<std::pair<std::int32_t, MessageCallBack>> lost;
    for (auto it = m_sequenceMap.begin(); it != m_sequenceMap.end();)
    {
        if (it->second.sentInEpoch >= 0 && it->second.sentInEpoch < epoch)
        {
            lost.emplace_back(it->first, std::move(it->second));
            it = m_sequenceMap.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto& [sequence, callback] : lost)
    {
        NetworkMessage record;
        record.SequenceID = static_cast<std::uint16_t>(sequence);
        record.msgTypeID = callback.msgTypeID;
        if (callback.fail)
        {
            callback.fail(kConnectionLostResult, record);
        }
    }
}

void NetMsgRouter::Dispatch()
{
    if (owner_ != nullptr)
    {
        owner_->SendPendingMessage();
    }
    FailLostRequests();
    while (auto record = m_recvQueue.TryDequeue())
    {
        HandleMsg(*record);
        for (const auto& handler : OnMessageDispatchedHandler)
        {
            handler(*record);
        }
    }
}

// The message type is the key when it is set. For type 0 the body's class decides: 1, 2 or 3 for
// the envelope kinds, -1 for no body, and 0, with a log line, for anything else.
std::int32_t NetMsgRouter::HandlerKey(const NetworkMessage& record) const
{
    if (record.MessageType != 0)
    {
        return record.MessageType;
    }
    if (!record.MessageBody)
    {
        return -1;
    }
    if (dynamic_cast<const Msg::EncryptMessage*>(record.MessageBody.get()) != nullptr)
    {
        return 2;
    }
    if (dynamic_cast<const Msg::EncryptMiddleMessage*>(record.MessageBody.get()) != nullptr)
    {
        return 3;
    }
    if (dynamic_cast<const Msg::RawMessage*>(record.MessageBody.get()) != nullptr)
    {
        return 1;
    }
    const Quillmere::Protocol::IMessage& body = *record.MessageBody;
    BDebug::LogError(std::string("无法找到MsgHandler:") + typeid(body).name());
    return 0;
}

void NetMsgRouter::HandleMsg(const NetworkMessage& record)
{
    const std::int32_t resultType = record.DM2NetMessageObject ? record.DM2NetMessageObject->ResultType() : 0;
    if (record.SequenceID != 0)
    {
        auto found = m_sequenceMap.find(record.SequenceID);
        if (found != m_sequenceMap.end())
        {
            // Taken out of the map before it runs, so the callback can send new requests freely
            // and a repeated answer cannot call it twice.
            MessageCallBack callback = std::move(found->second);
            m_sequenceMap.erase(found);
            if (resultType != 0)
            {
                owner_->CountErrorAnswer();
                NetworkMessage failed = record;
                failed.msgTypeID = callback.msgTypeID;
                if (callback.fail)
                {
                    callback.fail(resultType, failed);
                }
                if (callback.notice == FailureNotice::Announce)
                {
                    Quillmere::Core::EventsManager::Publish("NetFailCallbackEvent", std::any(failed));
                }
            }
            else if (callback.success)
            {
                callback.success(record.MessageBody);
            }
            return;
        }
    }
    // Reached by records without a waiting callback, including those whose sequence id matches
    // none. These opcodes have no handler of their own and end here.
    switch (record.Opcode)
    {
        case ENetOpcode::Ping:
        case ENetOpcode::Pong:
        case ENetOpcode::Subscribe:
        case ENetOpcode::Unsubscribe:
            return;
        default:
            break;
    }
    const std::int32_t key = HandlerKey(record);
    // A nonzero result goes only to the error handlers; the normal handler of the same key is not
    // called, so it never has to check the result code.
    if (resultType != 0)
    {
        auto found = m_errorhandlerMap.find(key);
        if (found != m_errorhandlerMap.end())
        {
            found->second(resultType, record);
        }
        return;
    }
    auto found = m_handlerMap.find(key);
    if (found != m_handlerMap.end())
    {
        found->second(record);
    }
}

}  // namespace Drakmoor2::Network
