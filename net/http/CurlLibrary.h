#pragma once

#include "engine/platform/DynamicLibrary.h"

#include <curl/curl.h>

#include <string>

namespace Ostrel::Net
{

// The libcurl functions the HTTP client and the content transport call.
// clang-format off
#define DM_CURL_FUNCTIONS(X)    \
    X(curl_easy_cleanup)        \
    X(curl_easy_getinfo)        \
    X(curl_easy_init)           \
    X(curl_easy_pause)          \
    X(curl_easy_setopt)         \
    X(curl_easy_strerror)       \
    X(curl_global_init)         \
    X(curl_mime_addpart)        \
    X(curl_mime_data)           \
    X(curl_mime_filename)       \
    X(curl_mime_free)           \
    X(curl_mime_init)           \
    X(curl_mime_name)           \
    X(curl_mime_type)           \
    X(curl_multi_add_handle)    \
    X(curl_multi_cleanup)       \
    X(curl_multi_info_read)     \
    X(curl_multi_init)          \
    X(curl_multi_perform)       \
    X(curl_multi_poll)          \
    X(curl_multi_remove_handle) \
    X(curl_multi_wakeup)        \
    X(curl_slist_append)        \
    X(curl_slist_free_all)
// clang-format on

/// libcurl, opened when the first transfer worker starts rather than linked: a battle or a tool run
/// never sends anything, and mapping and relocating libcurl with the thirty libraries it brings (TLS,
/// Kerberos, LDAP, SSH) was most of the client's start-up. Calls go through the members, named after
/// the functions (`curl->curl_easy_init()`). Thread-safe to get; the library stays loaded.
struct CurlLibrary
{
#define DM_CURL_MEMBER(name) decltype(&::name) name = nullptr;
    DM_CURL_FUNCTIONS(DM_CURL_MEMBER)
#undef DM_CURL_MEMBER

    /// The process's functions, globally initialised once; null with the reason in error when the
    /// library or a function cannot be found or libcurl cannot initialise.
    static const CurlLibrary* Get(std::string& error);
    /// Binds from the named library into out; false (out untouched) with the library or function that
    /// failed.
    static bool Bind(const char* name, CurlLibrary& out, std::string& error);
};

}  // namespace Ostrel::Net
