/*
 * Tests CBC encryption with DES and triple DES, both through the one-shot BlockCipher calls and
 * through cipher objects that hold a key and IV. Round trips cover the padding sizes, while RawCbc
 * goes to OpenSSL directly to make cipher texts whose last block has a chosen, even invalid,
 * ending. The later tests compare a reused object with fresh one-shot calls and then share one
 * object between two threads.
 */
#include "core/crypto/BlockCipher.h"
#include "core/crypto/CryptoError.h"
#include "core/crypto/DES.h"
#include "core/crypto/OpenSslSupport.h"
#include "core/crypto/TDES.h"

#include "tests/core/crypto/CryptoTestBytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <thread>
#include <vector>

using dm::core::BlockCipher;
using dm::core::BlockCipherKind;
using dm::core::BlockPadding;
using dm::core::CryptoError;
using dm::core::test::FromHex;

namespace
{

// Key length matters in these tests: 8 bytes for DES, 16 for two-key and 24 for three-key triple
// DES.
const auto kDesKey = FromHex("133457799bbcdff1");
const auto kTwoKey = FromHex("0123456789abcdeffedcba9876543210");
const auto kThreeKey = FromHex("0123456789abcdeffedcba987654321089abcdef01234567");
const auto kIv = FromHex("0011223344556677");

// Enciphers blocks exactly as given (no padding), to build cipher texts with chosen filler.
std::vector<std::uint8_t> RawCbc(const char* cipher, const std::vector<std::uint8_t>& key,
                                 const std::vector<std::uint8_t>& plain)
{
    // OpenSSL 3 keeps single DES in its legacy provider, so the providers have to be loaded before
    // the cipher is looked up.
    dm::core::OpenSslSupport::LoadProviders();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<std::uint8_t> out(plain.size());
    int n = 0;
    EXPECT_EQ(
        EVP_EncryptInit_ex2(ctx, dm::core::OpenSslSupport::Cipher(cipher), key.data(), kIv.data(), nullptr),
        1);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // The plain text must be whole 8-byte blocks. No final call follows, so a partial tail would
    // stay in the context and leave zeros at the end of the output.
    EXPECT_EQ(EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(plain.size())), 1);
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// Both triple DES cases share one kind and differ in key length, whereas OpenSSL has a separate
// name for each.
struct CipherCase
{
    const char* name;
    BlockCipherKind kind;
    std::vector<std::uint8_t> key;
    const char* openSslName;
};

// Copies the keys above during static initialization, so it has to stay below them.
const std::vector<CipherCase> kCiphers = {
    {"DES", BlockCipherKind::Des, kDesKey, "DES-CBC"},
    {"TDES two keys", BlockCipherKind::TripleDes, kTwoKey, "DES-EDE-CBC"},
    {"TDES three keys", BlockCipherKind::TripleDes, kThreeKey, "DES-EDE3-CBC"},
};

}  // namespace

// Lengths 0 to 17 take in the empty message, partial blocks, exactly one and two blocks, and one
// byte past each.
TEST(BlockCipher, RoundTripsEveryLengthAroundTheBlockSize)
{
    for (const auto& c : kCiphers)
    {
        for (const auto padding : {BlockPadding::Iso10126, BlockPadding::Pkcs7})
        {
            for (std::size_t size = 0; size <= 17; ++size)
            {
                std::vector<std::uint8_t> data(size);
                for (std::size_t i = 0; i < size; ++i)
                {
                    // The step of 37 gives each of the 17 bytes a different value, even after
                    // wrapping (index 7 gives 260, stored as 4), so misplaced bytes show up.
                    data[i] = static_cast<std::uint8_t>(i * 37 + 1);
                }
                const auto cipher = BlockCipher::Encrypt(c.kind, padding, c.key, kIv, data);
                // Padding adds 1 to 8 bytes and is never left out: 7 bytes become 8, 8 become 16,
                // and 17 become 24.
                EXPECT_EQ(cipher.size(), (size / 8 + 1) * 8) << c.name << " size " << size;
                EXPECT_EQ(BlockCipher::Decrypt(c.kind, padding, c.key, kIv, cipher), data)
                    << c.name << " size " << size;
            }
        }
    }
}

// One cipher text is read under both schemes. The count 3 leaves five of the eight bytes, but
// PKCS#7 would want 03 03 03 where this block ends in FF 00 03.
TEST(BlockCipher, Iso10126UnpaddingIgnoresWhateverFillerWasChosen)
{
    for (const auto& c : kCiphers)
    {
        // Five message bytes, two filler bytes of any value, then the count 3.
        const auto cipher = RawCbc(c.openSslName, c.key, {0x68, 0x65, 0x6c, 0x6c, 0x6f, 0xFF, 0x00, 0x03});
        EXPECT_EQ(BlockCipher::Decrypt(c.kind, BlockPadding::Iso10126, c.key, kIv, cipher),
                  (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}))
            << c.name;
        // The same message under PKCS#7 rules has wrong filler.
        EXPECT_THROW(BlockCipher::Decrypt(c.kind, BlockPadding::Pkcs7, c.key, kIv, cipher), CryptoError)
            << c.name;
    }
}

TEST(BlockCipher, Iso10126FillerIsRandomSoEqualMessagesEncipherDifferently)
{
    Drakmoor2::Tools::TDES tdes;
    tdes.key = kThreeKey;
    tdes.iv = kIv;
    // Three bytes leave five for padding, the last being the count. Key and IV are the same for
    // both calls, so the filler alone can set the texts apart.
    const std::vector<std::uint8_t> data = {1, 2, 3};
    const auto first = tdes.Encrypt(data);
    const auto second = tdes.Encrypt(data);
    EXPECT_NE(first, second);  // four filler bytes: the chance of equal texts is 2^-32
    EXPECT_EQ(tdes.Decrypt(first), data);
    EXPECT_EQ(tdes.Decrypt(second), data);
}

TEST(BlockCipher, RejectsBadCountBytesKeysIvsAndLengths)
{
    // A count must lie between 1 and 8, so 0 and 9 are the nearest wrong values on either side.
    // Both blocks are enciphered raw, which leaves the count as the only thing wrong with them.
    const std::vector<std::uint8_t> countZero = {1, 2, 3, 4, 5, 6, 7, 0};
    const std::vector<std::uint8_t> countNine = {1, 2, 3, 4, 5, 6, 7, 9};
    const auto zeroCipher = RawCbc("DES-CBC", kDesKey, countZero);
    const auto nineCipher = RawCbc("DES-CBC", kDesKey, countNine);
    // A sound text of 16 bytes, so the key and IV cases below can fail only for the reason they
    // name. Dropping its last byte makes the partial block.
    const auto good =
        BlockCipher::Encrypt(BlockCipherKind::Des, BlockPadding::Iso10126, kDesKey, kIv, countZero);
    // Returns a call to be made later. It captures by copy because several arguments are
    // temporaries that are gone before the loop runs.
    const auto decrypt = [](BlockCipherKind kind, const std::vector<std::uint8_t>& key,
                            const std::vector<std::uint8_t>& iv, const std::vector<std::uint8_t>& data)
    { return [=] { BlockCipher::Decrypt(kind, BlockPadding::Iso10126, key, iv, data); }; };
    const std::vector<std::pair<const char*, std::function<void()>>> failures = {
        {"count byte 0", decrypt(BlockCipherKind::Des, kDesKey, kIv, zeroCipher)},
        {"count byte 9", decrypt(BlockCipherKind::Des, kDesKey, kIv, nineCipher)},
        {"empty cipher text", decrypt(BlockCipherKind::Des, kDesKey, kIv, {})},
        {"partial block", decrypt(BlockCipherKind::Des, kDesKey, kIv, {good.begin(), good.end() - 1})},
        {"DES key of 16 bytes", decrypt(BlockCipherKind::Des, kTwoKey, kIv, good)},
        {"TDES key of 8 bytes", decrypt(BlockCipherKind::TripleDes, kDesKey, kIv, good)},
        {"TDES key of 20 bytes",
         decrypt(BlockCipherKind::TripleDes, FromHex("0011223344556677889900112233445566778899"), kIv, good)},
        {"IV of 7 bytes", decrypt(BlockCipherKind::Des, kDesKey, FromHex("00112233445566"), good)},
        {"no IV", decrypt(BlockCipherKind::Des, kDesKey, {}, good)},
    };
    for (const auto& [name, call] : failures)
    {
        EXPECT_THROW(call(), CryptoError) << name;
    }
    // Neither key nor IV was set, and encryption has to refuse that as well.
    Drakmoor2::Tools::DES unset;
    EXPECT_THROW(unset.Encrypt(countZero), CryptoError);
}

TEST(CbcMessageCipher, AKeptContextGivesEachMessageWhatAFreshOneGives)
{
    // A message cipher keeps its context between messages; every message must still start from the
    // held IV, and a replaced key or IV must take effect at once (the key exchange replaces them).
    dm::core::CbcMessageCipher<BlockCipherKind::TripleDes> tdes(BlockPadding::Pkcs7);
    const auto otherIv = FromHex("8899aabbccddeeff");
    struct Step
    {
        const std::vector<std::uint8_t>* key;
        const std::vector<std::uint8_t>* iv;
        std::size_t length;
    };
    // The first two steps are identical, so chaining carried over from the first would spoil the
    // second. Step four brings in another key and step five changes the IV alone. Length 0
    // enciphers to a block of pure padding, and 1000 bytes to 1008.
    const Step steps[] = {{&kThreeKey, &kIv, 64},  {&kThreeKey, &kIv, 64},   {&kThreeKey, &kIv, 3},
                          {&kTwoKey, &kIv, 17},    {&kTwoKey, &otherIv, 17}, {&kThreeKey, &otherIv, 0},
                          {&kThreeKey, &kIv, 1000}};
    for (const Step& s : steps)
    {
        tdes.key = *s.key;
        tdes.iv = *s.iv;
        std::vector<std::uint8_t> data(s.length);
        for (std::size_t i = 0; i < data.size(); ++i)
        {
            data[i] = static_cast<std::uint8_t>(i * 13 + s.length);
        }
        const auto cipher = tdes.Encrypt(data);
        // Comparing whole texts works because PKCS#7 filler is fixed; random filler would differ
        // on each call.
        EXPECT_EQ(cipher,
                  BlockCipher::Encrypt(BlockCipherKind::TripleDes, BlockPadding::Pkcs7, *s.key, *s.iv, data))
            << s.length;
        EXPECT_EQ(tdes.Decrypt(cipher), data) << s.length;
    }
    // A failed message leaves the next one sound.
    tdes.key = kDesKey;
    // Eight bytes are too few for a triple DES key, and the 7-byte text on the next line is not a
    // whole block either.
    EXPECT_THROW(tdes.Encrypt(std::vector<std::uint8_t>(8)), CryptoError);
    EXPECT_THROW(tdes.Decrypt(std::vector<std::uint8_t>(7)), CryptoError);
    tdes.key = kThreeKey;
    const std::vector<std::uint8_t> data = {9, 8, 7};
    EXPECT_EQ(tdes.Decrypt(tdes.Encrypt(data)), data);
    // A copy carries key, IV and padding, and contexts of its own.
    const auto copy = tdes;
    // Equal only if both objects start again from the IV, although the original has already
    // handled many messages.
    EXPECT_EQ(copy.Encrypt(data), tdes.Encrypt(data));
}

// Both threads use the same object, whose key and IV are set before the second starts and then
// left alone. The main thread decrypts too, so decryptions can overlap each other as well as
// encryptions.
TEST(CbcMessageCipher, SendAndReceiveMayRunOnTwoThreadsAtOnce)
{
    Drakmoor2::Tools::DES des;
    des.key = kDesKey;
    des.iv = kIv;
    const std::vector<std::uint8_t> message(100, 0x5A);
    const auto cipher = des.Encrypt(message);
    int decrypted = 0;
    std::thread receiver(
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                decrypted += des.Decrypt(cipher) == message ? 1 : 0;
            }
        });
    int encrypted = 0;
    for (int i = 0; i < 2000; ++i)
    {
        encrypted += des.Decrypt(des.Encrypt(message)) == message ? 1 : 0;
    }
    // Makes it valid to read decrypted, which the receiver thread writes without a lock.
    receiver.join();
    EXPECT_EQ(decrypted, 2000);
    EXPECT_EQ(encrypted, 2000);
}
