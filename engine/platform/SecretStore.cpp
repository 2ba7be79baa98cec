#include "engine/platform/SecretStore.h"

#include "engine/platform/CryptoLibrary.h"
#include "engine/platform/LogConsole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace dm::engine::platform
{

namespace
{

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
// A protected value is a token or an id; anything far longer is no value of this store.
constexpr std::size_t kMaxStoredChars = 64 * 1024;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { Crypto().EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

void Fail(const std::string& what)
{
    LogConsole::Global().LogError("FileKeySecretStore: " + what);
}

void DropErrors()
{
    while (Crypto().ERR_get_error() != 0)
    {
    }
}

// Fetched once and kept for the process, like every cipher the client fetches.
const EVP_CIPHER* Gcm()
{
    static EVP_CIPHER* const cipher = Crypto().EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    return cipher;
}

std::string Base64Encode(const std::vector<std::uint8_t>& bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = Crypto().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                                 static_cast<int>(bytes.size()));
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0 || text.size() > kMaxStoredChars)
    {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int got = Crypto().EVP_DecodeBlock(
        bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (got < 0)
    {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    std::size_t size = static_cast<std::size_t>(got);
    for (std::size_t i = text.size(); i + 2 > text.size() && text[i - 1] == '=' && size > 0; --i)
    {
        --size;
    }
    bytes.resize(size);
    return bytes;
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
    std::error_code error;
    const auto kind = std::filesystem::symlink_status(keyFile_, error).type();
    if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::none)
    {
        // Values made under the lost key no longer open; the damaged key is kept beside, not destroyed.
        const std::filesystem::path aside = keyFile_.string() + ".corrupt";
        Fail("the key file " + keyFile_.string() + " is not a key; a new one replaces it" +
             (kind != std::filesystem::file_type::directory && ::rename(keyFile_.c_str(), aside.c_str()) == 0
                  ? " and the old one is kept as " + aside.string()
                  : std::string()));
    }
    std::vector<std::uint8_t> made(kKeyBytes);
    if (Crypto().RAND_bytes(made.data(), static_cast<int>(made.size())) != 1)
    {
        DropErrors();
        Fail("no random key: the system's secure random source failed");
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
    if (secret.size() > kMaxStoredChars)
    {
        Fail("a secret of " + std::to_string(secret.size()) + " bytes is not sealed");
        return {};
    }
    const auto& c = Crypto();
    std::vector<std::uint8_t> sealed(kNonceBytes + secret.size() + kTagBytes);
    const CipherContext context(c.EVP_CIPHER_CTX_new());
    int length = 0;
    const auto* text = reinterpret_cast<const unsigned char*>(secret.data());
    if (Gcm() == nullptr || !context || c.RAND_bytes(sealed.data(), static_cast<int>(kNonceBytes)) != 1 ||
        c.EVP_CipherInit_ex2(context.get(), Gcm(), key->data(), sealed.data(), 1, nullptr) != 1 ||
        c.EVP_CipherUpdate(context.get(), nullptr, &length,
                           reinterpret_cast<const unsigned char*>(purpose_.data()),
                           static_cast<int>(purpose_.size())) != 1 ||
        c.EVP_CipherUpdate(context.get(), sealed.data() + kNonceBytes, &length, text,
                           static_cast<int>(secret.size())) != 1 ||
        c.EVP_CipherFinal_ex(context.get(), sealed.data() + kNonceBytes + length, &length) != 1 ||
        c.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                              sealed.data() + kNonceBytes + secret.size()) != 1)
    {
        DropErrors();
        Fail("sealing failed");
        return {};
    }
    return std::string(PREFIX) + Base64Encode(sealed);
}

std::optional<std::string> FileKeySecretStore::Reveal(std::string_view stored)
{
    if (!IsProtected(stored))
    {
        return std::nullopt;
    }
    const auto sealed = Base64Decode(stored.substr(PREFIX.size()));
    if (!sealed || sealed->size() < kNonceBytes + kTagBytes)
    {
        return std::nullopt;
    }
    const auto* key = Key();
    if (key == nullptr)
    {
        return std::nullopt;
    }
    const auto& c = Crypto();
    const std::size_t textBytes = sealed->size() - kNonceBytes - kTagBytes;
    std::string secret(textBytes, '\0');
    std::vector<std::uint8_t> tag(sealed->end() - static_cast<std::ptrdiff_t>(kTagBytes), sealed->end());
    const CipherContext context(c.EVP_CIPHER_CTX_new());
    int length = 0;
    auto* out = reinterpret_cast<unsigned char*>(secret.data());
    if (Gcm() == nullptr || !context ||
        c.EVP_CipherInit_ex2(context.get(), Gcm(), key->data(), sealed->data(), 0, nullptr) != 1 ||
        c.EVP_CipherUpdate(context.get(), nullptr, &length,
                           reinterpret_cast<const unsigned char*>(purpose_.data()),
                           static_cast<int>(purpose_.size())) != 1 ||
        c.EVP_CipherUpdate(context.get(), out, &length, sealed->data() + kNonceBytes,
                           static_cast<int>(textBytes)) != 1 ||
        c.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) !=
            1 ||
        c.EVP_CipherFinal_ex(context.get(), out + length, &length) != 1)
    {
        DropErrors();  // the queue holds only "bad decrypt"
        return std::nullopt;
    }
    return secret;
}

}  // namespace dm::engine::platform
