#include "core/crypto/OpenSslSupport.h"

#include "engine/platform/CryptoLibrary.h"

#include "core/crypto/CryptoError.h"

#include <map>
#include <mutex>
#include <string>

namespace dm::core
{

using dm::engine::platform::Crypto;

namespace
{

struct Providers
{
    OSSL_PROVIDER* defaults = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
};

}  // namespace

void OpenSslSupport::LoadProviders()
{
    // Loading one provider by hand stops the default one from loading by itself, so both are loaded.
    static const Providers providers = []
    {
        Providers p;
        p.defaults = Crypto().OSSL_PROVIDER_load(nullptr, "default");
        p.legacy = Crypto().OSSL_PROVIDER_load(nullptr, "legacy");
        return p;
    }();
    if (!providers.defaults || !providers.legacy)
    {
        throw CryptoError(std::string("OpenSSL provider did not load: ") +
                          (!providers.defaults ? "default" : "legacy (single DES needs it)"));
    }
}

const EVP_CIPHER* OpenSslSupport::Cipher(const char* name)
{
    LoadProviders();
    static std::mutex mutex;
    // Never destroyed: the ciphers live as long as the process, and a cache torn down by static
    // destruction would leave OpenSSL's objects unreachable (a leak report) or freed twice.
    static auto* const fetched = new std::map<std::string, EVP_CIPHER*>;
    std::lock_guard lock(mutex);
    auto& cipher = (*fetched)[name];
    if (!cipher)
    {
        cipher = Crypto().EVP_CIPHER_fetch(nullptr, name, nullptr);
        if (!cipher)
        {
            throw CryptoError(std::string("cipher ") + name + " is not available: " + LastError());
        }
    }
    return cipher;
}

std::string OpenSslSupport::LastError()
{
    std::string text;
    char buffer[256];
    while (const unsigned long code = Crypto().ERR_get_error())
    {
        Crypto().ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty())
        {
            text += "; ";
        }
        text += buffer;
    }
    return text;
}

}  // namespace dm::core
