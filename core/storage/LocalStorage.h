#pragma once

#include "core/storage/LocalData.h"
#include "core/storage/UtilFiles.h"
#include "core/storage/UtilJson.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Tools
{

/// The client's own records between runs, in the storage folder: text tables name + ".txt" (one
/// record as JSON) and message files name + ".bytes" (Protocol Buffers bytes). Main thread.
///
/// A message type M is stored through two functions found by argument-dependent lookup:
/// `std::vector<std::uint8_t> SerializeMessage(const M&)` and
/// `bool ParseMessage(M&, std::span<const std::uint8_t>)` (false for bytes that do not parse).
class LocalStorage
{
public:
    static constexpr std::string_view SETTING_TB = "setting_main_tb";
    /// A text table past this is refused: the largest the client writes is a few KB.
    static constexpr std::size_t kMaxTableBytes = std::size_t{4} << 20;
    /// A message file past this is refused.
    static constexpr std::size_t kMaxMessageBytes = std::size_t{16} << 20;

    /// The files of a name. A name is a plain file name: one holding "/", "\\" or NUL, or one that is
    /// "." or "..", would leave the folder and throws std::invalid_argument.
    static std::string TxtPath(std::string_view name);
    /// The name itself when it is a plain file name; throws std::invalid_argument otherwise.
    static std::string CheckedName(std::string_view name);
    static std::string BytesPath(std::string_view name);

    /// Replaces the text table; false when the write failed (the old file stays intact).
    static bool WriteTxtFile(std::string_view content, std::string_view name);
    /// The same, durably, on the background writer: the caller goes on while the file is flushed.
    /// A read of a table, and the process's end, wait for it. False only for a name that is refused.
    static bool WriteTxtFileInBackground(std::string_view content, std::string_view name);
    /// Empty when the file is missing, unreadable, no regular file or past kMaxTableBytes (logged).
    static std::string ReadTxtFile(std::string_view name);

    template <typename M>
    static bool WriteIMessageFile(const M& message, std::string_view name)
    {
        return WriteBytes(SerializeMessage(message), name, Write::Now);
    }
    /// Serialises now; the file is replaced in the background.
    template <typename M>
    static void WriteIMessageFileAsync(const M& message, std::string_view name)
    {
        WriteBytes(SerializeMessage(message), name, Write::Background);
    }
    /// Serialises now; in the background the file is written only when none exists.
    template <typename M>
    static void WriteIMessageFileAsyncNoDelete(const M& message, std::string_view name)
    {
        WriteBytes(SerializeMessage(message), name, Write::BackgroundKeepExisting);
    }
    /// None when the file is missing or its bytes do not parse.
    template <typename M>
    static std::optional<M> ReadIMessageFile(std::string_view name)
    {
        const auto bytes = ReadBytes(name);
        if (!bytes)
        {
            return std::nullopt;
        }
        M message{};
        if (!ParseMessage(message, std::span<const std::uint8_t>(*bytes)))
        {
            return std::nullopt;
        }
        return message;
    }

    /// None when the file is missing or empty. A file that is no table (past kMaxTableBytes, no regular
    /// file, text that does not parse into a T) is none as well, and is set aside as "<name>.txt.corrupt"
    /// with a notice naming it, so the defaults the caller takes are what the next run finds.
    template <typename T>
    static std::optional<T> ReadTable(std::string_view name)
    {
        std::string text;
        if (!ReadTableText(name, text))
        {
            return std::nullopt;
        }
        try
        {
            return Util::ParseJson<T>(text);
        }
        catch (const std::exception& e)
        {
            SetAside(name, e.what());
            return std::nullopt;
        }
    }
    template <typename T>
    static bool WriteTable(const T& record, std::string_view name)
    {
        return WriteTxtFile(Util::ToJson(record), name);
    }
    template <typename T>
    static bool WriteTableInBackground(const T& record, std::string_view name)
    {
        return WriteTxtFileInBackground(Util::ToJson(record), name);
    }

private:
    enum class Write
    {
        Now,
        Background,
        BackgroundKeepExisting,
    };
    static bool WriteBytes(std::vector<std::uint8_t> bytes, std::string_view name, Write how);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view name);
    /// False when there is no text to parse: the file is missing, empty, unreadable or set aside.
    static bool ReadTableText(std::string_view name, std::string& text);
    static void SetAside(std::string_view name, std::string_view why);
};

}  // namespace Quillmere::Tools
