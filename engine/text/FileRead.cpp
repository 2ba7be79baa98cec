#include "engine/text/FileRead.h"

#include "engine/text/Printable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace dm::engine::text
{

namespace
{

struct Descriptor
{
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
    int fd;
};

}  // namespace

std::string ByteLimitText(std::size_t bytes)
{
    if (bytes >= (std::size_t{1} << 30) && bytes % (std::size_t{1} << 30) == 0)
    {
        return std::to_string(bytes >> 30) + " GiB";
    }
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0)
    {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

namespace
{

// Reads straight into the caller's buffer: no chunk on the stack (16 fresh stack pages a start-up) and no
// second copy of the bytes.
template <class Buffer>
FileFault ReadWhole(const std::filesystem::path& path, std::size_t maxBytes, Buffer& bytes,
                    std::string& error)
{
    const auto fail = [&](FileFault fault, std::string why)
    {
        bytes.clear();
        error = Printable(path.string()) + ": " + std::move(why);
        return fault;
    };
    // Not blocking: a FIFO with no writer would hold the open for ever. What it is, is asked of the
    // opened file itself, so nothing can be swapped in between the look and the read.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    const int fd = file.fd;
    if (fd < 0)
    {
        const int why = errno;
        if (why == ENOENT || why == ENOTDIR)
        {
            return fail(FileFault::Missing, "no such file");
        }
        return fail(FileFault::Unreadable, std::strerror(why));
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
    {
        return fail(FileFault::Unreadable, std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode))
    {
        return fail(FileFault::Folder, "is a folder, not a file");
    }
    if (!S_ISREG(info.st_mode))
    {
        return fail(FileFault::NotRegular, "is not a regular file (a device, a pipe or a socket)");
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    {
        return fail(FileFault::TooLarge, "larger than " + ByteLimitText(maxBytes));
    }
    // The size is a good first guess, not believed beyond that: the file may grow while it is read. One
    // byte more than the size lets the read that finds the end need no growth.
    constexpr std::size_t kGrowth = 64 * 1024;
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    while (true)
    {
        if (filled == bytes.size())
        {
            if (filled > maxBytes)
            {
                return fail(FileFault::TooLarge, "larger than " + ByteLimitText(maxBytes));
            }
            // Up to one byte past the limit, which tells a file over it.
            const std::size_t room = maxBytes - filled;
            bytes.resize(filled + (room >= kGrowth ? kGrowth : room + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return fail(FileFault::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (got == 0)
        {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes)
    {
        return fail(FileFault::TooLarge, "larger than " + ByteLimitText(maxBytes));
    }
    bytes.resize(filled);
    return FileFault::None;
}

}  // namespace

FileRead ReadFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileRead result;
    result.fault = ReadWhole(path, maxBytes, result.bytes, result.error);
    return result;
}

FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileBytes result;
    result.fault = ReadWhole(path, maxBytes, result.bytes, result.error);
    return result;
}

}  // namespace dm::engine::text
