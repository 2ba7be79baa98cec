#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dm::engine::text
{

/// Why a file could not be read whole.
enum class FileFault : std::uint8_t
{
    None,
    Missing,     ///< nothing at that path
    Folder,      ///< a folder where a file was expected
    TooLarge,    ///< more bytes than the reader accepts
    NotRegular,  ///< a device, a FIFO or a socket: none is a file a reader takes
    Unreadable,  ///< it exists but cannot be opened or read
};

/// The bytes of one file, or why not. `error` names the path and the cause.
struct FileRead
{
    std::string bytes;
    FileFault fault = FileFault::None;
    std::string error;

    explicit operator bool() const { return fault == FileFault::None; }
    std::vector<std::uint8_t> Take() { return {bytes.begin(), bytes.end()}; }
};

/// Reads a regular file whole and refuses it past `maxBytes`. Anything else at the path (a device that
/// never ends, a FIFO that never opens, a socket) is refused at once without being read. A link is
/// followed; what it leads to must be a regular file.
FileRead ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

/// The same read into a byte vector, for a reader that keeps the bytes as such (no copy out of a string).
struct FileBytes
{
    std::vector<std::uint8_t> bytes;
    FileFault fault = FileFault::None;
    std::string error;

    explicit operator bool() const { return fault == FileFault::None; }
};

FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

/// "1 GiB", "64 KiB", "512 bytes": a limit as a reader's error names it.
std::string ByteLimitText(std::size_t bytes);

}  // namespace dm::engine::text
