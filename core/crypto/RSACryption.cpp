/*
 * Encrypts a short message with an RSA public key given as XML text, using PKCS#1 v1.5 padding.
 * The modulus and exponent are cut out of the text, decoded from Base64 and assembled into an
 * OpenSSL key, which is rebuilt on each call. The data must fit a single block, since nothing here
 * splits longer input. Each failure is thrown as CryptoError with the step that failed.
 */
#include "core/crypto/RSACryption.h"

#include "engine/platform/CryptoLibrary.h"

#include "core/crypto/Base64.h"
#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"

#include <openssl/core_names.h>

#include <memory>
#include <string>

namespace Drakmoor2::Tools
{

using dm::engine::platform::Crypto;

namespace
{

using dm::core::CryptoError;
using dm::core::OpenSslSupport;

// The padding takes two leading bytes, at least eight random non-zero bytes and a zero separator.
// A 256-byte (2048-bit) key thus carries at most 245 bytes of data.
constexpr std::size_t kPkcs1Overhead = 11;

/// The Base64 text between <name> and </name>, inside the key's root element.
std::vector<std::uint8_t> Element(std::string_view xml, std::string_view name)
{
    // Tags are matched literally, so one with attributes or inner spaces is not found. The first
    // match wins, and the closing tag is searched for only after the opening one.
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const auto begin = xml.find(open);
    if (begin == std::string_view::npos)
    {
        throw CryptoError("RSA key text has no <" + std::string(name) + "> element");
    }
    const auto start = begin + open.size();
    const auto end = xml.find(close, start);
    if (end == std::string_view::npos)
    {
        throw CryptoError("RSA key text's <" + std::string(name) + "> element is not closed");
    }
    try
    {
        auto bytes = dm::core::Base64::Decode(xml.substr(start, end - start));
        if (bytes.empty())
        {
            // Caught by the handler just below, which adds the element's name, so an empty value
            // and a decoding error reach the caller in the same form.
            throw CryptoError("empty");
        }
        return bytes;
    }
    catch (const CryptoError& e)
    {
        throw CryptoError("RSA key text's " + std::string(name) + " is not valid Base64: " + e.what());
    }
}

// One deleter for all the OpenSSL handle types used here; the pointer type picks the matching free
// function.
struct Freer
{
    void operator()(BIGNUM* p) const { Crypto().BN_free(p); }
    void operator()(OSSL_PARAM_BLD* p) const { Crypto().OSSL_PARAM_BLD_free(p); }
    void operator()(OSSL_PARAM* p) const { Crypto().OSSL_PARAM_free(p); }
    void operator()(EVP_PKEY_CTX* p) const { Crypto().EVP_PKEY_CTX_free(p); }
    void operator()(EVP_PKEY* p) const { Crypto().EVP_PKEY_free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Freer>;

Owned<EVP_PKEY> PublicKey(std::string_view xml)
{
    const auto root = xml.find("<RSAKeyValue>");
    const auto rootEnd = xml.find("</RSAKeyValue>");
    if (root == std::string_view::npos || rootEnd == std::string_view::npos || rootEnd < root)
    {
        throw CryptoError("RSA key text is not an <RSAKeyValue> element");
    }
    const auto inner = xml.substr(root, rootEnd - root);
    const auto modulus = Element(inner, "Modulus");
    const auto exponent = Element(inner, "Exponent");

    // The bytes are read as a big-endian number: an exponent of 01 00 01 becomes 65537.
    Owned<BIGNUM> n(Crypto().BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
    Owned<BIGNUM> e(Crypto().BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
    Owned<OSSL_PARAM_BLD> build(Crypto().OSSL_PARAM_BLD_new());
    if (!n || !e || !build || !Crypto().OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !Crypto().OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
    {
        throw CryptoError("RSA key set-up failed: " + OpenSslSupport::LastError());
    }
    // The builder only refers to the numbers pushed into it, so `n` and `e` must still be alive
    // when this call copies them into the parameter array.
    Owned<OSSL_PARAM> params(Crypto().OSSL_PARAM_BLD_to_param(build.get()));
    Owned<EVP_PKEY_CTX> ctx(Crypto().EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* raw = nullptr;
    if (!params || !ctx || Crypto().EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        Crypto().EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
    {
        throw CryptoError("RSA key text does not make a public key: " + OpenSslSupport::LastError());
    }
    return Owned<EVP_PKEY>(raw);
}

}  // namespace

std::vector<std::uint8_t> RSACryption::RSAEncryptBytes(std::string_view xmlPublicKey,
                                                       std::span<const std::uint8_t> data)
{
    OpenSslSupport::LoadProviders();
    const auto key = PublicKey(xmlPublicKey);
    const auto keyBytes = static_cast<std::size_t>(Crypto().EVP_PKEY_get_size(key.get()));
    // The first test keeps the subtraction from wrapping around on a tiny key, which would let any
    // data size through.
    if (keyBytes <= kPkcs1Overhead || data.size() > keyBytes - kPkcs1Overhead)
    {
        throw CryptoError("RSA data of " + std::to_string(data.size()) +
                          " bytes does not fit one block of a " + std::to_string(keyBytes) +
                          "-byte key (at most key size - 11)");
    }
    Owned<EVP_PKEY_CTX> ctx(Crypto().EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    std::size_t size = 0;
    // With a null output, the encrypt call only reports the buffer size needed. The padding has to
    // be set before it, and the same context then does the real encryption.
    if (!ctx || Crypto().EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        Crypto().EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        Crypto().EVP_PKEY_encrypt(ctx.get(), nullptr, &size, data.data(), data.size()) != 1)
    {
        throw CryptoError("RSA encryption set-up failed: " + OpenSslSupport::LastError());
    }
    std::vector<std::uint8_t> out(size);
    if (Crypto().EVP_PKEY_encrypt(ctx.get(), out.data(), &size, data.data(), data.size()) != 1)
    {
        throw CryptoError("RSA encryption failed: " + OpenSslSupport::LastError());
    }
    // The size from the first call is an upper bound; the second call sets the length actually
    // written.
    out.resize(size);
    return out;
}

}  // namespace Drakmoor2::Tools
