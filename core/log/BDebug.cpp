/*
 * Builds log lines stamped with the local time and hands them to the global log console. Log goes
 * through FormatLog, which can add a colour; LogError and LogWarning share Tagged. All three read
 * their text through TextOf, which avoids copying a string argument.
 */
#include "core/log/BDebug.h"

#include "engine/platform/LogConsole.h"

#include "core/log/LocalWallClock.h"

#include <cstdio>
#include <string_view>
#include <variant>

using Quillmere::Core::FormatArg;
using Quillmere::Core::LocalWallClock;
using Quillmere::Core::ToText;

std::string BDebug::GetTime()
{
    const auto t = LocalWallClock::Now();
    // Hours 0 and 12 both show as 12, and 13 shows as 01: five past midnight prints as
    // 12:05:00.0000.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%04d", hour12, t.minute, t.second, t.tenThousandths);
    return buf;
}

std::string_view BDebug::ColorName(DebugColor color)
{
    switch (color)
    {
        case DebugColor::white:
            return "white";
        case DebugColor::yellow:
            return "yellow";
        case DebugColor::red:
            return "red";
        case DebugColor::green:
            return "green";
        case DebugColor::blue:
            return "blue";
        case DebugColor::purple:
            return "purple";
        case DebugColor::pink:
            return "pink";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "white";
}

std::string BDebug::FormatLog(std::string_view time, std::string_view message, DebugColor color)
{
    std::string line;
    // The 9 counts the fixed text: one for the opening bracket, seven for "][Log] " and one for
    // the closing blank. The colour tags are not included.
    line.reserve(time.size() + message.size() + 9);
    line.append("[").append(time).append("][Log] ").append(message).append(" ");
    if (color == DebugColor::white)
    {
        return line;
    }
    return std::string("<color=").append(ColorName(color)).append(">").append(line).append("</color>");
}

namespace
{

// A text argument as it is, without a copy; any other kind printed into room.
std::string_view TextOf(const FormatArg& message, std::string& room)
{
    if (const auto* text = std::get_if<std::string>(&message.value()))
    {
        return *text;
    }
    room = ToText(message);
    return room;
}

// "[time][level] message" in one block.
std::string Tagged(std::string_view level, const FormatArg& message)
{
    std::string room;
    // The view points into message or room, so both must stay alive and unchanged until the line
    // is built.
    const std::string_view text = TextOf(message, room);
    const std::string time = BDebug::GetTime();
    std::string line;
    // Five fixed characters: "[", "][" and "] ".
    line.reserve(time.size() + level.size() + text.size() + 5);
    line.append("[").append(time).append("][").append(level).append("] ").append(text);
    return line;
}

}  // namespace

void BDebug::Log(const FormatArg& message, DebugColor color)
{
    std::string room;
    dm::engine::platform::LogConsole::Global().Log(FormatLog(GetTime(), TextOf(message, room), color));
}

void BDebug::LogError(const FormatArg& message)
{
    dm::engine::platform::LogConsole::Global().LogError(Tagged("Error", message));
}

void BDebug::LogWarning(const FormatArg& message)
{
    dm::engine::platform::LogConsole::Global().LogWarning(Tagged("Warnning", message));
}
