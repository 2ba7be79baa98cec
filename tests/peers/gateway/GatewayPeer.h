#pragma once

#include "tests/peers/gateway/RsaTestKey.h"

#include "generated/protocol/envelope.dm.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dm::tests::peers
{

/// How the peer writes and what it holds back.
struct GatewayPeerOptions
{
    /// Cipher kinds of the step-2 answer: the client's sends and the client's receives (0, 2 or 3).
    std::int32_t clientSendNid = 3;
    std::int32_t clientReceiveNid = 3;
    /// How many cipher entries the step-2 answer carries (the protocol wants exactly two).
    int step2Entries = 2;
    /// Every frame is written in pieces of this many bytes (0: whole).
    std::size_t splitEvery = 0;
    /// The frames answering one client frame go out in one write.
    bool coalesce = false;
    /// Answers nothing once the key exchange is done: no pongs, no answers.
    bool silent = false;
    /// Bind to ::1 instead of 127.0.0.1.
    bool ipv6 = false;
};

/// A scripted loopback gateway: real framing, the two-step key exchange with its own RSA key pair and
/// DES or triple-DES session ciphers, requests, answers, pushes and ping / pong. One client at a
/// time; a new connection starts a fresh exchange. Everything runs on its own thread.
class GatewayPeer
{
public:
    using Raw = Com::Quillmere::Framework::Protocol::Msg::RawMessage;
    /// The answers to one request of the client (opcode not 67).
    using Script = std::function<std::vector<Raw>(const Raw& request)>;

    explicit GatewayPeer(GatewayPeerOptions options = {});
    ~GatewayPeer();
    GatewayPeer(const GatewayPeer&) = delete;
    GatewayPeer& operator=(const GatewayPeer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Host() const { return options_.ipv6 ? "::1" : "127.0.0.1"; }
    /// The key the client packages as "public".
    const std::string& ClientPublicKey() const { return firstKey_.PublicXml(); }

    void SetScript(Script script);
    /// Sent, enciphered, as soon as the exchange is done (or at once when it is).
    void Push(Raw message);
    /// Bytes written as they are (bad-input tests).
    void SendBytes(std::vector<std::uint8_t> bytes);
    void DropConnection();
    /// Sent enciphered under a key the client was never given (one its cipher cannot open).
    void SendUnderWrongKey(Raw message);

    bool WaitForExchanges(int count, int timeoutMs) const;
    int Exchanges() const { return exchanges_.load(); }
    int PingsAnswered() const { return pings_.load(); }
    std::vector<Raw> Received() const;
    /// The verification value of the last step seen.
    std::int32_t LastVerificationCode() const { return lastVerification_.load(); }
    std::string LastError() const;

    /// The session cipher of one direction, as the peer made it (for known-answer checks).
    static std::vector<std::uint8_t> MakeKey(std::int32_t nid);

private:
    struct Session;
    void Run();
    void Serve(int fd);
    bool HandleFrame(Session& session, const Com::Quillmere::Framework::Protocol::Msg::EncryptMessage& frame,
                     std::vector<std::vector<std::uint8_t>>& out);
    void Write(int fd, const std::vector<std::vector<std::uint8_t>>& frames) const;
    std::vector<std::uint8_t> Seal(const Session& session, const Raw& raw) const;
    void Fail(std::string what);

    const GatewayPeerOptions options_;
    RsaTestKey firstKey_;
    RsaTestKey secondKey_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> exchanges_{0};
    std::atomic<int> pings_{0};
    std::atomic<std::int32_t> lastVerification_{0};
    std::atomic<bool> drop_{false};

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    Script script_;                                 // guarded by lock_
    std::deque<Raw> pushes_;                        // guarded by lock_
    std::deque<Raw> wrongKey_;                      // guarded by lock_
    std::deque<std::vector<std::uint8_t>> inject_;  // guarded by lock_
    std::vector<Raw> received_;                     // guarded by lock_
    std::string lastError_;                         // guarded by lock_
};

}  // namespace dm::tests::peers
