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
    /// False when the store's key is lost (damaged, nothing standing in): nothing opens or is protected.
    virtual bool HasKey() { return true; }
    /// Starts over with a new key, the lost one kept aside; false when that cannot be done.
    virtual bool Renew() { return false; }
};

/// The one key file of the device's credentials under the persistent folder: beside the storage folder,
/// not in it, so a copy of the local tables alone holds no key.
inline std::filesystem::path AccountKeyFile(const std::filesystem::path& persistent)
{
    return persistent / "keys" / "account.key";
}

/// The second copy of a key file, which a damaged one is restored from.
inline std::filesystem::path KeyCopyFile(const std::filesystem::path& keyFile)
{
    return keyFile.string() + ".copy";
}

/// How a key file reads.
enum class KeyFileState : std::uint8_t
{
    Missing,
    Verified,  ///< a key with its check value, which matches
    Legacy,    ///< 32 bytes without a check value, as older runs wrote them: taken, unverified
    Damaged,   ///< anything else: a wrong length or check, a folder, a device, a link
};

/// The desktop's stand-in for the phone's protected key storage: a 256-bit key of its own in a file of
/// mode 0600 (its folder 0700), made on first use, and AES-256-GCM with a fresh 96-bit nonce per value,
/// bound to its purpose. Protected values read "enc1:" followed by the Base64 of nonce, cipher text and
/// tag.
///
/// The key file holds the key and a check value that tells a damaged key from a good one, and a
/// second copy ("<name>.copy", mode 0600) restores a damaged or missing one. A key file that is
/// damaged with no good copy beside it is never replaced by itself: no key is then at hand (nothing
/// protects or opens, so nothing is written over the values it kept) until Renew, which keeps the
/// damaged files aside as "<name>.corrupt".
///
/// This is obfuscation, not protection: the key lies on the same disk as the record, so anyone who can
/// read the user's files can read both. It keeps tokens out of backups of the record alone, out of
/// logs and out of a casual look; a device keystore would be needed for more. Main thread.
class FileKeySecretStore final : public ISecretStore
{
public:
    static constexpr std::string_view PREFIX = "enc1:";

    /// `keyFile` is made (with its folder and its copy) when it is first needed and neither it nor
    /// its copy is there; `purpose` is bound into every value, so a value protected for one use does
    /// not open for another.
    FileKeySecretStore(std::filesystem::path keyFile, std::string purpose);

    std::string Protect(std::string_view secret) override;
    std::optional<std::string> Reveal(std::string_view stored) override;
    bool IsProtected(std::string_view stored) const override;

    /// False when the key file is damaged and its copy cannot stand in (logged once): the values
    /// kept under the lost key cannot be opened, and nothing is protected.
    bool HasKey() override;
    /// Starts over with a new key: the key file and its copy, whatever they hold, are kept aside as
    /// "<name>.corrupt" (never over an earlier one) and a new key is written to both. False (logged)
    /// when the new key cannot be made or written.
    bool Renew() override;

    /// How the file reads as a key file (tests, diagnostics).
    static KeyFileState ReadState(const std::filesystem::path& file);

    /// The key file's path (tests check its mode).
    const std::filesystem::path& KeyFile() const { return keyFile_; }

private:
    /// The key, read, restored from the copy or made; none when the key file is damaged without a good
    /// copy, or nothing can be read or made (logged).
    const std::vector<std::uint8_t>* Key();

    std::filesystem::path keyFile_;
    std::string purpose_;
    std::optional<std::vector<std::uint8_t>> key_;
    /// A second key that may open values: a legacy key file the copy overruled, or a copy that differs.
    std::optional<std::vector<std::uint8_t>> other_;
    /// The key file is damaged and nothing stands in: no key until Renew.
    bool lost_ = false;
    /// An unverified (legacy) key in use: its check value and copy are written once a value opened
    /// under it shows it is the right one.
    bool unconfirmed_ = false;
};

}  // namespace dm::engine::platform
