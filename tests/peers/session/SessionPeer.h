#pragma once

#include "net/buffer/ByteBuffer.h"
#include "net/frame/CryptoInfo.h"

#include "tests/peers/session/RsaTestKey.h"

#include "generated/protocol/envelope.dm.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace dm::tests::peers
{

/// What the server side of a session offers and how it answers.
struct SessionPeerOptions
{
    /// Cipher kinds of the step-2 answer: the client's sends and the client's receives (0, 2 or 3).
    std::int32_t clientSendNid = 3;
    std::int32_t clientReceiveNid = 3;
    /// How many cipher entries the step-2 answer carries (the protocol wants exactly two).
    int step2Entries = 2;
    /// Answers nothing once the key exchange is done: no pongs, no answers.
    bool silent = false;
    /// The RSA key the client packages, as PEM; empty: one made afresh.
    std::filesystem::path firstKeyFile;
};

/// The transport-neutral half of a loopback server: envelope frames, the two-step key exchange with
/// its own RSA key pairs and DES or triple-DES session ciphers, sealing and opening, the script of
/// answers, pushes and pongs. A transport feeds it the bytes of one client connection and writes the
/// frames it gives back. The script, pushes and records may be used from any thread.
class SessionPeer
{
public:
    using Raw = Com::Quillmere::Framework::Protocol::Msg::RawMessage;
    /// The answers to one request of the client (opcode not 67).
    using Script = std::function<std::vector<Raw>(const Raw& request)>;
    using Bytes = std::vector<std::uint8_t>;

    /// One client connection: a new connection starts a fresh exchange.
    class Session
    {
    public:
        bool Exchanged() const { return stage_ == 2; }

    private:
        friend class SessionPeer;
        int stage_ = 0;  // 0: waiting for step 1, 1: for step 2, 2: done
        std::shared_ptr<const Drakmoor2::Network::CryptoInfo> receive_;  // the client's sends
        std::shared_ptr<const Drakmoor2::Network::CryptoInfo> send_;     // the client's receives
        Drakmoor2::DM2System::ByteBuffer buffer_;                        // bytes not yet framed
    };

    explicit SessionPeer(SessionPeerOptions options = {});
    SessionPeer(const SessionPeer&) = delete;
    SessionPeer& operator=(const SessionPeer&) = delete;

    /// The key the client packages as "public".
    const std::string& ClientPublicKey() const { return firstKey_->PublicXml(); }

    void SetScript(Script script);
    /// Sent, enciphered, as soon as the exchange is done (or at once when it is).
    void Push(Raw message);
    /// Sent enciphered under a key the client was never given (one its cipher cannot open).
    void SendUnderWrongKey(Raw message);

    /// Bytes of the client: every whole frame is handled and the frames to answer with are appended
    /// to `out`. False when the client broke the protocol (LastError says how); the transport drops it.
    bool Feed(Session& session, std::span<const std::uint8_t> bytes, std::vector<Bytes>& out);
    /// What waited for the exchange (frames under a wrong key, then pushes), once it is done.
    void TakeDue(Session& session, std::vector<Bytes>& out);
    /// One message enciphered for a session whose exchange is done (answers sent later than the
    /// request that caused them).
    Bytes SealFor(const Session& session, const Raw& raw) const { return Seal(session, raw); }

    bool WaitForExchanges(int count, int timeoutMs) const;
    int Exchanges() const { return exchanges_.load(); }
    int PingsAnswered() const { return pings_.load(); }
    std::vector<Raw> Received() const;
    /// The verification value of the last step seen.
    std::int32_t LastVerificationCode() const { return lastVerification_.load(); }
    std::string LastError() const;
    void Fail(std::string what);

    /// A session key of the kind, with odd parity (for known-answer checks).
    static Bytes MakeKey(std::int32_t nid);

private:
    bool HandleFrame(Session& session, const Com::Quillmere::Framework::Protocol::Msg::EncryptMessage& frame,
                     std::vector<Bytes>& out);
    bool AnswerStep(Session& session, const Com::Quillmere::Framework::Protocol::Msg::EncryptMessage& frame,
                    std::vector<Bytes>& out);
    Bytes Seal(const Session& session, const Raw& raw) const;
    Bytes SealUnderWrongKey(const Session& session, const Raw& raw) const;

    const SessionPeerOptions options_;
    std::unique_ptr<RsaTestKey> firstKey_;
    RsaTestKey secondKey_;
    std::atomic<int> exchanges_{0};
    std::atomic<int> pings_{0};
    std::atomic<std::int32_t> lastVerification_{0};

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    Script script_;              // guarded by lock_
    std::deque<Raw> pushes_;     // guarded by lock_
    std::deque<Raw> wrongKey_;   // guarded by lock_
    std::vector<Raw> received_;  // guarded by lock_
    std::string lastError_;      // guarded by lock_
};

}  // namespace dm::tests::peers
