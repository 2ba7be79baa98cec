#include "engine/platform/DeviceId.h"

#include "engine/platform/CryptoLibrary.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dm::engine::platform
{

bool IsDeviceId(std::string_view text)
{
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

DeviceIdResult LoadOrCreateDeviceId(Preferences& preferences)
{
    DeviceIdResult result;
    result.id = preferences.GetString(kDeviceIdKey);
    if (IsDeviceId(result.id))
    {
        return result;
    }
    std::array<std::uint8_t, 16> bytes{};
    if (Crypto().RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    {
        // Without a secure source nothing may stand in: a guessable id would be a guessable account.
        result.id.clear();
        result.error = "the system's secure random source failed";
        return result;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    result.id.clear();
    for (const std::uint8_t b : bytes)
    {
        result.id += kHex[b >> 4];
        result.id += kHex[b & 0x0f];
    }
    result.created = true;
    preferences.SetString(kDeviceIdKey, result.id);
    const PreferencesStatus saved = preferences.Save();
    if (!saved.ok)
    {
        result.error = saved.error;
    }
    return result;
}

}  // namespace dm::engine::platform
