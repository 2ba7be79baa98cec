/*
 * Signs, verifies, generates and converts Ed25519 keys through OpenSSL, and hashes data that
 * arrives in pieces with SHA-256. The key functions build an OpenSSL handle from the raw bytes or
 * PEM text for each call and release it on return, so they share no key state. Verification and
 * PEM parsing answer a bad input with false or an empty optional and clear the error queue, while
 * signing, generation and export throw CryptoError. The file readers pass a size-limited file's
 * text to the PEM readers. Only the hash stream keeps a context between calls.
 */
#include "core/crypto/Ed25519.h"

#include "engine/platform/CryptoLibrary.h"
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"

#include <limits>
#include <memory>

namespace dm::core
{

using dm::engine::platform::Crypto;

namespace
{

// The deleters reach OpenSSL through Crypto(), like every other call here. unique_ptr skips them
// for null, so a failed creation needs no special cleanup.
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { Crypto().EVP_PKEY_free(key); }
};
struct CtxFree
{
    void operator()(EVP_MD_CTX* ctx) const { Crypto().EVP_MD_CTX_free(ctx); }
};
struct BioFree
{
    void operator()(BIO* bio) const { Crypto().BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key PrivateFrom(const Ed25519::PrivateKey& raw)
{
    return Key(Crypto().EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
}

// The BIO reads `text` in place without a copy, so the text must outlive it. Text too long for
// OpenSSL's int length gives null, which the PEM readers treat as holding no key.
std::unique_ptr<BIO, BioFree> ReadOnlyBio(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    {
        return nullptr;
    }
    return std::unique_ptr<BIO, BioFree>(
        Crypto().BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

}  // namespace

bool Ed25519::Verify(const PublicKey& key, std::span<const std::uint8_t> data,
                     std::span<const std::uint8_t> signature)
{
    if (signature.size() != 64)
    {
        return false;
    }
    Key pkey(Crypto().EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(Crypto().EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing inside the scheme;
    // naming a digest makes the initialisation fail. For the same reason the data goes in whole
    // through the one-shot call and not in updates.
    if (!pkey || !ctx || Crypto().EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
    {
        // Called for its side effect: it empties the thread's error queue, so a later failure
        // elsewhere does not report this one's errors.
        OpenSslSupport::LastError();
        return false;
    }
    const bool ok = Crypto().EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(),
                                              data.size()) == 1;
    OpenSslSupport::LastError();  // a failed check leaves its reason queued; drop it
    return ok;
}

Ed25519::Signature Ed25519::Sign(const PrivateKey& key, std::span<const std::uint8_t> data)
{
    Key pkey = PrivateFrom(key);
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(Crypto().EVP_MD_CTX_new());
    Signature out{};
    // `size` goes in as the room in `out` and comes back as the bytes written, so anything other
    // than 64 afterwards counts as a failure.
    std::size_t size = out.size();
    if (!pkey || !ctx || Crypto().EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1 ||
        Crypto().EVP_DigestSign(ctx.get(), out.data(), &size, data.data(), data.size()) != 1 ||
        size != out.size())
    {
        throw CryptoError("Ed25519 signing failed: " + OpenSslSupport::LastError());
    }
    return out;
}

Ed25519::PrivateKey Ed25519::Generate()
{
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&::EVP_PKEY_CTX_free)> ctx(
        Crypto().EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), Crypto().EVP_PKEY_CTX_free);
    if (!ctx || Crypto().EVP_PKEY_keygen_init(ctx.get()) != 1 ||
        Crypto().EVP_PKEY_keygen(ctx.get(), &made) != 1)
    {
        throw CryptoError("Ed25519 key generation failed: " + OpenSslSupport::LastError());
    }
    // Ownership is taken only once generation has succeeded; from here the handle is freed even
    // when reading out the raw key throws.
    Key key(made);
    PrivateKey out{};
    std::size_t size = out.size();
    if (Crypto().EVP_PKEY_get_raw_private_key(key.get(), out.data(), &size) != 1 || size != out.size())
    {
        throw CryptoError("Ed25519 key generation failed: " + OpenSslSupport::LastError());
    }
    return out;
}

Ed25519::PublicKey Ed25519::PublicOf(const PrivateKey& key)
{
    Key pkey = PrivateFrom(key);
    PublicKey out{};
    std::size_t size = out.size();
    if (!pkey || Crypto().EVP_PKEY_get_raw_public_key(pkey.get(), out.data(), &size) != 1 ||
        size != out.size())
    {
        throw CryptoError("Ed25519 public key failed: " + OpenSslSupport::LastError());
    }
    return out;
}

std::string Ed25519::PrivateKeyPem(const PrivateKey& key)
{
    Key pkey = PrivateFrom(key);
    std::unique_ptr<BIO, BioFree> bio(Crypto().BIO_new(Crypto().BIO_s_mem()));
    if (!pkey || !bio ||
        Crypto().PEM_write_bio_PrivateKey(bio.get(), pkey.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    {
        throw CryptoError("Ed25519 PEM failed: " + OpenSslSupport::LastError());
    }
    // `data` ends up pointing into the BIO's own memory, with no terminating zero promised. The
    // string is therefore built from the pointer and length, and copied before `bio` is destroyed
    // on return.
    char* data = nullptr;
    const long size =
        Crypto().BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, &data);  // what BIO_get_mem_data expands to
    return std::string(data, static_cast<std::size_t>(size));
}

std::optional<Ed25519::PrivateKey> Ed25519::ReadPrivateKeyPem(std::string_view pem)
{
    auto bio = ReadOnlyBio(pem);
    Key pkey(bio ? Crypto().PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    PrivateKey out{};
    std::size_t size = out.size();
    // The order matters: a null handle stops the chain before it is used, and the type check turns
    // away other valid PEM keys, such as RSA, before raw bytes are requested.
    const bool ok = pkey && Crypto().EVP_PKEY_get_id(pkey.get()) == EVP_PKEY_ED25519 &&
                    Crypto().EVP_PKEY_get_raw_private_key(pkey.get(), out.data(), &size) == 1 &&
                    size == out.size();
    OpenSslSupport::LastError();
    return ok ? std::optional<PrivateKey>(out) : std::nullopt;
}

std::optional<Ed25519::PublicKey> Ed25519::ReadPublicKeyPem(std::string_view pem)
{
    // A private key is tried first and its public half derived. When that finds nothing, the error
    // queue is already clean, and a second BIO reads the same text from its start as a public key.
    if (const auto priv = ReadPrivateKeyPem(pem))
    {
        return PublicOf(*priv);
    }
    auto bio = ReadOnlyBio(pem);
    Key pkey(bio ? Crypto().PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    PublicKey out{};
    std::size_t size = out.size();
    const bool ok = pkey && Crypto().EVP_PKEY_get_id(pkey.get()) == EVP_PKEY_ED25519 &&
                    Crypto().EVP_PKEY_get_raw_public_key(pkey.get(), out.data(), &size) == 1 &&
                    size == out.size();
    OpenSslSupport::LastError();
    return ok ? std::optional<PublicKey>(out) : std::nullopt;
}

namespace
{

// Shared body of both file readers; `read` is the PEM parser and `what` the word for the message.
// `error` is written only when no key is returned. `unreadable` is set on every call that supplies
// it, so a file that was read but holds no key leaves it false.
template <class Key, class Read>
std::optional<Key> ReadKeyFile(const std::filesystem::path& file, std::string& error, bool* unreadable,
                               const char* what, Read read)
{
    const dm::engine::text::FileRead pem = dm::engine::text::ReadFile(file, Ed25519::kMaxPemFileBytes);
    if (unreadable != nullptr)
    {
        *unreadable = !pem;
    }
    if (!pem)
    {
        error = pem.error;
        return std::nullopt;
    }
    std::optional<Key> key = read(pem.bytes);
    if (!key)
    {
        error = dm::engine::text::Printable(file.string()) + ": holds no Ed25519 " + what + " key";
    }
    return key;
}

}  // namespace

std::optional<Ed25519::PrivateKey> Ed25519::ReadPrivateKeyFile(const std::filesystem::path& file,
                                                               std::string& error, bool* unreadable)
{
    return ReadKeyFile<PrivateKey>(file, error, unreadable, "private",
                                   [](std::string_view pem) { return ReadPrivateKeyPem(pem); });
}

std::optional<Ed25519::PublicKey> Ed25519::ReadPublicKeyFile(const std::filesystem::path& file,
                                                             std::string& error, bool* unreadable)
{
    return ReadKeyFile<PublicKey>(file, error, unreadable, "public",
                                  [](std::string_view pem) { return ReadPublicKeyPem(pem); });
}

Sha256Stream::Sha256Stream() : ctx_(Crypto().EVP_MD_CTX_new())
{
    if (ctx_ == nullptr ||
        Crypto().EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), Crypto().EVP_sha256(), nullptr) != 1)
    {
        throw CryptoError("SHA-256 failed: " + OpenSslSupport::LastError());
    }
}

Sha256Stream::~Sha256Stream()
{
    Crypto().EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_));
}

// Pieces may be cut anywhere: "a" then "bc" gives the same digest as "abc" at once. With no update
// at all, Finish returns the digest of empty input.
void Sha256Stream::Update(std::span<const std::uint8_t> data)
{
    if (Crypto().EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data.data(), data.size()) != 1)
    {
        throw CryptoError("SHA-256 failed: " + OpenSslSupport::LastError());
    }
}

std::array<std::uint8_t, 32> Sha256Stream::Finish()
{
    std::array<std::uint8_t, 32> out{};
    unsigned int size = 0;
    auto* ctx = static_cast<EVP_MD_CTX*>(ctx_);
    // Finalising ends the context's use for that message, so it is initialised again at once and
    // the next Update begins a new one. If that second step fails, the call throws and the
    // finished digest is not returned.
    if (Crypto().EVP_DigestFinal_ex(ctx, out.data(), &size) != 1 ||
        Crypto().EVP_DigestInit_ex(ctx, Crypto().EVP_sha256(), nullptr) != 1)
    {
        throw CryptoError("SHA-256 failed: " + OpenSslSupport::LastError());
    }
    return out;
}

}  // namespace dm::core
