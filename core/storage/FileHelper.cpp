#include "core/storage/FileHelper.h"

#include "engine/platform/LogConsole.h"
#include "engine/text/FileRead.h"

#include "core/crypto/Digest.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/UtilFiles.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::deque<std::string> FileHelper::q;

namespace
{

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void MakeWritable(const fs::path& file)
{
    const auto perms = fs::status(file).permissions();
    if ((perms & fs::perms::owner_write) == fs::perms::none)
    {
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

void WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const auto result = dm::core::AtomicFile::Write(path, bytes);
    if (!result.ok)
    {
        throw std::runtime_error(result.error);
    }
}

template <typename Sink>
void Walk(const fs::path& folder, Sink&& add)
{
    if (!fs::is_directory(folder))
    {
        return;
    }
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.is_directory())
        {
            Walk(entry.path(), add);
        }
        else
        {
            const auto full = entry.path().string();
            if (full.find(".meta") == std::string::npos && full.find(".s.xml") == std::string::npos)
            {
                add(entry.path());
            }
        }
    }
}

}  // namespace

void FileHelper::Delete(const std::string& path)
{
    if (fs::is_regular_file(path) || fs::is_symlink(path))
    {
        fs::remove(path);
    }
    if (fs::is_directory(path))
    {
        fs::remove_all(path);
    }
}

bool FileHelper::Move(const std::string& source, const std::string& destination)
{
    std::error_code ec;
    fs::rename(source, destination, ec);
    return !ec;
}

bool FileHelper::Copy(const std::string& source, const std::string& destination)
{
    std::error_code ec;
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::optional<std::vector<std::uint8_t>> FileHelper::ReadBytes(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size >= (std::uintmax_t{1} << 31))
    {
        return std::nullopt;
    }
    return Util::ReadBinaryFile(path);
}

bool FileHelper::WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    return dm::core::AtomicFile::Write(path, bytes).ok;
}

void FileHelper::createFileDirectory(const std::string& folder)
{
    if (!isDirectoryExists(folder))
    {
        fs::create_directories(folder);
    }
}

bool FileHelper::isDirectoryExists(const std::string& folder)
{
    return fs::is_directory(folder);
}

void FileHelper::deleteFile(const std::string& path)
{
    if (FileExists(path))
    {
        fs::remove(path);
    }
}

bool FileHelper::FileExists(const std::string& path)
{
    return fs::is_regular_file(path);
}

void FileHelper::WriteTextFile(const std::string& path, std::string_view text)
{
    WriteWhole(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void FileHelper::WriteByteFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    WriteWhole(path, bytes);
}

void FileHelper::WriteByteToFileByAdd(const std::string& path, std::span<const std::uint8_t> bytes,
                                      int length)
{
    if (bytes.empty() || length <= 0)
    {
        return;
    }
    const auto n = std::min(bytes.size(), static_cast<std::size_t>(length));
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
    if (!out)
    {
        throw std::runtime_error("cannot append to " + path);
    }
}

void FileHelper::CopyFile(const std::string& source, const std::string& destination)
{
    const auto slash = destination.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        createFileDirectory(destination.substr(0, slash));
    }
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing);
}

std::string FileHelper::getMD5Hash(std::span<const std::uint8_t> bytes)
{
    return dm::core::Digest::Hex(dm::core::Digest::Md5(bytes), true);
}

std::string FileHelper::GetMD5HashFromFile(const std::string& fileName)
{
    try
    {
        const auto bytes = Util::ReadBinaryFile(fileName);
        if (!bytes)
        {
            throw std::runtime_error("cannot read " + fileName);
        }
        return dm::core::Digest::Hex(dm::core::Digest::Md5(*bytes));
    }
    catch (const std::exception& e)
    {
        throw std::runtime_error(std::string("GetMD5HashFromFile() fail,error:") + e.what());
    }
}

std::string FileHelper::ReadTextFile(const std::string& path)
{
    return Util::ReadTxt(path);
}

std::vector<std::string> FileHelper::ReadTextFileByLine(const std::string& path)
{
    const dm::engine::text::FileRead read = dm::engine::text::ReadFile(path, Util::kMaxWholeFileBytes);
    if (!read)
    {
        throw std::runtime_error("cannot open " + read.error);
    }
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < read.bytes.size();)
    {
        std::size_t end = read.bytes.find('\n', start);
        end = end == std::string::npos ? read.bytes.size() : end;
        std::string line = read.bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF"))
    {
        lines.front().erase(0, 3);
    }
    return lines;
}

std::optional<std::vector<std::uint8_t>> FileHelper::ReadByteFile(const std::string& path)
{
    return Util::ReadBinaryFile(path);
}

std::vector<std::string> FileHelper::getAllFileByDirectory(const std::string& folder,
                                                           const std::string& extension)
{
    std::vector<std::string> files;
    if (!fs::is_directory(folder))
    {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.is_regular_file() && entry.path().extension().string() == extension)
        {
            files.push_back(entry.path().string());
        }
    }
    return files;
}

void FileHelper::CopyDirectory(const std::string& source, const std::string& destination)
{
    const std::string from = Slashes(source);
    const std::string to = Slashes(destination);
    const std::string name = from.substr(from.find_last_of('/') + 1);
    const std::string target = to.ends_with('/') ? to + name : to + "/" + name;
    for (const auto& entry : fs::directory_iterator(from))
    {
        const std::string path = Slashes(entry.path().string());
        if (path.find(".DS_") != std::string::npos)
        {
            continue;
        }
        if (entry.is_directory())
        {
            fs::create_directories(target + "/" + entry.path().filename().string());
            CopyDirectory(path, target);
        }
        else
        {
            fs::create_directories(target);
            fs::copy_file(path, target + "/" + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

void FileHelper::DeleteFolder(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.is_directory() && !entry.is_symlink())
        {
            DeleteFolder(entry.path().string());
            fs::remove(entry.path());
        }
        else
        {
            MakeWritable(entry.path());
            fs::remove(entry.path());
        }
    }
}

void FileHelper::DelectDir(const std::string& folder)
{
    dm::engine::platform::LogConsole::Global().Log("DelectDir : " + folder);
    if (fs::is_directory(folder))
    {
        fs::remove_all(folder);
        dm::engine::platform::LogConsole::Global().Log("DelectDir success! ");
    }
}

void FileHelper::DeleteDirByPlatform(const std::string&) {}

void FileHelper::DeleteFolderAndFile(const std::string& folder)
{
    DeleteFolder(folder);
    const std::string path = Slashes(folder);
    const std::string meta = path + ".meta";
    if (fs::is_regular_file(meta))
    {
        fs::remove(meta);
    }
    if (fs::is_directory(path))
    {
        fs::remove(path);
    }
}

void FileHelper::ListFiles(const fs::path& folder)
{
    Walk(folder, [](const fs::path& file) { q.push_back(file.string()); });
}

void FileHelper::ListFiles(const fs::path& folder, std::vector<fs::path>& files)
{
    Walk(folder, [&files](const fs::path& file) { files.push_back(file); });
}

void FileHelper::printListStr(std::span<const std::string> lines)
{
    for (const auto& line : lines)
    {
        dm::engine::platform::LogConsole::Global().Log(line);
    }
}
