#include "engine/text/SafeJson.h"

namespace dm::engine::text
{
namespace
{

void Locate(std::string_view text, std::size_t byte, JsonError& error)
{
    error.byte = byte;
    error.line = 1;
    error.column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++error.line;
            error.column = 1;
        }
        else
        {
            ++error.column;
        }
    }
}

// The deepest nesting of arrays and objects outside strings; stops at the first byte past `limit`.
// The parser finds every other fault, so this only has to count brackets right in sound text.
std::optional<std::size_t> TooDeep(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
            {
                ++i;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        switch (c)
        {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit)
                {
                    return i;
                }
                break;
            case ']':
            case '}':
                depth = depth == 0 ? 0 : depth - 1;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

template <class Json>
std::optional<Json> Parse(std::string_view text, JsonError& error, const JsonLimits& limits)
{
    error = {};
    if (text.size() > limits.maxBytes)
    {
        error.message = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                        std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    if (const auto at = TooDeep(text, limits.maxDepth))
    {
        Locate(text, *at, error);
        error.message = "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) +
                        ": nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return std::nullopt;
    }
    try
    {
        return Json::parse(text);
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // The library counts the byte it stopped on from 1.
        Locate(text, e.byte == 0 ? 0 : e.byte - 1, error);
        std::string what = JsonFailureText(e);
        // "parse error at line 1, column 3: syntax error ..." already names the place once.
        if (const auto colon = what.find(": ");
            what.rfind("parse error", 0) == 0 && colon != std::string::npos)
        {
            what = what.substr(colon + 2);
        }
        error.message =
            "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " + what;
        return std::nullopt;
    }
    catch (const nlohmann::json::exception& e)
    {
        // Numbers that overflow a double land here, with no place of their own.
        error.message = JsonFailureText(e);
        return std::nullopt;
    }
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonError& error, const JsonLimits& limits)
{
    return Parse<nlohmann::json>(text, error, limits);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, JsonError& error,
                                                       const JsonLimits& limits)
{
    return Parse<nlohmann::ordered_json>(text, error, limits);
}

std::string JsonFailureText(const std::exception& e)
{
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
    {
        if (const auto end = what.find("] "); end != std::string::npos)
        {
            what = what.substr(end + 2);
        }
    }
    return what;
}

}  // namespace dm::engine::text
