/*
 * Answers questions about the device from values given at construction or through setters, and
 * from the Linux system it runs on. One mutex guards the stored values, so any thread may ask
 * while another sets them. The language is worked out once from the locale variables unless one is
 * given, while the device id is made when it is first asked for. The battery level is read afresh
 * from the power-supply folder when one is configured, with the stored level as the fallback. The
 * parsing helpers for locales, machine ids and power supplies take their input as arguments and
 * touch no stored value.
 */
#include "engine/platform/HeadlessDevice.h"

#include "engine/platform/CryptoLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include <system_error>

namespace dm::engine::platform
{

namespace
{

// Per-application key, so the same machine gives unrelated ids to unrelated programs.
constexpr std::string_view kDeviceIdKey = "drakmoor device id";

// One row of the language table: the code must be lower case, because LanguageFromLocale lowers
// its input before comparing.
struct LanguageCode
{
    std::string_view code;
    std::string_view name;
};

// Several codes may share a name, as nb, nn and no do. Chinese has no row because its name also
// depends on the territory, which is settled before this table is searched.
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

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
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

// The first file that yields a word decides, and its hash is returned, not the raw id. With
// neither file usable, eight random 32-bit values of eight digits each give 64 hex digits, as long
// as the hashed form.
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

// A power-supply attribute: one short line. Empty when it is not a small regular file (a FIFO would
// block, a device could be endless) or cannot be read.
std::string ReadAttribute(const std::filesystem::path& path)
{
    constexpr std::size_t kMaxBytes = 64;
    // Non-blocking, so that opening a FIFO with no writer returns at once; it is refused just after.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        return {};
    }
    std::string text;
    struct stat info
    {
    };
    // The check is made on the open descriptor, not on the path, so the file that was checked is
    // the file that is read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    {
        char buffer[kMaxBytes];
        // Longer content is cut at 64 bytes. The buffer gets no terminator, so the length must
        // come from got.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
        {
            text.assign(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    // Only the first line counts: "Battery" with a trailing newline becomes "Battery", which the
    // exact comparisons on the result need.
    const std::size_t end = text.find_first_of("\r\n");
    text.resize(end == std::string::npos ? text.size() : end);
    while (!text.empty() && text.back() == ' ')
    {
        text.pop_back();
    }
    return text;
}

// A whole percent from 0 to 100, nothing else.
std::optional<int> ParsePercent(const std::string& text)
{
    // The length and digit checks come before std::stoi, so it can neither throw nor overflow.
    // "87" passes, "-1" and "5%" are refused here, and "101" is refused by the range check below.
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    return value <= 100 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

// Both sides must be positive: a safe area with a zero width or height counts as unset, whatever
// its origin.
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
      batteryLevel_(0.0f),
      powerSupplies_(def.powerSupplies)
{
    // Goes through the setter so that the starting level is clamped by the same rule as later
    // ones.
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
    // Made once and then kept, so that even the random fallback stays the same between calls. The
    // lock is held throughout, so two first callers cannot make different ids.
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
    std::optional<std::filesystem::path> supplies;
    {
        std::lock_guard lock(mutex_);
        if (!powerSupplies_)
        {
            return batteryLevel_;
        }
        // Copied so that the folder can be used after the lock is released.
        supplies = powerSupplies_;
    }
    // Read outside the lock: a slow file system holds up no other question.
    if (const std::optional<float> level = BatteryLevelFromSupplies(*supplies))
    {
        return *level;
    }
    // No battery could be read, so the stored level answers; the lock is taken again because a
    // setter may have run meanwhile.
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
    // Widened before multiplying, because the byte count can exceed a 32-bit long: 2097152 pages
    // of 4096 bytes give 8192 megabytes.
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
    // NaN is how a caller says the level is unknown, and it is kept as -1; numbers are held to
    // 0..1.
    batteryLevel_ = std::isnan(level) ? -1.0f : std::clamp(level, 0.0f, 1.0f);
}

// Turns a POSIX locale into a language name. "pt_BR.UTF-8" is cut to "pt_BR", then split and
// lowered to "pt" and "br", and the table gives "Portuguese". A code without a row gives
// "Unknown".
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
        // The C and POSIX locales count as English, while an empty locale says nothing about the
        // language.
        return language.empty() ? "Unknown" : "English";
    }
    if (language == "zh")
    {
        // "zh_TW" gives ChineseTraditional, "zh_CN" ChineseSimplified and a bare "zh" just
        // Chinese.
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

// Computes HMAC-SHA256 of the machine id under the application's key and writes it as 64
// lower-case hex digits. The same machine id gives the same result on every run; an empty id or a
// failed HMAC gives an empty string.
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

// Averages the batteries found in the folder. One at 50 percent and another that has no usable
// capacity but reports Full give (0.5 + 1.0) / 2 = 0.75. A battery with neither is left out of the
// average.
std::optional<float> HeadlessDevice::BatteryLevelFromSupplies(const std::filesystem::path& folder)
{
    constexpr int kMaxEntries = 64;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
    {
        return std::nullopt;
    }
    int seen = 0;
    int batteries = 0;
    float sum = 0.0f;
    // Entries of every kind count towards the limit, not just batteries. The error_code form of
    // increment ends the loop on a failure instead of throwing.
    for (; !ec && it != std::filesystem::directory_iterator() && seen < kMaxEntries; it.increment(ec))
    {
        ++seen;
        const std::filesystem::path supply = it->path();
        // A missing "present" file reads as empty, which is not "0", so such a battery still
        // counts.
        if (ReadAttribute(supply / "type") != "Battery" || ReadAttribute(supply / "present") == "0")
        {
            continue;
        }
        if (const std::optional<int> percent = ParsePercent(ReadAttribute(supply / "capacity")))
        {
            sum += static_cast<float>(*percent) / 100.0f;
            ++batteries;
        }
        else if (ReadAttribute(supply / "status") == "Full")
        {
            sum += 1.0f;
            ++batteries;
        }
    }
    // Avoids dividing by zero and keeps "no battery found" apart from a battery at 0.
    if (batteries == 0)
    {
        return std::nullopt;
    }
    return sum / static_cast<float>(batteries);
}

}  // namespace dm::engine::platform
