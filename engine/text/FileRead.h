#pragma once

#include "engine/text/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::text
{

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

/// A piece of a file as ReadFilePieces hands it on; false stops the read there.
using FilePiece = std::function<bool(std::span<const std::uint8_t> piece)>;

/// Hands a file on in pieces of at most 64 KiB, for a reader that needs no whole copy (a digest, a
/// header), with ReadFile's refusals and limit; a file past the limit is refused before a byte is read,
/// or as soon as it grows past it. None when the file was read to its end or `piece` stopped the read.
FileFault ReadFilePieces(const std::filesystem::path& path, std::size_t maxBytes, const FilePiece& piece,
                         std::string& error);

/// `root` / `name` when `name` is a name inside `root` (not absolute, no "..", no NUL) and what it leads
/// to, links followed, lies under root's own real path; else OutsideRoot with `error` naming both. A path
/// that does not resolve (missing, a loop of links) or leads to no regular file passes, for the open to
/// name its cause.
FileFault PathInside(const std::filesystem::path& root, std::string_view name, std::filesystem::path& path,
                     std::string& error);

/// ReadFile of a name inside `root`, as PathInside has it.
FileRead ReadFileInside(const std::filesystem::path& root, std::string_view name, std::size_t maxBytes);

/// Replaces `path` with `bytes` unless it holds exactly them already, so a build step leaves an output
/// that would not change alone; the file is opened as RegularFile opens one to replace. False with `error`
/// naming the path and the cause; `written` says whether the file was written.
bool WriteFileIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string& error, bool* written = nullptr);

/// The cause in a reader's `error` about `path` ("no such file", "is a folder, not a file"), for a caller
/// that names the path its own way; the whole error when it names another path.
std::string CauseOf(std::string_view error, const std::filesystem::path& path);

/// "1 GiB", "64 KiB", "512 bytes": a limit as a reader's error names it.
std::string ByteLimitText(std::size_t bytes);

}  // namespace dm::engine::text
