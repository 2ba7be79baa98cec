/*
 * Opens the two ICU libraries at run time and fills a table of function pointers from them, all or
 * nothing. Get goes through Bind with names that carry the compiled ICU version, because the
 * symbol names carry it too.
 */
#include "core/util/IcuLibrary.h"

#include "engine/platform/DynamicLibrary.h"

#include "core/log/BDebug.h"

namespace Util
{

namespace
{

using dm::engine::platform::BindFunction;
using dm::engine::platform::BoundLibrary;
using dm::engine::platform::OpenLibrary;

// The symbol's own name, after ICU's renaming macro.
#define DM_ICU_SYMBOL(name) DM_ICU_TEXT(name)
// The # operator does not expand its argument, so DM_ICU_SYMBOL has to expand the renamed function
// first; used directly, this would give the plain "unum_open".
#define DM_ICU_TEXT(name) #name

}  // namespace

bool IcuLibrary::Bind(const char* commonName, const char* i18nName, IcuLibrary& out, std::string& error)
{
    void* common = OpenLibrary(commonName, error);
    // Skipped when the first library failed, so error keeps that reason and one null test covers
    // both.
    void* i18n = common != nullptr ? OpenLibrary(i18nName, error) : nullptr;
    if (i18n == nullptr)
    {
        return false;
    }
    IcuLibrary bound;
    bool ok = true;
// The short circuit stops at the first function that fails, leaving its reason in error.
#define DM_ICU_BIND_COMMON(name) \
    ok = ok && BindFunction(common, commonName, DM_ICU_SYMBOL(name), bound.name, error);
#define DM_ICU_BIND_I18N(name) \
    ok = ok && BindFunction(i18n, i18nName, DM_ICU_SYMBOL(name), bound.name, error);
    DM_ICU_COMMON_FUNCTIONS(DM_ICU_BIND_COMMON)
    DM_ICU_I18N_FUNCTIONS(DM_ICU_BIND_I18N)
#undef DM_ICU_BIND_I18N
#undef DM_ICU_BIND_COMMON
    if (ok)
    {
        out = bound;
    }
    return ok;
}

const IcuLibrary* IcuLibrary::Get(std::string& error)
{
    static const BoundLibrary<IcuLibrary> bound(
        [](IcuLibrary& library, std::string& why)
        {
            const bool ok =
                Bind("libicuuc.so." U_ICU_VERSION_SHORT, "libicui18n.so." U_ICU_VERSION_SHORT, library, why);
            if (!ok)
            {
                BDebug::LogError("ICU: " + why + " (prices show plain numbers, text filters keep more)");
            }
            return ok;
        });
    return bound.Get(error);
}

}  // namespace Util
