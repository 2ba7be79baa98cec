#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace dm::engine::text
{

/// Why a file could not be read whole, or opened to be written.
enum class FileFault : std::uint8_t
{
    None,
    Missing,      ///< nothing at that path
    Folder,       ///< a folder where a file was expected
    TooLarge,     ///< more bytes than the reader accepts
    NotRegular,   ///< a device, a FIFO or a socket: none is a file a reader takes
    Unreadable,   ///< it exists but cannot be opened or read (a loop of links, no permission)
    OutsideRoot,  ///< named inside a folder, it leads out of it (an absolute name, "..", a link)
};

/// How RegularFile::Open opens its file.
enum class FileAccess : std::uint8_t
{
    Read,
    Append,   ///< written at its end, made when missing
    Replace,  ///< emptied once it is known to be a regular file, made when missing
};

/// A regular file held open, or why not (`fault`, and `error` naming the path and the cause). The open
/// never blocks (a FIFO with no peer would hold it for ever) and what the path is, is asked of the opened
/// file itself, so nothing can be swapped in between the look and the use. A file to write is emptied
/// only after that look: a device or a FIFO at the path is refused untouched. Closed with the object.
class RegularFile
{
public:
    /// `followLinks` false refuses a symbolic link at the path itself (as Unreadable), for a folder
    /// whose files only this program makes.
    static RegularFile Open(const std::filesystem::path& path, FileAccess access, bool followLinks = true);

    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    explicit operator bool() const { return fd_ >= 0; }
    FileFault Fault() const { return fault_; }
    const std::string& Error() const { return error_; }
    /// The size when opened (after emptying, for Replace).
    std::uint64_t Size() const { return size_; }

    /// Up to `into.size()` bytes; 0 at the end, -1 on a failure (then Error() says why).
    std::ptrdiff_t Read(std::span<std::uint8_t> into);
    /// All the bytes, or false with Error() set.
    bool Write(std::span<const std::uint8_t> bytes);
    void Close();

private:
    RegularFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    bool Fail(FileFault fault, const std::string& why);

    int fd_ = -1;
    FileFault fault_ = FileFault::None;
    std::uint64_t size_ = 0;
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace dm::engine::text
