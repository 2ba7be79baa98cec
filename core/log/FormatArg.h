#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Quillmere::Core
{

/// One value of a composite format ("{0}", "{1:f2}" ...), kept with its kind so the format can
/// choose how to print it. A none value prints as the empty text.
class FormatArg
{
public:
    using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}                                                          // NOLINT: none
    FormatArg(bool v) : value_(v) {}                                                      // NOLINT
    FormatArg(float v) : value_(v) {}                                                     // NOLINT
    FormatArg(double v) : value_(v) {}                                                    // NOLINT
    FormatArg(const char* v) : value_(v == nullptr ? Value{} : Value{std::string(v)}) {}  // NOLINT
    FormatArg(std::string_view v) : value_(std::string(v)) {}                             // NOLINT
    FormatArg(std::string v) : value_(std::move(v)) {}                                    // NOLINT

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) FormatArg(T v)
        : value_(static_cast<std::int64_t>(v))  // NOLINT
    {
    }
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) FormatArg(T v)
        : value_(static_cast<std::uint64_t>(v))  // NOLINT
    {
    }

    const Value& value() const { return value_; }

private:
    Value value_;
};

}  // namespace Quillmere::Core
