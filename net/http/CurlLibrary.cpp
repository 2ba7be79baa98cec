#include "net/http/CurlLibrary.h"

namespace Ostrel::Net
{

using dm::engine::platform::BindFunction;
using dm::engine::platform::BindLibrary;
using dm::engine::platform::BoundLibrary;

bool CurlLibrary::Bind(const char* name, CurlLibrary& out, std::string& error)
{
    return BindLibrary(name, out, error,
                       [&](void* library, CurlLibrary& bound)
                       {
                           bool ok = true;
#define DM_CURL_BIND(function) ok = ok && BindFunction(library, name, #function, bound.function, error);
                           DM_CURL_FUNCTIONS(DM_CURL_BIND)
#undef DM_CURL_BIND
                           return ok;
                       });
}

const CurlLibrary* CurlLibrary::Get(std::string& error)
{
    static const BoundLibrary<CurlLibrary> bound(
        [](CurlLibrary& library, std::string& why)
        {
            if (!Bind(DM_CURL_SONAME, library, why))
            {
                return false;
            }
            // Once, before any handle, while no other thread uses libcurl (the static's guard).
            if (const CURLcode code = library.curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            {
                why = std::string(DM_CURL_SONAME) + " cannot initialise: " + library.curl_easy_strerror(code);
                return false;
            }
            return true;
        });
    return bound.Get(error);
}

}  // namespace Ostrel::Net
