#include "core/log/Logger.h"

#include "engine/platform/LogConsole.h"

#include "core/log/CompositeFormat.h"
#include "core/log/LocalWallClock.h"

#include <cstdio>

namespace Drakmoor2::DM2Logger
{

namespace
{

const char* HexOf(LoggerColor level)
{
    switch (level)
    {
        case LoggerColor::Yellow:
            return "FFFF00";
        case LoggerColor::Blue:
            return "0000FF";
        case LoggerColor::Green:
            return "008000";
        case LoggerColor::Red:
            return "FF0000";
        case LoggerColor::Orange:
            return "FFA500";
        case LoggerColor::Pink:
            return "FFC0CB";
        case LoggerColor::White:
            break;
    }
    return "FFFFFF";
}

dm::engine::platform::LogConsole& Console()
{
    return dm::engine::platform::LogConsole::Global();
}

}  // namespace

std::string Logger::Body(std::string_view format, const Args* args)
{
    return args != nullptr ? Quillmere::Core::CompositeFormat(format, *args) : std::string(format);
}

void Logger::Log(LoggerColor level, const void* /*object*/, std::string_view format, const Args* args)
{
    if (!_showDebug || silenced_)
    {
        return;
    }
    const std::string body = Body(format, args);
    if (Quillmere::Core::SceneWorld::TryGet() != nullptr)
    {
        instance();  // the logger's scene object exists while it prints
    }
    const std::string colored = Quillmere::Core::CompositeFormat(ColorFormat(level), {body});
    print(colored);
}

void Logger::LogHead(std::string_view head, std::string_view content)
{
    Log(LoggerColor::White, nullptr, "[" + std::string(head) + "]  " + std::string(content), nullptr);
}

std::string Logger::getColor(LoggerColor level) const
{
    return ColorFormat(level);
}

std::string Logger::ColorFormat(LoggerColor level)
{
    if (level == LoggerColor::White)
    {
        return "{0}";
    }
    // The level's colour goes in now; "{0}" stays for the body.
    return std::string("<color=#") + HexOf(level) + ">{0}</color>";
}

void Logger::print(std::string_view content)
{
    const auto t = Quillmere::Core::LocalWallClock::Now();
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    Console().Log(std::string(" ") + time + " -- " + std::string(content));
}

void Logger::EditorLog(std::string_view text)
{
    Console().Log(text);
}
void Logger::EditorLogFormat(std::string_view format, const Args& args)
{
    Console().Log(Body(format, &args));
}
void Logger::EditorLogWarning(std::string_view text)
{
    Console().LogWarning(text);
}
void Logger::EditorLogWarningFormat(std::string_view format, const Args& args)
{
    Console().LogWarning(Body(format, &args));
}
void Logger::EditorLogError(std::string_view text)
{
    Console().LogError(text);
}
void Logger::EditorLogErrorFormat(std::string_view format, const Args& args)
{
    Console().LogError(Body(format, &args));
}

void Logger::Application_logMessageReceived(std::string_view, std::string_view, dm::engine::platform::LogType)
{
    if (mLines.size() > 20)
    {
        mLines.erase(mLines.begin());
    }
}

void Logger::Awake()
{
    using dm::engine::platform::LogType;
    if (!_showDebug)
    {
        // Silent on its own: switching the console off here would silence every logger and the crash
        // reports that hang off the console.
        return;
    }
    silenced_ = false;
    if (LogTypeLog)
    {
        Console().SetFilterLevel(LogType::Log);
    }
    else if (LogTypeWarning)
    {
        Console().SetFilterLevel(LogType::Warning);
    }
    else if (LogTypeError)
    {
        Console().SetFilterLevel(LogType::Error);
    }
    else if (LogTypeException)
    {
        Console().SetFilterLevel(LogType::Exception);
    }
    else
    {
        silenced_ = true;
    }
}

}  // namespace Drakmoor2::DM2Logger
