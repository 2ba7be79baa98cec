#include "lobby/base/define/ILLocalStorage.h"

#include "core/log/BDebug.h"

#include <stdexcept>
#include <system_error>

namespace Ostrel::Tool
{

using Quillmere::Tools::LocalStorage;

bool ILLocalStorage::Safe(std::string_view name)
{
    try
    {
        LocalStorage::TxtPath(name);
        return true;
    }
    catch (const std::invalid_argument&)
    {
        BDebug::LogError("ILLocalStorage: \"" + std::string(name) + "\" is not a plain file name");
        return false;
    }
}

bool ILLocalStorage::IsExit(std::string_view name)
{
    std::error_code ec;
    // Anything there, a FIFO or a device too, is for the reader to take or to set aside by name.
    return Safe(name) &&
           std::filesystem::exists(std::filesystem::symlink_status(LocalStorage::TxtPath(name), ec));
}

bool ILLocalStorage::DeleteTable(std::string_view name)
{
    return Safe(name) && DeleteTableByPath(LocalStorage::TxtPath(name));
}

bool ILLocalStorage::DeleteTableByPath(const std::filesystem::path& path)
{
    std::error_code ec;
    // LocalDir ends with its separator: its parent path is the folder itself.
    const auto folder = std::filesystem::weakly_canonical(
        std::filesystem::path(Quillmere::Core::LocalData::LocalDir()).parent_path(), ec);
    const auto file = std::filesystem::weakly_canonical(path, ec);
    if (ec || file.parent_path() != folder)
    {
        BDebug::LogError("ILLocalStorage: " + path.string() + " is not in the storage folder");
        return false;
    }
    return std::filesystem::is_regular_file(file, ec) && std::filesystem::remove(file, ec);
}

void ILLocalStorage::WriteTxtFile(std::string_view content, std::string_view name)
{
    if (Safe(name))
    {
        LocalStorage::WriteTxtFile(content, name);
    }
}

std::optional<std::string> ILLocalStorage::ReadTxtFile(std::string_view name)
{
    if (!IsExit(name))
    {
        return std::nullopt;
    }
    return LocalStorage::ReadTxtFile(name);
}

bool ILLocalStorage::DeleteAllFile(std::string_view name)
{
    if (!Safe(name))
    {
        return false;
    }
    std::error_code ec;
    const std::filesystem::path file = LocalStorage::BytesPath(name);
    return std::filesystem::is_regular_file(file, ec) && std::filesystem::remove(file, ec);
}

}  // namespace Ostrel::Tool
