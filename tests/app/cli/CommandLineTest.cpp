#include "tables/blob/BlobStore.h"
#include "tables/content/ContentCompiler.h"

#include "tests/support/CommandRun.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using dm::tests::CommandRun;
using dm::tests::RunDrakmoor;

TEST(CommandLine, VersionPrintsTheProgramNameAndExitsZero)
{
    CommandRun o = RunDrakmoor({"--version"});
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("drakmoor "), std::string::npos);
}

TEST(CommandLine, BadLinesAreUsageErrorsWithExitCodeTwo)
{
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"no-such-command"}, std::vector<std::string>{"--no-such-flag"},
          std::vector<std::string>{}})
    {
        CommandRun o = RunDrakmoor(line);
        EXPECT_EQ(o.code, 2) << (line.empty() ? "(empty)" : line.front());
        EXPECT_NE(o.err.find("drakmoor"), std::string::npos);
    }
}

TEST(CommandLine, EveryCommandGroupSaysWhatItHolds)
{
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"ability", "--help"}})
    {
        CommandRun o = RunDrakmoor(line);
        EXPECT_EQ(o.code, 0);
        // A group without a description lists as its bare name.
        std::istringstream lines{o.out};
        for (std::string text; std::getline(lines, text);)
        {
            std::istringstream words{text};
            std::string first;
            std::string second;
            words >> first >> second;
            EXPECT_FALSE(!first.empty() && first[0] != '-' && second.empty() && text.starts_with("  "))
                << "\"" << text << "\"";
        }
    }
}

TEST(CommandLine, AMisspeltCommandNamesTheNearestOne)
{
    struct Case
    {
        std::vector<std::string> line;
        const char* says;
    };
    const Case cases[] = {
        {{"batle"}, "unknown command \"batle\"; did you mean \"battle\"?"},
        {{"contnet", "tables"}, "unknown command \"contnet\"; did you mean \"content\"?"},
        {{"content", "dumpp", "x"}, "content: unknown command \"dumpp\"; did you mean \"dump\"?"},
        {{"ability", "add", "evnt", "f", "OnSpellStart"},
         "ability add: unknown command \"evnt\"; did you mean \"event\"?"},
        {{"xyzzy"}, "unknown command \"xyzzy\"\n"},
    };
    for (const Case& c : cases)
    {
        const CommandRun o = RunDrakmoor(c.line);
        EXPECT_EQ(o.code, 2) << c.line.front();
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

TEST(CommandLine, AValueThatShouldBeANumberSaysItIsNotOne)
{
    struct Case
    {
        std::vector<std::string> line;
        const char* says;
    };
    const Case cases[] = {
        {{"battle", "--steps", "abc"}, "--steps: \"abc\" is not a number"},
        {{"battle", "--steps", "1.5"}, "--steps: \"1.5\" is not a whole number"},
        {{"battle", "--seed", "-3"}, "--seed: \"-3\" is below 0"},
        {{"engine-demo", "--frames", "many"}, "--frames: \"many\" is not a number"},
        {{"run", "--max-seconds", "soon"}, "--max-seconds: \"soon\" is not a number"},
        {{"battle", "--bots", "two"}, "--bots: \"two\" is not a number"},
    };
    for (const Case& c : cases)
    {
        const CommandRun o = RunDrakmoor(c.line);
        EXPECT_EQ(o.code, 2) << c.says;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

// Every path a command line names: one that is missing, or of the wrong kind, or a device that never
// ends, a FIFO no one writes or a 2 GiB file, is a bad command line (2) that names the path and what is
// wrong, whatever the subcommand.
TEST(CommandLine, BadPathsGiveTheSameExitCodeAndSaySoInEveryCommand)
{
    const dm::tests::TempFolder dir("cli_paths");
    const std::string file = dir.Write("file.json", "{}").string();
    const std::string folder = dir.Root().string();
    const std::string missing = (dir / "missing").string();
    const std::string out = (dir / "out.png").string();
    enum Kind
    {
        File,    // a file is read: a folder, a device or a FIFO is wrong
        Folder,  // a folder is read: a file is wrong
    };
    struct Case
    {
        std::function<std::vector<std::string>(const std::string&)> line;
        Kind kind;
        bool readWhole;  // the file is read whole, so a device, a FIFO or 2 GiB is refused on sight
    };
    const std::string fifo = (dir / "fifo").string();
    const std::string sparse = (dir / "sparse.json").string();
    dm::tests::Plant(dm::tests::Hostile::Fifo, fifo);
    dm::tests::Plant(dm::tests::Hostile::Sparse, sparse);
    const Case cases[] = {
        {[](const std::string& p) {
             return std::vector<std::string>{"battle", "--participants", p};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"run", "--script", p};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"battle", "--input", p};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"battle", "--tables", p};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"play", "--tables", p};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"run", "--content", p};
         },
         Folder, false},
        {[](const std::string& p) {
             return std::vector<std::string>{"content", "tables", "--source", p};
         },
         Folder, false},
        {[](const std::string& p) {
             return std::vector<std::string>{"content", "dump", p, "--table", "T"};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"content", "validate", p};
         },
         File, true},
        {[&](const std::string& p) {
             return std::vector<std::string>{"content", "gameconfig", p, out};
         },
         File, true},
        // A key is a few hundred bytes: a device, a FIFO or 2 GiB is no key, refused before it is read.
        {[&](const std::string& p)
         {
             return std::vector<std::string>{
                 "content", "gameconfig", DM_CONTENT_DIR "/config/gameconfig.json", out, "--key", p};
         },
         File, true},
        {[&](const std::string& p)
         { return std::vector<std::string>{"content", "pack", DM_CONTENT_DIR, out, "--key", p}; },
         File, true},
        {[&](const std::string& p) {
             return std::vector<std::string>{"content", "pack", p, out};
         },
         Folder, false},
        {[](const std::string& p) {
             return std::vector<std::string>{"content", "verify", p};
         },
         Folder, false},
        {[](const std::string& p) {
             return std::vector<std::string>{"physics-dump", p};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"level-dump", p};
         },
         File, false},
        {[](const std::string& p)
         { return std::vector<std::string>{"msg-dump", "--id", "1", "--hex", "00", "--module", p}; },
         File, false},
        {[&](const std::string& p) {
             return std::vector<std::string>{"ui-preview", p, "--png", out};
         },
         File, true},
        {[](const std::string& p) {
             return std::vector<std::string>{"ability", "check", p};
         },
         File, false},
        {[](const std::string& p) {
             return std::vector<std::string>{"ability", "tree", p};
         },
         File, false},
    };
    for (const Case& c : cases)
    {
        const std::string name = c.line("")[0] + " " + c.line("")[1];
        const CommandRun gone = RunDrakmoor(c.line(missing));
        EXPECT_EQ(gone.code, 2) << name << ": " << gone.err;
        EXPECT_NE(gone.err.find(missing + ": no such"), std::string::npos) << name << ": " << gone.err;
        if (c.kind == Folder)
        {
            const CommandRun wrong = RunDrakmoor(c.line(file));
            EXPECT_EQ(wrong.code, 2) << name << ": " << wrong.err;
            EXPECT_NE(wrong.err.find(file + ": is a file, not a folder"), std::string::npos)
                << name << ": " << wrong.err;
            continue;
        }
        if (name != "ability check")  // a folder of abilities is what check takes
        {
            const CommandRun wrong = RunDrakmoor(c.line(folder));
            EXPECT_EQ(wrong.code, 2) << name << ": " << wrong.err;
            EXPECT_NE(wrong.err.find(": is a folder, not a file"), std::string::npos)
                << name << ": " << wrong.err;
        }
        if (c.readWhole)
        {
            const std::pair<std::string, std::string> hostile[] = {
                {"/dev/zero", "/dev/zero: is not a regular file"},
                {fifo, fifo + ": is not a regular file"},
                {sparse, sparse + ": larger than"},
            };
            for (const auto& [path, says] : hostile)
            {
                const CommandRun refused = RunDrakmoor(c.line(path));
                EXPECT_EQ(refused.code, 2) << name << ": " << refused.err;
                EXPECT_NE(refused.err.find(says), std::string::npos) << name << ": " << refused.err;
            }
        }
    }
    // A data folder is made when it is missing, but a file there would leave every record unsaved.
    for (const char* command : {"battle", "play", "run"})
    {
        const CommandRun wrong = RunDrakmoor({command, "--data", file});
        EXPECT_EQ(wrong.code, 2) << command << ": " << wrong.err;
        EXPECT_NE(wrong.err.find(file + ": is a file, not a folder"), std::string::npos)
            << command << ": " << wrong.err;
    }
}

// A second value under one key would silently replace the first (a second "frames" would drop a whole
// input script): every reader of outside JSON refuses it, naming the key.
TEST(CommandLine, EveryReaderOfOutsideJsonRefusesAKeyGivenTwice)
{
    const dm::tests::TempFolder dir("cli_twice");
    std::string level = dir.Read(std::filesystem::path(DM_CONTENT_DIR) / "levels/Cave1.json");
    level.insert(level.find('{') + 1, "\"name\": \"twice\",");
    dir.Write("tables/Item.json", R"([{"ID": 1, "ID": 2}])");
    const std::string out = (dir / "out").string();
    struct Case
    {
        const char* reader;
        std::vector<std::string> line;
    };
    const Case cases[] = {
        {"battle input script",
         {"battle", "--input",
          dir.Write("input.json", R"({"frames": [{"step": 0, "move": [1, 0]}], "frames": []})").string()}},
        {"level file", {"level-dump", dir.Write("level.json", level).string()}},
        {"physics scene",
         {"physics-dump", dir.Write("scene.json", R"({"bodies": [], "bodies": []})").string()}},
        {"panel",
         {"ui-preview", dir.Write("panel.json", R"({"name": "a", "name": "b"})").string(), "--png",
          out + ".png"}},
        {"table source", {"content", "tables", "--source", (dir / "tables").string(), "--out", out}},
        {"ability", {"ability", "check", dir.Write("Twice.bytes", R"({"name": "a", "name": "b"})").string()}},
        {"channel configuration",
         {"content", "gameconfig", dir.Write("config.json", R"({"appId": "a", "appId": "b"})").string(),
          out}},
        {"message JSON", {"msg-dump", "--id", "1", "--encode", R"({"a": 1, "a": 2})"}},
    };
    for (const Case& c : cases)
    {
        const CommandRun o = RunDrakmoor(c.line);
        EXPECT_NE(o.code, 0) << c.reader;
        EXPECT_NE((o.out + o.err).find("appears twice"), std::string::npos)
            << c.reader << ": " << o.out << o.err;
    }
}

// A core blob whose rows do not all decode is refused when it is loaded, with its error and the exit code
// of bad input, instead of failing inside the match (which nothing there catches).
TEST(CommandLine, ABattleRefusesACoreBlobWhoseRowsDoNotDecode)
{
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(dm::tables::ContentCompiler::CompileStore(*dm::tables::ContentCompiler::FindStore("core"),
                                                          DM_CONTENT_TABLES_DIR, blob)
                    .ok());
    dm::tables::BlobStore probe;
    ASSERT_TRUE(probe.Load(blob).ok());
    const auto character =
        static_cast<std::size_t>(probe.GetReadStartPos("Character", probe.GetIdList("Character").front()));
    blob[character + 4] = 0x7F;  // the length of its second column, a text, past the blob's end
    const dm::tests::TempFolder dir("cli_blob");
    const std::string file = dir.Write("totalm", std::string(blob.begin(), blob.end())).string();
    const CommandRun o = RunDrakmoor({"battle", "--tables", file, "--steps", "5"});
    EXPECT_EQ(o.code, 2) << o.out << o.err;
    EXPECT_NE(o.err.find("table \"Character\""), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("hash "), std::string::npos) << "no match is played: " << o.out;
}

}  // namespace
