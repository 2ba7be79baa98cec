/*
 * Holds a JSON reader that does not throw to the behaviour of nlohmann::json, which serves as the
 * reference for the values read and for the texts refused. A successful read gives a filled
 * optional; a failed one gives an empty optional and writes a message, with a line and column
 * where there is one, into the JsonError passed in. The plain and the ordered parser have to agree
 * with each other. Two checks go beyond the reference: an object that repeats a key is refused,
 * and so is text over the depth or size limit. The string tree reader and the exception wrapper
 * both work through callbacks.
 */
#include "engine/text/SafeJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{

using dm::engine::text::GuardJson;
using dm::engine::text::JsonError;
using dm::engine::text::JsonLimits;
using dm::engine::text::ParseJson;
using dm::engine::text::ParseOrderedJson;
using dm::engine::text::ReadStringTree;

TEST(SafeJson, ParsesSoundTextAndKeepsMemberOrderWhenAsked)
{
    JsonError error;
    const auto doc = ParseOrderedJson(R"({"b": 1, "a": [true, null, "x"]})", error);
    ASSERT_TRUE(doc.has_value()) << error.message;
    // nlohmann::json sorts its keys and would put "a" first, so "b" in front shows that the
    // members kept their text order.
    EXPECT_EQ(doc->begin().key(), "b");
    EXPECT_EQ((*doc)["a"][2], "x");
    EXPECT_TRUE(error.message.empty());
}

TEST(SafeJson, RefusesEveryKindOfBadTextWithoutThrowing)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string expect;  // part of the message
        // Lines and columns count from 1. An overflowing number is expected to give 0 for both,
        // which stands for no position.
        std::size_t line;
        std::size_t column;
    };
    const Case cases[] = {
        {"overflowing number", "[1e999]", "number overflow", 0, 0},
        {"negative overflow", "{\"x\": -1e400}", "number overflow", 0, 0},
        {"syntax error", "{\n  \"a\": ]\n}", "syntax error", 2, 8},
        {"truncated", "[1, 2", "syntax error", 1, 6},
        {"bad UTF-8", "[\"\xC3\x28\"]", "syntax error", 1, 4},
        {"empty", "", "syntax error", 1, 1},
        {"too deep", std::string(300, '[') + std::string(300, ']'), "nested deeper than 256", 1, 257},
    };
    for (const Case& c : cases)
    {
        JsonError error;
        EXPECT_FALSE(ParseJson(c.text, error).has_value()) << c.name;
        EXPECT_NE(error.message.find(c.expect), std::string::npos) << c.name << ": " << error.message;
        // The library's exception texts begin with this tag, and it must not reach the caller's
        // message.
        EXPECT_EQ(error.message.find("[json.exception"), std::string::npos) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        EXPECT_EQ(error.column, c.column) << c.name;
        // A fresh error object, so that a message left from the first parse cannot make the
        // comparison below pass.
        JsonError ordered;
        EXPECT_FALSE(ParseOrderedJson(c.text, ordered).has_value()) << c.name;
        EXPECT_EQ(ordered.message, error.message) << c.name;
    }
}

TEST(SafeJson, RefusesAnObjectThatNamesAKeyTwice)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string key;
        std::size_t line;
        std::size_t column;
    };
    const Case cases[] = {
        {"top level", "{\"frames\": [1],\n \"frames\": []}", "frames", 2, 2},
        {"nested", R"({"a": {"b": 1, "c": 2, "b": 3}})", "b", 1, 24},
        {"spelt with an escape", R"({"ab": 1, "a\u0062": 2})", "ab", 1, 11},
        {"inside an array", R"([{"x": 1}, {"y": 1, "y": 2}])", "y", 1, 21},
        {"after keys in strings", R"({"k": "\"k\": 1", "k": 2})", "k", 1, 19},
    };
    for (const Case& c : cases)
    {
        JsonError error;
        EXPECT_FALSE(ParseJson(c.text, error).has_value()) << c.name;
        EXPECT_NE(error.message.find("the key \"" + c.key + "\" appears twice"), std::string::npos)
            << c.name << ": " << error.message;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.message;
        EXPECT_EQ(error.column, c.column) << c.name << ": " << error.message;
        JsonError ordered;
        EXPECT_FALSE(ParseOrderedJson(c.text, ordered).has_value()) << c.name;
        EXPECT_EQ(ordered.message, error.message) << c.name;
    }
    // A key has to be unique only within its own object. Here "k" stands at the top level, in two
    // sibling objects and again below itself.
    JsonError error;
    const auto sameKeyApart = ParseJson(R"({"a": {"k": 1}, "b": {"k": 2}, "k": [{"k": 3}]})", error);
    ASSERT_TRUE(sameKeyApart.has_value()) << "one key in different objects is fine: " << error.message;
    EXPECT_EQ((*sameKeyApart)["k"][0]["k"], 3);
}

// Same values and the same number kinds (signed, unsigned, float) all the way down.
template <class Json>
bool SameDocument(const Json& a, const Json& b)
{
    // The library's == takes 1 and 1.0 as equal, also deep inside a document, so the kind is
    // compared here and again at each level below.
    if (a.type() != b.type() || a != b)
    {
        return false;
    }
    if (a.is_array() || a.is_object())
    {
        // Equal containers have the same number of elements, so j cannot run past the end of b
        // while i walks a.
        auto j = b.begin();
        for (auto i = a.begin(); i != a.end(); ++i, ++j)
        {
            if ((a.is_object() && i.key() != j.key()) || !SameDocument(*i, *j))
            {
                return false;
            }
        }
    }
    return true;
}

TEST(SafeJson, SoundTextGivesTheLibrarysOwnDocument)
{
    // The texts sit on the edges of what is allowed. 18446744073709551615 is the largest unsigned
    // 64-bit value, 9223372036854775808 is one more than a signed one holds, and the 30-digit
    // integer fits neither, so it becomes a float. The raw UTF-8 line takes the first and last
    // two-byte characters, the first three-byte one, both neighbours of the surrogate range, and
    // the first and last four-byte ones.
    const std::string texts[] = {
        R"({"name": "Panel", "rect": {"anchorMin": [0, 0.5], "size": [-12.25, 1e3]}, "children": []})",
        " \t\r\n[1, -1, 0, -0, 18446744073709551615, -9223372036854775808, 9223372036854775808] \n",
        R"([0.1, -0.0, 1E+2, 2e-3, 123456789012345678901234567890, 4.9e-324, 1.7976931348623157e308])",
        R"(["esc \" \\ \/ \b \f \n \r \t", "\u0000\u0041\u00e9\u4e2d\uD83D\uDE00", "\u00E9 é 中 😀 \u007f"])",
        "[\"\x7F raw\", "
        "\"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]",
        R"({"a": {"b": {"c": [[], {}, [{}], true, false, null]}}, "": "empty key", "z": ""})",
        "\xEF\xBB\xBF{\"after a byte order mark\": 1}",
        "-12.5e-7",
        "\"a lone string\"",
        "null",
    };
    for (const std::string& text : texts)
    {
        JsonError error;
        const auto doc = ParseJson(text, error);
        ASSERT_TRUE(doc.has_value()) << text << ": " << error.message;
        EXPECT_TRUE(SameDocument(*doc, nlohmann::json::parse(text))) << text;
        const auto ordered = ParseOrderedJson(text, error);
        ASSERT_TRUE(ordered.has_value()) << text << ": " << error.message;
        EXPECT_TRUE(SameDocument(*ordered, nlohmann::ordered_json::parse(text))) << text;
    }

    // Random documents, written back with and without escapes for every non-ASCII character.
    std::mt19937 random(7);
    // Gives 0 to n - 1, so n must be above zero. The seed is a constant, so a failing round comes
    // back on the next run of the same build.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // These pieces stress string handling: characters that must be escaped, multi-byte characters,
    // and brackets, colons and commas that must not be taken for structure.
    const char* pieces[] = {"a",    "Z",    " ", "\"", "\\", "/",  "\n", "\t",
                            "\x01", "\x7F", "é", "中", "😀",  "{[", ":,"};
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<nlohmann::ordered_json(int)> make = [&](int depth) -> nlohmann::ordered_json
    {
        // Cases 5 and 6 are the containers. From depth 5 on only 0 to 4 can come up, which are all
        // plain values, so the recursion ends.
        switch (depth > 4 ? pick(5) : pick(7))
        {
            case 0:
                return nullptr;
            case 1:
                return pick(2) == 0;
            case 2:
                // A 32-bit random value less 0, 2^31 or 2^32, which gives integers of both signs,
                // some of them beyond 32 bits.
                return static_cast<std::int64_t>(random()) - (std::int64_t{1} << 31) * pick(3);
            case 3:
                // Scales by 2^-100 to 2^99, so the result stays far inside the range of a double
                // and cannot be refused as an overflow.
                return std::ldexp(static_cast<double>(random()) - 2e9, pick(200) - 100);
            case 4:
            {
                std::string s;
                for (int i = pick(6); i > 0; --i)
                {
                    s += pieces[pick(std::size(pieces))];
                }
                return s;
            }
            case 5:
            {
                auto array = nlohmann::ordered_json::array();
                for (int i = pick(4); i > 0; --i)
                {
                    array.push_back(make(depth + 1));
                }
                return array;
            }
            default:
            {
                auto object = nlohmann::ordered_json::object();
                for (int i = pick(4); i > 0; --i)
                {
                    // Assigning through [] replaces a key that comes up twice. That matters, since
                    // the parsers refuse repeated keys.
                    object["k" + std::to_string(pick(1000)) + pieces[pick(std::size(pieces))]] =
                        make(depth + 1);
                }
                return object;
            }
        }
    };
    for (int round = 0; round < 300; ++round)
    {
        const nlohmann::ordered_json value = make(0);
        // Every third round is indented by two spaces and every even round escapes non-ASCII
        // characters. Rounds 0 to 3 already cover all four combinations.
        const std::string text = value.dump(round % 3 == 0 ? 2 : -1, ' ', round % 2 == 0);
        JsonError error;
        const auto doc = ParseJson(text, error);
        ASSERT_TRUE(doc.has_value()) << text << ": " << error.message;
        EXPECT_TRUE(SameDocument(*doc, nlohmann::json::parse(text))) << text;
        const auto ordered = ParseOrderedJson(text, error);
        ASSERT_TRUE(ordered.has_value()) << text << ": " << error.message;
        EXPECT_TRUE(SameDocument(*ordered, nlohmann::ordered_json::parse(text))) << text;
        // Compared with == and not SameDocument: a non-negative integer was made as signed but is
        // read back as unsigned, so the value matches while the kind differs.
        EXPECT_EQ(*ordered, value) << text;
    }

    // 900 levels are more than the default of 256 allows, so this parses only because the raised
    // limit is passed on.
    JsonLimits deep;
    deep.maxDepth = 1000;
    const std::string nested = std::string(900, '[') + std::string(900, ']');
    JsonError error;
    ASSERT_TRUE(ParseJson(nested, error, deep).has_value()) << error.message;
    EXPECT_TRUE(SameDocument(*ParseJson(nested, error, deep), nlohmann::json::parse(nested)));
}

// Plain string bytes and spaces are taken a word at a time: the byte that ends a run must end it
// wherever it stands in its word, in a key or a value, after runs of spaces of every length.
TEST(SafeJson, RunsEndAtTheirFirstSpecialByteWhereverItStands)
{
    struct Case
    {
        const char* name;
        std::string special;
    };
    const Case cases[] = {
        {"closing quote", ""},          {"escape", "\\n"},
        {"escaped quote", "\\\""},      {"control byte", "\x01"},
        {"last control byte", "\x1F"},  {"delete, kept as it is", "\x7F"},
        {"two-byte UTF-8", "\xC3\xA9"}, {"four-byte UTF-8", "\xF0\x9F\x98\x80"},
        {"broken UTF-8", "\xC3\x28"},   {"a byte past ASCII alone", "\x80"},
    };
    for (const Case& c : cases)
    {
        // The letters add up to 17 at each step, so only the place of the special bytes changes,
        // from the very start of the string to its very end.
        for (std::size_t at = 0; at <= 17; ++at)
        {
            const std::string inside = std::string(at, 'a') + c.special + std::string(17 - at, 'b');
            const std::string text = "{\"" + inside + "\": [\"" + inside + "\", \"" + inside + "\"]}";
            JsonError error;
            const auto doc = ParseJson(text, error);
            // The library decides what is expected, so sound and broken specials can share one
            // table. The raw control bytes and the broken UTF-8 have to be refused at every
            // offset.
            ASSERT_EQ(doc.has_value(), nlohmann::json::accept(text)) << c.name << " at " << at;
            if (doc)
            {
                EXPECT_TRUE(SameDocument(*doc, nlohmann::json::parse(text))) << c.name << " at " << at;
            }
        }
    }
    for (std::size_t spaces = 0; spaces <= 19; ++spaces)
    {
        for (const char* after : {"", "\n", "\t", "\r\n  ", "x"})
        {
            // A run of spaces, a separator, then a second shorter run: 10 spaces with "\n" give
            // ten spaces, a newline and one space. The "x" is no white space, so those texts must
            // be refused.
            const std::string gap = std::string(spaces, ' ') + after + std::string(spaces % 9, ' ');
            const std::string text = "[" + gap + "[1," + gap + "\"s\"" + gap + "]," + gap + "{" + gap +
                                     "\"k\"" + gap + ":" + gap + "[]" + gap + "}" + gap + "]" + gap;
            JsonError error;
            const auto doc = ParseJson(text, error);
            ASSERT_EQ(doc.has_value(), nlohmann::json::accept(text)) << spaces << " spaces then " << after;
            if (doc)
            {
                EXPECT_TRUE(SameDocument(*doc, nlohmann::json::parse(text))) << spaces << " then " << after;
            }
        }
    }
}

// The members a string tree gives, in text order, make the library's document of the same text; any other
// shape, and any text the library refuses, gives up.
TEST(SafeJson, ReadsAStringTreeAsTheLibraryDoes)
{
    struct Case
    {
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {R"({"language": "en", "terms": {"A": "a", "B": "b"}})", true},
        {" {\"k\\u00e9\": \"\\ud83d\\ude00\\n\", \"\xE4\xB8\xAD\": {\"\": \"\"}, \"z\": {}} \n", true},
        {"{}", true},
        {R"({"a": 1})", false},
        {R"({"a": {"b": {"c": "d"}}})", false},
        {R"({"a": ["b"]})", false},
        {R"(["a"])", false},
        {R"("a")", false},
        {R"({"a": "b",})", false},
        {R"({"a": "b"} {})", false},
        {R"({"a": "\x"})", false},
        {"{\"a\": \"\xC0\xAF\"}", false},
        {"{\"a\": \"b\"", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        nlohmann::ordered_json rebuilt = nlohmann::ordered_json::object();
        const bool read =
            ReadStringTree(c.text,
                           [&](std::string_view object, std::string& key, std::string* value)
                           {
                               // An empty object name means a top-level member. A null value
                               // announces a nested object, which has to come before that object's
                               // own members: the empty object assigned below would otherwise wipe
                               // them.
                               auto& parent = object.empty() ? rebuilt : rebuilt[std::string(object)];
                               parent[key] = value != nullptr ? nlohmann::ordered_json(*value)
                                                              : nlohmann::ordered_json::object();
                               return true;
                           });
        EXPECT_EQ(read, c.read) << c.text;
        // A refused text may already have passed on some members, so what was rebuilt is compared
        // only after a full read.
        if (read)
        {
            EXPECT_EQ(rebuilt, nlohmann::ordered_json::parse(c.text)) << c.text;
        }
    }

    // Keys named twice are passed on as they come; a member's false stops the read there.
    std::vector<std::string> keys;
    // The fourth call brings the size to 4 and returns false. The read then stops and itself gives
    // false, and "c" is never passed on.
    EXPECT_FALSE(ReadStringTree(R"({"b": "1", "a": {"b": "2"}, "b": "3", "c": "4"})",
                                [&](std::string_view object, std::string& key, std::string*)
                                {
                                    keys.push_back(std::string(object) + "." + key);
                                    return keys.size() < 4;
                                }));
    EXPECT_EQ(keys, (std::vector<std::string>{".b", ".a", "a.b", ".b"}));
}

TEST(SafeJson, RefusesWhatTheLibraryRefuses)
{
    // Besides bad grammar these hold lone or mismatched surrogate escapes, overlong UTF-8, an
    // encoded surrogate and code points past U+10FFFF. The last text is built with its length of
    // 16, since a plain C string would end at the embedded zero byte.
    const std::string texts[] = {
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[+1]",
        "[1,]",
        "{\"a\":1,}",
        "[1 2]",
        "{\"a\" 1}",
        "{a: 1}",
        "[\"\\uD800\"]",
        "[\"\\uDC00\"]",
        "[\"\\uD800\\u0041\"]",
        "[\"\\x\"]",
        "[\"\\u12G4\"]",
        "[\"tab\there\"]",
        "[\"\xC0\xAF\"]",
        "[\"\xE0\x80\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF5\x80\x80\x80\"]",
        "[\"\xE4\xB8\"]",
        "[\"open",
        "[tru]",
        "nul",
        "[1] x",
        "\xEF\xBB[1]",
        "",
        "   ",
        "[1e400]",
        std::string("[\"nul \0 inside\"]", 16),
    };
    for (const std::string& text : texts)
    {
        JsonError error;
        EXPECT_FALSE(ParseJson(text, error).has_value()) << text;
        EXPECT_FALSE(error.message.empty()) << text;
        EXPECT_FALSE(nlohmann::json::accept(text)) << text;
    }
}

TEST(SafeJson, BracketsInsideStringsDoNotCountTowardsDepth)
{
    JsonLimits limits;
    limits.maxDepth = 2;
    JsonError error;
    // Only the two outer brackets count. The escaped quote does not end the string, so the braces
    // after it are still text.
    EXPECT_TRUE(ParseJson(R"([["[[[[\"{{{{"]])", error, limits).has_value()) << error.message;
    EXPECT_FALSE(ParseJson("[[[1]]]", error, limits).has_value());
}

TEST(SafeJson, RefusesTextOverTheSizeLimitBeforeParsing)
{
    JsonLimits limits;
    limits.maxBytes = 4;
    JsonError error;
    // The limit itself is allowed: "[12]" is exactly 4 bytes and passes, "[123]" has 5 and is
    // refused.
    EXPECT_TRUE(ParseJson("[12]", error, limits).has_value());
    EXPECT_FALSE(ParseJson("[123]", error, limits).has_value());
    EXPECT_NE(error.message.find("over the limit of 4"), std::string::npos) << error.message;
}

TEST(SafeJson, GuardTurnsReadFailuresIntoErrors)
{
    JsonError parseError;
    const auto doc = ParseJson(R"({"n": "seven", "big": 1e300})", parseError);
    ASSERT_TRUE(doc);
    std::string error;
    // Reading a string as an int and asking for an absent key both make the library throw. The
    // wrapper turns that into false and a message.
    EXPECT_FALSE(GuardJson([&] { (void)doc->at("n").get<int>(); }, error));
    EXPECT_NE(error.find("type must be number"), std::string::npos) << error;
    EXPECT_FALSE(GuardJson([&] { (void)doc->at("missing"); }, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    int n = 0;
    // The callable runs inside the call, so its effect on n is there as soon as the wrapper
    // returns true.
    EXPECT_TRUE(GuardJson([&] { n = 3; }, error));
    EXPECT_EQ(n, 3);
}

}  // namespace

namespace
{

// The library echoes the whole token it stopped in: a megabyte string left open becomes a short echo.
TEST(SafeJson, ALongTokenIsEchoedInAFewDozenBytes)
{
    dm::engine::text::JsonError error;
    // The token is the opening quote and a million letters, which explains the 1000001 bytes
    // expected in the message.
    const std::string open = "{\"a\": \"" + std::string(1000000, 'x');
    EXPECT_FALSE(dm::engine::text::ParseJson(open, error));
    EXPECT_LT(error.message.size(), 300u) << error.message.substr(0, 300);
    EXPECT_NE(error.message.find("last read: '\"xxxx"), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("(1000001 bytes)"), std::string::npos) << error.message;
    // The repeated-key message quotes the key itself, so a 100000-byte key has to be cut as well.
    const std::string key =
        "{\"" + std::string(100000, 'k') + "\": 1, \"" + std::string(100000, 'k') + "\": 2}";
    EXPECT_FALSE(dm::engine::text::ParseJson(key, error));
    EXPECT_LT(error.message.size(), 300u);
    EXPECT_NE(error.message.find("appears twice"), std::string::npos) << error.message;
}

}  // namespace
