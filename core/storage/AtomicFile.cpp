#include "core/storage/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace dm::core
{
namespace
{

std::string Failure(const char* step, const std::filesystem::path& path, int error)
{
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

std::filesystem::path TempPathFor(const std::filesystem::path& path)
{
    static std::atomic<std::uint64_t> counter{0};
    auto name = path.filename().string();
    name = "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0)
    {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

AtomicFile::Result AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                     Mode mode, const std::function<void()>& beforeRename)
{
    Result result;
    std::error_code ec;
    if (mode == Mode::KeepExisting && std::filesystem::exists(path, ec))
    {
        result.ok = true;
        result.skipped = true;
        return result;
    }
    const auto temp = TempPathFor(path);
    // The data folder holds the user's account, settings and keys: what is written there is theirs alone.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        result.error = Failure("cannot create the temporary file for", path, errno);
        return result;
    }
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !written || !synced)
    {
        result.error =
            Failure(written ? "cannot flush" : "cannot write", temp, written ? syncError : writeError);
        std::filesystem::remove(temp, ec);
        return result;
    }
    if (beforeRename)
    {
        beforeRename();
    }
    const int renamed = mode == Mode::KeepExisting
                            ? ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE)
                            : ::rename(temp.c_str(), path.c_str());
    if (renamed != 0)
    {
        const int error = errno;
        std::filesystem::remove(temp, ec);
        if (mode == Mode::KeepExisting && error == EEXIST)
        {
            result.ok = true;
            result.skipped = true;
            return result;
        }
        result.error = Failure("cannot replace", path, error);
        return result;
    }
    SyncFolder(path.parent_path());
    result.ok = true;
    return result;
}

}  // namespace dm::core
