#pragma once

#include <filesystem>
#include <string>

namespace Quillmere::Core
{

/// The client's storage folder: the persistent data path followed by "/storage/".
class LocalData
{
public:
    /// Set once by the host before anything is stored (the platform's persistent data path).
    static void SetPersistentDataPath(std::filesystem::path path);
    static const std::filesystem::path& PersistentDataPath();

    /// The storage folder, ending with the separator; created when missing, on every call.
    /// Throws std::filesystem::filesystem_error when it cannot be created.
    static std::string LocalDir();
};

}  // namespace Quillmere::Core
