#include "engine/platform/LogSink.h"

#include <cstdio>

namespace dm::engine::platform
{

std::string_view LogTypeName(LogType type)
{
    switch (type)
    {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Assert:
            return "Assert";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void StderrLogSink::Write(const LogEntry& entry)
{
    const std::string_view name = LogTypeName(entry.type);
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(), entry.text.c_str());
    if (!entry.stackTrace.empty())
    {
        std::fprintf(stderr, "%s\n", entry.stackTrace.c_str());
    }
}

}  // namespace dm::engine::platform
