#pragma once

#include "core/log/FormatArg.h"

#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Core
{

/// Thrown for a format whose placeholders do not fit its values, naming the offset in the format.
class FormatError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// Composite formatting: "{index[,alignment][:format]}" replaced by the value's text, "{{" and "}}" for
/// literal braces. Number formats: F/f n (fixed, n decimals), D/d n (integer, at least n digits),
/// N/n n (fixed with "," grouping), X/x n (hexadecimal), G/g (general). Without a format, a float or
/// double prints in its shortest round-trip form (1.5, 1, 0.1). Throws FormatError.
std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args);

/// Appends instead of returning, so a caller can reuse one builder.
void AppendCompositeFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

inline std::string CompositeFormat(std::string_view format, std::initializer_list<FormatArg> args)
{
    return CompositeFormat(format, std::span<const FormatArg>(args.begin(), args.size()));
}

/// The text of one value as "{0}" would print it.
std::string ToText(const FormatArg& arg);

}  // namespace Quillmere::Core
