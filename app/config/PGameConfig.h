#pragma once

#include "app/config/PGameConfigJson.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Config
{

/// The packaged channel configuration "gameconfig": one AES-256-ECB cipher text whose plain bytes
/// are a signed 16-bit big-endian length N, then N bytes of UTF-8 JSON (bytes after it are ignored).
/// ECB without a MAC is obfuscation, not protection: the file holds addresses, never secrets.
class PGameConfig
{
public:
    static constexpr std::string_view TB_GAME_CONFIG = "gameconfig";
    /// The longest JSON text the length prefix can describe.
    static constexpr std::size_t kMaxTextBytes = 32767;
    /// The file of the longest text is its cipher text, a few blocks longer; a larger file is read by
    /// no one.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

    struct HostPort
    {
        std::string host;
        int port = 0;
    };

    /// The configuration key of this build (a build setting; 32 ASCII characters).
    static std::string_view Key();

    /// Deciphers and reads a whole file. Throws GameConfigError naming the step that failed: empty
    /// file, cipher text, length prefix, UTF-8, JSON, a field's kind, or the gateway address.
    static PGameConfigJson Decode(std::span<const std::uint8_t> file, std::string_view key = Key());
    /// The file for a JSON text, after checking that the text reads back as Decode would read it.
    /// Throws GameConfigError for text Decode would refuse or text longer than kMaxTextBytes.
    static std::vector<std::uint8_t> Encode(std::string_view jsonText, std::string_view key = Key());

    /// "host:port" (further ":" parts ignored); throws GameConfigError without a host or a decimal
    /// port from 1 to 65535.
    static HostPort SplitLoginHost(std::string_view loginHost);

    /// Copies a read record into PChannelConfig, LocalConfig's skipGudiance and the gateway address of
    /// Configuration. Validates first, so a bad record changes nothing (throws GameConfigError).
    static void Apply(const PGameConfigJson& record);

    /// Reads streamingAssets + "/" + "gameconfig", applies it and calls `onLoaded` once. On any failure
    /// nothing is applied, `onLoaded` is not called and GameConfigError carries the reason for the
    /// start-up road to show (a missing or empty file logs "本地 game config 读取失败" and its error names
    /// the file and the path).
    static void LoadLocalGameConfigTable(const std::filesystem::path& streamingAssets,
                                         const std::function<void()>& onLoaded);

    /// The detached publisher signature travels beside the file as "gameconfig.sig".
    static constexpr std::string_view kSignatureSuffix = ".sig";
    using Verifier =
        std::function<bool(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature)>;
    /// The same, but the file is used only when its signature file is there and `verify` accepts it; else
    /// GameConfigError says which (a tampered file would redirect the client to other servers).
    static void LoadLocalGameConfigTable(const std::filesystem::path& streamingAssets,
                                         const std::function<void()>& onLoaded, const Verifier& verify);
};

}  // namespace Quillmere::Config
