/*
 * Checks loading ICU at run time: a failed bind must name what was missing and leave the table
 * empty, and the shared table must be bound once and usable.
 */
#include "core/util/IcuLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace Util
{
namespace
{

TEST(IcuLibrary, AMissingLibraryOrFunctionIsNamedAndLeavesTheTargetUnbound)
{
    struct Case
    {
        const char* common;
        const char* i18n;
        const char* named;
    };
    // Built from the version in the ICU headers, because both the library file names and the
    // exported function names carry it.
    const std::string i18n = "libicui18n.so." U_ICU_VERSION_SHORT;
    const std::string common = "libicuuc.so." U_ICU_VERSION_SHORT;
    // The C library loads but is no ICU: the first function looked up is missing, by its versioned name.
    const std::string firstSymbol = std::string("u_charType_") + U_ICU_VERSION_SHORT;
    // Each case fails at a different step: the first library, the second library, then the
    // function lookup.
    for (const Case& c : {Case{"libdm-no-such-icuuc.so.1", i18n.c_str(), "libdm-no-such-icuuc.so.1"},
                          Case{common.c_str(), "libdm-no-such-icui18n.so.1", "libdm-no-such-icui18n.so.1"},
                          Case{"libc.so.6", "libc.so.6", firstSymbol.c_str()}})
    {
        IcuLibrary out;
        std::string error;
        EXPECT_FALSE(IcuLibrary::Bind(c.common, c.i18n, out, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // One function from each library is checked, so a half-filled table would be noticed.
        EXPECT_EQ(out.u_charType, nullptr);
        EXPECT_EQ(out.unum_open, nullptr);
    }
}

TEST(IcuLibrary, TheProcesssLibrariesAreBoundOnceAndWork)
{
    std::string error;
    const IcuLibrary* icu = IcuLibrary::Get(error);
    ASSERT_NE(icu, nullptr) << error;
    // The second call returns the same table, so callers can keep the pointer.
    EXPECT_EQ(IcuLibrary::Get(error), icu);
    EXPECT_EQ(icu->u_charType(U'A'), U_UPPERCASE_LETTER);
    // U+E000 is the first code point of the private use area.
    EXPECT_EQ(icu->u_charType(0xE000), U_PRIVATE_USE_CHAR);
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = icu->unum_open(UNUM_DECIMAL, nullptr, 0, "en_US", nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    icu->unum_close(format);
}

}  // namespace
}  // namespace Util
