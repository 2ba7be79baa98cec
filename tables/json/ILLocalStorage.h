#pragma once

#include "core/storage/LocalStorage.h"

#include <optional>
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

    /// None for a missing or empty file, silently; none for a file that is no T, set aside with a notice
    /// (as LocalStorage::ReadTable has it).
    template <typename T>
    static std::optional<T> ReadTable(std::string_view tname)
    {
        return Checked(tname) ? Quillmere::Tools::LocalStorage::ReadTable<T>(tname) : std::nullopt;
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
