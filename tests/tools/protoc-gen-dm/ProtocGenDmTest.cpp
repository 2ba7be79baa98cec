/*
 * Runs the real protoc with the plugin on small schemas and checks its exit status, its messages
 * and the files it writes. RunPlugin does the work for all the tests: it writes the schema to a
 * folder of its own, runs the command, and gathers output and files before deleting the folder.
 * The tests then cover schemas and parameters that must be refused, the field kinds that must be
 * accepted, the forward header, and the splitting of definitions over several sources.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Runs protoc with our plugin on small schemas the contract has no form for, and on schemas that
// break the id rules: each must fail the build with a message naming the culprit.
namespace
{

struct Outcome
{
    // The wait status from pclose, not a plain exit code: 0 means protoc succeeded, and -1 also
    // stands for a command that could not be started.
    int status;
    std::string output;
    std::map<std::string, std::string> files;  // what the plugin wrote, by name
};

// The schema is given without its first lines, since syntax, package and import are put in front
// of it here. The parameter is handed to the plugin as it stands and may be empty.
Outcome RunPlugin(const std::string& schema, const std::string& parameter)
{
    namespace fs = std::filesystem;
    // One folder per test and process, since ctest runs them side by side and other runs may share
    // the temporary folder.
    const fs::path dir =
        fs::path(testing::TempDir()) /
        (std::string("protoc-gen-dm-") + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
         std::to_string(getpid()));
    // The output folder has to exist beforehand: protoc does not create it, and the listing below
    // would throw without it.
    fs::create_directories(dir / "out");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before protoc reads it.
    std::ofstream(dir / "case.proto") << "syntax = \"proto3\";\npackage Case;\nimport \"dm_options.proto\";\n"
                                      << schema;
    // The parameter goes before the colon of --dm_out and the output folder after it. Errors are
    // redirected into standard output because popen reads just that stream, and the refusal
    // messages are what the tests look for.
    const std::string command = std::string(DM_PROTOC) + " --plugin=protoc-gen-dm=" + DM_PLUGIN +
                                " --dm_out=" + parameter + ":" + (dir / "out").string() + " -I" +
                                DM_PROTO_DIR + " -I" + dir.string() + " -I" + DM_PROTOBUF_INCLUDE + " " +
                                (dir / "case.proto").string() + " 2>&1";
    Outcome outcome{0, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    // A line longer than the buffer arrives in several pieces, which join up again here. Reading
    // to the end first also keeps protoc from blocking on a full pipe.
    while (pipe != nullptr && fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    {
        outcome.output += buffer.data();
    }
    // pclose waits for protoc to exit, so the files read below are finished.
    outcome.status = pipe == nullptr ? -1 : pclose(pipe);
    for (const auto& entry : fs::directory_iterator(dir / "out"))
    {
        std::ifstream in(entry.path());
        outcome.files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    // With an error code, a failed clean-up does not throw and so cannot replace the result of the
    // test.
    fs::remove_all(dir, ignored);
    return outcome;
}

struct RefusedCase
{
    const char* name;
    const char* schema;
    const char* parameter;
    const char* message;
};

TEST(ProtocGenDm, RefusesSchemasOutsideTheContract)
{
    // The cases fall into four groups: field kinds, accessor names, message ids and plugin
    // parameters. Each message is a fragment to be found anywhere in the output, so the wording
    // around it may change.
    const std::vector<RefusedCase> cases = {
        {"enumeration", "enum Kind { A = 0; }\nmessage M { Kind k = 1; }\n", "",
         "enumerations stay C++ constants"},
        {"map", "message M { map<int32, int32> m = 1; }\n", "", "maps, oneofs and optional fields"},
        {"oneof", "message M { oneof o { int32 a = 1; } }\n", "", "maps, oneofs and optional fields"},
        {"optional", "message M { optional int32 a = 1; }\n", "", "maps, oneofs and optional fields"},
        {"unsigned", "message M { uint32 a = 1; }\n", "", "is not part of the message contract"},
        {"repeated bool", "message M { repeated bool a = 1; }\n", "",
         "only int32, int64, string and record lists"},
        {"accessor clash", "message M { int32 name = 1; int32 setName = 2; }\n", "",
         "accessor 'SetName' clashes"},
        {"property named like a contract member", "message M { int32 clear = 1; }\n", "",
         "accessor 'Clear' clashes"},
        {"property named like the fields record", "message M { int32 fields = 1; }\n", "",
         "accessor 'Fields' clashes"},
        {"lobby id in a core library", "message M { option (dm.msg_id) = 164; }\n", "factory=core",
         "Case.M has id 164, which the core factory does not make"},
        {"message without an id in a factory library", "message M { int32 a = 1; }\n", "factory=lobby",
         "Case.M has no (dm.msg_id) option"},
        {"id given twice",
         "message A { option (dm.msg_id) = 200; }\nmessage B { option (dm.msg_id) = 200; }\n",
         "mode=factory,factory=lobby", "message id 200 is given to both Case.A and Case.B"},
        {"unknown factory", "message M { }\n", "factory=both", "factory must be core or lobby"},
        {"no parts", "message M { }\n", "parts=0", "parts must be a whole number from 1 to 64, not '0'"},
        {"parts not a number", "message M { }\n", "parts=two", "parts must be a whole number"},
        {"too many parts", "message M { }\n", "parts=65", "parts must be a whole number"},
    };
    for (const auto& c : cases)
    {
        // Adds the case's name to the failure messages, since all cases share the same two checks.
        SCOPED_TRACE(c.name);
        const auto outcome = RunPlugin(c.schema, c.parameter);
        EXPECT_NE(outcome.status, 0);
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
}

TEST(ProtocGenDm, AcceptsEveryKindOfTheContract)
{
    // Leaf has no id and is still accepted, because no factory is named in the parameter; the case
    // with factory=lobby above refuses such a message.
    const auto outcome = RunPlugin(
        "message Leaf { int32 v = 1; }\n"
        "message M { option (dm.msg_id) = 300; int32 a = 1; int64 b = 2; bool c = 3; float d = 4; double e = "
        "5;\n"
        "  string f = 6; bytes g = 7; Leaf h = 8; repeated int32 i = 9; repeated int64 j = 10;\n"
        "  repeated string k = 11; repeated Leaf l = 12; string s = 13 [(dm.secret) = true]; }\n",
        "");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

TEST(ProtocGenDm, NamesEveryClassOfTheFileInItsForwardHeader)
{
    const auto outcome = RunPlugin("message Leaf { int32 v = 1; }\nmessage M { Leaf l = 1; }\n", "");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // Asserted before the lookup, as at() throws on a name that is not there.
    ASSERT_EQ(outcome.files.count("case.dm.fwd.h"), 1u);
    const std::string& forward = outcome.files.at("case.dm.fwd.h");
    EXPECT_NE(forward.find("namespace Case\n{\n\nclass Leaf;\nclass M;\n\n}"), std::string::npos) << forward;
    // Names only: a header that includes it pulls in neither the runtime nor another file's classes.
    EXPECT_EQ(forward.find("#include"), std::string::npos) << forward;
}

// The definitions of a source, without the lines every source opens and closes with.
std::string Definitions(const std::string& source)
{
    // The first such opening is taken as the start of the namespace body, and the last closing
    // comment as its end.
    const std::string open = "{\n\n";
    const auto begin = source.find(open);
    const auto end = source.rfind("}  // namespace");
    // Text without both marks gives an empty string. Otherwise, with the opening at 40 and the
    // closing at 100, the result is the 57 characters from 43 on.
    return begin == std::string::npos || end == std::string::npos
               ? std::string()
               : source.substr(begin + open.size(), end - begin - open.size());
}

TEST(ProtocGenDm, SplitsTheDefinitionsIntoThePartsAskedForEachClassOnceInOrder)
{
    // Five messages for three parts, so the classes cannot be shared out evenly.
    const std::string schema =
        "message A { int32 count = 1; string title = 2; }\nmessage B { repeated int64 stamps = 1; }\n"
        "message C { A head = 1; repeated A rest = 2; }\nmessage D { bool on = 1; double rate = 2; }\n"
        "message E { repeated string tags = 1; bytes blob = 2; }\n";
    const auto whole = RunPlugin(schema, "");
    const auto split = RunPlugin(schema, "parts=3");
    ASSERT_EQ(whole.status, 0) << whole.output;
    ASSERT_EQ(split.status, 0) << split.output;

    // The first part keeps the plain name and the others are numbered from 1, so three parts end
    // at case.2.dm.cc. The header does not depend on the number of parts.
    EXPECT_EQ(whole.files.count("case.1.dm.cc"), 0u);
    EXPECT_EQ(split.files.count("case.3.dm.cc"), 0u);
    EXPECT_EQ(split.files.at("case.dm.h"), whole.files.at("case.dm.h"));
    std::string joined;
    // The parts are read in this order because their joined text is compared with the unsplit
    // source: a class lost, repeated or moved makes the two differ.
    for (const char* name : {"case.dm.cc", "case.1.dm.cc", "case.2.dm.cc"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(split.files.count(name), 1u);
        const std::string definitions = Definitions(split.files.at(name));
        // The joined text would still match if one part were empty, so each part is checked for a
        // class here.
        EXPECT_NE(definitions.find("::Parser{}"), std::string::npos) << "a part defines no class";
        joined += definitions;
    }
    EXPECT_EQ(joined, Definitions(whole.files.at("case.dm.cc")));
}

}  // namespace
