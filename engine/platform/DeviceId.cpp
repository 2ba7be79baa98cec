/*
 * Keeps a random 128-bit id in the preferences in protected form and hands it back on later runs.
 * Loading tries the stored value as protected, then as a clear id, and otherwise draws a new one.
 * Storing goes through one helper that protects, writes and saves. Failures are gathered as text
 * in the result, so a usable id can come back together with an error.
 */
#include "engine/platform/DeviceId.h"

#include "engine/platform/CryptoLibrary.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SecretStore.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dm::engine::platform
{

namespace
{

// Joins the reasons with "; " so that a later failure does not hide an earlier one.
void AddError(DeviceIdResult& result, std::string_view error)
{
    if (!result.error.empty())
    {
        result.error += "; ";
    }
    result.error += error;
}

// Stores the protected id and saves; the clear id never reaches the file.
void Keep(DeviceIdResult& result, Preferences& preferences, ISecretStore& secrets)
{
    const std::string sealed = secrets.Protect(result.id);
    if (sealed.empty())
    {
        AddError(result, "the device id cannot be enciphered, so it is not stored");
        return;
    }
    preferences.SetString(kDeviceIdKey, sealed);
    if (const PreferencesStatus saved = preferences.Save(); !saved.ok)
    {
        AddError(result, saved.error);
    }
}

}  // namespace

bool IsDeviceId(std::string_view text)
{
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

DeviceIdResult LoadOrCreateDeviceId(Preferences& preferences, ISecretStore& secrets)
{
    DeviceIdResult result;
    const std::string stored = preferences.GetString(kDeviceIdKey);
    if (secrets.IsProtected(stored))
    {
        if (auto id = secrets.Reveal(stored); id && IsDeviceId(*id))
        {
            result.id = std::move(*id);
            return result;
        }
        AddError(result,
                 "the stored device id does not open (its key is lost or damaged); it is kept as it "
                 "is and a new one serves this run");
        result.unopened = true;
    }
    else if (IsDeviceId(stored))
    {
        // Kept in the clear by an older run: the same id, so the guest keeps its account.
        result.id = stored;
        result.migrated = true;
        Keep(result, preferences, secrets);
        return result;
    }
    std::array<std::uint8_t, 16> bytes{};
    if (Crypto().RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    {
        // Without a secure source nothing may stand in: a guessable id would be a guessable account.
        AddError(result, "the system's secure random source failed");
        // The id is still empty on this path and created stays false.
        return result;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    for (const std::uint8_t b : bytes)
    {
        // High half first, two digits a byte: 0xa7 gives "a7", and 16 bytes give the 32 digits
        // IsDeviceId asks for.
        result.id += kHex[b >> 4];
        result.id += kHex[b & 0x0f];
    }
    result.created = true;
    // While an unopened value is in place the new id is not stored, since that would overwrite the
    // only copy a restored key could open.
    if (!result.unopened)
    {
        Keep(result, preferences, secrets);
    }
    return result;
}

bool KeepDeviceId(Preferences& preferences, ISecretStore& secrets, std::string_view id, std::string& error)
{
    const std::string stored = preferences.GetString(kDeviceIdKey);
    if (secrets.IsProtected(stored))
    {
        if (const auto opened = secrets.Reveal(stored); opened && *opened == id)
        {
            return true;  // kept already
        }
        // Only a value that does not open is set aside; one that opens to a different id is simply
        // replaced below.
        if (!secrets.Reveal(stored))
        {
            std::string aside = std::string(kDeviceIdKey) + ".unopened";
            for (int n = 2; preferences.HasKey(aside); ++n)
            {
                aside = std::string(kDeviceIdKey) + ".unopened." + std::to_string(n);
            }
            preferences.SetString(aside, stored);
        }
    }
    // Keep takes its id from a DeviceIdResult and reports through it, so a temporary one carries
    // both.
    DeviceIdResult kept;
    kept.id = std::string(id);
    Keep(kept, preferences, secrets);
    error = kept.error;
    return error.empty();
}

}  // namespace dm::engine::platform
