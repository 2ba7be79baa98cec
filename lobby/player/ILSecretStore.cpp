#include "lobby/player/ILSecretStore.h"

#include "core/crypto/Base64.h"
#include "core/crypto/CryptoError.h"
#include "core/crypto/OpenSslSupport.h"
#include "core/crypto/SecureRandom.h"
#include "core/log/BDebug.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace Quillmere::UI
{

namespace
{

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

void Fail(const std::string& what)
{
    BDebug::LogError("FileKeySecretStore: " + what);
}

std::optional<std::vector<std::uint8_t>> ReadKey(const std::filesystem::path& file)
{
    // Not blocking: a FIFO put there would hold a plain open for ever; it is then refused as no key.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        return std::nullopt;
    }
    struct stat info
    {
    };
    std::vector<std::uint8_t> key(kKeyBytes + 1);
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    {
        if ((info.st_mode & 077) != 0)
        {
            ::fchmod(fd, 0600);  // a key others could read is put right, not trusted less
        }
        got = ::read(fd, key.data(), key.size());
    }
    ::close(fd);
    if (got != static_cast<ssize_t>(kKeyBytes))
    {
        return std::nullopt;
    }
    key.resize(kKeyBytes);
    return key;
}

// Written to a file of mode 0600 first and moved into place, so the key is never readable by others
// and never half written.
bool WriteKey(const std::filesystem::path& file, const std::vector<std::uint8_t>& key)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    ::chmod(file.parent_path().c_str(), 0700);
    const std::filesystem::path temporary = file.string() + ".new";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        Fail("the key file " + file.string() + " cannot be made: " + std::strerror(errno));
        return false;
    }
    const bool written =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0)
    {
        Fail("the key file " + file.string() + " cannot be written: " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

FileKeySecretStore::FileKeySecretStore(std::filesystem::path keyFile, std::string purpose)
    : keyFile_(std::move(keyFile)), purpose_(std::move(purpose))
{
}

const std::vector<std::uint8_t>* FileKeySecretStore::Key()
{
    if (key_)
    {
        return &*key_;
    }
    if (auto read = ReadKey(keyFile_))
    {
        key_ = std::move(read);
        return &*key_;
    }
    if (std::filesystem::exists(keyFile_))
    {
        // Values made under the lost key no longer open; the account then logs in afresh.
        Fail("the key file " + keyFile_.string() + " is not a key; a new one replaces it");
    }
    std::vector<std::uint8_t> made(kKeyBytes);
    try
    {
        dm::core::SecureRandom::Fill(made);
    }
    catch (const dm::core::CryptoError& error)
    {
        Fail(std::string("no random key: ") + error.what());
        return nullptr;
    }
    if (!WriteKey(keyFile_, made))
    {
        return nullptr;
    }
    key_ = std::move(made);
    return &*key_;
}

bool FileKeySecretStore::IsProtected(std::string_view stored) const
{
    return stored.starts_with(PREFIX);
}

std::string FileKeySecretStore::Protect(std::string_view secret)
{
    const auto* key = Key();
    if (key == nullptr)
    {
        return {};
    }
    std::vector<std::uint8_t> sealed(kNonceBytes + secret.size() + kTagBytes);
    try
    {
        dm::core::SecureRandom::Fill(std::span(sealed.data(), kNonceBytes));
        const CipherContext context(EVP_CIPHER_CTX_new());
        int length = 0;
        const auto* text = reinterpret_cast<const unsigned char*>(secret.data());
        if (!context ||
            EVP_EncryptInit_ex2(context.get(), dm::core::OpenSslSupport::Cipher("AES-256-GCM"), key->data(),
                                sealed.data(), nullptr) != 1 ||
            EVP_EncryptUpdate(context.get(), nullptr, &length,
                              reinterpret_cast<const unsigned char*>(purpose_.data()),
                              static_cast<int>(purpose_.size())) != 1 ||
            EVP_EncryptUpdate(context.get(), sealed.data() + kNonceBytes, &length, text,
                              static_cast<int>(secret.size())) != 1 ||
            EVP_EncryptFinal_ex(context.get(), sealed.data() + kNonceBytes + length, &length) != 1 ||
            EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                sealed.data() + kNonceBytes + secret.size()) != 1)
        {
            Fail("sealing failed: " + dm::core::OpenSslSupport::LastError());
            return {};
        }
    }
    catch (const dm::core::CryptoError& error)
    {
        Fail(std::string("sealing failed: ") + error.what());
        return {};
    }
    return std::string(PREFIX) + dm::core::Base64::Encode(sealed);
}

std::optional<std::string> FileKeySecretStore::Reveal(std::string_view stored)
{
    if (!IsProtected(stored))
    {
        return std::nullopt;
    }
    const auto* key = Key();
    if (key == nullptr)
    {
        return std::nullopt;
    }
    try
    {
        const std::vector<std::uint8_t> sealed = dm::core::Base64::Decode(stored.substr(PREFIX.size()));
        if (sealed.size() < kNonceBytes + kTagBytes)
        {
            return std::nullopt;
        }
        const std::size_t textBytes = sealed.size() - kNonceBytes - kTagBytes;
        std::string secret(textBytes, '\0');
        std::array<std::uint8_t, kTagBytes> tag{};
        std::memcpy(tag.data(), sealed.data() + kNonceBytes + textBytes, kTagBytes);
        const CipherContext context(EVP_CIPHER_CTX_new());
        int length = 0;
        if (!context ||
            EVP_DecryptInit_ex2(context.get(), dm::core::OpenSslSupport::Cipher("AES-256-GCM"), key->data(),
                                sealed.data(), nullptr) != 1 ||
            EVP_DecryptUpdate(context.get(), nullptr, &length,
                              reinterpret_cast<const unsigned char*>(purpose_.data()),
                              static_cast<int>(purpose_.size())) != 1 ||
            EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(secret.data()), &length,
                              sealed.data() + kNonceBytes, static_cast<int>(textBytes)) != 1 ||
            EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                                tag.data()) != 1 ||
            EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(secret.data()) + length,
                                &length) != 1)
        {
            dm::core::OpenSslSupport::LastError();  // the queue holds only "bad decrypt"
            return std::nullopt;
        }
        return secret;
    }
    catch (const dm::core::CryptoError&)
    {
        return std::nullopt;
    }
}

}  // namespace Quillmere::UI
