#pragma once

#include "core/log/BDebug.h"
#include "core/storage/LocalStorage.h"
#include "core/storage/UtilJson.h"

#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Tool
{

/// The lobby side's local tables: one record as JSON text in the storage folder, name + ".txt", and
/// protocol messages in name + ".bytes". A table name is 1 to 64 of [A-Za-z0-9_], so no caller can turn
/// outside text (a role id, a server string) into a path; any other name reads none and writes nothing,
/// with one error line. Writes replace the file atomically. Main thread.
class ILLocalStorage
{
public:
    static bool IsValidName(std::string_view name);

    /// None for a missing or empty file, silently; none and one error line for text that is not a T.
    template <typename T>
    static std::optional<T> ReadTable(std::string_view tname)
    {
        if (!Checked(tname))
        {
            return std::nullopt;
        }
        const std::string text = Quillmere::Tools::LocalStorage::ReadTxtFile(tname);
        if (text.empty())
        {
            return std::nullopt;
        }
        try
        {
            return Util::ParseJson<T>(text);
        }
        catch (const std::exception& e)
        {
            BDebug::LogError(std::string(e.what()));
            return std::nullopt;
        }
    }

    /// False when the name is refused or the write failed; the old file then stays as it was.
    template <typename T>
    static bool WriteTable(const T& table, std::string_view tname)
    {
        return Checked(tname) && Quillmere::Tools::LocalStorage::WriteTable(table, tname);
    }

    template <typename M>
    static std::optional<M> ReadIMessageFile(std::string_view fname)
    {
        return Checked(fname) ? Quillmere::Tools::LocalStorage::ReadIMessageFile<M>(fname) : std::nullopt;
    }

private:
    static bool Checked(std::string_view name);
};

}  // namespace Ostrel::Tool
