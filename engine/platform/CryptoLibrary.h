#pragma once

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <string>

namespace dm::engine::platform
{

// The libcrypto functions the digests, ciphers, keys, random bytes, the device's id and the secret
// store call.
// clang-format off
#define DM_CRYPTO_FUNCTIONS(X)      \
    X(BIO_ctrl)                     \
    X(BIO_free)                     \
    X(BIO_new)                      \
    X(BIO_new_mem_buf)              \
    X(BIO_s_mem)                    \
    X(BN_bin2bn)                    \
    X(BN_free)                      \
    X(ERR_error_string_n)           \
    X(ERR_get_error)                \
    X(EVP_CIPHER_CTX_ctrl)          \
    X(EVP_CIPHER_CTX_free)          \
    X(EVP_CIPHER_CTX_new)           \
    X(EVP_CIPHER_CTX_set_padding)   \
    X(EVP_CIPHER_fetch)             \
    X(EVP_CipherFinal_ex)           \
    X(EVP_CipherInit_ex2)           \
    X(EVP_CipherUpdate)             \
    X(EVP_DecodeBlock)              \
    X(EVP_Digest)                   \
    X(EVP_DigestFinal_ex)           \
    X(EVP_DigestInit_ex)            \
    X(EVP_DigestSign)               \
    X(EVP_DigestSignInit)           \
    X(EVP_DigestUpdate)             \
    X(EVP_DigestVerify)             \
    X(EVP_DigestVerifyInit)         \
    X(EVP_EncodeBlock)              \
    X(EVP_MD_CTX_free)              \
    X(EVP_MD_CTX_new)               \
    X(EVP_PKEY_CTX_free)            \
    X(EVP_PKEY_CTX_new_from_name)   \
    X(EVP_PKEY_CTX_new_from_pkey)   \
    X(EVP_PKEY_CTX_new_id)          \
    X(EVP_PKEY_CTX_set_rsa_padding) \
    X(EVP_PKEY_encrypt)             \
    X(EVP_PKEY_encrypt_init)        \
    X(EVP_PKEY_free)                \
    X(EVP_PKEY_fromdata)            \
    X(EVP_PKEY_fromdata_init)       \
    X(EVP_PKEY_get_id)              \
    X(EVP_PKEY_get_raw_private_key) \
    X(EVP_PKEY_get_raw_public_key)  \
    X(EVP_PKEY_get_size)            \
    X(EVP_PKEY_keygen)              \
    X(EVP_PKEY_keygen_init)         \
    X(EVP_PKEY_new_raw_private_key) \
    X(EVP_PKEY_new_raw_public_key)  \
    X(EVP_md5)                      \
    X(EVP_sha256)                   \
    X(HMAC)                         \
    X(OSSL_PARAM_BLD_free)          \
    X(OSSL_PARAM_BLD_new)           \
    X(OSSL_PARAM_BLD_push_BN)       \
    X(OSSL_PARAM_BLD_to_param)      \
    X(OSSL_PARAM_free)              \
    X(OSSL_PROVIDER_load)           \
    X(PEM_read_bio_PUBKEY)          \
    X(PEM_read_bio_PrivateKey)      \
    X(PEM_write_bio_PrivateKey)     \
    X(RAND_bytes)
// clang-format on

/// libcrypto, opened when the first digest, cipher, key or random bytes need it rather than linked: a
/// battle needs none, and relocating libcrypto (bound at once, thousands of symbols) was two fifths of
/// the dynamic loader's work at every start. Calls go through the members, named after the functions
/// (`Crypto().EVP_MD_CTX_new()`). The library stays loaded.
struct CryptoLibrary
{
#define DM_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    DM_CRYPTO_FUNCTIONS(DM_CRYPTO_MEMBER)
#undef DM_CRYPTO_MEMBER

    /// Binds from the named library into out; false (out untouched) with the library or function that
    /// failed.
    static bool Bind(const char* name, CryptoLibrary& out, std::string& error);
};

/// The process's libcrypto, bound on the first call (thread-safe). libcrypto is part of what the
/// client is installed with and was a start-up need before: when it cannot be opened the process ends
/// with the reason on the standard error.
const CryptoLibrary& Crypto();

}  // namespace dm::engine::platform
