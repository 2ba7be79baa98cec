/*
 * Checks the ciphers, digests, HMAC and Base64 against published vectors, and the marker format
 * and random source by their properties. Where padding follows the vector's data, the tests check
 * the total length first or cut the result with Head, so that only the published blocks are
 * compared. Decrypting then shows that the padding comes off again. The tests share no state, and
 * bad input is expected to throw, not to return a partial result.
 */
#include "core/crypto/AES.h"
#include "core/crypto/Base64.h"
#include "core/crypto/CryptoError.h"
#include "core/crypto/DES.h"
#include "core/crypto/Digest.h"
#include "core/crypto/SHA.h"
#include "core/crypto/SecureRandom.h"
#include "core/crypto/SimpleEncryptor.h"
#include "core/crypto/TDES.h"

#include "tests/core/crypto/CryptoTestBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using dm::core::Base64;
using dm::core::CryptoError;
using dm::core::Digest;
using dm::core::test::FromHex;
using dm::core::test::FromText;

namespace
{

// Needs n to be no larger than the input; the range is not checked.
std::vector<std::uint8_t> Head(const std::vector<std::uint8_t>& bytes, std::size_t n)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)};
}

}  // namespace

// NIST SP 800-38A, F.1.5 (ECB-AES256), first block; the key bytes are handed over as the key text.
TEST(AES, MatchesNistEcbVectorAndAddsAFullPaddingBlockToAlignedData)
{
    const auto keyBytes = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string key(keyBytes.begin(), keyBytes.end());
    const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a");

    const auto cipher = Common::AES::AesEncrypt(plain, key);
    // Sixteen bytes already fill a block, so padding adds another and the result is 32. It is an
    // ASSERT because Head would read past a shorter result. The second block holds only padding
    // and is not part of the vector.
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(Head(cipher, 16), FromHex("f3eed1bdb5d2a03c064b5a7e3db181f8"));
    EXPECT_EQ(Common::AES::AesDecrypt(cipher, key), plain);
}

TEST(AES, RejectsBadKeysLengthsAndPadding)
{
    const std::string key(32, 'k');
    const auto cipher = Common::AES::AesEncrypt(FromText("hello"), key);
    ASSERT_EQ(cipher.size(), 16u);

    auto tampered = cipher;
    // Changing one byte of a cipher block garbles the whole block once decrypted, so the padding
    // no longer fits. This case and the wrong key are noticed by the padding alone: another text
    // or key could by chance decrypt to valid padding and not throw.
    tampered.back() ^= 0x5A;
    const std::vector<std::pair<const char*, std::function<void()>>> failures = {
        {"31-byte key", [&] { Common::AES::AesEncrypt(FromText("x"), std::string(31, 'k')); }},
        {"33-byte key", [&] { Common::AES::AesDecrypt(cipher, std::string(33, 'k')); }},
        {"not a whole block", [&] { Common::AES::AesDecrypt(Head(cipher, 15), key); }},
        {"empty cipher text", [&] { Common::AES::AesDecrypt({}, key); }},
        {"wrong key", [&] { Common::AES::AesDecrypt(cipher, std::string(32, 'K')); }},
        {"damaged last block", [&] { Common::AES::AesDecrypt(tampered, key); }},
    };
    for (const auto& [name, call] : failures)
    {
        EXPECT_THROW(call(), CryptoError) << name;
    }
}

// FIPS 81 CBC example; with ISO 10126 padding an aligned message gains one whole block of filler.
TEST(DES, MatchesFips81CbcVector)
{
    Drakmoor2::Tools::DES des;
    des.key = FromHex("0123456789abcdef");
    des.iv = FromHex("1234567890abcdef");
    const auto plain = FromText("Now is the time for all ");

    const auto cipher = des.Encrypt(plain);
    // The text is 24 bytes, three whole blocks, and the filler block makes 32. The last block is
    // left out of the comparison because its filler is random.
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(Head(cipher, 24), FromHex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"));
    EXPECT_EQ(des.Decrypt(cipher), plain);
}

// NIST SP 800-67 three-key example (ECB values: each block alone under a zero IV), and a two-key key
// behaving as the three-key key K1 K2 K1.
TEST(TDES, MatchesNistVectorsForThreeAndTwoKeys)
{
    Drakmoor2::Tools::TDES three;
    three.key = FromHex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    three.iv = FromHex("0000000000000000");
    const auto plain = FromText("The qufck brown fox jump");
    const auto ecb = FromHex("a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900");
    // CBC mixes the IV into the first block, and a zero IV changes nothing. Sending each block as
    // its own message therefore gives the plain ECB value.
    for (std::size_t block = 0; block < 3; ++block)
    {
        const std::vector<std::uint8_t> one(plain.begin() + 8 * block, plain.begin() + 8 * block + 8);
        const std::vector<std::uint8_t> expected(ecb.begin() + 8 * block, ecb.begin() + 8 * block + 8);
        EXPECT_EQ(Head(three.Encrypt(one), 8), expected) << "block " << block;
    }
    // As one message the first 8 bytes match the ECB value above, but the second block is now
    // mixed with the first cipher block and differs.
    EXPECT_EQ(Head(three.Encrypt(plain), 24), FromHex("a826fd8ce53b855f854b649a0a3903c970d563820afe8b35"));

    Drakmoor2::Tools::TDES two;
    two.key = FromHex("0123456789ABCDEF23456789ABCDEF01");
    two.iv = FromHex("1234567890abcdef");
    Drakmoor2::Tools::TDES asThree;
    // The first 8 bytes are repeated as the third key.
    asThree.key = FromHex("0123456789ABCDEF23456789ABCDEF010123456789ABCDEF");
    asThree.iv = two.iv;
    const auto twoCipher = two.Encrypt(plain);
    EXPECT_EQ(Head(twoCipher, 24), FromHex("b0ed7d5e6849dc73cfb0c1915e64897f8182f143185f6cf1"));
    // Decrypting the other object's text proves the keys equal. Two encryptions could not be
    // compared in full, since their filler is random.
    EXPECT_EQ(asThree.Decrypt(twoCipher), plain);
}

TEST(Digest, MatchesRfcVectors)
{
    EXPECT_EQ(Digest::Hex(Digest::Md5(FromText(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest::Hex(Digest::Md5(FromText("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    // The second argument switches the hex digits to upper case.
    EXPECT_EQ(Digest::Hex(Digest::Md5(FromText("abc")), true), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Digest::Hex(Digest::Sha256(FromText("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(
        Digest::Hex(Digest::Sha256(FromText("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Digest::Crc32(FromText("123456789")), 0xCBF43926u);
    // Passing the checksum of "12345" lets "6789" carry on from it, ending at the same value as
    // the whole text in one call.
    EXPECT_EQ(Digest::Crc32(FromText("6789"), Digest::Crc32(FromText("12345"))), 0xCBF43926u);
    EXPECT_EQ(Digest::Crc32({}), 0u);
}

// RFC 4231 test cases 1 and 2; the text form is the Base64 of the byte form.
TEST(SHA, HmacSha256MatchesRfc4231InBothForms)
{
    EXPECT_EQ(Digest::Hex(Common::SHA::HmacSHA256(std::vector<std::uint8_t>(20, 0x0b), FromText("Hi There"))),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    const auto raw = Common::SHA::HmacSHA256(FromText("Jefe"), FromText("what do ya want for nothing?"));
    EXPECT_EQ(Digest::Hex(raw), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The argument types pick the overload, hence the explicit string_view: text in gives Base64
    // text out. The 32 bytes take eleven groups of four characters, 44 in all.
    const std::string text =
        Common::SHA::HmacSHA256(std::string_view("Jefe"), std::string_view("what do ya want for nothing?"));
    EXPECT_EQ(text.size(), 44u);
    EXPECT_EQ(Base64::Decode(text), std::vector<std::uint8_t>(raw.begin(), raw.end()));
    // An empty key with an empty message is valid input and still gives a full digest.
    EXPECT_EQ(Digest::Hex(Common::SHA::HmacSHA256(std::vector<std::uint8_t>{}, FromText(""))),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Base64, MatchesRfc4648AndRejectsMalformedText)
{
    // The lengths run through all three remainders: one byte left over ends in "==", two in "=",
    // and none without padding.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors)
    {
        EXPECT_EQ(Base64::Encode(FromText(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), FromText(plain));
    }
    // Spaces and line breaks are skipped wherever they stand.
    EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy\n"), FromText("foobar"));
    // In order: a missing pad, a pad before data, a lone character too short for a byte, data
    // after the padding, a character outside the alphabet, and a leading pad.
    for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zg==Zg==", "Zm9v!mFy", "=Zm9"})
    {
        EXPECT_THROW(Base64::Decode(bad), CryptoError) << bad;
    }
}

TEST(SimpleEncryptor, StripsWhatItAddsWithoutComparingTheMarker)
{
    const auto data = FromText("payload");
    EXPECT_EQ(SimpleEncryptor::Decrypt(SimpleEncryptor::Encrypt(data)), data);
    EXPECT_EQ(SimpleEncryptor::Encrypt(data).size(), data.size() + 11);
    // Eleven bytes of any value are taken off, so this input, which was never encrypted, gives an
    // empty result. Ten bytes are too few and throw below.
    EXPECT_TRUE(SimpleEncryptor::Decrypt(std::vector<std::uint8_t>(11, 0xEE)).empty());
    EXPECT_EQ(SimpleEncryptor::DecryptSimple(SimpleEncryptor::EncryptSimple(data)), data);
    // The simple form puts a zero byte in front, which is why decrypting an empty input has to
    // throw.
    EXPECT_EQ(SimpleEncryptor::EncryptSimple(data).front(), 0);
    EXPECT_THROW(SimpleEncryptor::Decrypt(std::vector<std::uint8_t>(10, 0)), std::invalid_argument);
    EXPECT_THROW(SimpleEncryptor::DecryptSimple({}), std::invalid_argument);
}

TEST(SecureRandom, FillsEveryByteAndDiffersBetweenCalls)
{
    std::vector<std::uint8_t> a(64), b(64);
    dm::core::SecureRandom::Fill(a);
    dm::core::SecureRandom::Fill(b);
    // Two honest fills of 64 bytes match with a chance of 2^-512. The buffers start as zeros, so
    // the next check would catch a Fill that wrote nothing.
    EXPECT_NE(a, b);
    EXPECT_NE(a, std::vector<std::uint8_t>(64, 0));
}
