#pragma once

#include <string>

typedef struct evp_cipher_st EVP_CIPHER;

namespace dm::core
{

/// What every wrapper needs of OpenSSL 3: the providers (the legacy one carries single DES) loaded
/// once per process, ciphers fetched once by name, and the error queue as text.
class OpenSslSupport
{
public:
    /// Loads the default and legacy providers the first time it is called; later calls do nothing.
    /// Throws dm::core::CryptoError when either does not load.
    static void LoadProviders();
    /// The cipher of that name, fetched once and kept for the process. Throws when it is not available.
    static const EVP_CIPHER* Cipher(const char* name);
    /// Empties the thread's error queue into one line (empty text when it holds nothing).
    static std::string LastError();
};

}  // namespace dm::core
