/*
 * Plays the server side of an encrypted session without doing any socket work. Feed takes received
 * bytes, cuts them into frames and passes them to HandleFrame, which sends the first two to
 * AnswerStep for the key exchange and decrypts later ones as requests for the script. TakeDue adds
 * messages queued by other threads once the exchange is done. Both append finished frames to a
 * list for the caller to send. Each Session keeps its own buffer, stage and ciphers, while script,
 * queues and records are shared by all sessions under lock_.
 */
#include "tests/peers/session/SessionPeer.h"

#include "core/crypto/SecureRandom.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include <chrono>
#include <stdexcept>

namespace dm::tests::peers
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
using Drakmoor2::Network::NetCryptoManager;
using Drakmoor2::Network::ProtobufMsgSerializer;

namespace
{

// Both key-exchange steps must decrypt to exactly these bytes, or AnswerStep refuses the session.
const std::vector<std::uint8_t> kStepPlain{0x03, 0x00, 0x12, 0x00};
constexpr std::int32_t kMaxFrame = 4 * 1024 * 1024;

std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string AsText(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> Frame(std::int32_t step, const std::vector<std::uint8_t>& body)
{
    Msg::EncryptMessage envelope;
    envelope.SetConnectStep(step);
    envelope.SetEncryptMessageBody(AsText(body));
    return ProtobufMsgSerializer::TranslateSendMsg(ProtobufMsgSerializer::kEnvelopeId, envelope);
}

// Copies by encoding the message and merging it back, so the copy can be kept or handed out
// independently of the source.
SessionPeer::Raw Clone(const SessionPeer::Raw& raw)
{
    SessionPeer::Raw copy;
    Quillmere::Protocol::MergeFromBytes(copy, Quillmere::Protocol::ToBytes(raw));
    return copy;
}

}  // namespace

// The length follows the cipher: 24 bytes for triple DES, 8 for DES and none for any other nid.
SessionPeer::Bytes SessionPeer::MakeKey(std::int32_t nid)
{
    Bytes key(nid == NetCryptoManager::NID_3DES ? 24 : nid == NetCryptoManager::NID_DES ? 8 : 0);
    dm::core::SecureRandom::Fill(key);
    for (auto& byte : key)
    {
        // Odd parity, as DES keys are meant to have.
        byte =
            static_cast<std::uint8_t>((byte & 0xFE) | ((__builtin_popcount(byte & 0xFE) & 1) == 0 ? 1 : 0));
    }
    return key;
}

// The first key comes from the named file, or is generated when no file is named. It reads
// options_ and not the moved-from parameter, so options_ must be declared before firstKey_ in the
// class.
SessionPeer::SessionPeer(SessionPeerOptions options)
    : options_(std::move(options)),
      firstKey_(options_.firstKeyFile.empty() ? std::make_unique<RsaTestKey>(1024)
                                              : std::make_unique<RsaTestKey>(options_.firstKeyFile)),
      secondKey_(1024)
{
}

void SessionPeer::SetScript(Script script)
{
    std::lock_guard guard(lock_);
    script_ = std::move(script);
}

void SessionPeer::Push(Raw message)
{
    std::lock_guard guard(lock_);
    pushes_.push_back(std::move(message));
}

void SessionPeer::SendUnderWrongKey(Raw message)
{
    std::lock_guard guard(lock_);
    wrongKey_.push_back(std::move(message));
}

// The count runs over all sessions since the peer was made, so a test waiting for a reconnect asks
// for the higher total. False means the time ran out.
bool SessionPeer::WaitForExchanges(int count, int timeoutMs) const
{
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return exchanges_.load() >= count; });
}

std::vector<SessionPeer::Raw> SessionPeer::Received() const
{
    std::lock_guard guard(lock_);
    std::vector<Raw> copy;
    for (const auto& raw : received_)
    {
        copy.push_back(Clone(raw));
    }
    return copy;
}

std::string SessionPeer::LastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}

void SessionPeer::Fail(std::string what)
{
    std::lock_guard guard(lock_);
    lastError_ = std::move(what);
}

// Wraps the message in three layers: the middle message, encryption with the session's send
// cipher, and an envelope marked as step 3. The cipher must already exist. The middle message
// takes ownership of what it is given, hence the clone.
SessionPeer::Bytes SessionPeer::Seal(const Session& session, const Raw& raw) const
{
    Msg::EncryptMiddleMessage middle;
    middle.SetMessage(std::make_unique<Raw>(Clone(raw)));
    const auto plain = ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &middle);
    return Frame(3, NetCryptoManager::getEncryptInfio(*session.send_, plain));
}

// Copies only the opcode, since the client is not meant to be able to read the message.
SessionPeer::Bytes SessionPeer::SealUnderWrongKey(const Session& session, const Raw& raw) const
{
    Msg::EncryptMiddleMessage middle;
    middle.MutableMessage().SetOpcode(raw.Opcode());
    const auto plain = ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &middle);
    while (true)
    {
        // A random key may still open the body with valid padding: draw until the client's cannot.
        std::string why;
        std::vector<std::uint8_t> iv(8);
        dm::core::SecureRandom::Fill(iv);
        // Uses the same first argument, 4, and the same nid as the real send cipher, so only the
        // key and the initialisation vector differ.
        auto other =
            NetCryptoManager::createCryptoInfo(4, session.send_->nid, MakeKey(session.send_->nid), iv, why);
        const auto sealed = NetCryptoManager::getEncryptInfio(*other, plain);
        try
        {
            // The result is dropped; what matters is whether the real cipher throws. If it does
            // not, another key is drawn.
            NetCryptoManager::getDecryptInfio(*session.send_, sealed);
        }
        catch (const std::exception&)
        {
            return Frame(3, sealed);
        }
    }
}

// Before the exchange is complete the queues are left alone, so early messages wait. The queues
// belong to the peer, so the first ready session to call this takes everything in them.
void SessionPeer::TakeDue(Session& session, std::vector<Bytes>& out)
{
    if (!session.Exchanged())
    {
        return;
    }
    std::lock_guard guard(lock_);
    // For nid 0 MakeKey returns an empty key, so there is no wrong key to draw and the messages
    // stay queued. Otherwise they go out ahead of the ordinary pushes.
    while (!wrongKey_.empty() && session.send_->nid != 0)
    {
        out.push_back(SealUnderWrongKey(session, wrongKey_.front()));
        wrongKey_.pop_front();
    }
    while (!pushes_.empty())
    {
        out.push_back(Seal(session, pushes_.front()));
        pushes_.pop_front();
    }
}

// One call may complete several frames or none; a partial frame stays in the buffer for the next
// call. False means the session failed, with the reason in LastError.
bool SessionPeer::Feed(Session& session, std::span<const std::uint8_t> bytes, std::vector<Bytes>& out)
{
    session.buffer_.WriteBytes(bytes);
    try
    {
        while (auto frame = ProtobufMsgSerializer::ReadFrame(session.buffer_, kMaxFrame))
        {
            if (!HandleFrame(session, *frame, out))
            {
                return false;
            }
        }
    }
    catch (const std::exception& error)
    {
        // Exceptions from framing, RSA and the session ciphers end up here, so the methods below
        // can throw instead of reporting.
        Fail(error.what());
        return false;
    }
    session.buffer_.Slice();
    return true;
}

// Stage 0 expects step 1 under the first RSA key, and stage 1 expects step 2 under the second key,
// which the first answer delivered. The step and key version are tested before the costlier
// decryption.
bool SessionPeer::AnswerStep(Session& session, const Msg::EncryptMessage& frame, std::vector<Bytes>& out)
{
    const auto& key = session.stage_ == 0 ? *firstKey_ : secondKey_;
    lastVerification_ = frame.VerificationCode();
    if (frame.ConnectStep() != session.stage_ + 1 || frame.PublicKeyVersion() != 1 ||
        key.Decrypt(AsBytes(frame.EncryptMessageBody())) != kStepPlain)
    {
        Fail("unexpected key-exchange step");
        return false;
    }
    Msg::EncryptMiddleMessage answer;
    if (session.stage_ == 0)
    {
        // step 1: the second RSA key, under which the client sends its step 2.
        answer.MutableAsymmetricInfo().SetPublicKey(secondKey_.PublicXml());
        answer.SymmetricInfos().emplace_back().SetNid(options_.clientSendNid);
    }
    else
    {
        // step 2: the two session ciphers, the client's sends first, both in plain.
        std::string why;
        // Entry 0 is what the client sends with, so it becomes this side's receive cipher, and
        // entry 1 becomes the send cipher. Further entries are sent but not kept. With fewer than
        // two, a cipher stays unset and HandleFrame reports it at the next frame.
        for (int i = 0; i < options_.step2Entries; ++i)
        {
            const std::int32_t nid = i == 0 ? options_.clientSendNid : options_.clientReceiveNid;
            auto sessionKey = MakeKey(nid);
            // Nid 0 gets an empty vector to match its empty key; the others get 8 bytes.
            std::vector<std::uint8_t> iv(nid == 0 ? 0 : 8);
            dm::core::SecureRandom::Fill(iv);
            auto& entry = answer.SymmetricInfos().emplace_back();
            entry.SetNid(nid);
            entry.SetKey(AsText(sessionKey));
            entry.SetIv(AsText(iv));
            if (i < 2)
            {
                auto info = NetCryptoManager::createCryptoInfo(3 + i, nid, sessionKey, iv, why);
                (i == 0 ? session.receive_ : session.send_) = std::move(info);
            }
        }
    }
    // The answers carry the step they answer: the battle connection holds any other early frame.
    out.push_back(Frame(session.stage_ + 1,
                        ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &answer)));
    // Advanced only after the answer is built, because its step number is taken from the old
    // stage.
    ++session.stage_;
    if (session.stage_ == 2)
    {
        {
            std::lock_guard guard(lock_);
            // Counted under the lock although the counter is atomic; otherwise a waiter that had
            // just tested it could miss the notification and sleep on.
            exchanges_.fetch_add(1);
        }
        changed_.notify_all();
    }
    return true;
}

bool SessionPeer::HandleFrame(Session& session, const Msg::EncryptMessage& frame, std::vector<Bytes>& out)
{
    if (session.stage_ < 2)
    {
        return AnswerStep(session, frame, out);
    }
    if (!session.receive_ || !session.send_)
    {
        Fail("session ciphers missing");
        return false;
    }
    const auto plain =
        NetCryptoManager::getDecryptInfio(*session.receive_, AsBytes(frame.EncryptMessageBody()));
    auto inner = ProtobufMsgSerializer::DeserializeByte(plain);
    // Null for any other message type, so one test covers both a wrong type and a missing message.
    auto* middle = dynamic_cast<Msg::EncryptMiddleMessage*>(inner.get());
    if (middle == nullptr || middle->Message() == nullptr)
    {
        Fail("client frame without a message");
        return false;
    }
    // Refers into inner, which must therefore live until the answers are built.
    const Raw& request = *middle->Message();
    Script script;
    {
        std::lock_guard guard(lock_);
        received_.push_back(Clone(request));
        // The script is copied and run outside the lock, so it may itself call methods such as
        // Push or Received without deadlock. A script set meanwhile applies from the next request.
        script = script_;
    }
    // Tested after recording, so a silent peer still lists what it received; it also still
    // completes the key exchange.
    if (options_.silent)
    {
        return true;
    }
    // Pings are answered here and never reach the script, but they do appear in Received.
    if (request.Opcode() == 67)
    {
        Raw pong;
        pong.SetOpcode(68);
        pong.SetRequestId(request.RequestId());
        out.push_back(Seal(session, pong));
        pings_.fetch_add(1);
        return true;
    }
    // With no script set, the request is recorded and left unanswered, which is not an error.
    if (script)
    {
        for (const auto& answer : script(request))
        {
            out.push_back(Seal(session, answer));
        }
    }
    return true;
}

}  // namespace dm::tests::peers
