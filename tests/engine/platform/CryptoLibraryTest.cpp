#include "engine/platform/CryptoLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace dm::engine::platform
{
namespace
{

TEST(CryptoLibrary, AMissingLibraryOrFunctionIsNamedAndLeavesTheTargetUnbound)
{
    struct Case
    {
        const char* library;
        const char* named;
    };
    // The C library loads but is no libcrypto: the first function looked up is missing.
    for (const Case& c :
         {Case{"libdm-no-such-crypto.so.3", "libdm-no-such-crypto.so.3"}, Case{"libc.so.6", "BIO_ctrl"}})
    {
        CryptoLibrary out;
        std::string error;
        EXPECT_FALSE(CryptoLibrary::Bind(c.library, out, error)) << c.library;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(out.BIO_ctrl, nullptr);
        EXPECT_EQ(out.RAND_bytes, nullptr);
    }
}

TEST(CryptoLibrary, TheProcesssLibraryIsBoundOnceAndWorks)
{
    const CryptoLibrary& crypto = Crypto();
    EXPECT_EQ(&Crypto(), &crypto);
    // SHA-256 of "abc" (FIPS 180-2, appendix B.1), through the bound functions alone.
    const std::array<unsigned char, 32> expected = {
        0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40, 0xde, 0x5d, 0xae, 0x22, 0x23,
        0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17, 0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    ASSERT_EQ(crypto.EVP_Digest("abc", 3, digest.data(), &size, crypto.EVP_sha256(), nullptr), 1);
    EXPECT_EQ(size, digest.size());
    EXPECT_EQ(digest, expected);
}

}  // namespace
}  // namespace dm::engine::platform
