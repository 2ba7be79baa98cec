#include "engine/platform/HeadlessDevice.h"

#include "engine/platform/CryptoLibrary.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace dm::engine::platform
{

namespace
{

// Per-application key, so the same machine gives unrelated ids to unrelated programs.
constexpr std::string_view kDeviceIdKey = "drakmoor device id";

struct LanguageCode
{
    std::string_view code;
    std::string_view name;
};

constexpr std::array kLanguages{
    LanguageCode{"af", "Afrikaans"},     LanguageCode{"ar", "Arabic"},
    LanguageCode{"be", "Belarusian"},    LanguageCode{"bg", "Bulgarian"},
    LanguageCode{"ca", "Catalan"},       LanguageCode{"cs", "Czech"},
    LanguageCode{"da", "Danish"},        LanguageCode{"de", "German"},
    LanguageCode{"el", "Greek"},         LanguageCode{"en", "English"},
    LanguageCode{"es", "Spanish"},       LanguageCode{"et", "Estonian"},
    LanguageCode{"eu", "Basque"},        LanguageCode{"fi", "Finnish"},
    LanguageCode{"fo", "Faroese"},       LanguageCode{"fr", "French"},
    LanguageCode{"he", "Hebrew"},        LanguageCode{"hi", "Hindi"},
    LanguageCode{"hr", "SerboCroatian"}, LanguageCode{"hu", "Hungarian"},
    LanguageCode{"id", "Indonesian"},    LanguageCode{"is", "Icelandic"},
    LanguageCode{"it", "Italian"},       LanguageCode{"ja", "Japanese"},
    LanguageCode{"ko", "Korean"},        LanguageCode{"lt", "Lithuanian"},
    LanguageCode{"lv", "Latvian"},       LanguageCode{"nb", "Norwegian"},
    LanguageCode{"nl", "Dutch"},         LanguageCode{"nn", "Norwegian"},
    LanguageCode{"no", "Norwegian"},     LanguageCode{"pl", "Polish"},
    LanguageCode{"pt", "Portuguese"},    LanguageCode{"ro", "Romanian"},
    LanguageCode{"ru", "Russian"},       LanguageCode{"sk", "Slovak"},
    LanguageCode{"sl", "Slovenian"},     LanguageCode{"sr", "SerboCroatian"},
    LanguageCode{"sv", "Swedish"},       LanguageCode{"th", "Thai"},
    LanguageCode{"tr", "Turkish"},       LanguageCode{"uk", "Ukrainian"},
    LanguageCode{"vi", "Vietnamese"},
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The first locale variable that is set, in the order POSIX gives them for messages.
std::string EnvironmentLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
        {
            return value;
        }
    }
    return {};
}

std::string MachineDeviceId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    {
        std::ifstream in(path);
        std::string id;
        if (in >> id && !id.empty())
        {
            return HeadlessDevice::DeviceIdFromMachineId(id);
        }
    }
    // No machine id (a bare container): an id for this run only is better than a shared constant.
    std::random_device random;
    std::string id;
    for (int i = 0; i < 8; ++i)
    {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", random());
        id += part;
    }
    return id;
}

}  // namespace

ScreenRect ScreenMetrics::EffectiveSafeArea() const
{
    if (safeArea.width > 0.0f && safeArea.height > 0.0f)
    {
        return safeArea;
    }
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

HeadlessDevice::HeadlessDevice(const HeadlessDeviceDef& def)
    : reachability_(def.reachability),
      deviceId_(def.deviceId),
      language_(def.language ? *def.language : LanguageFromLocale(EnvironmentLocale())),
      screen_(def.screen),
      batteryLevel_(0.0f)
{
    SetBatteryLevel(def.batteryLevel);
}

Reachability HeadlessDevice::InternetReachability() const
{
    std::lock_guard lock(mutex_);
    return reachability_;
}

std::string HeadlessDevice::DeviceUniqueIdentifier() const
{
    std::lock_guard lock(mutex_);
    if (!deviceId_)
    {
        deviceId_ = MachineDeviceId();
    }
    return *deviceId_;
}

std::string HeadlessDevice::SystemLanguage() const
{
    std::lock_guard lock(mutex_);
    return language_;
}

ScreenMetrics HeadlessDevice::Screen() const
{
    std::lock_guard lock(mutex_);
    return screen_;
}

float HeadlessDevice::BatteryLevel() const
{
    std::lock_guard lock(mutex_);
    return batteryLevel_;
}

std::string HeadlessDevice::OperatingSystem() const
{
    utsname name{};
    if (uname(&name) != 0)
    {
        return "Linux";
    }
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

int HeadlessDevice::SystemMemorySize() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
    {
        return 0;
    }
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void HeadlessDevice::SetReachability(Reachability reachability)
{
    std::lock_guard lock(mutex_);
    reachability_ = reachability;
}

void HeadlessDevice::SetDeviceUniqueIdentifier(std::string id)
{
    std::lock_guard lock(mutex_);
    deviceId_ = std::move(id);
}

void HeadlessDevice::SetSystemLanguage(std::string name)
{
    std::lock_guard lock(mutex_);
    language_ = std::move(name);
}

void HeadlessDevice::SetScreen(const ScreenMetrics& screen)
{
    std::lock_guard lock(mutex_);
    screen_ = screen;
}

void HeadlessDevice::SetBatteryLevel(float level)
{
    std::lock_guard lock(mutex_);
    batteryLevel_ = std::isnan(level) ? -1.0f : std::clamp(level, 0.0f, 1.0f);
}

std::string HeadlessDevice::LanguageFromLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t split = base.find_first_of("_-");
    const std::string language = Lower(base.substr(0, split));
    const std::string territory =
        split == std::string_view::npos ? std::string() : Lower(base.substr(split + 1));
    if (language.empty() || language == "c" || language == "posix")
    {
        return language.empty() ? "Unknown" : "English";
    }
    if (language == "zh")
    {
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
        {
            return "ChineseTraditional";
        }
        return territory.empty() ? "Chinese" : "ChineseSimplified";
    }
    for (const LanguageCode& entry : kLanguages)
    {
        if (entry.code == language)
        {
            return std::string(entry.name);
        }
    }
    return "Unknown";
}

std::string HeadlessDevice::DeviceIdFromMachineId(std::string_view machineId)
{
    if (machineId.empty())
    {
        return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (Crypto().HMAC(Crypto().EVP_sha256(), kDeviceIdKey.data(), static_cast<int>(kDeviceIdKey.size()),
                      reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), digest,
                      &length) == nullptr)
    {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i)
    {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}

}  // namespace dm::engine::platform
