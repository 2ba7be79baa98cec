#include "engine/text/SafeJson.h"

#include "engine/text/Printable.h"

#include <utility>
#include <vector>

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

// Where the `ordinal`-th object key (0-based, in text order) starts: the opening quote of the n-th string
// followed by a colon. Only asked about text the parser read up to that key, so the scan may trust it.
std::size_t KeyStart(std::string_view text, std::size_t ordinal)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '"')
        {
            continue;
        }
        const std::size_t open = i;
        for (++i; i < text.size() && text[i] != '"'; ++i)
        {
            i += text[i] == '\\' ? 1 : 0;
        }
        std::size_t after = i + 1;
        while (after < text.size() &&
               (text[after] == ' ' || text[after] == '\t' || text[after] == '\n' || text[after] == '\r'))
        {
            ++after;
        }
        if (after < text.size() && text[after] == ':' && seen++ == ordinal)
        {
            return open;
        }
    }
    return 0;
}

// Builds the document as the library's own parser does, but refuses an object that names a key twice:
// the library would keep the last value silently, and a reader would never see the first.
template <class Json>
class DomBuilder
{
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    explicit DomBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t&) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(std::move(value)); }
    bool start_object(std::size_t)
    {
        open_.push_back(Place(Json(Json::value_t::object)));
        return true;
    }
    bool key(string_t& name)
    {
        auto [at, fresh] = open_.back()->emplace(name, nullptr);
        if (!fresh)
        {
            duplicate = std::move(name);
            return false;
        }
        element_ = &at.value();
        ++keys;
        return true;
    }
    bool end_object()
    {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        open_.push_back(Place(Json(Json::value_t::array)));
        return true;
    }
    bool end_array()
    {
        open_.pop_back();
        return true;
    }
    // The library's own exception, so the callers see exactly what its parser would have thrown.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e)
    {
        throw e;
    }

    std::optional<std::string> duplicate;
    std::size_t keys = 0;  // keys taken so far, which numbers the duplicate among them

private:
    template <class Value>
    bool Put(Value&& value)
    {
        Place(Json(std::forward<Value>(value)));
        return true;
    }

    Json* Place(Json value)
    {
        if (open_.empty())
        {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array())
        {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *element_ = std::move(value);
        return element_;
    }

    Json& root_;
    std::vector<Json*> open_;
    Json* element_ = nullptr;
};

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
        Json root;
        DomBuilder<Json> builder(root);
        if (!Json::sax_parse(text.begin(), text.end(), &builder))
        {
            Locate(text, KeyStart(text, builder.keys), error);
            error.message = "line " + std::to_string(error.line) + ", column " +
                            std::to_string(error.column) + ": the key \"" +
                            Printable(builder.duplicate.value_or("")) + "\" appears twice in one object";
            return std::nullopt;
        }
        return root;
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
