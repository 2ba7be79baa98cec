#include "tables/blob/TableValue.h"

#include <array>
#include <charconv>

namespace dm::tables
{

namespace
{

constexpr std::array<std::string_view, kLastTypeCode + 1> kTypeNames = {
    "",          "int",         "byte",      "string",   "bool",       "float",        "long",
    "int[]",     "int[][]",     "int[][][]", "string[]", "string[][]", "string[][][]", "float[]",
    "float[][]", "float[][][]", "Timestamp", "double",   "Vector2",    "Vector3",      "Vector4",
    "Vector2[]", "Vector3[]",
};

// Reads a run of digits at `at` into `out`; false when there is none.
bool Number(std::string_view text, std::size_t& at, int& out)
{
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    if (ec != std::errc{} || end == first)
    {
        return false;
    }
    at += static_cast<std::size_t>(end - first);
    return true;
}

bool Separator(std::string_view text, std::size_t& at, std::string_view allowed)
{
    if (at < text.size() && allowed.find(text[at]) != std::string_view::npos)
    {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

std::string_view TypeName(int code)
{
    return code >= 1 && code <= kLastTypeCode ? kTypeNames[static_cast<std::size_t>(code)]
                                              : std::string_view{};
}

int TypeCodeOf(std::string_view name)
{
    for (int code = 1; code <= kLastTypeCode; ++code)
    {
        if (kTypeNames[static_cast<std::size_t>(code)] == name)
        {
            return code;
        }
    }
    return 0;
}

TimestampCell TimestampCell::Parse(std::string text)
{
    using namespace std::chrono;
    TimestampCell cell{std::move(text), sys_seconds{}};
    const std::string_view s = cell.stamp;
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!Number(s, at, y) || !Separator(s, at, "-/") || !Number(s, at, mo) || !Separator(s, at, "-/") ||
        !Number(s, at, d))
    {
        cell.dateTime = sys_seconds{sys_days{year{1} / January / 1}};
        return cell;
    }
    if (Separator(s, at, " T"))
    {
        bool ok = Number(s, at, h) && Separator(s, at, ":") && Number(s, at, mi);
        if (ok && Separator(s, at, ":"))
        {
            ok = Number(s, at, sec);
        }
        if (!ok)
        {
            h = mi = sec = -1;
        }
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (at != s.size() || !date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
    {
        cell.dateTime = sys_seconds{sys_days{year{1} / January / 1}};
        return cell;
    }
    cell.dateTime = sys_days{date} + hours{h} + minutes{mi} + seconds{sec};
    return cell;
}

}  // namespace dm::tables
