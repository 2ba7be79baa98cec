// dm-gateway-keygen KEY.pem PUBLIC.xml [--existing]: makes the gateway's RSA key when KEY.pem is missing
// (unless --existing), then writes PUBLIC.xml, the public half as the XML key-value text the client
// packages as "public" for the key exchange. PUBLIC.xml is left alone when unchanged.
#include "engine/text/FileRead.h"

#include "core/crypto/Base64.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Keeps an RSA key pair on disk and derives the client's public half from it on each successful
// run. The private key comes either from the PEM file or from a fresh generation that is saved
// before use, and both paths hand main an owned OpenSSL key that it must free. The modulus and
// exponent are then taken from that key, so the XML follows whichever key the PEM holds. Helpers
// report failure by throwing, and main turns that into a message and exit code 1; wrong arguments
// give 2.
constexpr unsigned kBits = 2048;

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Encodes one key number as its big-endian bytes with no leading zeros. An exponent of 65537 is
// three bytes, 01 00 01, and becomes AQAB; a 2048-bit modulus takes 256 bytes.
std::string Base64Of(const EVP_PKEY* key, const char* name)
{
    // Must start null: OpenSSL then allocates the number itself, which makes this function
    // responsible for freeing it.
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &number) != 1)
    {
        throw std::runtime_error("the key has no " + std::string(name));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(BN_num_bytes(number)));
    BN_bn2bin(number, bytes.data());
    BN_free(number);
    return dm::core::Base64::Encode(bytes);
}

EVP_PKEY* Make(const std::filesystem::path& file)
{
    EVP_PKEY* key = EVP_RSA_gen(kBits);
    if (key == nullptr)
    {
        throw std::runtime_error("RSA key generation failed");
    }
    std::filesystem::create_directories(file.parent_path());
    BIO* pem = BIO_new(BIO_s_mem());
    char* text = nullptr;
    // A failed buffer or encoding gives length 0, which skips the file write below. The null
    // cipher and passphrase arguments leave the PEM unencrypted.
    const long length =
        pem != nullptr && PEM_write_bio_PrivateKey(pem, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
            ? BIO_get_mem_data(pem, &text)
            : 0;
    const mode_t old = umask(077);  // the private key is readable by its owner only
    // Set beforehand because the write, which may give its own reason, is not reached when the
    // length is 0.
    std::string error = file.string() + ": the key cannot be written";
    const bool made = length > 0 && dm::engine::text::WriteFileIfChanged(
                                        file, Bytes({text, static_cast<std::size_t>(length)}), error);
    umask(old);
    // The text pointer refers to memory inside this BIO, so it can be freed only after the write.
    BIO_free(pem);
    if (!made)
    {
        EVP_PKEY_free(key);
        throw std::runtime_error(error);
    }
    std::cerr << "dm-gateway-keygen: made a development gateway key in " << file.string() << "\n";
    return key;
}

EVP_PKEY* Read(const std::filesystem::path& file)
{
    // An RSA key is a few KB: a device or a FIFO named as one is refused, not read or waited on.
    constexpr std::size_t kMaxPemBytes = 64 * 1024;
    const dm::engine::text::FileRead pem = dm::engine::text::ReadFile(file, kMaxPemBytes);
    if (!pem)
    {
        throw std::runtime_error(pem.error);
    }
    BIO* in = BIO_new_mem_buf(pem.bytes.data(), static_cast<int>(pem.bytes.size()));
    EVP_PKEY* key = in != nullptr ? PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(in);
    // A PEM holding another kind of key, such as an EC one, parses but is refused here. Freeing a
    // null key is harmless.
    if (key == nullptr || EVP_PKEY_is_a(key, "RSA") != 1)
    {
        EVP_PKEY_free(key);
        throw std::runtime_error(file.string() + " holds no RSA private key");
    }
    return key;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--existing"))
    {
        std::cerr << "usage: dm-gateway-keygen KEY.pem PUBLIC.xml [--existing]\n";
        return 2;
    }
    const std::filesystem::path keyFile = argv[1];
    const std::filesystem::path publicFile = argv[2];
    try
    {
        // Four arguments can only mean --existing, since the check above rejected any other fourth
        // word.
        if (!std::filesystem::exists(keyFile) && argc == 4)
        {
            std::cerr << "dm-gateway-keygen: " << keyFile.string() << " does not exist\n";
            return 1;
        }
        EVP_PKEY* key = std::filesystem::exists(keyFile) ? Read(keyFile) : Make(keyFile);
        const std::string xml = "<RSAKeyValue><Modulus>" + Base64Of(key, OSSL_PKEY_PARAM_RSA_N) +
                                "</Modulus><Exponent>" + Base64Of(key, OSSL_PKEY_PARAM_RSA_E) +
                                "</Exponent></RSAKeyValue>";
        EVP_PKEY_free(key);
        std::filesystem::create_directories(publicFile.parent_path());
        std::string error;
        if (!dm::engine::text::WriteFileIfChanged(publicFile, Bytes(xml), error))
        {
            std::cerr << "dm-gateway-keygen: " << error << '\n';
            return 1;
        }
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "dm-gateway-keygen: " << e.what() << "\n";
        return 1;
    }
}
