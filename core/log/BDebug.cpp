#include "core/log/BDebug.h"

#include "engine/platform/LogConsole.h"

#include "core/log/BDebugText.h"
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
    return "white";
}

namespace
{

// "[time][Log] message " in `out`, wrapped in the colour's tags unless white.
void AppendLog(std::string& out, std::string_view time, std::string_view message, BDebug::DebugColor color)
{
    const bool tagged = color != BDebug::DebugColor::white;
    if (tagged)
    {
        out.append("<color=").append(BDebug::ColorName(color)).append(">");
    }
    out.append("[").append(time).append("][Log] ").append(message).append(" ");
    if (tagged)
    {
        out.append("</color>");
    }
}

// "[time][level] message" in `out`.
void AppendTagged(std::string& out, std::string_view time, std::string_view level, std::string_view message)
{
    out.append("[").append(time).append("][").append(level).append("] ").append(message);
}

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

// Each thread keeps one line's room, reused for every line that fits it; a line written while it is
// out (a console hook that logs) or longer than it gets a block of its own.
constexpr std::size_t kKeptRoom = 1024;
constexpr std::size_t kFrameRoom = 64;  // the time, the level and the colour's tags
thread_local std::string t_line;
thread_local bool t_lineOut = false;

template <class Append>
void Write(dm::engine::platform::LogType type, std::size_t messageSize, Append append)
{
    auto& console = dm::engine::platform::LogConsole::Global();
    if (!console.Passes(type))
    {
        return;
    }
    const std::string time = BDebug::GetTime();
    if (t_lineOut || messageSize > kKeptRoom)
    {
        std::string line;
        line.reserve(time.size() + messageSize + kFrameRoom);
        append(line, time);
        console.Write(type, line);
        return;
    }
    t_lineOut = true;
    struct Back
    {
        ~Back() { t_lineOut = false; }
    } back;
    if (t_line.capacity() < kKeptRoom + kFrameRoom)
    {
        t_line.reserve(kKeptRoom + kFrameRoom);
    }
    t_line.clear();
    append(t_line, time);
    console.Write(type, t_line);
}

void WriteTagged(dm::engine::platform::LogType type, std::string_view level, const FormatArg& message)
{
    std::string room;
    const std::string_view text = TextOf(message, room);
    Write(type, text.size(),
          [&](std::string& out, std::string_view time) { AppendTagged(out, time, level, text); });
}

}  // namespace

std::string BDebug::FormatLog(std::string_view time, std::string_view message, DebugColor color)
{
    std::string line;
    line.reserve(time.size() + message.size() + kFrameRoom);
    AppendLog(line, time, message, color);
    return line;
}

void BDebug::Log(const FormatArg& message, DebugColor color)
{
    std::string room;
    BDebugLogText(TextOf(message, room), color);
}

void BDebugLogText(std::string_view message, BDebug::DebugColor color)
{
    Write(dm::engine::platform::LogType::Log, message.size(),
          [&](std::string& out, std::string_view time) { AppendLog(out, time, message, color); });
}

void BDebug::LogError(const FormatArg& message)
{
    WriteTagged(dm::engine::platform::LogType::Error, "Error", message);
}

void BDebug::LogWarning(const FormatArg& message)
{
    WriteTagged(dm::engine::platform::LogType::Warning, "Warnning", message);
}
