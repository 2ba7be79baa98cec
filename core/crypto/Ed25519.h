#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dm::core
{

/// Ed25519 signatures (RFC 8032) through OpenSSL 3. Keys are the raw 32-byte forms; files hold them as
/// PEM (PKCS#8 for private keys, SubjectPublicKeyInfo for public ones), as the openssl tool writes them.
class Ed25519
{
public:
    using PublicKey = std::array<std::uint8_t, 32>;
    using PrivateKey = std::array<std::uint8_t, 32>;
    using Signature = std::array<std::uint8_t, 64>;

    /// True only for a signature of exactly 64 bytes that `key` made over `data`. Never throws.
    static bool Verify(const PublicKey& key, std::span<const std::uint8_t> data,
                       std::span<const std::uint8_t> signature);
    /// Throws CryptoError when OpenSSL fails.
    static Signature Sign(const PrivateKey& key, std::span<const std::uint8_t> data);
    /// A fresh private key from the system's random source. Throws CryptoError on failure.
    static PrivateKey Generate();
    static PublicKey PublicOf(const PrivateKey& key);

    static std::string PrivateKeyPem(const PrivateKey& key);
    /// The private key of a PEM text; nothing for any other text.
    static std::optional<PrivateKey> ReadPrivateKeyPem(std::string_view pem);
    /// The public key of a PEM text holding either a public or a private Ed25519 key.
    static std::optional<PublicKey> ReadPublicKeyPem(std::string_view pem);

    /// A PEM key is a few hundred bytes; a file past this is no key.
    static constexpr std::size_t kMaxPemFileBytes = 64 * 1024;
    /// The key of a PEM file (a regular file of at most kMaxPemFileBytes). None with `error` naming the
    /// file and why: it cannot be read (missing, a device, a FIFO, a folder, too large), or holds no key.
    /// `unreadable`, when given, tells the first kind of none from the second.
    static std::optional<PrivateKey> ReadPrivateKeyFile(const std::filesystem::path& file, std::string& error,
                                                        bool* unreadable = nullptr);
    static std::optional<PublicKey> ReadPublicKeyFile(const std::filesystem::path& file, std::string& error,
                                                      bool* unreadable = nullptr);
};

/// SHA-256 over data that arrives in pieces.
class Sha256Stream
{
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void Update(std::span<const std::uint8_t> data);
    /// The digest; the stream starts over afterwards.
    std::array<std::uint8_t, 32> Finish();

private:
    void* ctx_;  // EVP_MD_CTX*
};

}  // namespace dm::core
