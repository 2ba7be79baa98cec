#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dm::engine::platform
{

/// Kinds of console entries, least severe first.
enum class LogType : std::uint8_t
{
    Log,
    Warning,
    Assert,
    Error,
    Exception,
};

/// Severity rank used by the console filter: an assert counts as an error.
constexpr int LogSeverity(LogType type)
{
    switch (type)
    {
        case LogType::Log:
            return 0;
        case LogType::Warning:
            return 1;
        case LogType::Assert:
        case LogType::Error:
            return 2;
        case LogType::Exception:
            return 3;
    }
    return 3;
}

/// "Log", "Warning", "Assert", "Error" or "Exception".
std::string_view LogTypeName(LogType type);

struct LogEntry
{
    LogType type = LogType::Log;
    std::string text;
    std::string stackTrace;
};

}  // namespace dm::engine::platform
