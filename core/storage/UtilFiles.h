#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The file part of the static helpers every layer uses. Paths are full paths built by the callers;
/// nothing here builds or checks a path. Every write is atomic (a crash leaves the old file or the
/// new one), and the background writes of the process go through one queue in the order asked.
namespace Util
{

/// What the whole-file readers take unless told less: more is no file of this client's.
inline constexpr std::size_t kMaxWholeFileBytes = std::size_t{1} << 30;

/// The whole file; none when it is missing, cannot be read, is no regular file or is past `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& npath,
                                                        std::size_t maxBytes = kMaxWholeFileBytes);
/// Replaces the file with exactly these bytes; false (the old file intact) on any failure.
bool WriteBinaryFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& npath);
/// The whole file as UTF-8 text without a leading byte-order mark; empty when missing or unreadable (as
/// ReadBinaryFile has it).
std::string ReadTxt(const std::filesystem::path& npath, std::size_t maxBytes = kMaxWholeFileBytes);
/// Replaces the file with the text (no byte-order mark); false (the old file intact) on any failure.
bool WriteTxt(std::string_view str, const std::filesystem::path& npath);
/// Returns at once; the file is replaced in the background. A failure is raised on the main thread.
void WriteBinaryFileAsync(std::vector<std::uint8_t> bytes, const std::filesystem::path& npath);
/// Returns at once; in the background the file is written only when none exists by then.
void WriteBinaryFileAsyncNoDelete(std::vector<std::uint8_t> bytes, const std::filesystem::path& npath);
/// Deletes every file under dir and its subfolders whose name matches the pattern ("*.bytes"), the
/// last listed first. A missing folder throws std::filesystem::filesystem_error.
void DeleteRecursionFiles(const std::filesystem::path& dir, const std::string& extension);
/// True when the url points inside the Android package ("jar:file://"), where files must be fetched.
bool IsAndroidJarFileSystem(std::string_view url);

}  // namespace Util
