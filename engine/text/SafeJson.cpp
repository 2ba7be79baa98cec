#include "engine/text/SafeJson.h"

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

    // Deeper text goes to the careful path, whose parser keeps no call per level on the stack.
    static constexpr std::size_t kMostLevels = 512;

    QuickReader(std::string_view text, std::size_t maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(std::min(maxDepth, kMostLevels))
    {
    }

    bool Document(Json& out)
    {
        SkipSpace();
        if (!Value(out, 0))
        {
            return false;
        }
        SkipSpace();
        return p_ == end_;
    }

    // An object of strings, and at the top objects of strings one level down, without a document.
    bool StringTree(const StringMember& member)
    {
        SkipSpace();
        if (!StringMembers({}, member, true))
        {
            return false;
        }
        SkipSpace();
        return p_ == end_;
    }

private:
    bool StringMembers(std::string_view object, const StringMember& member, bool top)
    {
        if (p_ == end_ || *p_ != '{')
        {
            return false;
        }
        return Members(
            [&](string_t& key)
            {
                if (p_ != end_ && *p_ == '"')
                {
                    string_t value;
                    return String(value) && member(object, key, &value);
                }
                return top && p_ != end_ && *p_ == '{' && member(object, key, nullptr) &&
                       StringMembers(key, member, false);
            });
    }

    // Byte classes, one table look a byte: the text is mostly indentation and plain ASCII strings.
    static constexpr std::uint8_t kSpace = 1;
    static constexpr std::uint8_t kPlain = 2;  // kept as it is inside a string
    static constexpr std::array<std::uint8_t, 256> kClasses = []
    {
        std::array<std::uint8_t, 256> classes{};
        for (int c = 0x20; c <= 0x7F; ++c)
        {
            classes[static_cast<std::size_t>(c)] = kPlain;
        }
        classes['"'] = 0;
        classes['\\'] = 0;
        for (const char c : {' ', '\n', '\r', '\t'})
        {
            classes[static_cast<unsigned char>(c)] |= kSpace;
        }
        return classes;
    }();

    static bool Is(char c, std::uint8_t kind)
    {
        return (kClasses[static_cast<unsigned char>(c)] & kind) != 0;
    }

    // Eight bytes from p; on a little-endian machine the text's first byte is the word's lowest, so the
    // lowest marked byte of a word below is the first such byte of the text.
    static std::uint64_t Load8(const char* p)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    static constexpr bool kWordAtATime = std::endian::native == std::endian::little;
    static constexpr std::uint64_t kOnes = 0x0101010101010101;
    static constexpr std::uint64_t kHighBits = kOnes * 0x80;

    // The high bit of each byte below `n` (at most 0x80). A borrow only runs on from a byte that is
    // below, so the lowest marked byte is exact; those above it may be marked wrongly.
    static constexpr std::uint64_t BytesBelow(std::uint64_t word, std::uint64_t n)
    {
        return (word - kOnes * n) & ~word & kHighBits;
    }

    // Bytes at p_ before the first that `stops` marks (by any bit), at most eight; `more` when none is.
    template <class Stops>
    std::size_t Run(Stops&& stops, bool& more) const
    {
        const std::uint64_t marked = stops(Load8(p_));
        more = marked == 0;
        return more ? 8 : static_cast<std::size_t>(std::countr_zero(marked)) / 8;
    }

    // Indentation comes in runs of spaces after each line's end: up to eight of them a load.
    void SkipSpace()
    {
        for (;;)
        {
            if (kWordAtATime && end_ - p_ >= 8)
            {
                bool more = false;
                // Any bit left after the xor lies in a byte that is no space.
                p_ += Run([](std::uint64_t w) { return w ^ (kOnes * ' '); }, more);
                if (more)
                {
                    continue;
                }
            }
            if (p_ == end_ || !Is(*p_, kSpace))
            {
                return;
            }
            ++p_;
        }
    }

    // Skips the plain bytes of a string (kPlain: 0x20 to 0x7F but for the quote and the backslash).
    void SkipPlain()
    {
        while (kWordAtATime && end_ - p_ >= 8)
        {
            bool more = false;
            p_ += Run(
                [](std::uint64_t w)
                {
                    return (w & kHighBits) | BytesBelow(w, 0x20) | BytesBelow(w ^ (kOnes * '"'), 1) |
                           BytesBelow(w ^ (kOnes * '\\'), 1);
                },
                more);
            if (!more)
            {
                return;
            }
        }
        while (p_ != end_ && Is(*p_, kPlain))
        {
            ++p_;
        }
    }

    bool Value(Json& out, std::size_t depth)
    {
        if (p_ == end_)
        {
            return false;
        }
        switch (*p_)
        {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"':
            {
                string_t s;
                if (!String(s))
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
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
        {
            return false;
        }
        p_ += word.size();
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
        return Members(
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

    // p_ is on an object's opening brace; `value(key)` reads each member's value from its first byte.
    template <class ReadValue>
    bool Members(ReadValue&& value)
    {
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == '}')
        {
            ++p_;
            return true;
        }
        for (;;)
        {
            string_t key;
            if (p_ == end_ || *p_ != '"' || !String(key))
            {
                return false;
            }
            SkipSpace();
            if (p_ == end_ || *p_ != ':')
            {
                return false;
            }
            ++p_;
            SkipSpace();
            if (!value(key))
            {
                return false;
            }
            bool closed = false;
            if (!AfterItem('}', closed))
            {
                return false;
            }
            if (closed)
            {
                return true;
            }
        }
    }

    // After a member or an element: the closing byte (`closed`), or a comma and the space after it.
    bool AfterItem(char close, bool& closed)
    {
        SkipSpace();
        if (p_ == end_)
        {
            return false;
        }
        if (*p_ == close)
        {
            ++p_;
            closed = true;
            return true;
        }
        if (*p_ != ',')
        {
            return false;
        }
        ++p_;
        SkipSpace();
        return true;
    }

    bool Array(Json& out, std::size_t depth)
    {
        if (depth > maxDepth_)
        {
            return false;
        }
        ++p_;
        out = Json(Json::value_t::array);
        SkipSpace();
        if (p_ != end_ && *p_ == ']')
        {
            ++p_;
            return true;
        }
        // The elements wait on one stack shared by every level, so each array is allocated once at
        // its size instead of growing (and moving its elements) as they come.
        const std::size_t first = pending_.size();
        for (;;)
        {
            Json item;
            if (!Value(item, depth))
            {
                return false;
            }
            pending_.push_back(std::move(item));
            bool closed = false;
            if (!AfterItem(']', closed))
            {
                return false;
            }
            if (closed)
            {
                const auto from = pending_.begin() + static_cast<std::ptrdiff_t>(first);
                out.template get_ref<array_t&>().assign(std::make_move_iterator(from),
                                                        std::make_move_iterator(pending_.end()));
                pending_.erase(from, pending_.end());
                return true;
            }
        }
    }

    // One well-formed UTF-8 sequence of two to four bytes (a control byte is refused, as the library does).
    bool Utf8(string_t& out)
    {
        const Utf8Step step =
            NextUtf8(reinterpret_cast<const std::uint8_t*>(p_), static_cast<std::size_t>(end_ - p_));
        if (!step.wellFormed || step.length < 2)
        {
            return false;
        }
        out.append(p_, step.length);
        p_ += static_cast<std::ptrdiff_t>(step.length);
        return true;
    }

    bool Hex4(unsigned& out)
    {
        if (end_ - p_ < 4)
        {
            return false;
        }
        out = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = *p_++;
            const unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                                   : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                   : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                                          : 16u;
            if (digit == 16u)
            {
                return false;
            }
            out = out * 16 + digit;
        }
        return true;
    }

    // The part after the backslash; p_ is on the escape's letter.
    bool Escape(string_t& out)
    {
        const char c = *p_++;
        switch (c)
        {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        unsigned code = 0;
        if (!Hex4(code) || (code >= 0xDC00 && code <= 0xDFFF))
        {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
            {
                return false;
            }
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
            {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, static_cast<char32_t>(code));
        return true;
    }

    // p_ is on the opening quote.
    bool String(string_t& out)
    {
        ++p_;
        for (;;)
        {
            const char* run = p_;
            SkipPlain();
            out.append(run, p_);
            if (p_ == end_)
            {
                return false;
            }
            if (*p_ == '"')
            {
                ++p_;
                return true;
            }
            if (*p_ == '\\')
            {
                ++p_;
                if (p_ == end_ || !Escape(out))
                {
                    return false;
                }
            }
            else if (!Utf8(out))  // a control byte or a byte past ASCII
            {
                return false;
            }
        }
    }

    static bool Digit(const char* p, const char* end) { return p != end && *p >= '0' && *p <= '9'; }

    bool Number(Json& out)
    {
        const char* start = p_;
        const bool negative = *p_ == '-';
        p_ += negative ? 1 : 0;
        if (!Digit(p_, end_))
        {
            return false;
        }
        std::uint64_t magnitude = 0;
        bool fits = true;
        if (*p_ == '0')
        {
            ++p_;
        }
        else
        {
            while (Digit(p_, end_))
            {
                const auto digit = static_cast<std::uint64_t>(*p_++ - '0');
                fits = fits && magnitude <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
                magnitude = magnitude * 10 + digit;
            }
        }
        bool fraction = false;
        if (p_ != end_ && *p_ == '.')
        {
            ++p_;
            if (!Digit(p_, end_))
            {
                return false;
            }
            while (Digit(p_, end_))
            {
                ++p_;
            }
            fraction = true;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E'))
        {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
            {
                ++p_;
            }
            if (!Digit(p_, end_))
            {
                return false;
            }
            while (Digit(p_, end_))
            {
                ++p_;
            }
            fraction = true;
        }
        if (!fraction)
        {
            // As the library: a negative integer is signed, any other unsigned; wider ones are not ours.
            if (!fits)
            {
                return false;
            }
            if (!negative)
            {
                out = Json(magnitude);
                return true;
            }
            constexpr auto kMostNegative = std::uint64_t{1} << 63;
            if (magnitude > kMostNegative)
            {
                return false;
            }
            out = Json(magnitude == kMostNegative ? std::numeric_limits<std::int64_t>::min()
                                                  : -static_cast<std::int64_t>(magnitude));
            return true;
        }
        double value = 0;
        const auto [end, failure] = std::from_chars(start, p_, value);
        if (failure != std::errc{} || end != p_ || !std::isfinite(value))
        {
            return false;
        }
        out = Json(value);
        return true;
    }

    const char* p_;
    const char* end_;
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
