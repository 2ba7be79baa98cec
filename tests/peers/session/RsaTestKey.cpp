#include "tests/peers/session/RsaTestKey.h"

#include "core/crypto/Base64.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <stdexcept>

namespace dm::tests::peers
{

struct RsaTestKey::Key
{
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace
{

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
    FILE* in = std::fopen(pemFile.c_str(), "rb");
    if (in == nullptr)
    {
        throw std::runtime_error(pemFile.string() + ": cannot be read");
    }
    key_->pkey = PEM_read_PrivateKey(in, nullptr, nullptr, nullptr);
    std::fclose(in);
    if (key_->pkey == nullptr || EVP_PKEY_is_a(key_->pkey, "RSA") != 1)
    {
        throw std::runtime_error(pemFile.string() + ": holds no RSA private key");
    }
    publicXml_ = XmlOf(key_->pkey);
}

RsaTestKey::~RsaTestKey() = default;

std::vector<std::uint8_t> RsaTestKey::Decrypt(std::span<const std::uint8_t> block) const
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key_->pkey, nullptr);
    std::vector<std::uint8_t> out;
    std::size_t length = 0;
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
