#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::platform
{

/// Where credentials (the account token, the device id) are kept protected. A protected value is text
/// that can sit in a JSON file; only the store that made it reads it back. Main thread.
class ISecretStore
{
public:
    virtual ~ISecretStore() = default;

    /// The protected form of `secret`; empty when the store cannot protect it now (logged), so nothing
    /// is ever written in the clear instead.
    virtual std::string Protect(std::string_view secret) = 0;
    /// The secret of a protected value; none when `stored` is not this store's protected form or does
    /// not open (another key, altered bytes).
    virtual std::optional<std::string> Reveal(std::string_view stored) = 0;
    /// Whether `stored` has the protected form (a value without it is a record written in the clear).
    virtual bool IsProtected(std::string_view stored) const = 0;
};

/// The one key file of the device's credentials under the persistent folder: beside the storage folder,
/// not in it, so a copy of the local tables alone holds no key.
inline std::filesystem::path AccountKeyFile(const std::filesystem::path& persistent)
{
    return persistent / "keys" / "account.key";
}

/// The desktop's stand-in for the phone's protected key storage: a 256-bit key of its own in a file of
/// mode 0600 (its folder 0700), made on first use, and AES-256-GCM with a fresh 96-bit nonce per value,
/// bound to its purpose. Protected values read "enc1:" followed by the Base64 of nonce, cipher text and
/// tag. A key file that is no key is set aside as "<name>.corrupt" before a new key takes its place.
///
/// This is obfuscation, not protection: the key lies on the same disk as the record, so anyone who can
/// read the user's files can read both. It keeps tokens out of backups of the record alone, out of
/// logs and out of a casual look; a device keystore would be needed for more. Main thread.
class FileKeySecretStore final : public ISecretStore
{
public:
    static constexpr std::string_view PREFIX = "enc1:";

    /// `keyFile` is made (with its folder) when it is first needed; `purpose` is bound into every value,
    /// so a value protected for one use does not open for another.
    FileKeySecretStore(std::filesystem::path keyFile, std::string purpose);

    std::string Protect(std::string_view secret) override;
    std::optional<std::string> Reveal(std::string_view stored) override;
    bool IsProtected(std::string_view stored) const override;

    /// The key file's path (tests check its mode).
    const std::filesystem::path& KeyFile() const { return keyFile_; }

private:
    /// The key, read or made; none when the file can be neither read nor made (logged).
    const std::vector<std::uint8_t>* Key();

    std::filesystem::path keyFile_;
    std::string purpose_;
    std::optional<std::vector<std::uint8_t>> key_;
};

}  // namespace dm::engine::platform
