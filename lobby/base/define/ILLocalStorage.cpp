/*
 * Keeps the lobby's file access inside the storage folder and adds ways to move or copy a text
 * file out of the way. A name goes through Safe before a path is built from it; a full path is
 * compared with the folder instead. Plain reads and writes then go on to the shared file layer,
 * while SetAsideTxt and KeepCopyTxt work on the file system directly and share one numbering of
 * names.
 */
#include "lobby/base/define/ILLocalStorage.h"

#include "core/log/BDebug.h"
#include "core/storage/BackgroundFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace Ostrel::Tool
{

using Quillmere::Tools::LocalStorage;

// TxtPath throws invalid_argument for a name it refuses. The path built here is dropped; only
// whether it threw counts, so callers can build it again without a try of their own.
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
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present.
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
    // Links and ".." are resolved before the parents are compared: "<folder>/../a.txt" is refused,
    // and so is a file in a subfolder.
    const auto file = std::filesystem::weakly_canonical(path, ec);
    if (ec || file.parent_path() != folder)
    {
        BDebug::LogError("ILLocalStorage: " + path.string() + " is not in the storage folder");
        return false;
    }
    // remove would also take an empty folder, so only a regular file gets that far.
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
        // A refused name comes back in the same form as a failed read, so the caller handles both
        // in one place.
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
        // With name "a" and suffix "old" the tries are a.txt.old, a.txt.old.2 and so on up to
        // a.txt.old.999.
        aside += "." + std::string(suffix) + (n == 1 ? "" : "." + std::to_string(n));
        // A place whose status cannot be read is not "not_found" either, so it counts as taken and
        // is passed over.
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
        // A failed move ends the search at once, with ec still holding the reason for the log
        // below.
        break;
    }
    BDebug::LogError("ILLocalStorage: " + file.string() + " cannot be set aside" +
                     (ec ? ": " + ec.message() : std::string()));
    return {};
}

std::filesystem::path ILLocalStorage::KeepCopyTxt(std::string_view name, std::string_view suffix,
                                                  std::string_view bytes)
{
    if (!Safe(name))
    {
        return {};
    }
    const std::filesystem::path file = LocalStorage::TxtPath(name);
    for (int n = 1; n < 1000; ++n)
    {
        std::filesystem::path aside = file;
        aside += "." + std::string(suffix) + (n == 1 ? "" : "." + std::to_string(n));
        // Made only where nothing is: an earlier copy (or a link planted there) is never written over.
        const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            // Only EEXIST means the name is taken and the next number is worth trying. Any other
            // error ends the loop, and its errno goes into the log.
            if (errno != EEXIST)
            {
                break;
            }
            // Repeated calls with unchanged bytes do not pile up copies: if ".2" already holds
            // them, its path is returned and ".3" is not made.
            const auto kept = dm::engine::text::ReadFile(aside, LocalStorage::kMaxTableBytes);
            if (kept && kept.bytes == bytes)
            {
                return aside;  // kept already by an earlier run
            }
            continue;
        }
        // write may take fewer bytes than it was given, so the loop goes on from the offset
        // reached: of 10 bytes, after a first write of 4, the next starts at 4 with 6 left. Empty
        // bytes skip the loop and count as fully written.
        std::size_t written = 0;
        while (written < bytes.size())
        {
            const ssize_t wrote = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (wrote <= 0)
            {
                break;
            }
            written += static_cast<std::size_t>(wrote);
        }
        ::close(fd);
        if (written == bytes.size())
        {
            return aside;
        }
        BDebug::LogError("ILLocalStorage: " + aside.string() + " cannot be written");
        return {};
    }
    BDebug::LogError("ILLocalStorage: no copy of " + file.string() + " can be kept: " + std::strerror(errno));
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
    // False both when there was no regular file and when it could not be removed.
    return std::filesystem::is_regular_file(file, ec) && std::filesystem::remove(file, ec);
}

}  // namespace Ostrel::Tool
