#pragma once

#include "net/frame/CryptoInfo.h"
#include "net/frame/NetworkMessage.h"
#include "net/frame/NetworkSettings.h"

#include "generated/protocol/envelope.dm.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Drakmoor2::Network
{

/// The two-step key exchange of one connect attempt and the envelope cipher that follows it.
///
/// The exchange only obscures traffic: the server sends both session keys in plain, so nothing that
/// travels under them is secret from an observer of the first frames.
///
/// Steps and answer handling run on the main thread. The receiving thread reads the receive cipher
/// through getCurrentCryptoInfo: both session ciphers are published under the lock before the step
/// and the success flag change, so a reader never sees a half-finished exchange.
class NetCryptoManager
{
public:
    static constexpr std::int32_t NID_NONE = 0;
    static constexpr std::int32_t NID_DES = 2;
    static constexpr std::int32_t NID_3DES = 3;
    static constexpr std::int32_t NID_AES = 4;

    /// Queues one step record (the RSA cipher text) for sending.
    using StepSender = std::function<void(std::int32_t step, std::vector<std::uint8_t> body)>;

    NetCryptoManager(std::uint32_t type, NetworkSettings settings, StepSender sender);

    std::uint32_t type() const { return type_; }

    /// Starts the exchange. False (logged) when the packaged key is missing or unusable.
    bool SendCryptoSetp1();
    /// Handles a step answer. False (logged) for an answer that cannot continue the exchange: a
    /// step-1 answer without key or cipher entry, an unusable server key, or session ciphers this
    /// client cannot run. The caller closes the connection as lost.
    bool processNetCrypto(const NetworkMessage& record);
    /// Runs on the main thread once both session ciphers are in place.
    std::function<void()> onVerified;

    /// The outer envelope of a send, or none before the exchange completes.
    std::unique_ptr<Com::Quillmere::Framework::Protocol::Msg::EncryptMessage> getEncryptMessge(
        Com::Quillmere::Framework::Protocol::Msg::RawMessage raw) const;

    // Any thread.
    bool isCryptoSuccess() const { return isCryptoSuccess_.load(std::memory_order_acquire); }
    std::int32_t currentSetp() const { return currentSetp_.load(std::memory_order_acquire); }
    /// The receive cipher: the session cipher once complete, else that of the current step.
    std::shared_ptr<const CryptoInfo> getCurrentCryptoInfo() const;

    /// Throw dm::core::CryptoError on a bad key, IV or padding.
    static std::vector<std::uint8_t> getDecryptInfio(const CryptoInfo& info,
                                                     std::span<const std::uint8_t> body);
    static std::vector<std::uint8_t> getEncryptInfio(const CryptoInfo& info,
                                                     std::span<const std::uint8_t> body);
    /// A session cipher of the kind with the key and IV; none (with the reason) when this client
    /// cannot run it.
    static std::shared_ptr<const CryptoInfo> createCryptoInfo(std::int32_t step, std::int32_t nid,
                                                              std::vector<std::uint8_t> key,
                                                              std::vector<std::uint8_t> iv, std::string& why);

    /// Forgets the packaged key read by an earlier exchange (tests).
    static void ForgetPublicKey();

private:
    bool SendCryptoRSA(const std::string& publicKey);

    const std::uint32_t type_;
    const NetworkSettings settings_;
    const StepSender sender_;

    mutable std::mutex lock_;
    std::vector<std::shared_ptr<const CryptoInfo>> cis_;  // guarded by lock_
    std::shared_ptr<const CryptoInfo> ci3_;               // guarded by lock_
    std::shared_ptr<const CryptoInfo> ci4_;               // guarded by lock_
    std::atomic<std::int32_t> currentSetp_{1};
    std::atomic<bool> isCryptoSuccess_{false};
};

}  // namespace Drakmoor2::Network
