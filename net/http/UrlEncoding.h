#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Ostrel::Net
{

/// Percent-encoding of text that goes into a URL or a form body.
class UrlEncoding
{
public:
    UrlEncoding() = delete;

    /// Every byte but the unreserved ones (letters, digits, "-._~") becomes "%XX" (upper-case hex),
    /// so the result can never add a path segment, a query or a fragment of its own.
    static std::string Encode(std::string_view text);
    /// "name=value&..." of the fields, both sides encoded, in map order.
    static std::string EncodeForm(const std::map<std::string, std::string>& fields);
};

}  // namespace Ostrel::Net
