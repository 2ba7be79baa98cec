#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::app::host
{

/// What a signed code file holds.
enum class ModuleKind : std::uint8_t
{
    Lobby = 1,  ///< the lobby module: a shared object the host loads and reaches by name
    Patch = 2,  ///< the core patch: bytes handed to the patch runtime
};

/// A signed code file as it travels in the content (all integers little-endian):
///
///     magic "DMMD" | format u16 = 1 | kind u8 | reserved u8 | abi length u16 | abi text
///     | module version u32 | payload length u64 | payload
///     | a 64-byte Ed25519 signature of every byte before it | "DMSG"
///
/// The header names the build interface the payload was made for, so a host refuses a module built for
/// another one before any of its code is mapped.
struct ModuleFile
{
    static constexpr std::array<std::uint8_t, 4> kMagic{'D', 'M', 'M', 'D'};
    static constexpr std::array<std::uint8_t, 4> kSignatureMagic{'D', 'M', 'S', 'G'};
    static constexpr std::uint16_t kFormat = 1;
    static constexpr std::size_t kSignatureBytes = 64;
    static constexpr std::size_t kMaxAbiBytes = 1024;
    /// The lobby module is some 16 MB (a debug build's, with its symbols, some 250 MB); a file past
    /// this is read by no one.
#ifdef NDEBUG
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
#else
    static constexpr std::size_t kMaxFileBytes = std::size_t{512} << 20;
#endif

    ModuleKind kind = ModuleKind::Lobby;
    std::string abi;
    std::uint32_t version = 0;
    std::span<const std::uint8_t> payload;  ///< points into the bytes that were read

    using Signer = std::function<std::array<std::uint8_t, kSignatureBytes>(std::span<const std::uint8_t>)>;
    /// The whole file for a payload.
    static std::vector<std::uint8_t> Write(ModuleKind kind, std::string_view abi, std::uint32_t version,
                                           std::span<const std::uint8_t> payload, const Signer& signer);

    /// Checks who signed it before anything else is trusted.
    using Verifier =
        std::function<bool(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature)>;
    /// The file's parts when it is whole and `verify` accepts its signature; otherwise nothing, and
    /// `error` says what was wrong (too short, bad magic, lengths that do not add up, bad signature).
    static std::optional<ModuleFile> Read(std::span<const std::uint8_t> bytes, const Verifier& verify,
                                          std::string& error);
};

}  // namespace dm::app::host
