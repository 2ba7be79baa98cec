#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace dm::engine::platform
{

class LogConsole;

/// Result of a load or save. `error` names the file and what went wrong.
struct PreferencesStatus
{
    bool ok = true;
    std::string error;
};

/// Small typed key/value store kept as one JSON object in a file: {"key": value, ...} with strings,
/// integers and floats. Reads and writes may come from any thread; only Save touches the disk.
class Preferences
{
public:
    /// A store past this is refused as unreadable: preferences are a few KB.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    using Value = std::variant<std::int32_t, float, std::string>;

    /// Failures are also logged once to `console` when one is given.
    explicit Preferences(std::filesystem::path file, LogConsole* console = nullptr);

    /// Replaces the store with the file's contents. A missing file is an empty store (ok). A file that
    /// cannot be read or parsed leaves the store empty, is kept beside it as "<name>.corrupt" so the next
    /// save does not destroy it, and gives an error. Values of another kind are skipped with the key named.
    PreferencesStatus Load();
    /// Writes everything to a temporary file in the same folder and renames it over the file, so a
    /// crash mid-save leaves the old file or the new one, never half of one. Creates the folder.
    PreferencesStatus Save() const;

    /// A key of another kind gives the fallback, as a missing one does.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return file_; }

private:
    void Set(std::string_view key, Value value);
    PreferencesStatus Fail(std::string error) const;

    std::filesystem::path file_;
    LogConsole* console_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;  // guarded by mutex_; ordered so files diff well
};

}  // namespace dm::engine::platform
