// dm-gateway-keygen KEY.pem PUBLIC.xml [--existing]: makes the gateway's RSA key when KEY.pem is missing
// (unless --existing), then writes PUBLIC.xml, the public half as the XML key-value text the client
// packages as "public" for the key exchange. PUBLIC.xml is left alone when unchanged.
#include "core/crypto/Base64.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr unsigned kBits = 2048;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Base64Of(const EVP_PKEY* key, const char* name)
{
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
    const mode_t old = umask(077);  // the private key is readable by its owner only
    FILE* out = std::fopen(file.c_str(), "wb");
    umask(old);
    if (out == nullptr || PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    {
        if (out != nullptr)
        {
            std::fclose(out);
        }
        EVP_PKEY_free(key);
        throw std::runtime_error(file.string() + " cannot be written");
    }
    std::fclose(out);
    std::cerr << "dm-gateway-keygen: made a development gateway key in " << file.string() << "\n";
    return key;
}

EVP_PKEY* Read(const std::filesystem::path& file)
{
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
    {
        throw std::runtime_error(file.string() + " cannot be read");
    }
    EVP_PKEY* key = PEM_read_PrivateKey(in, nullptr, nullptr, nullptr);
    std::fclose(in);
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
        if (ReadFile(publicFile) != xml)
        {
            std::filesystem::create_directories(publicFile.parent_path());
            std::ofstream(publicFile, std::ios::binary) << xml;
        }
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "dm-gateway-keygen: " << e.what() << "\n";
        return 1;
    }
}
