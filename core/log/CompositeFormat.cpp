/*
 * Fills numbered placeholders such as {0,8:F2} in a format text with the given values.
 * AppendCompositeFormat scans the text and splits each item into index, alignment and spec. ToText
 * prints values without a spec, FormatNumber those with one, and the result is padded and
 * appended. Malformed input ends in Fail, which throws FormatError.
 */
#include "core/log/CompositeFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace Quillmere::Core
{

namespace
{

// The offset names the brace where the bad item starts, not the exact character inside it.
[[noreturn]] void Fail(std::string_view format, std::size_t offset, const char* what)
{
    throw FormatError("format error at offset " + std::to_string(offset) + " of \"" + std::string(format) +
                      "\": " + what);
}

// Prints the fewest digits that read back as the same value of type F. Keeping float apart from
// double matters: 0.1f prints as 0.1, while widened to double it would print a long tail of
// digits.
template <typename F>
std::string Shortest(F v)
{
    if (std::isnan(v))
    {
        return "NaN";
    }
    if (std::isinf(v))
    {
        return v > 0 ? "Infinity" : "-Infinity";
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Fixed(double v, int decimals)
{
    // Room for the longest case: a sign, 309 integer digits of the largest double, the point and
    // 99 decimals make 410 characters. Raising the precision limit in FormatNumber means checking
    // this size again.
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::string Group(const std::string& fixed)
{
    const std::size_t sign = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    const std::size_t dot = fixed.find('.');
    const std::size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
    std::string out = fixed.substr(0, sign);
    const std::string digits = fixed.substr(sign, intEnd - sign);
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes in wherever a multiple of three digits remains. For -1234567.50 the seven
        // digits get one before positions 1 and 4, giving -1,234,567.50; sign and fraction are
        // copied unchanged.
        if (i > 0 && (digits.size() - i) % 3 == 0)
        {
            out += ',';
        }
        out += digits[i];
    }
    out += fixed.substr(intEnd);
    return out;
}

// A numeric argument in both forms: sign and magnitude serve the D and X formats, real serves F
// and N. Integers beyond 2^53 may be rounded in real, so F and N can lose their last digits.
struct Number
{
    bool isInteger = false;
    bool negative = false;
    std::uint64_t magnitude = 0;
    double real = 0.0;
};

bool AsNumber(const FormatArg::Value& v, Number& n)
{
    if (const auto* i = std::get_if<std::int64_t>(&v))
    {
        n.isInteger = true;
        n.negative = *i < 0;
        // Negated as unsigned, because the lowest int64 has no positive counterpart: it becomes
        // 2^63 here without signed overflow.
        n.magnitude = n.negative ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        n.real = static_cast<double>(*i);
        return true;
    }
    if (const auto* u = std::get_if<std::uint64_t>(&v))
    {
        n.isInteger = true;
        n.magnitude = *u;
        n.real = static_cast<double>(*u);
        return true;
    }
    if (const auto* f = std::get_if<float>(&v))
    {
        n.real = static_cast<double>(*f);
        return true;
    }
    if (const auto* d = std::get_if<double>(&v))
    {
        n.real = *d;
        return true;
    }
    return false;
}

// Needs a spec that is not empty, since its first character picks the format; the caller sends
// empty specs to ToText. The rest of the spec is the precision, and -1 marks that none was given.
std::string FormatNumber(const FormatArg& arg, std::string_view spec, std::string_view format, std::size_t at)
{
    Number n;
    if (!AsNumber(arg.value(), n))
    {
        return ToText(arg);  // texts and flags ignore number formats
    }
    const char kind = spec[0];
    int precision = -1;
    if (spec.size() > 1)
    {
        precision = 0;
        const auto res = std::from_chars(spec.data() + 1, spec.data() + spec.size(), precision);
        // The digits must reach the end of the spec, so "F2x" fails, as does "F100".
        if (res.ec != std::errc{} || res.ptr != spec.data() + spec.size() || precision > 99)
        {
            Fail(format, at, "bad number format");
        }
    }
    switch (kind)
    {
        case 'F':
        case 'f':
            // Two decimals by default: 3.14159 gives 3.14 with "F" and 3.1 with "F1".
            return Fixed(n.real, precision < 0 ? 2 : precision);
        case 'N':
        case 'n':
            return Group(Fixed(n.real, precision < 0 ? 2 : precision));
        case 'D':
        case 'd':
        {
            if (!n.isInteger)
            {
                Fail(format, at, "D format needs an integer");
            }
            std::string digits = std::to_string(n.magnitude);
            // Precision is a minimum count of digits, and the sign is not counted: D5 turns -42
            // into -00042. Longer numbers are not cut.
            if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
            {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            return (n.negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x':
        {
            if (!n.isInteger)
            {
                Fail(format, at, "X format needs an integer");
            }
            // A negative value shows its 64-bit two's complement pattern, so -1 gives sixteen F
            // digits whatever the width of the integer it came from.
            const auto bits =
                n.negative ? static_cast<std::uint64_t>(std::get<std::int64_t>(arg.value())) : n.magnitude;
            char buf[32];
            const auto res = std::to_chars(buf, buf + sizeof buf, bits, 16);
            std::string digits(buf, res.ptr);
            if (kind == 'X')
            {
                for (char& c : digits)
                {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
            }
            if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
            {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            return digits;
        }
        case 'G':
        case 'g':
            // The precision is checked above but has no effect here: "G3" prints the same as no
            // spec.
            return ToText(arg);
        default:
            Fail(format, at, "unknown format");
    }
}

}  // namespace

std::string ToText(const FormatArg& arg)
{
    const auto& v = arg.value();
    if (const auto* s = std::get_if<std::string>(&v))
    {
        return *s;
    }
    if (const auto* b = std::get_if<bool>(&v))
    {
        return *b ? "True" : "False";
    }
    if (const auto* i = std::get_if<std::int64_t>(&v))
    {
        return std::to_string(*i);
    }
    if (const auto* u = std::get_if<std::uint64_t>(&v))
    {
        return std::to_string(*u);
    }
    if (const auto* f = std::get_if<float>(&v))
    {
        return Shortest(*f);
    }
    if (const auto* d = std::get_if<double>(&v))
    {
        return Shortest(*d);
    }
    // A value of none of the kinds tested above gives an empty text.
    return {};
}

// Appends piece by piece, so when an item is malformed, out keeps the text written before it.
void AppendCompositeFormat(std::string& out, std::string_view format, std::span<const FormatArg> args)
{
    std::size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i];
        if (c == '}')
        {
            // A doubled brace stands for one literal brace, here and for '{' below.
            if (i + 1 < format.size() && format[i + 1] == '}')
            {
                out += '}';
                i += 2;
                continue;
            }
            Fail(format, i, "unmatched '}'");
        }
        if (c != '{')
        {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{')
        {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t open = i;
        // The first '}' ends the item, so a spec cannot contain one.
        const std::size_t close = format.find('}', open);
        if (close == std::string_view::npos)
        {
            Fail(format, open, "unclosed '{'");
        }
        std::string_view item = format.substr(open + 1, close - open - 1);
        std::string_view spec;
        // The spec is cut off before the comma is looked for, so a comma inside the spec is not
        // taken for an alignment. "{0,8:F2}" splits into "0,8" and "F2", and 3.14159 comes out as
        // 3.14 after four blanks.
        if (const auto colon = item.find(':'); colon != std::string_view::npos)
        {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (const auto comma = item.find(','); comma != std::string_view::npos)
        {
            std::string_view a = item.substr(comma + 1);
            // from_chars does not skip blanks, so they are removed by hand; "{0, 8}" is accepted.
            while (!a.empty() && a.front() == ' ')
            {
                a.remove_prefix(1);
            }
            const auto res = std::from_chars(a.data(), a.data() + a.size(), alignment);
            if (res.ec != std::errc{} || res.ptr != a.data() + a.size())
            {
                Fail(format, open, "bad alignment");
            }
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ')
        {
            item.remove_suffix(1);
        }
        std::size_t index = 0;
        const auto res = std::from_chars(item.data(), item.data() + item.size(), index);
        // The whole item must be digits: "{}", "{x}" and "{ 0}" all fail, while blanks after the
        // index were removed above.
        if (item.empty() || res.ec != std::errc{} || res.ptr != item.data() + item.size())
        {
            Fail(format, open, "bad placeholder index");
        }
        if (index >= args.size())
        {
            Fail(format, open, "placeholder index beyond the values");
        }
        std::string text = spec.empty() ? ToText(args[index]) : FormatNumber(args[index], spec, format, open);
        // The width is a minimum in chars. A negative alignment puts the padding on the right:
        // "ab" with -5 becomes "ab" and three blanks. Longer text stays whole.
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (text.size() < width)
        {
            const std::string pad(width - text.size(), ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        out += text;
        i = close + 1;
    }
}

std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    // Only a first guess at the size; the string grows when the values need more.
    out.reserve(format.size() + 16);
    AppendCompositeFormat(out, format, args);
    return out;
}

}  // namespace Quillmere::Core
