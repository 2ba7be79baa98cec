#include "core/storage/LocalStorage.h"

#include "core/log/BDebug.h"

#include <stdexcept>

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

std::string LocalStorage::ReadTxtFile(std::string_view name)
{
    try
    {
        return Util::ReadTxt(TxtPath(name));
    }
    catch (const std::exception&)
    {
        return {};
    }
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
    try
    {
        return Util::ReadBinaryFile(BytesPath(name));
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

void LocalStorage::ReportUnreadable(std::string_view name, const char* why)
{
    BDebug::LogError("local table " + std::string(name) + " cannot be read: " + why);
}

}  // namespace Quillmere::Tools
