#include "engine/platform/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dm::engine::platform
{

namespace
{

constexpr std::string_view kAppFolder = "drakmoor";

std::string_view Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// HOME may be unset under a service manager; the password database still knows the home folder.
std::string HomeFromPasswd()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
    {
        return result->pw_dir;
    }
    return {};
}

}  // namespace

DataPaths::DataPaths(DataPathsDef def) : def_(std::move(def)) {}

DataPaths DataPaths::Defaults()
{
    std::string home(Env("HOME"));
    if (home.empty())
    {
        home = HomeFromPasswd();
    }
    return DataPaths({
        .packaged = std::filesystem::path(DM_BUILD_CONTENT_DIR),
        .persistent = PersistentFor(Env("XDG_DATA_HOME"), home),
    });
}

std::filesystem::path DataPaths::PersistentFor(std::string_view xdgDataHome, std::string_view home)
{
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (!xdgDataHome.empty() && std::filesystem::path(xdgDataHome).is_absolute())
    {
        return std::filesystem::path(xdgDataHome) / kAppFolder;
    }
    if (!home.empty())
    {
        return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
    }
    // No home at all: keep the data beside the working folder rather than nowhere.
    return std::filesystem::current_path() / ("." + std::string(kAppFolder));
}

}  // namespace dm::engine::platform
