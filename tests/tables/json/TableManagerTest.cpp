/*
 * Checks TableManager, which turns text cells into typed values according to type names such as
 * "Vector2[]", and builds whole tables from JSON rows. The first row of a table names the type of
 * each column, and the rows after it are parsed by those types. Bad data is reported at two
 * levels: a bad scalar leaves its field at the default, while a duplicate key or a malformed
 * composite value costs the row. The last test goes through BaseTable, which fetches its text from
 * the loader on first use.
 */
#include "tables/json/TableManager.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace dm::tables
{
namespace
{

// The type name appears in the row errors ("T type:Hero") and in the name the loader is asked for
// ("Table/Hero").
struct Hero
{
    static constexpr std::string_view kTypeName = "Hero";
    std::int32_t ID = 0;
    std::string name;
    std::vector<Vector2f> points;
    std::map<std::int32_t, std::string> tags;
    float speed = 0;

    static constexpr auto Fields()
    {
        return std::make_tuple(Field{"ID", &Hero::ID}, Field{"name", &Hero::name},
                               Field{"points", &Hero::points}, Field{"tags", &Hero::tags},
                               Field{"speed", &Hero::speed});
    }
};

// A failed conversion marks the test as failed but still returns a default value, so the
// comparison around it can go on.
template <class M>
M As(const Cell& cell)
{
    M out{};
    EXPECT_TRUE(CellTo(cell, out));
    return out;
}

TEST(TableManager, ParsesCellsByTheTypeNameGrammar)
{
    EXPECT_TRUE(As<std::vector<std::int32_t>>(TableManager::ParseData("[]", "int[]")).empty());
    // An empty cell is a valid way to write the default, not a parse error.
    EXPECT_EQ(As<std::int32_t>(TableManager::ParseData("", "int")), 0);
    EXPECT_EQ(As<std::string>(TableManager::ParseData("", "string")), "");
    EXPECT_EQ(As<std::vector<Vector2f>>(TableManager::ParseData("[(1,2),(3,4)]", "Vector2[]")),
              (std::vector<Vector2f>{{1, 2}, {3, 4}}));
    EXPECT_EQ((As<std::map<std::int32_t, std::string>>(
                  TableManager::ParseData("[(1,a),(2,b)]", "Dictionary<int,string>"))),
              (std::map<std::int32_t, std::string>{{1, "a"}, {2, "b"}}));
    EXPECT_EQ((As<std::map<std::int32_t, std::string>>(
                  TableManager::ParseData("[(1,a_b)]", "Dictionary<int, string>"))),
              (std::map<std::int32_t, std::string>{{1, "a_b"}}));  // an underscore in a value stays
    EXPECT_EQ(As<std::vector<std::vector<std::int32_t>>>(TableManager::ParseData("[[1,2],[3]]", "int[][]")),
              (std::vector<std::vector<std::int32_t>>{{1, 2}, {3}}));
    // The second number in the text is an end, but the range keeps a length: 9 - 5 = 4.
    EXPECT_EQ(As<RangeInt>(TableManager::ParseData("(5,9)", "RangeInt")), (RangeInt{5, 4}));
    // Underscores separate the parts of a nested value, since that is the form TempCollectionText
    // gives it.
    EXPECT_EQ(As<Vector3f>(TableManager::ParseData("(1_2_3)", "Vector3")), (Vector3f{1, 2, 3}));
    EXPECT_EQ((As<std::tuple<std::int32_t, std::string, bool>>(
                  TableManager::ParseData("(7,x,True)", "Tuple<int,string,bool>"))),
              (std::tuple<std::int32_t, std::string, bool>{7, "x", true}));
    // Commas inside round brackets become underscores at every depth, so the remaining commas can
    // split the outer list. Here they leave three elements: (1_2), 3 and (4_(5_6)).
    EXPECT_EQ(TableManager::TempCollectionText("[(1,2),3,(4,(5,6))]"), "[(1_2),3,(4_(5_6))]");
    // Arguments are trimmed, and one that is blank is dropped instead of kept as an empty name.
    EXPECT_EQ(TableManager::GetGenericTypes("Dictionary< int , ,string>"),
              (std::vector<std::string>{"int", "string"}));
}

TEST(TableManager, UnknownTypesAndBadScalarsGiveTheirErrors)
{
    tests::LogCapture log;
    log.SilenceAll();
    try
    {
        TableManager::ParseData("1", "System.Diagnostics.Process");
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "数据类型不存在: System.Diagnostics.Process");
    }
    // A type can be known and still have no parser. Using it throws, as with an unknown type.
    TableManager::RegisterType("NoParser", nullptr);
    EXPECT_THROW(TableManager::ParseData("x", "NoParser"), std::invalid_argument);
    std::vector<std::string> errors;
    // A bad scalar does not throw: the cell comes back holding no value, and the error goes both
    // to the list and to the log.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(TableManager::ParseData("12a", "int", &errors).value));
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 returns 0 only when the text starts with this prefix; the detail that
    // follows it is left open.
    EXPECT_EQ(errors[0].rfind("error,type: int, parseMethod: Parse, rawData: 12a, into; ", 0), 0u);
    EXPECT_EQ(log.Count(engine::platform::LogType::Error), 1u);
}

TEST(TableManager, DeserializesRowsAndDropsOnlyTheBadOnes)
{
    tests::LogCapture log;
    log.SilenceAll();
    // The number after "i:" in the errors is the index in this array, with the type row as 0. The
    // second row with ID 1 is therefore i:2, and the row with ID 3 is i:4, dropped because "[(1)]"
    // gives a Vector2 a single number.
    const std::string text = R"([
        {"ID": "int", "name": "string", "points": "Vector2[]", "tags": "Dictionary<int,string>", "speed": "float"},
        {"ID": "1", "name": "Ash", "points": "[(1,2)]", "tags": "[(1,fast)]", "speed": "2.5"},
        {"ID": "1", "name": "Again"},
        {"ID": "2", "name": "Bram", "unknown": "skipped", "speed": "oops"},
        {"ID": "3", "points": "[(1)]"}
    ])";
    std::vector<std::string> errors;
    const auto table = TableManager::Deserialize<std::int32_t, Hero>(text, &errors);
    // Rows 1 and 2 remain. For the repeated key the first row wins, so the name stays Ash.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(1).name, "Ash");
    EXPECT_EQ(table.at(1).points, (std::vector<Vector2f>{{1, 2}}));
    EXPECT_EQ(table.at(1).tags.at(1), "fast");
    EXPECT_EQ(table.at(2).speed, 0.0f);  // a bad scalar is none; the row stays
    // Errors come in row order: the duplicate, the bad speed of row 2, then the malformed points.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("T type:Hero,i:2,info:duplicate key", 0), 0u);
    EXPECT_EQ(errors[1].rfind("error,type: float, parseMethod: Parse, rawData: oops", 0), 0u);
    EXPECT_EQ(errors[2].rfind("T type:Hero,i:4,info:", 0), 0u);
    EXPECT_TRUE(log.Contains(engine::platform::LogType::Error, "T type:Hero,i:2,info:duplicate key"));
    // Without a first row there are no column types, so an empty array is an error and not an
    // empty table.
    EXPECT_THROW((TableManager::Deserialize<std::int32_t, Hero>("[]")), std::invalid_argument);
}

TEST(TableManager, LoadsATableOnceThroughTheLoader)
{
    int loads = 0;
    TableManager::SetLoader(
        [&](const std::string& name)
        {
            ++loads;
            EXPECT_EQ(name, "Table/Hero");
            return std::string(R"([{"ID": "int", "name": "string"}, {"ID": "4", "name": "Cato"}])");
        });
    // The first access triggers the load. The extra brackets keep the comma between the template
    // arguments from splitting the macro's arguments.
    EXPECT_EQ((BaseTable<std::int32_t, Hero>::Get(4)->name), "Cato");
    EXPECT_EQ((BaseTable<std::int32_t, Hero>::Get(5)), nullptr);
    EXPECT_EQ((BaseTable<std::int32_t, Hero>::GetAll().size()), 1u);
    // A lookup that finds nothing returns null without asking the loader again.
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace dm::tables
