/*
 * Checks RSA encryption by a round trip through a second program: the fixture makes a new key
 * pair, writes its public half as key XML, lets the wrapper encrypt with that text, and has the
 * openssl command decipher the result with the private half. The second test needs no decryption,
 * as it feeds in data one byte too long and broken key texts and expects a CryptoError.
 */
#include "core/crypto/Base64.h"
#include "core/crypto/CryptoError.h"
#include "core/crypto/RSACryption.h"

#include "tests/core/crypto/CryptoTestBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using dm::core::Base64;
using dm::core::CryptoError;
using Drakmoor2::Tools::RSACryption;

namespace
{

// Gives the number as Base64 over its big-endian bytes without leading zeros. An exponent of
// 65537, for example, is the bytes 01 00 01 and comes out as "AQAB".
std::string BigNumBase64(const EVP_PKEY* key, const char* name)
{
    // Has to start as null: the call then allocates the number, and this function must free it.
    BIGNUM* bn = nullptr;
    EXPECT_EQ(EVP_PKEY_get_bn_param(key, name, &bn), 1);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(BN_num_bytes(bn)));
    BN_bn2bin(bn, bytes.data());
    BN_free(bn);
    return Base64::Encode(bytes);
}

class RSACryptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 1024-bit modulus makes every cipher block 128 bytes, the figure both tests count from.
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t{1024});
        ASSERT_NE(key_, nullptr);
        xml_ = "<RSAKeyValue>\n  <Modulus>" + BigNumBase64(key_, OSSL_PKEY_PARAM_RSA_N) +
               "</Modulus>\n  <Exponent>" + BigNumBase64(key_, OSSL_PKEY_PARAM_RSA_E) +
               "</Exponent>\n</RSAKeyValue>";
    }
    void TearDown() override { EVP_PKEY_free(key_); }

    /// Deciphers with the openssl command, an implementation independent of the wrapper's call path.
    std::vector<std::uint8_t> DecryptWithOpenSslTool(const std::vector<std::uint8_t>& cipher)
    {
        const auto keyPath = dir_ / "key.pem";
        FILE* f = std::fopen(keyPath.c_str(), "w");
        PEM_write_PrivateKey(f, key_, nullptr, nullptr, 0, nullptr, nullptr);
        // Closing flushes the PEM text, which must be on disk before the command reads it.
        std::fclose(f);
        // The stream is a temporary, so it is closed at the end of this statement and the cipher
        // is complete before the command starts.
        std::ofstream(dir_ / "cipher.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
        const std::string command = "openssl pkeyutl -decrypt -pkeyopt rsa_padding_mode:pkcs1 -inkey '" +
                                    keyPath.string() + "' -in '" + (dir_ / "cipher.bin").string() +
                                    "' -out '" + (dir_ / "plain.bin").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(dir_ / "plain.bin", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    EVP_PKEY* key_ = nullptr;
    std::string xml_;
    dm::tests::TempFolder folder_{"dm_rsa"};
    // Refers into folder_, so it must stay declared after it: members are initialized in
    // declaration order.
    const std::filesystem::path& dir_ = folder_.Root();
};

}  // namespace

TEST_F(RSACryptionTest, EncryptsOneBlockThatThePrivateKeyDecrypts)
{
    if (std::system("openssl version > /dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "the openssl command is not installed";
    }
    // PKCS#1 v1.5 padding takes at least 11 bytes of the block, so 128 - 11 = 117 is the longest
    // input that fits; 0 covers empty data.
    for (const std::size_t size : {std::size_t{0}, std::size_t{24}, std::size_t{128 - 11}})
    {
        std::vector<std::uint8_t> data(size);
        for (std::size_t i = 0; i < size; ++i)
        {
            data[i] = static_cast<std::uint8_t>(255 - i);
        }
        const auto cipher = RSACryption::RSAEncryptBytes(xml_, data);
        EXPECT_EQ(cipher.size(), 128u);
        EXPECT_EQ(DecryptWithOpenSslTool(cipher), data) << size << " bytes";
    }
}

TEST_F(RSACryptionTest, RejectsDataTooLongAndKeyTextsThatDoNotParse)
{
    // 118 bytes, one more than the longest input that fits.
    EXPECT_THROW(RSACryption::RSAEncryptBytes(xml_, std::vector<std::uint8_t>(128 - 10)), CryptoError);
    // "AQAB" is valid Base64, so the entries using it alone fail for their structure: no root
    // element, a missing child or an unclosed tag. The others have a bad or an empty modulus.
    const std::vector<std::string> badKeys = {
        "",
        "<Modulus>AQAB</Modulus><Exponent>AQAB</Exponent>",
        "<RSAKeyValue><Exponent>AQAB</Exponent></RSAKeyValue>",
        "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>",
        "<RSAKeyValue><Modulus>not base64!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
        "<RSAKeyValue><Modulus></Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
        "<RSAKeyValue><Modulus>AQAB<Exponent>AQAB</Exponent></RSAKeyValue>",
    };
    for (const auto& key : badKeys)
    {
        EXPECT_THROW(RSACryption::RSAEncryptBytes(key, std::vector<std::uint8_t>{1, 2, 3}), CryptoError)
            << key;
    }
}
