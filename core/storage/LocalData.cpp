#include "core/storage/LocalData.h"

#include <mutex>

namespace Quillmere::Core
{
namespace
{

std::mutex& PathMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& Persistent()
{
    static std::filesystem::path path;
    return path;
}

}  // namespace

void LocalData::SetPersistentDataPath(std::filesystem::path path)
{
    std::lock_guard lock(PathMutex());
    Persistent() = std::move(path);
}

const std::filesystem::path& LocalData::PersistentDataPath()
{
    std::lock_guard lock(PathMutex());
    return Persistent();
}

std::string LocalData::LocalDir()
{
    std::string dir = PersistentDataPath().string() + "/storage/";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace Quillmere::Core
