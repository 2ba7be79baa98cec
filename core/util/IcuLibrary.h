#pragma once

#include <unicode/uchar.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <string>

namespace Util
{

// The ICU functions the currency formats and the text filters call. ICU's headers rename each to its
// versioned symbol (unum_open_72), and so do these lists.
// clang-format off
#define DM_ICU_COMMON_FUNCTIONS(X) \
    X(u_charType)                  \
    X(u_strToUTF8)                 \
    X(ucurr_forLocale)             \
    X(uloc_countAvailable)         \
    X(uloc_getAvailable)           \
    X(uloc_getCountry)
// clang-format on
// clang-format off
#define DM_ICU_I18N_FUNCTIONS(X) \
    X(unum_close)                \
    X(unum_formatDouble)         \
    X(unum_open)
// clang-format on

/// ICU's common and i18n libraries, opened when a price or a filtered text first needs them rather than
/// linked: a battle needs neither, and mapping and relocating ICU was a tenth of every start. Calls go
/// through the members, named after the functions (`icu->u_charType(c)`). Thread-safe to get; the
/// libraries stay loaded.
struct IcuLibrary
{
#define DM_ICU_MEMBER(name) decltype(&::name) name = nullptr;
    DM_ICU_COMMON_FUNCTIONS(DM_ICU_MEMBER)
    DM_ICU_I18N_FUNCTIONS(DM_ICU_MEMBER)
#undef DM_ICU_MEMBER

    /// The process's functions, from the libraries of the ICU version compiled against; null with the
    /// reason in error when a library or a function cannot be found. Logged once as an error.
    static const IcuLibrary* Get(std::string& error);
    /// Binds from the named libraries into out; false (out untouched) with the library or function
    /// that failed.
    static bool Bind(const char* commonName, const char* i18nName, IcuLibrary& out, std::string& error);
};

}  // namespace Util
