#include "core/log/SaveLog.h"

#include "core/log/LocalWallClock.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

using dm::engine::platform::LogType;

void SaveLog::OnReceiveLogMsg(std::string_view condition, std::string_view stackTrace, LogType type)
{
    const char* name = "";
    bool gate = true;
    switch (type)
    {
        case LogType::Error:
            name = "error";
            gate = enableError;
            break;
        case LogType::Assert:
            name = "Assert";
            gate = enableAssert;
            break;
        case LogType::Warning:
            name = "Warning";
            gate = enableWarning;
            break;
        case LogType::Log:
            name = "Log";
            gate = enableLog;
            break;
        case LogType::Exception:
            name = "Exception";
            gate = enableException;
            break;
    }
    if (!gate)
    {
        return;
    }
    const auto t = Quillmere::Core::LocalWallClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string line = std::string(stamp) + " [MSG]:" + std::string(condition) + "\r\n";
    if (saveStackTrace)
    {
        line += "--[station]:" + std::string(stackTrace);
    }
    line += "-[LogType]:";
    line += name;
    queue.emplace_back(std::move(line));
}

void SaveLog::LogToFile(const std::optional<std::string>& text, bool appendLineFeed, const Callback& callback)
{
    if (!text || file_path.empty())
    {
        return;
    }
    std::ofstream out(file_path, std::ios::app | std::ios::binary);
    if (!out)
    {
        throw std::runtime_error("SaveLog: cannot open " + file_path.string());
    }
    out << "\r\n\n" << *text;
    if (appendLineFeed)
    {
        out << '\n';
    }
    out.close();
    if (!out)
    {
        throw std::runtime_error("SaveLog: cannot write " + file_path.string());
    }
    if (callback)
    {
        callback();
    }
}

void SaveLog::CheckLogs()
{
    if (queue.empty())
    {
        return;
    }
    if (!queue.front())
    {
        queue.pop_front();
        return;
    }
    // The line leaves the queue only once it is written.
    LogToFile(queue.front(), true, [this] { queue.pop_front(); });
}

void SaveLog::WriteLog()
{
    while (!queue.empty())
    {
        const std::size_t before = queue.size();
        CheckLogs();
        if (queue.size() == before)
        {
            return;  // no file to write to: the lines stay queued
        }
    }
}

void SaveLog::OpenLogFile()
{
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_directory(path, ec) && folderOpener)
    {
        folderOpener(path);
    }
}

void SaveLog::ClearFile()
{
    std::error_code ec;
    std::filesystem::remove(file_path, ec);
}
