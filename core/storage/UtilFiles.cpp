#include "core/storage/UtilFiles.h"

#include "engine/text/FileRead.h"

#include "core/log/BDebug.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/BackgroundFileWriter.h"

#include <fnmatch.h>

namespace Util
{
namespace
{

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The whole file, or none; `missing` tells the two kinds of none apart. Anything but a regular file
/// within the limit is none, logged with the path.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& npath, std::size_t maxBytes,
                                                   bool& missing)
{
    // Read into the vector itself: a copy out of a string would hold the bytes twice.
    dm::engine::text::FileBytes read = dm::engine::text::ReadFileBytes(npath, maxBytes);
    missing = read.fault == dm::engine::text::FileFault::Missing;
    if (!read)
    {
        if (!missing)
        {
            BDebug::LogWarning("cannot read " + read.error);
        }
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& npath,
                                                        std::size_t maxBytes)
{
    bool missing = false;
    auto bytes = ReadWhole(npath, maxBytes, missing);
    if (missing)
    {
        BDebug::Log("read file no find ---  " + npath.string());
    }
    return bytes;
}

bool WriteBinaryFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& npath)
{
    const auto result = dm::core::AtomicFile::Write(npath, bytes);
    if (!result.ok)
    {
        BDebug::Log(result.error);
    }
    return result.ok;
}

std::string ReadTxt(const std::filesystem::path& npath, std::size_t maxBytes)
{
    dm::engine::text::FileRead read = dm::engine::text::ReadFile(npath, maxBytes);
    if (!read)
    {
        if (read.fault != dm::engine::text::FileFault::Missing)
        {
            BDebug::LogWarning("cannot read " + read.error);
        }
        return {};
    }
    std::string text = std::move(read.bytes);
    if (text.starts_with("\xEF\xBB\xBF"))
    {
        text.erase(0, 3);
    }
    return text;
}

bool WriteTxt(std::string_view str, const std::filesystem::path& npath)
{
    return WriteBinaryFile(Bytes(str), npath);
}

void WriteBinaryFileAsync(std::vector<std::uint8_t> bytes, const std::filesystem::path& npath)
{
    dm::core::BackgroundFileWriter::Shared().Write(npath, std::move(bytes),
                                                   dm::core::AtomicFile::Mode::Replace);
}

void WriteBinaryFileAsyncNoDelete(std::vector<std::uint8_t> bytes, const std::filesystem::path& npath)
{
    dm::core::BackgroundFileWriter::Shared().Write(npath, std::move(bytes),
                                                   dm::core::AtomicFile::Mode::KeepExisting);
}

void DeleteRecursionFiles(const std::filesystem::path& dir, const std::string& extension)
{
    std::vector<std::filesystem::path> matches;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    {
        if (entry.is_regular_file() &&
            ::fnmatch(extension.c_str(), entry.path().filename().c_str(), FNM_PERIOD) == 0)
        {
            matches.push_back(entry.path());
        }
    }
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
    {
        std::filesystem::remove(*it);
    }
}

bool IsAndroidJarFileSystem(std::string_view url)
{
    return url.find("jar:file://") != std::string_view::npos;
}

}  // namespace Util
