/*
 * Reads whole files under a byte limit, keeps file names inside a root folder, and rewrites a file
 * only when its content differs. The whole-file readers share one template that fills the caller's
 * buffer, while the piecewise reader passes a file through a small reused buffer to a callback.
 * Failures come back as a fault plus a text that in most cases starts with the printable path, a
 * prefix that can be cut off again when only the cause is wanted. A name relative to a root is
 * checked first and opened afterwards, so the check itself opens nothing.
 */
#include "engine/text/FileRead.h"

#include "engine/text/Printable.h"

#include <algorithm>
#include <cstdint>

namespace dm::engine::text
{

// Picks the largest unit that divides the limit exactly, so the text never rounds: 1048576 gives
// "1 MiB", but 1536 leaves 512 over a KiB and gives "1536 bytes". Zero falls through to "0 bytes".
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
    // Empties the buffer as well, so a refused file never leaves part of its content with the
    // caller.
    const auto fail = [&](FileFault fault, std::string why)
    {
        bytes.clear();
        error = Printable(path.string()) + ": " + std::move(why);
        return fault;
    };
    RegularFile file = RegularFile::Open(path, FileAccess::Read);
    if (!file)
    {
        bytes.clear();
        error = file.Error();
        return file.Fault();
    }
    // Refuses by the reported size before the buffer is allocated; the loop below still counts,
    // since that size may be out of date.
    if (file.Size() > maxBytes)
    {
        return fail(FileFault::TooLarge, "larger than " + ByteLimitText(maxBytes));
    }
    // The size is a good first guess, not believed beyond that: the file may grow while it is read. One
    // byte more than the size lets the read that finds the end need no growth.
    constexpr std::size_t kGrowth = 64 * 1024;
    // Bytes really read so far; whatever the buffer holds beyond this is only filler from resize.
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(file.Size()) + 1);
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
            // With a limit of 100 and a reported size of 0, the buffer starts at 1 byte; once that
            // is full, room is 99 and the buffer grows to 101. Filling all 101 proves the file is
            // too large.
            bytes.resize(filled + (room >= kGrowth ? kGrowth : room + 1));
        }
        const std::ptrdiff_t got =
            file.Read({reinterpret_cast<std::uint8_t*>(bytes.data()) + filled, bytes.size() - filled});
        if (got < 0)
        {
            bytes.clear();
            error = file.Error();
            return file.Fault();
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
    // Cuts off the unused tail, at least the one spare byte when the file matched its reported
    // size.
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

// The callback's span points into a buffer that the next read overwrites, so it must copy what it
// wants to keep. A fault can arrive after earlier pieces were already handed over.
FileFault ReadFilePieces(const std::filesystem::path& path, std::size_t maxBytes, const FilePiece& piece,
                         std::string& error)
{
    RegularFile file = RegularFile::Open(path, FileAccess::Read);
    if (!file)
    {
        error = file.Error();
        return file.Fault();
    }
    const auto tooLarge = [&]
    {
        error = Printable(path.string()) + ": larger than " + ByteLimitText(maxBytes);
        return FileFault::TooLarge;
    };
    if (file.Size() > maxBytes)
    {
        return tooLarge();
    }
    // On the heap, and no larger than the file needs: most of the files read so are small.
    constexpr std::uint64_t kPiece = 64 * 1024;
    // A 10-byte file gets 4096 bytes, a 1 MiB file 65536; the buffer never grows, because each
    // read starts again at its front.
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::clamp<std::uint64_t>(file.Size() + 1, 4096, kPiece)));
    std::size_t total = 0;
    while (true)
    {
        const std::ptrdiff_t got = file.Read(buffer);
        if (got < 0)
        {
            error = file.Error();
            return file.Fault();
        }
        if (got == 0)
        {
            return FileFault::None;
        }
        total += static_cast<std::size_t>(got);
        // Tested before the callback runs, so it never receives a piece that crosses the limit.
        if (total > maxBytes)
        {
            return tooLarge();
        }
        // A callback that returns false ends the reading early, and the result is the same None as
        // at the end of the file.
        if (!piece(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got))))
        {
            return FileFault::None;
        }
    }
}

FileFault PathInside(const std::filesystem::path& root, std::string_view name, std::filesystem::path& path,
                     std::string& error)
{
    const std::filesystem::path relative(name);
    // Set before any check, so the caller's path is filled in even when the name is refused.
    path = root / relative;
    const auto outside = [&](const std::string& why)
    {
        error = "\"" + Printable(name) + "\" " + why + " " + Printable(root.string());
        return FileFault::OutsideRoot;
    };
    // Judged on the text alone: an absolute name would replace the root in the join above, and any
    // ".." part is refused, even in "a/../b", which would stay inside.
    if (name.empty() || name.find('\0') != std::string_view::npos || relative.has_root_path() ||
        std::any_of(relative.begin(), relative.end(),
                    [](const std::filesystem::path& part) { return part == ".."; }))
    {
        return outside("is not a file name inside");
    }
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    // A path that cannot be resolved, such as a missing file, passes here; opening it then reports
    // the reason.
    if (ec)
    {
        return FileFault::None;
    }
    // What is no regular file (a device, a FIFO, a folder) is refused by the open, which names it so.
    if (!std::filesystem::is_regular_file(real, ec))
    {
        return FileFault::None;
    }
    // Both sides must be resolved, or a root that is itself reached through a link would seem not
    // to contain its own files. An empty root means the current folder.
    const std::filesystem::path realRoot = std::filesystem::canonical(root.empty() ? "." : root, ec);
    const std::filesystem::path within = ec ? std::filesystem::path() : real.lexically_relative(realRoot);
    // With root /data, a link to /etc/x yields "../etc/x" and is refused, while /data/a/b yields
    // "a/b" and passes.
    if (within.empty() || *within.begin() == ".." || within == ".")
    {
        return outside("leads through a link to " + Printable(real.string()) + ", outside");
    }
    return FileFault::None;
}

FileRead ReadFileInside(const std::filesystem::path& root, std::string_view name, std::size_t maxBytes)
{
    std::filesystem::path path;
    FileRead result;
    result.fault = PathInside(root, name, path, result.error);
    if (result.fault != FileFault::None)
    {
        return result;
    }
    return ReadFile(path, maxBytes);
}

bool WriteFileIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string& error, bool* written)
{
    if (written != nullptr)
    {
        *written = false;
    }
    // The new length serves as the read limit, so a longer old file is refused without comparing.
    // A missing or unreadable one also just leads to the write, and its error text is dropped.
    if (const FileBytes old = ReadFileBytes(path, bytes.size()); old && std::ranges::equal(old.bytes, bytes))
    {
        return true;
    }
    RegularFile file = RegularFile::Open(path, FileAccess::Replace);
    if (!file.Write(bytes))
    {
        error = file.Error();
        return false;
    }
    if (written != nullptr)
    {
        *written = true;
    }
    return true;
}

// For the path a.txt, "a.txt: larger than 1 MiB" becomes "larger than 1 MiB"; a text without that
// exact prefix is returned whole.
std::string CauseOf(std::string_view error, const std::filesystem::path& path)
{
    const std::string named = Printable(path.string()) + ": ";
    return std::string(error.starts_with(named) ? error.substr(named.size()) : error);
}

}  // namespace dm::engine::text
