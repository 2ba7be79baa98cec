#pragma once

#include "core/log/CompositeFormat.h"
#include "core/log/FormatArg.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The everyday logger of the whole program. Stateless; lines go to the engine's log console, which
/// decides what shows. Any thread.
class BDebug
{
public:
    /// Colour of an ordinary line; the lower-case names are the rich-text colour names.
    enum class DebugColor : std::uint8_t
    {
        white = 0,
        yellow = 1,
        red = 2,
        green = 3,
        blue = 4,
        purple = 5,
        pink = 6,
    };

    BDebug() = delete;

    /// "[time][Log] message " (note the blank at the end); any colour but white wraps the line in
    /// "<color=name>...</color>".
    static void Log(const Quillmere::Core::FormatArg& message, DebugColor color = DebugColor::white);
    /// "[time][Error] message".
    static void LogError(const Quillmere::Core::FormatArg& message);
    /// "[time][Warnning] message" (the level tag is spelled so on purpose: log readers match on it).
    static void LogWarning(const Quillmere::Core::FormatArg& message);

    /// Local time of day, "hh:mm:ss.ffff": 12-hour clock without AM/PM, fraction in ten-thousandths.
    static std::string GetTime();

    static std::string_view ColorName(DebugColor color);
    /// The lines exactly as written, for callers that route them elsewhere.
    static std::string FormatLog(std::string_view time, std::string_view message, DebugColor color);

    static void Profiler_BeginSample(std::string_view) {}
    static void Profiler_EndSample(std::string_view) {}
};
