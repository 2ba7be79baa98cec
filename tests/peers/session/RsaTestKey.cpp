/*
 * Holds an RSA key pair for the loopback peers, either generated or loaded from a PEM file. Both
 * constructors end by rendering the public half as XML once, so PublicXml only returns stored
 * text, while Decrypt uses the private half. OpenSSL failures are turned into std::runtime_error,
 * so a constructed object has a usable key.
 */
#include "tests/peers/session/RsaTestKey.h"

#include "engine/text/FileRead.h"

#include "core/crypto/Base64.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace dm::tests::peers
{

// Owns the OpenSSL key. Since key_ is built before either constructor body runs, a throw there
// still frees it, and freeing null is harmless.
struct RsaTestKey::Key
{
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace
{

// Encodes the number as big-endian bytes without leading zeros. The usual exponent 65537 becomes
// 01 00 01, which is "AQAB". OpenSSL allocates the number, so it is freed here.
std::string BigNumBase64(const EVP_PKEY* pkey, const char* name)
{
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(pkey, name, &number) != 1)
    {
        throw std::runtime_error("RSA key parameter missing");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(BN_num_bytes(number)));
    BN_bn2bin(number, bytes.data());
    BN_free(number);
    return dm::core::Base64::Encode(bytes);
}

std::string XmlOf(const EVP_PKEY* pkey)
{
    return "<RSAKeyValue><Modulus>" + BigNumBase64(pkey, OSSL_PKEY_PARAM_RSA_N) + "</Modulus><Exponent>" +
           BigNumBase64(pkey, OSSL_PKEY_PARAM_RSA_E) + "</Exponent></RSAKeyValue>";
}

}  // namespace

RsaTestKey::RsaTestKey(int bits) : key_(std::make_unique<Key>())
{
    key_->pkey = EVP_RSA_gen(static_cast<unsigned int>(bits));
    if (key_->pkey == nullptr)
    {
        throw std::runtime_error("RSA key generation failed");
    }
    publicXml_ = XmlOf(key_->pkey);
}

RsaTestKey::RsaTestKey(const std::filesystem::path& pemFile) : key_(std::make_unique<Key>())
{
    // A PEM key is a few KB: a device or a FIFO named as one is refused, not read or waited on.
    constexpr std::size_t kMaxPemBytes = 64 * 1024;
    const dm::engine::text::FileRead pem = dm::engine::text::ReadFile(pemFile, kMaxPemBytes);
    if (!pem)
    {
        throw std::runtime_error(pem.error);
    }
    // The BIO reads the bytes in place without copying them, so pem must outlive it. The read
    // limit above also keeps the size within int.
    BIO* in = BIO_new_mem_buf(pem.bytes.data(), static_cast<int>(pem.bytes.size()));
    key_->pkey = in != nullptr ? PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(in);
    // Another kind of private key, such as an elliptic-curve one, parses as PEM too, so the type
    // is tested separately.
    if (key_->pkey == nullptr || EVP_PKEY_is_a(key_->pkey, "RSA") != 1)
    {
        throw std::runtime_error(pemFile.string() + ": holds no RSA private key");
    }
    publicXml_ = XmlOf(key_->pkey);
}

// Defined here because unique_ptr needs the complete Key type to delete it.
RsaTestKey::~RsaTestKey() = default;

std::vector<std::uint8_t> RsaTestKey::Decrypt(std::span<const std::uint8_t> block) const
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key_->pkey, nullptr);
    std::vector<std::uint8_t> out;
    std::size_t length = 0;
    // The first decrypt call only asks for an upper bound, 128 bytes for a 1024-bit key. The
    // second fills the buffer and sets the real length, for instance 4, to which the buffer is
    // then cut.
    const bool ok =
        context != nullptr && EVP_PKEY_decrypt_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_decrypt(context, nullptr, &length, block.data(), block.size()) == 1 &&
        (out.resize(length), EVP_PKEY_decrypt(context, out.data(), &length, block.data(), block.size()) == 1);
    EVP_PKEY_CTX_free(context);
    if (!ok)
    {
        throw std::runtime_error("RSA block does not open");
    }
    out.resize(length);
    return out;
}

}  // namespace dm::tests::peers
