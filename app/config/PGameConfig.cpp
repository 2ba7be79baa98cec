#include "app/config/PGameConfig.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "core/crypto/AES.h"
#include "core/crypto/CryptoError.h"
#include "core/log/BDebug.h"
#include "core/storage/FastBytesArray.h"
#include "core/util/AppConfig.h"

#include "app/config/Configuration.h"
#include "app/config/GameConfigError.h"
#include "app/config/PChannelConfig.h"

#include <charconv>
#include <stdexcept>

#ifndef DM_GAMECONFIG_KEY
#error "DM_GAMECONFIG_KEY (the channel configuration key) comes from the build"
#endif

namespace Quillmere::Config
{
namespace
{

constexpr std::string_view kKey = DM_GAMECONFIG_KEY;
static_assert(kKey.size() == Common::AES::kKeyBytes, "DM_GAMECONFIG_KEY must be 32 ASCII characters");

const std::string kFile(PGameConfig::TB_GAME_CONFIG);

PGameConfigJson ReadText(std::string_view text)
{
    if (text.empty())
    {
        throw GameConfigError(kFile + ": the length prefix is 0, so there is no JSON text");
    }
    dm::engine::text::JsonError failure;
    const auto parsed = dm::engine::text::ParseOrderedJson(text, failure);
    if (!parsed)
    {
        throw GameConfigError(kFile + ": the text is not JSON: " + failure.message);
    }
    const dm::core::JsonRecord::Json& json = *parsed;
    if (!json.is_object())
    {
        throw GameConfigError(kFile + ": the JSON text is not an object");
    }
    PGameConfigJson record;
    try
    {
        record = json.get<PGameConfigJson>();
    }
    catch (const std::exception& e)
    {
        throw GameConfigError(kFile + ": " + e.what());
    }
    PGameConfig::SplitLoginHost(record.login_host);
    return record;
}

}  // namespace

std::string_view PGameConfig::Key()
{
    return kKey;
}

PGameConfigJson PGameConfig::Decode(std::span<const std::uint8_t> file, std::string_view key)
{
    if (file.empty())
    {
        throw GameConfigError(kFile + ": the file is empty");
    }
    std::vector<std::uint8_t> plain;
    try
    {
        plain = Common::AES::AesDecrypt(file, key);
    }
    catch (const dm::core::CryptoError& e)
    {
        throw GameConfigError(kFile +
                              ": the file does not decipher (wrong key or damaged file): " + e.what());
    }
    if (plain.size() < 2)
    {
        throw GameConfigError(kFile + ": the deciphered data (" + std::to_string(plain.size()) +
                              " bytes) is too short for its length prefix");
    }
    Ostrel::Tool::FastBytesArray reader(plain);
    const std::int16_t n = reader.ReadShort(0);
    if (n > 0 && static_cast<std::size_t>(n) + 2 > plain.size())
    {
        throw GameConfigError(kFile + ": the length prefix " + std::to_string(n) + " runs past the " +
                              std::to_string(plain.size() - 2) + " bytes that follow it");
    }
    // The raw bytes go to the JSON reader, which names the first byte that is not UTF-8, rather than
    // letting broken text through as replacement characters.
    const std::string_view text = n < 1 ? std::string_view()
                                        : std::string_view(reinterpret_cast<const char*>(plain.data()) + 2,
                                                           static_cast<std::size_t>(n));
    return ReadText(text);
}

std::vector<std::uint8_t> PGameConfig::Encode(std::string_view jsonText, std::string_view key)
{
    if (jsonText.size() > kMaxTextBytes)
    {
        throw GameConfigError(kFile + ": the JSON text is " + std::to_string(jsonText.size()) +
                              " bytes; the length prefix holds at most 32767");
    }
    ReadText(jsonText);
    Ostrel::Tool::FastBytesArray writer;
    writer.WriteUTF(jsonText);
    try
    {
        return Common::AES::AesEncrypt(*writer.GetBytes(), key);
    }
    catch (const dm::core::CryptoError& e)
    {
        throw GameConfigError(kFile + ": " + e.what());
    }
}

PGameConfig::HostPort PGameConfig::SplitLoginHost(std::string_view loginHost)
{
    const auto colon = loginHost.find(':');
    if (colon == std::string_view::npos)
    {
        throw GameConfigError(kFile + ": login_host \"" + std::string(loginHost) +
                              "\" has no ':' before a port");
    }
    HostPort result;
    result.host = std::string(loginHost.substr(0, colon));
    auto portText = loginHost.substr(colon + 1);
    portText = portText.substr(0, portText.find(':'));
    const auto* end = portText.data() + portText.size();
    const auto parsed = std::from_chars(portText.data(), end, result.port);
    if (result.host.empty() || portText.empty() || parsed.ec != std::errc() || parsed.ptr != end ||
        result.port < 1 || result.port > 65535)
    {
        throw GameConfigError(kFile + ": login_host \"" + std::string(loginHost) +
                              "\" needs a host and a decimal port from 1 to 65535");
    }
    return result;
}

void PGameConfig::Apply(const PGameConfigJson& r)
{
    const HostPort gateway = SplitLoginHost(r.login_host);
    PChannelConfig::pId = r.pId;
    PChannelConfig::bundleId = r.bundleId;
    PChannelConfig::pchannelId = r.pchannelId;
    PChannelConfig::publanguage = r.publanguage;
    PChannelConfig::languages = r.languages;
    PChannelConfig::isDevelopTesting = r.isDevelopTesting;
    // The battle's cheats ask the core's copy: a release channel turns them off.
    Quillmere::Config::AppConfig::isDevelopTesting = r.isDevelopTesting;
    PChannelConfig::isOpenHotfix = r.isOpenHotfix;
    PChannelConfig::isPrintLog = r.isPrintLog;
    PChannelConfig::isOpenGuide = r.isOpenGuide;
    PChannelConfig::isOpenPay = r.isOpenPay;
    PChannelConfig::login_host = r.login_host;
    PChannelConfig::paymenturi = r.paymenturi;
    PChannelConfig::res_r_path = r.res_r_path;
    PChannelConfig::noticePath = r.noticePath;
    PChannelConfig::gameRegionId = r.gameRegionId;
    PChannelConfig::package_version = r.package_version;
    Configuration::localConfig().skipGudiance = !r.isOpenGuide;
    BDebug::Log("设置ServerAddress:" + gateway.host + ":" + std::to_string(gateway.port));
    Configuration::SetServerAddress(gateway.host, gateway.port);
}

void PGameConfig::LoadLocalGameConfigTable(const std::filesystem::path& streamingAssets,
                                           const std::function<void()>& onLoaded)
{
    LoadLocalGameConfigTable(streamingAssets, onLoaded, {});
}

void PGameConfig::LoadLocalGameConfigTable(const std::filesystem::path& streamingAssets,
                                           const std::function<void()>& onLoaded, const Verifier& verify)
{
    const auto path = streamingAssets.string() + "/" + kFile;
    // A file that is not there, is no regular file (a FIFO that would hold the start, a device that never
    // ends) or is larger than any configuration is named with its own cause.
    const auto read = [](const std::string& file, std::size_t limit, const char* missing)
    {
        dm::engine::text::FileBytes bytes = dm::engine::text::ReadFileBytes(file, limit);
        if (!bytes)
        {
            throw GameConfigError(kFile + ": " +
                                  (bytes.fault == dm::engine::text::FileFault::Missing
                                       ? std::string(missing) + " (" + dm::engine::text::Printable(file) + ")"
                                       : bytes.error));
        }
        return std::move(bytes.bytes);
    };
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = read(path, kMaxFileBytes, "missing");
    }
    catch (const GameConfigError&)
    {
        BDebug::LogError("本地 game config 读取失败");
        throw;
    }
    if (bytes.empty())
    {
        BDebug::LogError("本地 game config 读取失败");
        throw GameConfigError(kFile + ": the file is empty (" + path + ")");
    }
    if (verify)
    {
        const std::vector<std::uint8_t> signature =
            read(path + std::string(kSignatureSuffix), kMaxFileBytes, "no signature file beside it");
        if (!verify(bytes, signature))
        {
            throw GameConfigError(kFile + ": the publisher signature does not verify (" + path + ")");
        }
    }
    Apply(Decode(bytes));
    BDebug::Log("本地 game config 读取成功");
    if (onLoaded)
    {
        onLoaded();
    }
}

}  // namespace Quillmere::Config
