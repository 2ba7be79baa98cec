#include "engine/text/SafeJson.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using dm::engine::text::GuardJson;
using dm::engine::text::JsonError;
using dm::engine::text::JsonLimits;
using dm::engine::text::ParseJson;
using dm::engine::text::ParseOrderedJson;

TEST(SafeJson, ParsesSoundTextAndKeepsMemberOrderWhenAsked)
{
    JsonError error;
    const auto doc = ParseOrderedJson(R"({"b": 1, "a": [true, null, "x"]})", error);
    ASSERT_TRUE(doc.has_value()) << error.message;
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
        EXPECT_EQ(error.message.find("[json.exception"), std::string::npos) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        EXPECT_EQ(error.column, c.column) << c.name;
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
    JsonError error;
    const auto sameKeyApart = ParseJson(R"({"a": {"k": 1}, "b": {"k": 2}, "k": [{"k": 3}]})", error);
    ASSERT_TRUE(sameKeyApart.has_value()) << "one key in different objects is fine: " << error.message;
    EXPECT_EQ((*sameKeyApart)["k"][0]["k"], 3);
}

TEST(SafeJson, BracketsInsideStringsDoNotCountTowardsDepth)
{
    JsonLimits limits;
    limits.maxDepth = 2;
    JsonError error;
    EXPECT_TRUE(ParseJson(R"([["[[[[\"{{{{"]])", error, limits).has_value()) << error.message;
    EXPECT_FALSE(ParseJson("[[[1]]]", error, limits).has_value());
}

TEST(SafeJson, RefusesTextOverTheSizeLimitBeforeParsing)
{
    JsonLimits limits;
    limits.maxBytes = 4;
    JsonError error;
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
    EXPECT_FALSE(GuardJson([&] { (void)doc->at("n").get<int>(); }, error));
    EXPECT_NE(error.find("type must be number"), std::string::npos) << error;
    EXPECT_FALSE(GuardJson([&] { (void)doc->at("missing"); }, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    int n = 0;
    EXPECT_TRUE(GuardJson([&] { n = 3; }, error));
    EXPECT_EQ(n, 3);
}

}  // namespace
