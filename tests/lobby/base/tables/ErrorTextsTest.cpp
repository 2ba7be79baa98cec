/*
 * Checks how an error code is turned into a tip: the way it is displayed, its language key and
 * whether closing it quits. The texts are read from the loaded ErrorCode rows when the object is
 * built, so the blob has to be loaded first.
 */
#include "lobby/base/tables/ErrorTexts.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::engine::platform::LogType;
using Display = ErrorTip::Display;

TEST(ErrorTexts, ACodeIsShownAsItsRowSaysAndOnlyBoxedQuitCodesQuit)
{
    const Content content =
        Content::Only("errors", {{"ErrorCode", R"([{"ID": 1, "errorId": 11, "languageKey": "E11", "type": 2},
                                    {"ID": 2, "errorId": 12, "languageKey": "E12", "type": 1},
                                    {"ID": 3, "errorId": 4501, "languageKey": "E4501", "type": 2},
                                    {"ID": 4, "errorId": 3703, "languageKey": "E3703", "type": 1},
                                    {"ID": 5, "errorId": 401, "languageKey": "E401", "type": 2},
                                    {"ID": 6, "errorId": 2002, "languageKey": "E2002", "type": 0},
                                    {"ID": 7, "errorId": 3703, "languageKey": "E3703_AGAIN", "type": 2}])"}});
    LoadLobby(content.Compile());
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "both describe code 3703");
    const ErrorTexts texts;
    // The repeated code 3703 is reported while the object is being built, before a tip is asked
    // for.
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    struct Case
    {
        std::int32_t code;
        Display display;
        std::string key;
        bool quits;
    };
    // Type 2 gives a box and type 1 an alert. The first row of 3703 wins, so it stays an alert
    // with key E3703. Code 401 shows nothing although it has a row, and 2002 is boxed without
    // quitting.
    const std::vector<Case> cases = {
        {11, Display::MessageBox, "E11", true},
        {12, Display::Alert, "E12", false},
        {4501, Display::MessageBox, "E4501", true},
        {3703, Display::Alert, "E3703", false},
        {401, Display::None, "", false},
        {9, Display::None, "", false},
        {2002, Display::MessageBox, "E2002", false},
    };
    for (const Case& c : cases)
    {
        const ErrorTip tip = texts.Tip(c.code);
        EXPECT_EQ(tip.display, c.display) << c.code;
        EXPECT_EQ(tip.languageKey, c.key) << c.code;
        EXPECT_EQ(tip.quitsOnClose, c.quits) << c.code;
    }
    log.Expect(LogType::Error, "未填错误码：");
    // A code that has no row is not shown, but the log names it so that the gap in the table can
    // be found.
    EXPECT_EQ(texts.Tip(5555).display, Display::None);
    EXPECT_TRUE(log.Contains(LogType::Error, "未填错误码：5555"));
}

}  // namespace
}  // namespace dm::lobby::tables
