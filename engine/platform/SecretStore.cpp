#include "engine/platform/SecretStore.h"

#include "engine/platform/CryptoLibrary.h"
#include "engine/platform/LogConsole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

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

// A key file: a magic, the key and the first bytes of a SHA-256 over a label and the key, so a file
// damaged in place (cut, overwritten, replaced) is told from the key it held.
constexpr std::string_view kMagic = "DMK2";
constexpr std::size_t kCheckBytes = 16;
constexpr std::size_t kFileBytes = kMagic.size() + kKeyBytes + kCheckBytes;
constexpr std::string_view kCheckLabel = "drakmoor account key check";

std::optional<std::vector<std::uint8_t>> CheckOf(const std::vector<std::uint8_t>& key)
{
    std::vector<std::uint8_t> input(kCheckLabel.begin(), kCheckLabel.end());
    input.insert(input.end(), key.begin(), key.end());
    std::vector<std::uint8_t> digest(32);
    unsigned int size = 0;
    if (Crypto().EVP_Digest(input.data(), input.size(), digest.data(), &size, Crypto().EVP_sha256(),
                            nullptr) != 1 ||
        size < kCheckBytes)
    {
        DropErrors();
        return std::nullopt;
    }
    digest.resize(kCheckBytes);
    return digest;
}

struct KeyRead
{
    KeyFileState state = KeyFileState::Missing;
    std::vector<std::uint8_t> key;
    std::string why;
};

KeyRead ReadKeyFile(const std::filesystem::path& file)
{
    KeyRead read;
    std::error_code error;
    const auto kind = std::filesystem::symlink_status(file, error).type();
    if (kind == std::filesystem::file_type::not_found)
    {
        return read;
    }
    read.state = KeyFileState::Damaged;
    // Not blocking and not through a link: a FIFO put there would hold a plain open for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        read.why = errno == ELOOP ? "a link, not a file" : std::strerror(errno);
        return read;
    }
    struct stat info
    {
    };
    std::vector<std::uint8_t> bytes(kFileBytes + 1);
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    {
        if ((info.st_mode & 077) != 0)
        {
            ::fchmod(fd, 0600);  // a key others could read is put right, not trusted less
        }
        got = ::read(fd, bytes.data(), bytes.size());
    }
    else
    {
        read.why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    }
    ::close(fd);
    if (got == static_cast<ssize_t>(kKeyBytes))
    {
        read.state = KeyFileState::Legacy;
        read.key.assign(bytes.begin(), bytes.begin() + kKeyBytes);
        return read;
    }
    if (got == static_cast<ssize_t>(kFileBytes) &&
        std::equal(kMagic.begin(), kMagic.end(), bytes.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
    {
        std::vector<std::uint8_t> key(bytes.begin() + static_cast<std::ptrdiff_t>(kMagic.size()),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(kMagic.size() + kKeyBytes));
        const auto check = CheckOf(key);
        if (check && std::equal(check->begin(), check->end(),
                                bytes.begin() + static_cast<std::ptrdiff_t>(kMagic.size() + kKeyBytes)))
        {
            read.state = KeyFileState::Verified;
            read.key = std::move(key);
            return read;
        }
        read.why = "its check value does not match";
        return read;
    }
    if (read.why.empty())
    {
        read.why = got < 0 ? "unreadable" : std::to_string(got) + " bytes, no key";
    }
    return read;
}

// Written to a file of mode 0600 first and moved into place, so the key is never readable by others
// and never half written.
bool WriteKey(const std::filesystem::path& file, const std::vector<std::uint8_t>& key)
{
    const auto check = CheckOf(key);
    if (!check)
    {
        Fail("no check value for the key file " + file.string());
        return false;
    }
    std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
    bytes.insert(bytes.end(), key.begin(), key.end());
    bytes.insert(bytes.end(), check->begin(), check->end());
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
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0)
    {
        Fail("the key file " + file.string() + " cannot be written: " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Moves whatever is at `file` (a damaged key, a folder, a link) to the first free "<name>.corrupt",
// "<name>.corrupt.2", ...: kept, never over an earlier one. The name it went to, or empty.
std::filesystem::path SetAside(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found)
    {
        return {};
    }
    for (int n = 1; n < 1000; ++n)
    {
        const std::filesystem::path aside =
            file.string() + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n));
        if (std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found)
        {
            continue;
        }
        if (::rename(file.c_str(), aside.c_str()) == 0)
        {
            return aside;
        }
        break;
    }
    Fail("the damaged key file " + file.string() + " cannot be set aside: " + std::strerror(errno));
    return {};
}

// The secret sealed under `key` for `purpose`, or none when it does not open.
std::optional<std::string> Open(const std::vector<std::uint8_t>& key, const std::string& purpose,
                                const std::vector<std::uint8_t>& sealed)
{
    const auto& c = Crypto();
    const std::size_t textBytes = sealed.size() - kNonceBytes - kTagBytes;
    std::string secret(textBytes, '\0');
    std::vector<std::uint8_t> tag(sealed.end() - static_cast<std::ptrdiff_t>(kTagBytes), sealed.end());
    const CipherContext context(c.EVP_CIPHER_CTX_new());
    int length = 0;
    auto* out = reinterpret_cast<unsigned char*>(secret.data());
    if (Gcm() == nullptr || !context ||
        c.EVP_CipherInit_ex2(context.get(), Gcm(), key.data(), sealed.data(), 0, nullptr) != 1 ||
        c.EVP_CipherUpdate(context.get(), nullptr, &length,
                           reinterpret_cast<const unsigned char*>(purpose.data()),
                           static_cast<int>(purpose.size())) != 1 ||
        c.EVP_CipherUpdate(context.get(), out, &length, sealed.data() + kNonceBytes,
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

std::optional<std::vector<std::uint8_t>> NewKey()
{
    std::vector<std::uint8_t> made(kKeyBytes);
    if (Crypto().RAND_bytes(made.data(), static_cast<int>(made.size())) != 1)
    {
        DropErrors();
        Fail("no random key: the system's secure random source failed");
        return std::nullopt;
    }
    return made;
}

}  // namespace

FileKeySecretStore::FileKeySecretStore(std::filesystem::path keyFile, std::string purpose)
    : keyFile_(std::move(keyFile)), purpose_(std::move(purpose))
{
}

KeyFileState FileKeySecretStore::ReadState(const std::filesystem::path& file)
{
    return ReadKeyFile(file).state;
}

const std::vector<std::uint8_t>* FileKeySecretStore::Key()
{
    if (key_)
    {
        return &*key_;
    }
    if (lost_)
    {
        return nullptr;
    }
    const std::filesystem::path copyFile = KeyCopyFile(keyFile_);
    KeyRead primary = ReadKeyFile(keyFile_);
    KeyRead copy = ReadKeyFile(copyFile);
    const bool copyGood = copy.state == KeyFileState::Verified;
    switch (primary.state)
    {
        case KeyFileState::Verified:
            if (copyGood && copy.key != primary.key)
            {
                other_ = std::move(copy.key);  // not the same key: both may open something
            }
            else if (!copyGood)
            {
                SetAside(copyFile);
                WriteKey(copyFile, primary.key);
            }
            key_ = std::move(primary.key);
            return &*key_;
        case KeyFileState::Legacy:
            if (copyGood && copy.key != primary.key)
            {
                // The copy carries a check value, the file does not: the file is what changed.
                Fail("the key file " + keyFile_.string() + " does not match its checked copy; the copy " +
                     "takes its place and the file is kept aside");
                SetAside(keyFile_);
                WriteKey(keyFile_, copy.key);
                other_ = std::move(primary.key);
                key_ = std::move(copy.key);
                return &*key_;
            }
            if (copyGood)
            {
                WriteKey(keyFile_, primary.key);  // the same key, now with its check value
            }
            else
            {
                unconfirmed_ = true;
            }
            key_ = std::move(primary.key);
            return &*key_;
        case KeyFileState::Missing:
        case KeyFileState::Damaged:
            break;
    }
    if (copyGood)
    {
        Fail("the key file " + keyFile_.string() +
             (primary.state == KeyFileState::Missing ? " is missing" : " is damaged (" + primary.why + ")") +
             "; its copy restores it");
        SetAside(keyFile_);
        WriteKey(keyFile_, copy.key);
        key_ = std::move(copy.key);
        return &*key_;
    }
    if (primary.state == KeyFileState::Missing && copy.state == KeyFileState::Missing)
    {
        auto made = NewKey();
        if (!made || !WriteKey(keyFile_, *made))
        {
            return nullptr;
        }
        WriteKey(copyFile, *made);
        key_ = std::move(made);
        return &*key_;
    }
    // Nothing is made in its place: a new key would orphan every value kept under the lost one.
    lost_ = true;
    Fail("the key file " + keyFile_.string() + " is " +
         (primary.state == KeyFileState::Missing ? std::string("missing") : "damaged (" + primary.why + ")") +
         " and no good copy stands in: what was kept under it does not open until it is restored");
    return nullptr;
}

bool FileKeySecretStore::HasKey()
{
    return Key() != nullptr;
}

bool FileKeySecretStore::Renew()
{
    const std::filesystem::path copyFile = KeyCopyFile(keyFile_);
    auto made = NewKey();
    if (!made)
    {
        return false;
    }
    SetAside(keyFile_);
    SetAside(copyFile);
    if (!WriteKey(keyFile_, *made))
    {
        return false;
    }
    WriteKey(copyFile, *made);
    key_ = std::move(made);
    other_.reset();
    lost_ = false;
    unconfirmed_ = false;
    return true;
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
    if (auto secret = Open(*key, purpose_, *sealed))
    {
        if (unconfirmed_)
        {
            // An older run's key opened what it kept: it is the right one, so it gets its check value
            // and its copy now.
            unconfirmed_ = false;
            WriteKey(keyFile_, *key);
            WriteKey(KeyCopyFile(keyFile_), *key);
        }
        return secret;
    }
    return other_ ? Open(*other_, purpose_, *sealed) : std::nullopt;
}

}  // namespace dm::engine::platform
