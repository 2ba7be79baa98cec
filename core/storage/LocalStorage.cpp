#include "core/storage/LocalStorage.h"

#include "engine/text/FileRead.h"

#include "core/log/BDebug.h"
#include "core/log/Notices.h"
#include "core/storage/BackgroundFileWriter.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace Quillmere::Tools
{

std::string LocalStorage::CheckedName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    {
        throw std::invalid_argument("storage name \"" + std::string(name) + "\" is not a plain file name");
    }
    return std::string(name);
}

std::string LocalStorage::TxtPath(std::string_view name)
{
    return Quillmere::Core::LocalData::LocalDir() + CheckedName(name) + ".txt";
}

std::string LocalStorage::BytesPath(std::string_view name)
{
    return Quillmere::Core::LocalData::LocalDir() + CheckedName(name) + ".bytes";
}

bool LocalStorage::WriteTxtFile(std::string_view content, std::string_view name)
{
    try
    {
        return Util::WriteTxt(content, TxtPath(name));
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool LocalStorage::WriteTxtFileInBackground(std::string_view content, std::string_view name)
{
    try
    {
        Util::WriteBinaryFileAsync(std::vector<std::uint8_t>(content.begin(), content.end()), TxtPath(name));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::string LocalStorage::ReadTxtFile(std::string_view name)
{
    // As a table is read: what is no text file there (a FIFO, a device, a folder, past the limit) is set
    // aside with a notice naming it, not taken silently for a missing file.
    std::string text;
    return ReadTableText(name, text) ? text : std::string();
}

bool LocalStorage::WriteBytes(std::vector<std::uint8_t> bytes, std::string_view name, Write how)
{
    try
    {
        switch (how)
        {
            case Write::Now:
                return Util::WriteBinaryFile(bytes, BytesPath(name));
            case Write::Background:
                Util::WriteBinaryFileAsync(std::move(bytes), BytesPath(name));
                return true;
            case Write::BackgroundKeepExisting:
                Util::WriteBinaryFileAsyncNoDelete(std::move(bytes), BytesPath(name));
                return true;
        }
    }
    catch (const std::exception&)
    {
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> LocalStorage::ReadBytes(std::string_view name)
{
    dm::core::BackgroundFileWriter::FlushShared();
    try
    {
        return Util::ReadBinaryFile(BytesPath(name), kMaxMessageBytes);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

bool LocalStorage::ReadTableText(std::string_view name, std::string& text)
{
    // A table written in the background is read as written.
    dm::core::BackgroundFileWriter::FlushShared();
    std::string path;
    try
    {
        path = TxtPath(name);
    }
    catch (const std::exception& e)
    {
        BDebug::LogError(std::string("local table: ") + e.what());
        return false;
    }
    using dm::engine::text::FileFault;
    dm::engine::text::FileRead read = dm::engine::text::ReadFile(path, kMaxTableBytes);
    switch (read.fault)
    {
        case FileFault::None:
            break;
        case FileFault::Missing:
            return false;
        case FileFault::Unreadable:
            // Perhaps only for now (a permission, a disk): left where it is.
            BDebug::LogError("local table " + std::string(name) + " cannot be read: " + read.error);
            return false;
        case FileFault::Folder:
        case FileFault::TooLarge:
        case FileFault::NotRegular:
        case FileFault::OutsideRoot:
            SetAside(name, read.error);
            return false;
    }
    text = std::move(read.bytes);
    if (text.starts_with("\xEF\xBB\xBF"))
    {
        text.erase(0, 3);
    }
    return !text.empty();
}

void LocalStorage::SetAside(std::string_view name, std::string_view why)
{
    const std::filesystem::path path = TxtPath(name);
    std::filesystem::path aside = path;
    aside += ".corrupt";
    // Moved, not copied: nothing of it is read again (a FIFO, a device or 2 GiB would cost as much as
    // the read did), and the defaults written next take its place.
    std::error_code ec;
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(path, aside, ec);
    Quillmere::Core::Notices::Tell(
        "local table " + std::string(name) + " is set aside and its defaults are used (" +
            (ec ? "it could not be moved: " + ec.message() : "kept as " + aside.string()) +
            "): " + std::string(why),
        Quillmere::Core::Notices::Level::Error);
}

}  // namespace Quillmere::Tools
