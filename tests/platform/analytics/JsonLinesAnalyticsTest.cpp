/*
 * Checks the sink that writes analytics calls to a file, one JSON object per line, by writing
 * through it and reading the file back. It covers awkward text, appending by a second sink, and a
 * file that cannot be opened.
 */
#include "platform/analytics/AnalyticsSinks.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Quillmere::Platform
{
namespace
{

// Splits at real line breaks, so an unescaped newline in a value would raise the count. A file
// that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

TEST(JsonLinesAnalytics, EachCallIsOneJsonLineInCallOrderWhateverItsTextHolds)
{
    dm::tests::TempFolder folder{"analytics_lines"};
    const auto file = folder.Root() / "events.jsonl";
    {
        JsonLinesAnalytics sink(file);
        sink.Identify("p", "d1");
        // A newline has to be escaped to stay on one line, and the bytes FF FE are not valid
        // UTF-8, which must not cost the event.
        sink.Track("p", "client_click", {{"view_name", "two\nlines"}, {"bytes", std::string("\xff\xfe ok")}});
        sink.SetSuperProperties("p", {{"player_id", "7"}});
        sink.Flush();
        EXPECT_TRUE(sink.Error().empty());
        EXPECT_EQ(sink.Dropped(), 0u);
    }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> kinds;
    for (const std::string& line : lines)
    {
        // Parsing without exceptions lets a bad line fail the check below with its text. The
        // ordered type keeps the keys as written, which the look at the second key needs.
        const auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        EXPECT_TRUE(j["time"].is_number_integer());
        EXPECT_EQ(j["project"], "p");
        // The line's kind is its key after "time".
        kinds.push_back(std::next(j.begin()).key());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"identify", "event", "super_properties"}));
    const auto click = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(click["properties"]["view_name"], "two\nlines");

    // A second service appends to the same file.
    {
        JsonLinesAnalytics sink(file);
        sink.Login("p", "7");
    }
    EXPECT_EQ(Lines(file).size(), 4u);
}

// The folder "missing" is never created, so opening the file fails; the error has to name the
// file.
TEST(JsonLinesAnalytics, AFileThatCannotBeWrittenIsReportedAndNeverBlocksTheCaller)
{
    dm::tests::TempFolder folder{"analytics_lines"};
    JsonLinesAnalytics sink(folder.Root() / "missing" / "events.jsonl");
    for (int i = 0; i < 100; ++i)
    {
        sink.Track("p", "app_open", {{"n", i}});
    }
    sink.Flush();
    EXPECT_NE(sink.Error().find("events.jsonl"), std::string::npos) << sink.Error();
}

}  // namespace
}  // namespace Quillmere::Platform
