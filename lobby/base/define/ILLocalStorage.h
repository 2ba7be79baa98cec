#pragma once

#include "engine/text/FileRead.h"

#include "core/storage/LocalStorage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Tool
{

/// The lobby's local files in the storage folder: text tables "<name>.txt" (one record as JSON) and
/// message files "<name>.bytes". A name is a plain file name; one that would leave the folder is refused
/// (logged) and nothing is touched. Main thread.
class ILLocalStorage
{
public:
    static bool IsExit(std::string_view name);
    /// True when the text file existed and is gone.
    static bool DeleteTable(std::string_view name);
    /// The same for a full path, which must lie in the storage folder.
    static bool DeleteTableByPath(const std::filesystem::path& path);
    /// Write failures are logged by the file layer, not reported.
    static void WriteTxtFile(std::string_view content, std::string_view name);
    /// None when the file is missing or unreadable.
    static std::optional<std::string> ReadTxtFile(std::string_view name);
    /// The text file whole through the bounded reader, or why not: a device, a FIFO, a folder or a
    /// link loop there is named in the error, never read.
    static dm::engine::text::FileRead ReadTxtChecked(std::string_view name);
    /// Moves whatever is at the text file's place to the first free "<name>.txt.<suffix>",
    /// "<name>.txt.<suffix>.2", ...: kept, never over an earlier one. The path it went to; empty
    /// (logged) when nothing was there or it could not be moved.
    static std::filesystem::path SetAsideTxt(std::string_view name, std::string_view suffix);
    /// Keeps `bytes` (what the text file held) as the first free "<name>.txt.<suffix>", ".<suffix>.2",
    /// ... made anew (mode 0600, never over a file), unless one of them holds the same bytes already;
    /// the text file itself is left. The path that holds them; empty (logged) when none can be made.
    static std::filesystem::path KeepCopyTxt(std::string_view name, std::string_view suffix,
                                             std::string_view bytes);
    template <typename M>
    static void WriteIMessageFile(const M& message, std::string_view name)
    {
        if (Safe(name))
        {
            Quillmere::Tools::LocalStorage::WriteIMessageFile(message, name);
        }
    }
    template <typename M>
    static std::optional<M> ReadIMessageFile(std::string_view name)
    {
        return Safe(name) ? Quillmere::Tools::LocalStorage::ReadIMessageFile<M>(name) : std::nullopt;
    }
    /// Deletes only the message file of the name, never its text file.
    static bool DeleteAllFile(std::string_view name);
    /// None on any error (logged).
    template <typename T>
    static std::optional<T> ReadTable(std::string_view name)
    {
        return Safe(name) ? Quillmere::Tools::LocalStorage::ReadTable<T>(name) : std::nullopt;
    }
    template <typename T>
    static void WriteTable(const T& record, std::string_view name)
    {
        if (Safe(name))
        {
            Quillmere::Tools::LocalStorage::WriteTable(record, name);
        }
    }

private:
    static bool Safe(std::string_view name);
};

}  // namespace Ostrel::Tool
