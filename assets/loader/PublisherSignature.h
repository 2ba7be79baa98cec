#pragma once

#include <cstdint>
#include <span>

namespace Resvault
{

/// The content publisher's signature: Ed25519 over a file's bytes, checked against the public key
/// built into the client. The manifest, code bundles and the lobby module are accepted only when it holds.
class PublisherSignature
{
public:
    PublisherSignature() = delete;

    /// True only when `signature` (64 bytes) is the publisher's signature of exactly `data`. Any thread.
    static bool Verify(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature);
};

}  // namespace Resvault
