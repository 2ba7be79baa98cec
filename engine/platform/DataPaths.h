#pragma once

#include <filesystem>
#include <string_view>

namespace dm::engine::platform
{

struct DataPathsDef
{
    std::filesystem::path packaged;    ///< read-only content shipped with the client
    std::filesystem::path persistent;  ///< writable data that outlives a run
};

/// The two data folders. Game code reads them (through a const reference); the host sets them
/// before the game starts.
class DataPaths
{
public:
    explicit DataPaths(DataPathsDef def);

    /// Packaged: the content folder of the build tree. Persistent: $XDG_DATA_HOME/drakmoor when
    /// XDG_DATA_HOME is an absolute path, else <home>/.local/share/drakmoor.
    static DataPaths Defaults();

    const std::filesystem::path& PackagedDataPath() const { return def_.packaged; }
    const std::filesystem::path& PersistentDataPath() const { return def_.persistent; }

    void SetPackagedDataPath(std::filesystem::path path) { def_.packaged = std::move(path); }
    void SetPersistentDataPath(std::filesystem::path path) { def_.persistent = std::move(path); }

    /// The persistent folder for the given XDG_DATA_HOME and HOME values (either may be empty).
    static std::filesystem::path PersistentFor(std::string_view xdgDataHome, std::string_view home);

private:
    DataPathsDef def_;
};

}  // namespace dm::engine::platform
