#include "core/time/Timestamp.h"

#include <charconv>

namespace Table
{

namespace
{

bool ReadInt(std::string_view& s, std::size_t minDigits, std::size_t maxDigits, int& out)
{
    std::size_t n = 0;
    while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9')
    {
        ++n;
    }
    if (n < minDigits)
    {
        return false;
    }
    std::from_chars(s.data(), s.data() + n, out);
    s.remove_prefix(n);
    return true;
}

bool Expect(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c)
    {
        return false;
    }
    s.remove_prefix(1);
    return true;
}

std::optional<Timestamp::DateTime> ParseText(std::string_view s)
{
    using namespace std::chrono;
    while (!s.empty() && s.front() == ' ')
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ')
    {
        s.remove_suffix(1);
    }
    int y = 0;
    int mo = 0;
    int d = 0;
    if (!ReadInt(s, 4, 4, y) || s.empty())
    {
        return std::nullopt;
    }
    const char sep = s.front();
    if (sep != '-' && sep != '/' && sep != '.')
    {
        return std::nullopt;
    }
    s.remove_prefix(1);
    if (!ReadInt(s, 1, 2, mo) || !Expect(s, sep) || !ReadInt(s, 1, 2, d))
    {
        return std::nullopt;
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok())
    {
        return std::nullopt;
    }
    int h = 0;
    int mi = 0;
    int sec = 0;
    if (!s.empty())
    {
        if (s.front() != ' ' && s.front() != 'T')
        {
            return std::nullopt;
        }
        s.remove_prefix(1);
        if (!ReadInt(s, 1, 2, h) || !Expect(s, ':') || !ReadInt(s, 2, 2, mi))
        {
            return std::nullopt;
        }
        if (!s.empty() && (!Expect(s, ':') || !ReadInt(s, 2, 2, sec)))
        {
            return std::nullopt;
        }
        if (!s.empty() || h > 23 || mi > 59 || sec > 59)
        {
            return std::nullopt;
        }
    }
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec};
}

}  // namespace

Timestamp::DateTime Timestamp::MinValue()
{
    using namespace std::chrono;
    return sys_days{year{1} / January / 1};
}

Timestamp Timestamp::Parse(std::string_view text)
{
    Timestamp t;
    t.stamp = std::string(text);
    if (const auto parsed = ParseText(text))
    {
        t.dateTime = *parsed;
    }
    return t;
}

Timestamp Timestamp::Parse(const std::any& value)
{
    if (const auto* s = std::any_cast<std::string>(&value))
    {
        return Parse(std::string_view(*s));
    }
    if (const auto* c = std::any_cast<const char*>(&value); c != nullptr && *c != nullptr)
    {
        return Parse(std::string_view(*c));
    }
    return Timestamp{};
}

}  // namespace Table
