#pragma once

#include "engine/platform/LogEntry.h"
#include "engine/scene/Component.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Copies console lines into a text file. Dormant: nothing subscribes it to the console and nothing sets
/// its file; a caller that arms it hands `OnReceiveLogMsg` the console's entries, sets `file_path` and
/// calls `WriteLog` or `CheckLogs`, all on one thread.
class SaveLog : public dm::engine::scene::Component
{
public:
    using Callback = std::function<void()>;

    /// Builds "<local date time> [MSG]:<condition>\r\n[--[station]:<stack>]-[LogType]:<name>" and queues
    /// it, unless the level's switch is off.
    void OnReceiveLogMsg(std::string_view condition, std::string_view stackTrace,
                         dm::engine::platform::LogType type);
    /// Writes the oldest queued line, then drops it.
    void CheckLogs();
    /// Writes and drops every queued line, oldest first.
    void WriteLog();
    /// Appends "\r\n" as a line of its own, then `text` (as a line when `appendLineFeed`), then calls
    /// `callback`. Nothing happens without a text or a file. A file that cannot be written throws
    /// std::runtime_error naming it, and the callback is not called.
    void LogToFile(const std::optional<std::string>& text, bool appendLineFeed, const Callback& callback);
    /// Asks `folderOpener` (when set) to show the folder, when it exists.
    void OpenLogFile();
    /// Deletes the file; a missing one is fine.
    void ClearFile();

    std::size_t Queued() const { return queue.size(); }

    /// How the host shows a folder to the user (none in headless runs).
    static inline std::function<void(const std::filesystem::path&)> folderOpener;

    bool onAwakeClear = true;
    bool autoSave = false;
    bool saveStackTrace = false;
    bool enableLog = true;
    bool enableWarning = false;
    bool enableError = true;
    bool enableAssert = true;
    bool enableException = true;
    std::filesystem::path path;
    std::filesystem::path file_path;

private:
    std::deque<std::optional<std::string>> queue;
};
