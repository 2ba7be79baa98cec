/*
 * Opens a path without waiting, checks the type of the opened descriptor, and reads or writes
 * through it. Every refusal or I/O error goes through Fail, which closes the descriptor and
 * records the fault and message. A descriptor of -1 therefore marks a failed, closed or moved-from
 * object, and Read and Write test for it before they touch the system.
 */
#include "engine/text/RegularFile.h"

#include "engine/text/Printable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace dm::engine::text
{

RegularFile RegularFile::Open(const std::filesystem::path& path, FileAccess access, bool followLinks)
{
    // O_NONBLOCK keeps a FIFO from holding the open, O_NOCTTY keeps a terminal from becoming the
    // controlling one, and O_CLOEXEC keeps the descriptor out of programs started later.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    flags |= access == FileAccess::Read ? O_RDONLY : (O_WRONLY | O_CREAT);
    RegularFile file(::open(path.c_str(), flags, 0644), path);
    if (file.fd_ < 0)
    {
        // Saved at once, since later calls may overwrite errno.
        const int why = errno;
        switch (why)
        {
            case ENOENT:
            case ENOTDIR:
                file.Fail(FileFault::Missing, "no such file");
                break;
            // Comes from opening to write; a folder opened to read succeeds and is caught by
            // S_ISDIR below.
            case EISDIR:
                file.Fail(FileFault::Folder, "is a folder, not a file");
                break;
            case ENXIO:  // a FIFO with no reader, or a socket, opened to write
                file.Fail(FileFault::NotRegular, "is not a regular file (a device, a pipe or a socket)");
                break;
            case ELOOP:
                file.Fail(FileFault::Unreadable,
                          followLinks ? std::strerror(why) : "is a link, which is not followed here");
                break;
            default:
                file.Fail(FileFault::Unreadable, std::strerror(why));
                break;
        }
        return file;
    }
    struct stat info
    {
    };
    if (::fstat(file.fd_, &info) != 0)
    {
        file.Fail(FileFault::Unreadable, std::strerror(errno));
    }
    else if (S_ISDIR(info.st_mode))
    {
        file.Fail(FileFault::Folder, "is a folder, not a file");
    }
    else if (!S_ISREG(info.st_mode))
    {
        file.Fail(FileFault::NotRegular, "is not a regular file (a device, a pipe or a socket)");
    }
    else if (access == FileAccess::Replace && ::ftruncate(file.fd_, 0) != 0)
    {
        file.Fail(FileFault::Unreadable, std::string("cannot be emptied: ") + std::strerror(errno));
    }
    else
    {
        file.size_ =
            access == FileAccess::Replace || info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
        // Blocking from here: a regular file never waits, and a short write is then a true failure.
        if (access != FileAccess::Read)
        {
            ::fcntl(file.fd_, F_SETFL, ::fcntl(file.fd_, F_GETFL) & ~O_NONBLOCK);
        }
        // Open sets no O_APPEND, so this seek is what puts the first write after the existing
        // bytes.
        if (access == FileAccess::Append)
        {
            ::lseek(file.fd_, 0, SEEK_END);
        }
    }
    return file;
}

// Leaving -1 behind keeps the source's destructor from closing the descriptor handed over here.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      fault_(other.fault_),
      size_(other.size_),
      path_(std::move(other.path_)),
      error_(std::move(other.error_))
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other)
    {
        // The file held so far is closed first, or its descriptor would leak.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        fault_ = other.fault_;
        size_ = other.size_;
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

RegularFile::~RegularFile()
{
    Close();
}

void RegularFile::Close()
{
    if (fd_ >= 0)
    {
        ::close(fd_);
        fd_ = -1;
    }
}

// Callers build `why` from errno before the call, so Close cannot disturb it. The constant false
// lets Write return the result directly.
bool RegularFile::Fail(FileFault fault, const std::string& why)
{
    Close();
    fault_ = fault;
    error_ = Printable(path_.string()) + ": " + why;
    return false;
}

std::ptrdiff_t RegularFile::Read(std::span<std::uint8_t> into)
{
    while (fd_ >= 0)
    {
        const ssize_t got = ::read(fd_, into.data(), into.size());
        if (got >= 0)
        {
            // May be fewer bytes than asked for.
            return got;
        }
        // An interrupted read is tried again; after any other error Fail has set fd_ to -1, which
        // ends the loop.
        if (errno != EINTR)
        {
            Fail(FileFault::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        }
    }
    return -1;
}

bool RegularFile::Write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty())
    {
        if (fd_ < 0)
        {
            return false;
        }
        const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
        if (put < 0)
        {
            if (errno != EINTR)
            {
                return Fail(FileFault::Unreadable, std::string("cannot be written: ") + std::strerror(errno));
            }
            continue;
        }
        // A short write goes on with the rest: 4 of 10 bytes taken leaves 6.
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    // Matters for an empty span, which skips the loop: it succeeds only on an open file.
    return fd_ >= 0;
}

}  // namespace dm::engine::text
