#include "net/frame/NetCryptoManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Drakmoor2::Network::CryptoInfo;
using Drakmoor2::Network::NetCryptoManager;

std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    char two[3];
    for (auto b : bytes)
    {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

/// `openssl enc` over the bytes, without padding of its own.
std::vector<std::uint8_t> OpenSsl(const std::string& cipher, bool decrypt,
                                  const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& iv,
                                  const std::vector<std::uint8_t>& in)
{
    // Named by process: other test runs on the machine may use the same temporary folder.
    const std::string stem = testing::TempDir() + "envelope_" + std::to_string(getpid());
    const std::string inPath = stem + "_in.bin";
    const std::string outPath = stem + "_out.bin";
    std::ofstream(inPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
    const std::string command = "openssl enc -" + cipher + " -provider legacy -provider default -nopad " +
                                (decrypt ? "-d " : "") + "-K " + Hex(key) + " -iv " + Hex(iv) + " -in " +
                                inPath + " -out " + outPath + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::uint8_t> out;
    {
        std::ifstream file(outPath, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove(inPath.c_str());
    std::remove(outPath.c_str());
    return out;
}

}  // namespace

TEST(EnvelopeCipher, AgreesWithOpenSslForEveryCipherKind)
{
    struct Case
    {
        std::int32_t nid;
        const char* openssl;
        std::vector<std::uint8_t> key;
    };
    const std::vector<std::uint8_t> iv{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    const Case cases[] = {
        {NetCryptoManager::NID_DES, "des-cbc", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
        {NetCryptoManager::NID_3DES,
         "des-ede-cbc",
         {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}},
        {NetCryptoManager::NID_3DES, "des-ede3-cbc", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                                      0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10,
                                                      0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.openssl);
        std::string why;
        const auto info = NetCryptoManager::createCryptoInfo(3, c.nid, c.key, iv, why);
        ASSERT_TRUE(info) << why;
        for (std::size_t length : {0U, 5U, 8U, 13U})
        {
            std::vector<std::uint8_t> plain(length);
            for (std::size_t i = 0; i < length; ++i)
            {
                plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
            }
            // Ours out, OpenSSL back: the plain text, then ISO 10126 filler ending in its count.
            const auto sealed = NetCryptoManager::getEncryptInfio(*info, plain);
            ASSERT_EQ(sealed.size(), 8 * ((length + 1 + 7) / 8));
            const auto opened = OpenSsl(c.openssl, true, c.key, iv, sealed);
            ASSERT_EQ(opened.size(), sealed.size());
            EXPECT_EQ(std::vector<std::uint8_t>(opened.begin(), opened.begin() + static_cast<long>(length)),
                      plain);
            EXPECT_EQ(opened.back(), sealed.size() - length);
            // OpenSSL out, ours back.
            auto padded = plain;
            const auto pad = 8 - length % 8;
            padded.insert(padded.end(), pad - 1, 0xA5);
            padded.push_back(static_cast<std::uint8_t>(pad));
            EXPECT_EQ(NetCryptoManager::getDecryptInfio(*info, OpenSsl(c.openssl, false, c.key, iv, padded)),
                      plain);
        }
    }
}

TEST(EnvelopeCipher, RefusesKindsAndKeysItCannotRun)
{
    struct Case
    {
        std::int32_t nid;
        std::size_t key;
        std::size_t iv;
    };
    const Case cases[] = {{4, 16, 16}, {1, 8, 8}, {2, 7, 8}, {2, 8, 0}, {3, 8, 8}, {3, 24, 7}};
    for (const auto& c : cases)
    {
        std::string why;
        EXPECT_FALSE(NetCryptoManager::createCryptoInfo(3, c.nid, std::vector<std::uint8_t>(c.key, 1),
                                                        std::vector<std::uint8_t>(c.iv, 2), why))
            << c.nid << " " << c.key << " " << c.iv;
        EXPECT_FALSE(why.empty());
    }
}
