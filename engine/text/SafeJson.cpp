#include "engine/text/SafeJson.h"

#include "engine/text/JsonScan.h"
#include "engine/text/Printable.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>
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

// A quick reader for sound text: it builds the very document the careful path below would, and
// gives up at the first byte it is not sure of (bad syntax or UTF-8, a key named twice, nesting past
// the limit, an integer past 64 bits, a number that does not come back finite), leaving the careful
// path to find the fault and name its place. Panels, terms and atlases are read at every start.
template <class Json>
class QuickReader
{
public:
    using string_t = typename Json::string_t;
    using array_t = typename Json::array_t;
    static_assert(std::is_same_v<string_t, std::string>, "the scan reads strings as std::string");

    // Deeper text goes to the careful path, whose parser keeps no call per level on the stack.
    static constexpr std::size_t kMostLevels = 512;

    QuickReader(std::string_view text, std::size_t maxDepth)
        : scan_(text), maxDepth_(std::min(maxDepth, kMostLevels))
    {
    }

    bool Document(Json& out)
    {
        scan_.SkipSpace();
        if (!Value(out, 0))
        {
            return false;
        }
        scan_.SkipSpace();
        return scan_.AtEnd();
    }

    // An object of strings, and at the top objects of strings one level down, without a document.
    bool StringTree(const StringMember& member)
    {
        scan_.SkipSpace();
        if (!StringMembers({}, member, true))
        {
            return false;
        }
        scan_.SkipSpace();
        return scan_.AtEnd();
    }

private:
    bool StringMembers(std::string_view object, const StringMember& member, bool top)
    {
        if (!scan_.Next('{'))
        {
            return false;
        }
        return scan_.Members(
            [&](string_t& key)
            {
                if (scan_.Next('"'))
                {
                    string_t value;
                    return scan_.String(value) && member(object, key, &value);
                }
                return top && scan_.Next('{') && member(object, key, nullptr) &&
                       StringMembers(key, member, false);
            });
    }

    bool Value(Json& out, std::size_t depth)
    {
        if (scan_.AtEnd())
        {
            return false;
        }
        switch (scan_.Peek())
        {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"':
            {
                string_t s;
                if (!scan_.String(s))
                {
                    return false;
                }
                out = Json(std::move(s));
                return true;
            }
            case 't':
                return Word("true", Json(true), out);
            case 'f':
                return Word("false", Json(false), out);
            case 'n':
                return Word("null", Json(nullptr), out);
            default:
                return Number(out);
        }
    }

    bool Word(std::string_view word, Json value, Json& out)
    {
        if (!scan_.Word(word))
        {
            return false;
        }
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, std::size_t depth)
    {
        if (depth > maxDepth_)
        {
            return false;
        }
        out = Json(Json::value_t::object);
        return scan_.Members(
            [&](string_t& key)
            {
                if constexpr (std::is_same_v<Json, nlohmann::json>)
                {
                    // Keys often come in order: a key past the last one goes in without a search.
                    auto& members = out.template get_ref<typename Json::object_t&>();
                    const std::size_t before = members.size();
                    const auto at = members.emplace_hint(members.end(), std::move(key), nullptr);
                    return members.size() != before && Value(at->second, depth);
                }
                else
                {
                    auto [at, fresh] = out.emplace(std::move(key), nullptr);
                    return fresh && Value(at.value(), depth);
                }
            });
    }

    bool Array(Json& out, std::size_t depth)
    {
        if (depth > maxDepth_)
        {
            return false;
        }
        out = Json(Json::value_t::array);
        // The elements wait on one stack shared by every level, so each array is allocated once at
        // its size instead of growing (and moving its elements) as they come.
        const std::size_t first = pending_.size();
        const bool read = scan_.Elements(
            [&]
            {
                Json item;
                if (!Value(item, depth))
                {
                    return false;
                }
                pending_.push_back(std::move(item));
                return true;
            });
        if (!read)
        {
            return false;
        }
        const auto from = pending_.begin() + static_cast<std::ptrdiff_t>(first);
        out.template get_ref<array_t&>().assign(std::make_move_iterator(from),
                                                std::make_move_iterator(pending_.end()));
        pending_.erase(from, pending_.end());
        return true;
    }

    bool Number(Json& out)
    {
        JsonScan::Number number;
        if (!scan_.ReadNumber(number))
        {
            return false;
        }
        if (!number.real)
        {
            // As the library: a negative integer is signed, any other unsigned; wider ones are not ours.
            if (!number.fits)
            {
                return false;
            }
            if (!number.negative)
            {
                out = Json(number.magnitude);
                return true;
            }
            constexpr auto kMostNegative = std::uint64_t{1} << 63;
            if (number.magnitude > kMostNegative)
            {
                return false;
            }
            out = Json(number.magnitude == kMostNegative ? std::numeric_limits<std::int64_t>::min()
                                                         : -static_cast<std::int64_t>(number.magnitude));
            return true;
        }
        double value = 0;
        if (!JsonScan::FiniteDouble(number.text, value))
        {
            return false;
        }
        out = Json(value);
        return true;
    }

    JsonScan scan_;
    std::size_t maxDepth_;
    std::vector<Json> pending_;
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
    {
        Json root;
        if (QuickReader<Json>(text, limits.maxDepth).Document(root))
        {
            return root;
        }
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
                            Printable(builder.duplicate.value_or(""), 40) + "\" appears twice in one object";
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
        // The library echoes the whole token it stopped in, a megabyte for a long string: a few dozen
        // bytes of it say where.
        constexpr std::string_view kLastRead = "; last read: '";
        if (const auto read = what.find(kLastRead); read != std::string::npos)
        {
            const std::size_t from = read + kLastRead.size();
            const std::size_t to = what.size() > from && what.back() == '\'' ? what.size() - 1 : what.size();
            what = what.substr(0, from) + Printable(std::string_view(what).substr(from, to - from), 40) +
                   what.substr(to);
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

bool ReadStringTree(std::string_view text, const StringMember& member)
{
    return text.size() <= JsonLimits{}.maxBytes &&
           QuickReader<nlohmann::json>(text, QuickReader<nlohmann::json>::kMostLevels).StringTree(member);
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
