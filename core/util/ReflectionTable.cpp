/*
 * Converts loosely typed values to a member's type and finds members along a chain of class
 * tables. Numeric conversions meet in Number, which turns numbers, bools and text into a double;
 * Whole adds rounding and a range check for integers. Text is the common way out to strings and
 * also feeds Number. Failures are thrown: invalid_argument for a value that does not fit,
 * bad_any_cast for an unsupported type. Both searches start at the object's own class and follow
 * base_ until it is null.
 */
#include "core/util/ReflectionTable.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dm::core
{
namespace
{

/// The value as a double when it is a number or bool; text is parsed.
double Number(const std::any& value)
{
    if (const auto* b = std::any_cast<bool>(&value))
        return *b ? 1.0 : 0.0;
    if (const auto* i = std::any_cast<std::int32_t>(&value))
        return *i;
    if (const auto* l = std::any_cast<std::int64_t>(&value))
        return static_cast<double>(*l);
    if (const auto* f = std::any_cast<float>(&value))
        return static_cast<double>(*f);
    if (const auto* d = std::any_cast<double>(&value))
        return *d;
    // What is left is text, an empty any, which becomes "" and is rejected below, or an
    // unsupported type, for which Text throws.
    const std::string text = ValueConvert::Text(value);
    double parsed = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end pointer must reach the end of the text, otherwise "12abc" would pass as 12.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
    {
        throw std::invalid_argument("\"" + text + "\" is not a number");
    }
    return parsed;
}

template <typename I>
I Whole(const std::any& value)
{
    // A std::string is parsed directly as an integer, so "2.5" is rejected and from_chars itself
    // reports a number too large for I. A float or double 2.5 takes the path below and becomes 2.
    if (const auto* s = std::any_cast<std::string>(&value))
    {
        I parsed = 0;
        const auto r = std::from_chars(s->data(), s->data() + s->size(), parsed);
        if (s->empty() || r.ec != std::errc() || r.ptr != s->data() + s->size())
        {
            throw std::invalid_argument("\"" + *s + "\" is not a whole number of the member's range");
        }
        return parsed;
    }
    const double d = std::nearbyint(Number(value));  // halves to even, as the standard conversion does
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is rejected as
    // well; casting it to an integer would be undefined.
    if (!(d >= static_cast<double>(std::numeric_limits<I>::min()) &&
          d <= static_cast<double>(std::numeric_limits<I>::max())))
    {
        throw std::invalid_argument("value outside the member's range");
    }
    return static_cast<I>(d);
}

}  // namespace

template <>
bool ValueConvert::To<bool>(const std::any& value)
{
    // Only these four spellings are accepted from a string, so "1" or "TRUE" throws, while the
    // number 1 converts to true.
    if (const auto* s = std::any_cast<std::string>(&value))
    {
        if (*s == "true" || *s == "True")
            return true;
        if (*s == "false" || *s == "False")
            return false;
        throw std::invalid_argument("\"" + *s + "\" is not a boolean");
    }
    return Number(value) != 0.0;
}

template <>
std::int32_t ValueConvert::To<std::int32_t>(const std::any& value)
{
    return Whole<std::int32_t>(value);
}

template <>
std::int64_t ValueConvert::To<std::int64_t>(const std::any& value)
{
    return Whole<std::int64_t>(value);
}

template <>
float ValueConvert::To<float>(const std::any& value)
{
    return static_cast<float>(Number(value));
}

template <>
double ValueConvert::To<double>(const std::any& value)
{
    return Number(value);
}

template <>
std::string ValueConvert::To<std::string>(const std::any& value)
{
    return Text(value);
}

// The any_cast tests match the exact stored type, without numeric widening. Bools are written
// "True" and "False", spellings that To<bool> reads back.
std::string ValueConvert::Text(const std::any& value)
{
    if (const auto* s = std::any_cast<std::string>(&value))
        return *s;
    // A null C string gives "", the same as an empty any.
    if (const auto* c = std::any_cast<const char*>(&value))
        return *c ? *c : "";
    if (const auto* b = std::any_cast<bool>(&value))
        return *b ? "True" : "False";
    if (const auto* i = std::any_cast<std::int32_t>(&value))
        return std::to_string(*i);
    if (const auto* l = std::any_cast<std::int64_t>(&value))
        return std::to_string(*l);
    if (const auto* f = std::any_cast<float>(&value))
    {
        char buffer[32];
        // to_chars without a precision writes the shortest text that reads back as the same value,
        // independent of the locale, so 0.1f gives "0.1". 32 bytes are enough for both float and
        // double, hence no error check.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return std::string(buffer, r.ptr);
    }
    if (const auto* d = std::any_cast<double>(&value))
    {
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return std::string(buffer, r.ptr);
    }
    if (!value.has_value())
        return "";
    throw std::bad_any_cast();
}

const ReflectionTable::Member* ReflectionTable::Find(std::string_view name, MemberKind kind,
                                                     bool basePrivate) const
{
    for (const ReflectionTable* table = this; table; table = table->base_)
    {
        const auto it = table->members_.find(name);
        // An entry of another kind does not end the search: if the class has a method of this name
        // and its base a public field, a search for the field still finds the base's. Private
        // entries count in the starting table, but in a base only when basePrivate is set.
        if (it != table->members_.end() && it->second.kind == kind &&
            (table == this || basePrivate || it->second.isPublic))
        {
            return &it->second;
        }
    }
    return nullptr;
}

// Unlike Find, this ignores the kind, so the caller must check what it gets. The result points
// into the table and is not owned by the caller.
const ReflectionTable::Member* ReflectionTable::FindSettable(std::string_view name, BindingFlags flags) const
{
    const auto bits = static_cast<std::uint8_t>(flags);
    for (const ReflectionTable* table = this; table; table = table->base_)
    {
        const auto it = table->members_.find(name);
        if (it == table->members_.end())
        {
            continue;
        }
        // An entry is tested against the one flag that matches its visibility. With only Public
        // set, a private entry in the derived class is passed over, and a public one of the same
        // name in a base can still be returned.
        const bool accepted = it->second.isPublic
                                  ? (bits & static_cast<std::uint8_t>(BindingFlags::Public))
                                  : (bits & static_cast<std::uint8_t>(BindingFlags::NonPublic));
        if (accepted)
        {
            return &it->second;
        }
    }
    return nullptr;
}

}  // namespace dm::core
