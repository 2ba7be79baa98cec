/*
 * Runs the msg-dump command with real arguments and checks its exit code, output and error text.
 * MsgDump adds the command name and hands the rest to RunDrakmoor. The tests cover decoding and
 * encoding, a string that is not UTF-8, malformed input with the reported position, and module
 * paths that must be refused.
 */
#include "tests/support/CommandRun.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Takes its arguments by value because it inserts the command name in front and then moves the
// list on.
dm::tests::CommandRun MsgDump(std::vector<std::string> args)
{
    args.insert(args.begin(), "msg-dump");
    return dm::tests::RunDrakmoor(std::move(args));
}

// The way back is shorter on purpose: 22 02 61 62 is the message body, which the JSON leaves out,
// so encoding that JSON yields only the first seven bytes.
TEST(MsgDumpCommand, DecodesABodyToJsonAndEncodesItBack)
{
    const auto decoded = MsgDump({"--id", "1", "--hex", "08 41 10 02 18 A3 02 22 02 61 62"});
    EXPECT_EQ(decoded.code, 0) << decoded.err;
    EXPECT_EQ(decoded.out, "{\"opcode\":65,\"requestId\":2,\"messageType\":291}\n");

    const auto encoded =
        MsgDump({"--id", "1", "--encode", R"({"opcode":65,"requestId":2,"messageType":291})"});
    EXPECT_EQ(encoded.code, 0) << encoded.err;
    EXPECT_EQ(encoded.out, "08 41 10 02 18 A3 02\n");
}

// A proto3 string must be UTF-8: one that is not is shown replaced, and the field is named.
TEST(MsgDumpCommand, AStringFieldThatIsNotUtf8IsNamed)
{
    // Field 1 holds the four bytes FF FE C0 AF, none of which can occur in UTF-8. The command
    // exits with 1 but still prints the JSON, where EF BF BD is U+FFFD. C3 A9 below is a valid
    // two-byte character and passes without a message.
    const auto broken = MsgDump({"--id", "6", "--hex", "0a04fffec0af"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err, "msg-dump: id 6: the string field name is not valid UTF-8 (shown with U+FFFD)\n");
    EXPECT_NE(broken.out.find("\"name\":\"\xEF\xBF\xBD"), std::string::npos) << broken.out;
    const auto fine = MsgDump({"--id", "6", "--hex", "0a02c3a9"});
    EXPECT_EQ(fine.code, 0) << fine.err;
    EXPECT_EQ(fine.err, "");
}

TEST(MsgDumpCommand, ReportsBadInputWithWhereItFailed)
{
    // In 08 FF the last byte announces another that never comes, so the failure is placed at byte
    // 2, the end of the input. Hex positions count from 1: the G in 0G is character 2.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--id", "134", "--hex", "00"}, "msg-dump: no message class has id 134\n"},
        {{"--id", "1", "--hex", "08 FF"}, "msg-dump: id 1: malformed field at byte 2 of 2\n"},
        {{"--id", "1", "--hex", "0G"}, "msg-dump: --hex: not a hex digit at character 2\n"},
        {{"--id", "1", "--hex", "080"}, "msg-dump: --hex: odd number of hex digits\n"},
        {{"--id", "1", "--encode", "{"},
         "msg-dump: --encode: not valid JSON: line 1, column 2: syntax error while parsing object key - "
         "unexpected end of input; expected string literal\n"},
        {{"--id", "1", "--encode", R"({"opcode":1e999})"},
         "msg-dump: --encode: not valid JSON: number overflow parsing '1e999'\n"},
        {{"--id", "1", "--encode", R"({"opcode":"x"})"}, "msg-dump: id 1: opcode: wrong kind of value\n"},
    };
    for (const auto& [args, message] : cases)
    {
        SCOPED_TRACE(message);
        const auto run = MsgDump(args);
        EXPECT_NE(run.code, 0);
        // The whole error text is compared and the output must be empty, so a failed run prints no
        // partial result.
        EXPECT_EQ(run.err, message);
        EXPECT_EQ(run.out, "");
    }
}

// The lobby module is named on the command line: what is no module file is refused before a byte is
// read (1 GiB was read twice over before "bad magic"), the path and the cause named.
TEST(MsgDumpCommand, AModuleThatIsNoModuleFileIsRefusedUnreadNamingIt)
{
    dm::tests::TempFolder folder{"dm-msg-dump-module"};
    const auto module = folder / "hvmhf";
    for (const dm::tests::Hostile kind : dm::tests::kHostileSpecials)
    {
        dm::tests::Plant(kind, module);
        // The body 0801 is a well-formed field, leaving the module as the thing to refuse.
        const auto run = MsgDump({"--id", "300", "--hex", "0801", "--module", module.string()});
        EXPECT_NE(run.code, 0) << dm::tests::HostileName(kind);
        EXPECT_NE(run.err.find(module.string() + ": " + std::string(dm::tests::HostileCause(kind))),
                  std::string::npos)
            << run.err;
    }
}

}  // namespace
