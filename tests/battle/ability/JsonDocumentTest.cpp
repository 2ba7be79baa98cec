#include "battle/ability/JsonDocument.h"
#include "battle/ability/Record.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using AbilitySystem::JsonValue;

void ExpectSame(const JsonValue& quick, const JsonValue& careful, const std::string& where)
{
    EXPECT_EQ(quick.kind, careful.kind) << where;
    EXPECT_EQ(quick.text, careful.text) << where;
    EXPECT_EQ(quick.line, careful.line) << where;
    ASSERT_EQ(quick.members.size(), careful.members.size()) << where;
    ASSERT_EQ(quick.elements.size(), careful.elements.size()) << where;
    for (std::size_t i = 0; i < quick.members.size(); ++i)
    {
        EXPECT_EQ(quick.members[i].key, careful.members[i].key) << where;
        ExpectSame(quick.members[i].value, careful.members[i].value, where + "." + quick.members[i].key);
    }
    for (std::size_t i = 0; i < quick.elements.size(); ++i)
    {
        ExpectSame(quick.elements[i], careful.elements[i], where + "[" + std::to_string(i) + "]");
    }
}

// Plain ASCII documents take the quick reader; the same document with one more member written with a
// \u escape (which only the careful reader takes) must give the same values, lines and texts.
TEST(JsonDocument, TheQuickReaderBuildsWhatTheCarefulOneDoes)
{
    const char* const documents[] = {
        "{}",
        "{\"a\": 1}",
        // One literal cut in two for its length.
        ("{\n  \"n\": -0,\n  \"m\": -0.0,\n  \"f\": 1.50,\n  \"e\": 2E+3,\n  \"g\": -1e-400,\n  \"big\": "
         "123456789012345678901234567890\n}"),
        "{\"n\": 7\n, \"after\": [1\n, 2\n]\n}",
        "{\r\n\t\"s\": \"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\",\n \"t\": true, \"u\": false, \"v\": null}",
        "\xEF\xBB\xBF{\"bom\": [[], {}, [[\"x\"]], {\"k\": {\"j\": []}}]}",
        "{\n\"events\": [\n  {\n    \"name\": \"OnSpellStart\",\n    \"actions\": [ ]\n  }\n ]\n}\n\n",
    };
    for (const std::string document : documents)
    {
        const JsonValue quick = AbilitySystem::ParseJson(document, 16);
        const std::size_t close = document.rfind('}');
        ASSERT_NE(close, std::string::npos);
        const bool empty = quick.members.empty();
        const std::string forced =
            document.substr(0, close) + (empty ? "" : ",") + "\"\\u0041\": 0" + document.substr(close);
        JsonValue careful = AbilitySystem::ParseJson(forced, 16);
        ASSERT_EQ(careful.members.size(), quick.members.size() + 1) << document;
        EXPECT_EQ(careful.members.back().key, "A");
        careful.members.pop_back();
        ExpectSame(quick, careful, document);
    }
}

TEST(JsonDocument, FaultsTheQuickReaderLeavesAreStillFound)
{
    for (const char* bad :
         {"{\"a\": 1, \"a\": 2}", "[[[[1]]]]", "[1e999]", "{\"a\": 01}", "[1,]", "{\"a\" 1}", "[\"\x01\"]",
          "[\"\xC3\"]", "[tru]", "[1] [2]", "", "[-]", "[1.]", "[1e]"})
    {
        EXPECT_THROW(AbilitySystem::ParseJson(bad, 3), AbilitySystem::AbilityError) << bad;
    }
    EXPECT_EQ(AbilitySystem::ParseJson("[[[1]]]", 3).elements.at(0).elements.at(0).elements.at(0).text, "1");
    EXPECT_EQ(AbilitySystem::ParseJson("[\"caf\xC3\xA9\"]", 3).elements.at(0).text, "caf\xC3\xA9");
}

}  // namespace
