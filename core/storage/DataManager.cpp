#include "core/storage/DataManager.h"

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"
#include "core/storage/LocalData.h"
#include "core/storage/LocalStorage.h"
#include "core/storage/UtilFiles.h"

#include <cxxabi.h>

#include <cstdlib>
#include <span>
#include <system_error>

namespace
{

// A record file is a small settings-sized text.
constexpr std::size_t kMaxRecordBytes = std::size_t{4} << 20;

}  // namespace

std::filesystem::path PlatformData::GetPath(std::string_view filename) const
{
    return Quillmere::Core::LocalData::PersistentDataPath() /
           Quillmere::Tools::LocalStorage::CheckedName(filename);
}

bool PlatformData::FileExists(std::string_view filename) const
{
    std::error_code error;
    try
    {
        return std::filesystem::is_regular_file(GetPath(filename), error);
    }
    catch (const std::invalid_argument&)
    {
        return false;
    }
}

void PlatformData::LogFailure(const std::string& line)
{
    BDebug::Log(line, BDebug::DebugColor::white);
}

std::string PlatformData::ToAscii(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
        {
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        // One "?" per code point: skip the continuation bytes of a well-formed sequence.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        std::size_t next = i + 1;
        while (next < i + length && next < text.size() &&
               (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
        {
            ++next;
        }
        out.push_back('?');
        i = next;
    }
    return out;
}

std::optional<nlohmann::ordered_json> PlatformData::LoadTree(std::string_view filename) const
{
    std::filesystem::path path;
    try
    {
        path = GetPath(filename);
    }
    catch (const std::invalid_argument& e)
    {
        LogFailure("Load failed: " + std::string(e.what()));
        return std::nullopt;
    }
    const auto read = dm::engine::text::ReadFile(path, kMaxRecordBytes);
    if (read.fault == dm::engine::text::FileFault::Missing ||
        read.fault == dm::engine::text::FileFault::Folder)
    {
        LogFailure("Load failed: " + path.string() + " not found");
        return std::nullopt;
    }
    if (!read || read.bytes.empty())
    {
        LogFailure("Load failed: bytes could not be read from disk");
        return std::nullopt;
    }
    const std::string text = ToAscii(read.bytes);
    if (text.empty())
    {
        LogFailure("Load failed: json data could not be read from bytes");
        return std::nullopt;
    }
    dm::engine::text::JsonError error;
    dm::engine::text::JsonLimits limits;
    limits.maxBytes = kMaxRecordBytes;
    auto tree = dm::engine::text::ParseOrderedJson(text, error, limits);
    if (!tree)
    {
        LogFailure("Load failed: " + path.string() + ": " + error.message);
    }
    return tree;
}

bool PlatformData::SaveTree(std::string_view filename, const nlohmann::ordered_json& tree) const
{
    std::filesystem::path path;
    try
    {
        path = GetPath(filename);
    }
    catch (const std::invalid_argument& e)
    {
        LogFailure("Save failed: " + std::string(e.what()));
        return false;
    }
    const std::string text = tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (text.empty())
    {
        LogFailure("Save failed: json data is missing");
        return false;
    }
    const std::string ascii = ToAscii(text);
    if (ascii.empty())
    {
        LogFailure("Save failed: bytes could not be read from json data");
        return false;
    }
    return Util::WriteBinaryFile(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()),
        path);
}

void DataManager::LogMissing(const std::string& name)
{
    BDebug::Log(name + " file not found", BDebug::DebugColor::white);
}

void DataManager::LogNewInstance()
{
    BDebug::Log("save data is empty, creating new instance");
}

namespace Role
{

std::string RecordTypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    // The last component outside any template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == '<')
        {
            ++depth;
        }
        else if (name[i] == '>')
        {
            --depth;
        }
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
        {
            start = i + 2;
        }
    }
    return name.substr(start);
}

}  // namespace Role
