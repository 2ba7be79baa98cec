#include "assets/update/AssetsUpdate.h"
#include "assets/update/CRC32.h"
#include "assets/update/Downloader.h"
#include "assets/update/Utility.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace
{

using Resvault::Utility;

TEST(Checksums, Crc32MatchesTheStandardVectorsAndZlib)
{
    EXPECT_EQ(Utility::GetCRC32Hash(std::string_view("abc")), "352441c2");
    EXPECT_EQ(Utility::GetCRC32Hash(std::string_view("123456789")), "cbf43926");
    EXPECT_EQ(Utility::GetCRC32Hash(std::string_view("")), "00000000");
    EXPECT_TRUE(Utility::VerifyCrc32Hash("352441c2", "352441C2"));
    EXPECT_FALSE(Utility::VerifyCrc32Hash("352441c2", "352441c3"));
    // Another polynomial keeps its own table: CRC-32C's check value.
    const std::string_view check = "123456789";
    EXPECT_EQ(Resvault::CRC32::Compute(
                  0x82F63B78u, 0xFFFFFFFFu,
                  std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xE3069283u);
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
    {
        std::vector<std::uint8_t> bytes(random() % 5000);
        for (auto& b : bytes)
        {
            b = static_cast<std::uint8_t>(random());
        }
        const auto expected =
            static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
        EXPECT_EQ(Resvault::CRC32::Compute(bytes), expected);
        Resvault::CRC32 pieces;
        pieces.Update(std::span(bytes).first(bytes.size() / 3));
        pieces.Update(std::span(bytes).subspan(bytes.size() / 3));
        EXPECT_EQ(pieces.Value(), expected);
        EXPECT_EQ(pieces.Final()[0], static_cast<std::uint8_t>(expected >> 24))
            << "most significant byte first";
    }
}

TEST(Checksums, Md5AndHexTexts)
{
    EXPECT_EQ(Utility::GetMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utility::GetMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(
        Utility::VerifyMd5Hash("900150983CD24FB0D6963F7D28E17F72", "900150983cd24fb0d6963f7d28e17f72"));
    const std::uint8_t bytes[] = {0x00, 0x0f, 0xab};
    EXPECT_EQ(Utility::ToHash(bytes), "000fab");
    EXPECT_EQ(Resvault::StringExtension::IntValue("-12"), -12);
    EXPECT_EQ(Resvault::StringExtension::IntValue("12x"), 0);
    EXPECT_EQ(Resvault::StringExtension::UIntValue("-1"), 0u);
    EXPECT_EQ(Resvault::StringExtension::Int64Value("9000000000"), 9000000000);
}

TEST(Checksums, DisplayTextsOfSizesAndSpeeds)
{
    struct Case
    {
        std::int64_t bytes;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0.00B"},
                                           {1023, "1023.00B"},
                                           {1024, "1.00KB"},
                                           {1536, "1.00KB"},
                                           {1048575, "1023.00KB"},
                                           {1048576, "1.00MB"},
                                           {1572864, "1.50MB"},
                                           {-5, "-5.00B"}})
    {
        EXPECT_EQ(Resvault::Downloader::GetDisplaySize(c.bytes), c.text) << c.bytes;
    }
    EXPECT_EQ(Resvault::Downloader::GetDisplaySpeed(1536.0), "1.50KB/s");
    EXPECT_EQ(Resvault::Downloader::GetDisplaySpeed(100.0), "100.00B/s");
    EXPECT_EQ(Resvault::Downloader::GetDisplaySpeed(3145728.0), "3.00MB/s");
}

TEST(VersionCompare, PackageAndContentVersionsCompareNumberByNumber)
{
    using Resvault::AssetsUpdate;
    EXPECT_EQ(AssetsUpdate::CompareVersions("1.2", "1.2.0"), -1) << "a missing part ranks lower";
    EXPECT_EQ(AssetsUpdate::CompareVersions("1.10.3", "1.2.3"), 1);
    EXPECT_EQ(AssetsUpdate::CompareVersions("1.2.3.4", "1.2.3.4"), 0);
    for (const char* bad : {"1", "1.2.3.4.5", "1..2", "a.b", "1.-2", "", "1.2 "})
    {
        EXPECT_FALSE(AssetsUpdate::CompareVersions(bad, "1.0")) << bad;
    }
}

}  // namespace
