#pragma once

#include "engine/platform/LogEntry.h"

#include "core/log/FormatArg.h"
#include "core/pools/SingletonMono.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Drakmoor2::DM2Logger
{

enum class LoggerColor : std::uint8_t
{
    White = 0,
    Yellow = 1,
    Blue = 2,
    Green = 3,
    Red = 4,
    Orange = 5,
    Pink = 6,
};

/// The network and map-script logger: prints only while `_showDebug` is on, each line coloured by level.
/// While the switch is off it is silent on its own and leaves the console alone, so the rest of the
/// program keeps logging. Main thread only (its scene object is made there).
class Logger : public SingletonMono<Logger>
{
public:
    using Args = std::vector<Quillmere::Core::FormatArg>;

    static inline bool _showDebug = false;

    /// The core form: nothing unless `_showDebug`; the body is `format` with `args` formatted in when
    /// given (braces kept as they are otherwise); `object` does not change the line.
    static void Log(LoggerColor level, const void* object, std::string_view format, const Args* args);
    static void Log(std::string_view content) { Log(LoggerColor::White, nullptr, content, nullptr); }
    /// "[head]  content".
    static void LogHead(std::string_view head, std::string_view content);
    static void LogError(std::string_view content) { Log(LoggerColor::Red, nullptr, content, nullptr); }
    static void LogFormat(std::string_view format, const Args& args)
    {
        Log(LoggerColor::White, nullptr, format, &args);
    }
    static void EditorLogWithObj(std::string_view content, const void* object)
    {
        Log(LoggerColor::White, object, content, nullptr);
    }
    static void EditorLogFormatWithObj(std::string_view content, const void* object, const Args& args)
    {
        Log(LoggerColor::White, object, content, &args);
    }
    static void EditorLogErrorWithObj(std::string_view content, const void* object)
    {
        Log(LoggerColor::Red, object, content, nullptr);
    }
    static void EditorLogErrorFormatWithObj(std::string_view content, const void* object, const Args& args)
    {
        Log(LoggerColor::Red, object, content, &args);
    }

    /// Straight to the console, whatever `_showDebug` says.
    static void EditorLog(std::string_view text);
    static void EditorLogFormat(std::string_view format, const Args& args);
    static void EditorLogWarning(std::string_view text);
    static void EditorLogWarningFormat(std::string_view format, const Args& args);
    static void EditorLogError(std::string_view text);
    static void EditorLogErrorFormat(std::string_view format, const Args& args);
    static void EditorLogAssertion(std::string_view) {}
    static void EditorLogAssertion(bool, std::string_view) {}
    static void EditorLogAssertionFormat(std::string_view, const Args&) {}
    static void EditorLogAssertionFormat(bool, std::string_view, const Args&) {}

    /// "{0}" for White; "<color=#RRGGBB>{0}</color>" for the others.
    std::string getColor(LoggerColor level) const;
    /// Keeps at most 20 lines; adds nothing (nothing subscribes it).
    void Application_logMessageReceived(std::string_view condition, std::string_view stackTrace,
                                        dm::engine::platform::LogType type);

    /// Whether the logger has silenced itself (created with every level flag off).
    static bool Silenced() { return silenced_; }

    std::vector<std::string> mLines;
    bool LogTypeLog = true;
    bool LogTypeWarning = true;
    bool LogTypeError = true;
    bool LogTypeException = true;

protected:
    /// The creation step: with `_showDebug` on, the console's filter follows the first level flag that is
    /// on; with none on, this logger falls silent.
    void Awake() override;

private:
    static void print(std::string_view content);
    static std::string ColorFormat(LoggerColor level);
    static std::string Body(std::string_view format, const Args* args);

    static inline bool silenced_ = false;
};

}  // namespace Drakmoor2::DM2Logger
