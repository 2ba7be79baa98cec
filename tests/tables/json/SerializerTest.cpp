/*
 * Checks the text format that Serializer writes for a record and how it reads that text back. A
 * record type describes itself through its names and a Fields() tuple of keys and member pointers,
 * and its enums through an EnumMembers overload. Register a type before reading text that carries
 * its "$type", because the name is resolved against the registered types alone.
 */
#include "tables/json/Serializer.h"

#include <gtest/gtest.h>

namespace game
{

// A and B are single bits, so the value 3 has no member of its own and has to be written as a
// combination.
enum class Flags : std::int32_t
{
    None = 0,
    A = 1,
    B = 2,
    All = -1,
};

// The argument is there to select the overload by its type; its value is not used. The array is
// static, so the returned span stays valid after the call.
inline std::span<const std::pair<std::string_view, Flags>> EnumMembers(Flags)
{
    static constexpr std::pair<std::string_view, Flags> members[] = {
        {"None", Flags::None}, {"A", Flags::A}, {"B", Flags::B}, {"All", Flags::All}};
    return members;
}

struct Note
{
    static constexpr std::string_view kTypeName = "Note";
    static constexpr std::string_view kNamespace = "game";
    std::string text;
    std::int32_t count = 0;
    bool done = false;
    float weight = 0;
    dm::tables::Vector2f at;
    Flags flags = Flags::None;
    std::vector<std::int32_t> ids;

    static constexpr auto Fields()
    {
        using dm::tables::Field;
        return std::make_tuple(Field{"text", &Note::text}, Field{"count", &Note::count},
                               Field{"done", &Note::done}, Field{"weight", &Note::weight},
                               Field{"at", &Note::at}, Field{"flags", &Note::flags},
                               Field{"ids", &Note::ids});
    }
};

// A complete record type in the same namespace, but not registered by the tests here, so its name
// must be refused like an unknown one.
struct Other
{
    static constexpr std::string_view kTypeName = "Other";
    static constexpr std::string_view kNamespace = "game";
    std::int32_t count = 0;
    static constexpr auto Fields() { return std::make_tuple(dm::tables::Field{"count", &Other::count}); }
};

}  // namespace game

namespace dm::tables
{
namespace
{

// Fields that hold their default value are left out. Lines end in CR LF, the last one included.
TEST(Serializer, DefaultRecordIsItsTypeLineOnly)
{
    EXPECT_EQ(Serializer::JsonSeri(game::Note{}), "{\r\n  \"$type\": \"Note\"\r\n}\r\n");
}

TEST(Serializer, WritesEscapedTextAndReadsItBack)
{
    Serializer::RegisterType<game::Note>();
    game::Note note;
    // Holds a quote, a backslash and a newline, the three characters whose escapes are checked
    // below.
    note.text = "say \"hi\"\\\n";
    note.count = 3;
    note.done = true;
    note.weight = 1.5f;
    note.at = {1, 2};
    // 3 is A (1) plus B (2), written as "A | B".
    note.flags = static_cast<game::Flags>(3);
    note.ids = {4, 5};
    const std::string text = Serializer::JsonSeri(note);
    EXPECT_NE(text.find("\"text\": \"say \\\"hi\\\"\\\\\\n\""), std::string::npos) << text;
    // A bool is written as the text "1", not as a JSON true.
    EXPECT_NE(text.find("\"done\": \"1\""), std::string::npos);
    EXPECT_NE(text.find("\"flags\": \"A | B\""), std::string::npos);
    EXPECT_NE(text.find("\"ids\": [\r\n    4,\r\n    5\r\n  ]"), std::string::npos) << text;

    const game::Note back = Serializer::Deserialize<game::Note>(text);
    EXPECT_EQ(back.text, note.text);
    EXPECT_EQ(back.count, 3);
    EXPECT_TRUE(back.done);
    EXPECT_EQ(back.weight, 1.5f);
    EXPECT_EQ(back.at, note.at);
    EXPECT_EQ(back.flags, note.flags);
    EXPECT_EQ(back.ids, note.ids);
}

TEST(Serializer, TypeNamesResolveOnlyThroughTheAllowList)
{
    Serializer::RegisterType<game::Note>();
    // The messages show the short name being completed with the namespace of the type asked for:
    // "Process" is looked up as "game.Process".
    const std::vector<std::pair<std::string, std::string>> refused = {
        {R"({"$type": "Process", "count": "1"})", "$type: game.Process is null."},
        {R"({"$type": "Other", "count": "1"})", "$type: game.Other is null."},
    };
    for (const auto& [text, message] : refused)
    {
        try
        {
            Serializer::Deserialize<game::Note>(text);
            // Reached only if nothing was thrown. It records a failure and returns, so the handler
            // below does not see it.
            FAIL() << text;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_EQ(e.what(), message);
        }
    }
    // An unknown enum name, text that is no number and broken JSON all end in the same exception
    // type as a refused type name.
    EXPECT_THROW(Serializer::Deserialize<game::Note>(R"({"flags": "C"})"), std::invalid_argument);
    EXPECT_THROW(Serializer::Deserialize<game::Note>(R"({"count": "x"})"), std::invalid_argument);
    EXPECT_THROW(Serializer::Deserialize<game::Note>("{"), std::invalid_argument);
    // Blanks around the names and the bar are ignored, and 1 and 2 combine to 3.
    EXPECT_EQ(Serializer::Deserialize<game::Note>(R"({"flags": " A | B "})").flags,
              static_cast<game::Flags>(3));
}

}  // namespace
}  // namespace dm::tables
