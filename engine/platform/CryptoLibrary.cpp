/*
 * Fills the table of libcrypto function pointers by name and keeps one copy for the process, which
 * ends if the binding fails.
 */
#include "engine/platform/CryptoLibrary.h"

#include "engine/platform/DynamicLibrary.h"

#include <cstdio>
#include <cstdlib>

namespace dm::engine::platform
{

bool CryptoLibrary::Bind(const char* name, CryptoLibrary& out, std::string& error)
{
    return BindLibrary(name, out, error,
                       [&](void* library, CryptoLibrary& bound)
                       {
                           bool ok = true;
// The && stops the lookups at the first missing function, so error keeps the name of that one.
#define DM_CRYPTO_BIND(function) ok = ok && BindFunction(library, name, #function, bound.function, error);
                           DM_CRYPTO_FUNCTIONS(DM_CRYPTO_BIND)
#undef DM_CRYPTO_BIND
                           return ok;
                       });
}

const CryptoLibrary& Crypto()
{
    // Concurrent first callers wait here for a single binding, as for any function-local static.
    static const BoundLibrary<CryptoLibrary> bound(
        [](CryptoLibrary& library, std::string& why)
        { return CryptoLibrary::Bind(DM_CRYPTO_SONAME, library, why); });
    std::string error;
    const CryptoLibrary* library = bound.Get(error);
    if (library == nullptr)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return *library;
}

}  // namespace dm::engine::platform
