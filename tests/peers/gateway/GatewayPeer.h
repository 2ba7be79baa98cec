#pragma once

#include "tests/peers/session/SessionPeer.h"

#include <atomic>
#include <cstdint>
#include <deque>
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
    using Raw = SessionPeer::Raw;
    /// The answers to one request of the client (opcode not 67).
    using Script = SessionPeer::Script;

    explicit GatewayPeer(GatewayPeerOptions options = {});
    ~GatewayPeer();
    GatewayPeer(const GatewayPeer&) = delete;
    GatewayPeer& operator=(const GatewayPeer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Host() const { return options_.ipv6 ? "::1" : "127.0.0.1"; }
    /// The key the client packages as "public".
    const std::string& ClientPublicKey() const { return session_.ClientPublicKey(); }

    void SetScript(Script script);
    /// Sent, enciphered, as soon as the exchange is done (or at once when it is).
    void Push(Raw message);
    /// Bytes written as they are (bad-input tests).
    void SendBytes(std::vector<std::uint8_t> bytes);
    void DropConnection();
    /// Sent enciphered under a key the client was never given (one its cipher cannot open).
    void SendUnderWrongKey(Raw message);

    bool WaitForExchanges(int count, int timeoutMs) const
    {
        return session_.WaitForExchanges(count, timeoutMs);
    }
    int Exchanges() const { return session_.Exchanges(); }
    int PingsAnswered() const { return session_.PingsAnswered(); }
    std::vector<Raw> Received() const { return session_.Received(); }
    /// The verification value of the last step seen.
    std::int32_t LastVerificationCode() const { return session_.LastVerificationCode(); }
    std::string LastError() const { return session_.LastError(); }

    /// The session cipher of one direction, as the peer made it (for known-answer checks).
    static std::vector<std::uint8_t> MakeKey(std::int32_t nid) { return SessionPeer::MakeKey(nid); }

private:
    void Run();
    void Serve(int fd);
    void Write(int fd, const std::vector<std::vector<std::uint8_t>>& frames) const;

    const GatewayPeerOptions options_;
    SessionPeer session_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> drop_{false};

    mutable std::mutex lock_;
    std::deque<std::vector<std::uint8_t>> inject_;  // guarded by lock_
};

}  // namespace dm::tests::peers
