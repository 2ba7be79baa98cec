#include "lobby/base/define/ILLocalStorage.h"

#include "core/log/BDebug.h"
#include "core/storage/BackgroundFileWriter.h"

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
    return Safe(name) && std::filesystem::is_regular_file(LocalStorage::TxtPath(name), ec);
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

dm::engine::text::FileRead ILLocalStorage::ReadTxtChecked(std::string_view name)
{
    if (!Safe(name))
    {
        dm::engine::text::FileRead refused;
        refused.fault = dm::engine::text::FileFault::Unreadable;
        refused.error = "\"" + std::string(name) + "\" is not a plain file name";
        return refused;
    }
    dm::core::BackgroundFileWriter::FlushShared();  // a record written in the background reads as written
    return dm::engine::text::ReadFile(LocalStorage::TxtPath(name), LocalStorage::kMaxTableBytes);
}

std::filesystem::path ILLocalStorage::SetAsideTxt(std::string_view name, std::string_view suffix)
{
    if (!Safe(name))
    {
        return {};
    }
    const std::filesystem::path file = LocalStorage::TxtPath(name);
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
    {
        return {};
    }
    for (int n = 1; n < 1000; ++n)
    {
        std::filesystem::path aside = file;
        aside += "." + std::string(suffix) + (n == 1 ? "" : "." + std::to_string(n));
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found)
        {
            continue;
        }
        // Moved, not read: a FIFO or a device is kept as it is.
        std::filesystem::rename(file, aside, ec);
        if (!ec)
        {
            return aside;
        }
        break;
    }
    BDebug::LogError("ILLocalStorage: " + file.string() + " cannot be set aside" +
                     (ec ? ": " + ec.message() : std::string()));
    return {};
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
