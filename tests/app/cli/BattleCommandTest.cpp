/*
 * Plays matches through the battle command and checks exit codes, printed results, logs, pictures,
 * event files and local records. SetUp compiles the tables into a scratch folder for each test;
 * Battle puts the needed paths in front of the test's own options and runs the command in this
 * process, while some tests start the built program instead. Much of it rests on repeatability:
 * the same options and seed must print the same text, so runs are compared with each other or with
 * fixed results. Exit code 1 stands for a run that went wrong on the way, 2 for input that is
 * turned down.
 */
#include "tables/content/ContentCompiler.h"

#include "tests/support/CommandRun.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/ResourceLog.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using dm::tests::RunDrakmoor;

// The battle command with the sample tables compiled into a scratch folder, the sample arenas and the
// local records in that folder.
class BattleCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> blob;
        // A failed ASSERT ends SetUp, and gtest then skips the test body, so no test plays without
        // its tables.
        ASSERT_TRUE(dm::tables::ContentCompiler::CompileStore(*dm::tables::ContentCompiler::FindStore("core"),
                                                              DM_CONTENT_TABLES_DIR, blob)
                        .ok());
        tables = (dir / "totalm").string();
        // The stream is a temporary that closes at the end of this statement, so the bytes have
        // left its buffer before the command opens the file.
        std::ofstream(tables, std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    }
    dm::tests::CommandRun Battle(std::vector<std::string> args)
    {
        // The test's options follow these defaults, so a test can give --data again and have its
        // own path used, as one of the bad input cases does. Runs within one test share the data
        // folder, and with it the log and the local records.
        args.insert(args.begin(),
                    {"battle", "--tables", tables, "--levels", std::string(DM_CONTENT_DIR) + "/levels",
                     "--data", (dir / "data").string()});
        return RunDrakmoor(args);
    }

    dm::tests::TempFolder dir{"battle_cli"};
    std::string tables;
};

TEST_F(BattleCommand, PrintsTheRowsTheResultArrayTheStepsAndTheHash)
{
    const auto r = Battle({"--match", "LootExp", "--team", "--seed", "7", "--steps", "30", "--trace"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("match LootExp in teams, seed 7, 6 heroes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rank  hero"), std::string::npos);
    EXPECT_NE(r.out.find("step 30 hash "), std::string::npos);
    EXPECT_NE(r.out.find("cut at --steps 30"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nhash "), std::string::npos);
    // The first output holds step hashes as well as the last one, so equal texts mean the two
    // matches agreed along the way and not just at the end. The second run also starts with the
    // data folder the first one left behind.
    const auto again = Battle({"--match", "LootExp", "--team", "--seed", "7", "--steps", "30", "--trace"});
    EXPECT_EQ(again.out, r.out);
}

// The client as a process leaves its match and HUD to the exit: what it prints, its exit code and its
// log are those of the run in this process, which tears everything down.
TEST_F(BattleCommand, AsAProcessItEndsWithTheSameResultAndAWholeLog)
{
    for (const char* match : {"Tutorial", "TreasureZone"})
    {
        const std::vector<std::string> args{"--match", match, "--seed", "3", "--steps", "40"};
        const auto here = Battle(args);
        ASSERT_EQ(here.code, 0) << here.err;
        // The same options that Battle gives, spelled out, but with another data folder: the log
        // read below can then only come from the child process.
        std::vector<std::string> line{"battle",
                                      "--tables",
                                      tables,
                                      "--levels",
                                      std::string(DM_CONTENT_DIR) + "/levels",
                                      "--data",
                                      (dir / "process").string()};
        line.insert(line.end(), args.begin(), args.end());
        const auto process = dm::tests::RunProcess(DM_DRAKMOOR, line, dir.Root());
        ASSERT_EQ(process.exitCode, 0) << process.err;
        // The two runs had different data folders, so equal output also means that no such path is
        // printed.
        EXPECT_EQ(process.out, here.out) << match;
        std::ifstream log(dir / "process" / "drakmoor-battle.log");
        std::stringstream text;
        text << log.rdbuf();
        // A line end in the file shows that log text got out of the process before it ended.
        EXPECT_NE(text.str().find('\n'), std::string::npos) << match << ": the log was written out";
    }
    // A match that cannot be prepared still ends with its code and its reason.
    const auto nobody = dir.Write("nobody.json", R"({"hero": 77, "frames": []})");
    // The script alone is enough to stop this run: it names a hero the command does not accept, so
    // the answer is 2 and the reason is on the error stream.
    const auto bad = dm::tests::RunProcess(
        DM_DRAKMOOR,
        {"battle", "--tables", tables, "--data", (dir / "process").string(), "--input", nobody.string()},
        dir.Root());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("names hero 77"), std::string::npos) << bad.err;
}

// Every mode drawn from the packaged art finds every resource it asks for: its log names none missing.
TEST_F(BattleCommand, EachModeDrawnFindsEveryResourceItAsksFor)
{
    for (const char* match : {"KingOfTheHill", "LootExp", "Tutorial", "Breakthrough", "BreakthroughTutorial",
                              "Challenge", "HeroTrial", "TreasureZone"})
    {
        // One data folder per mode, so each log covers a single match. The "-data" ending keeps it
        // apart from the pictures, which go to a folder with the bare match name.
        const auto data = dir / (std::string(match) + "-data");
        // With 40 steps and a picture every 40, each mode is drawn at step 0 and at step 40,
        // counted as in the frames test below.
        const auto run =
            dm::tests::RunProcess(DM_DRAKMOOR,
                                  {"battle", "--tables", tables, "--levels",
                                   std::string(DM_CONTENT_DIR) + "/levels", "--match", match, "--steps", "40",
                                   "--png", (dir / match).string(), "--every", "40", "--data", data.string()},
                                  dir.Root());
        ASSERT_EQ(run.exitCode, 0) << match << ": " << run.err;
        std::ifstream log(data / "drakmoor-battle.log");
        std::stringstream text;
        text << log.rdbuf();
        // Has to be checked along with the report: a log with nothing in it would name no missing
        // resource either.
        EXPECT_NE(text.str().find('\n'), std::string::npos) << match << ": the log was written out";
        EXPECT_EQ(dm::tests::MissingResourceReport(match, text.str()), "");
    }
}

// Each run's log replaces the last one's; a link in the log's place is replaced itself, and what it
// pointed to stays as it was.
TEST_F(BattleCommand, EachRunsLogReplacesTheLastOnesAndNeverWritesThroughALink)
{
    const auto data = dir / "data";
    const auto log = data / "drakmoor-battle.log";
    // Opens the path afresh on each call and follows links as any ordinary read does, which is why
    // the link itself is tested separately with is_symlink.
    const auto slurp = [](const std::filesystem::path& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // A small log is removed at once, a large one on a thread of its own: either way it is gone.
    for (const std::size_t lines : {std::size_t{1}, std::size_t{8000}})
    {
        std::string stale;
        for (std::size_t i = 0; i < lines; ++i)
        {
            stale += "stale line of an earlier run\n";
        }
        dir.Write("data/drakmoor-battle.log", stale);
        ASSERT_EQ(Battle({"--steps", "1"}).code, 0);
        EXPECT_EQ(slurp(log).find("stale line"), std::string::npos) << lines;
        EXPECT_NE(slurp(log).find('\n'), std::string::npos) << lines;
        // Checked as soon as the run returns, so a removal on another thread has to be finished by
        // then.
        EXPECT_FALSE(std::filesystem::exists(data / "drakmoor-battle.log.old")) << lines;
    }

    const auto kept = dir.Write("kept.txt", "not the log's\n");
    // create_symlink throws if the name is taken, so the log of the last run has to go first.
    std::filesystem::remove(log);
    std::filesystem::create_symlink(kept, log);
    ASSERT_EQ(Battle({"--steps", "1"}).code, 0);
    // The checks complete each other: the target keeps its text, the name is no longer a link, and
    // the file now there has a log in it.
    EXPECT_EQ(slurp(kept), "not the log's\n");
    EXPECT_FALSE(std::filesystem::is_symlink(log));
    EXPECT_NE(slurp(log).find('\n'), std::string::npos);
}

TEST_F(BattleCommand, PlaysTheLocalHeroAgainstTheBotsItIsGivenToTheEnd)
{
    // Three bots and the local hero make the 4 heroes expected below. No --steps is given, so the
    // match goes on until its own rules end it.
    const auto r = Battle({"--match", "KingOfTheHill", "--bots", "3", "--difficulty", "3", "--seed", "4"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("seed 4, 4 heroes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ended by its rules"), std::string::npos) << r.out;
    // The bots fight: someone killed someone.
    bool kill = false;
    std::istringstream rows(r.out);
    for (std::string line; std::getline(rows, line);)
    {
        int rank = 0;
        char name[32] = {};
        char number[8] = {};
        char team[8] = {};
        int kills = 0;
        // Result rows are picked out by their shape: all five fields must convert, the first as a
        // number, so the heading that starts with "rank" converts none and is passed over. The
        // widths 31 and 7 leave a byte for the terminator in buffers of 32 and 8.
        if (std::sscanf(line.c_str(), "%d %31s %7s %7s %d", &rank, name, number, team, &kills) == 5 &&
            kills > 0)
        {
            kill = true;
        }
    }
    EXPECT_TRUE(kill) << r.out;
}

// The result reads as a player's words, the same each run; the battle's event names stay in the log.
TEST_F(BattleCommand, PrintsTheResultInPlainWordsTheSameEachRun)
{
    // These results belong to their seeds, so a change to the tables or the battle's rules can
    // move them. Five bots and the player give the "of 6", and the line end after it makes sure
    // that nothing follows the rank.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--match", "Challenge", "--seed", "3"}, "result: victory, challenge won"},
        {{"--match", "KingOfTheHill", "--bots", "5", "--seed", "7"}, "result: defeat, ranked 2 of 6\n"},
    };
    for (const auto& [args, line] : cases)
    {
        SCOPED_TRACE(args[1]);
        const auto first = Battle(args);
        ASSERT_EQ(first.code, 0) << first.err;
        EXPECT_NE(first.out.find(line), std::string::npos) << first.out;
        EXPECT_EQ(first.out.find("_EVENT"), std::string::npos) << first.out;
        EXPECT_NE(first.out.find("ended by its rules"), std::string::npos) << first.out;
        // Plays on top of whatever records the first run saved; the printed text must not depend
        // on them.
        const auto second = Battle(args);
        EXPECT_EQ(first.out, second.out);
    }
}

// A run that did not play what it was given (content refused on the way) fails.
TEST_F(BattleCommand, ARefusedBehaviourTreeFailsTheRun)
{
    const std::filesystem::path texts = dir.Root() / "texts";
    // The broken tree goes into a copy, so the packaged texts stay whole for the other tests.
    std::filesystem::copy(DM_CONTENT_DIR "/assets/HotfixRes/TextAsset", texts,
                          std::filesystem::copy_options::recursive);
    // Valid JSON with a task type that does not exist: the text parses, and it is the tree that is
    // refused. The folder itself was accepted, so the exit code is 1, unlike the 2 for a --texts
    // folder without Designer.
    dir.Write("texts/Designer/SlimeBrain.bytes", R"({"root": {"type": "NoSuchTask"}})");
    const auto refused = Battle({"--match", "Challenge", "--seed", "3", "--texts", texts.string()});
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.err.find("behaviour tree refused: Designer/SlimeBrain"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("did not play the content it was given"), std::string::npos) << refused.err;
}

// A HUD panel given with --ui that the HUD cannot take is content given and not played, as a refused
// tree is: the run fails naming the file, however the file is broken, and never reads one through.
TEST_F(BattleCommand, ARefusedHudPanelFailsTheRunNamingIt)
{
    using dm::tests::Hostile;
    const std::filesystem::path ui = dir.Root() / "ui";
    std::filesystem::copy(DM_CONTENT_DIR "/ui", ui, std::filesystem::copy_options::recursive);
    const std::filesystem::path panel = ui / "Battle" / "BattleBaseUI.json";
    // Read before the first change, to be put back for the last run.
    const std::string whole = dir.Read(panel);
    for (const Hostile kind : dm::tests::kHostileFiles)
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        dm::tests::Plant(kind, panel, "name");
        const auto refused =
            Battle({"--match", "KingOfTheHill", "--seed", "7", "--steps", "30", "--ui", ui.string()});
        EXPECT_EQ(refused.code, 1) << refused.out << refused.err;
        EXPECT_NE(refused.err.find("the panel " + panel.string()), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("did not play the content it was given"), std::string::npos)
            << refused.err;
    }
    // It reads, and does not build as written: refused the same, the panel and the node named.
    const std::pair<std::string, std::string> mutants[] = {
        {R"({"name": "BattleBaseUI", "children": ["oops"]})",
         "BattleBaseUI/children[0]: node: expected an object"},
        {R"({"name": "BattleBaseUI", "widgets": [7]})", "BattleBaseUI: widget: expected an object"},
        {R"({"name": "BattleBaseUI", "widgets": [{"kind": true}]})",
         "BattleBaseUI: widget: expected an object"},
        {R"({"name": "BattleBaseUI", "children": [{"name": "x", "widgets": [{"kind": "Nope"}]}]})",
         "BattleBaseUI/x: unknown widget kind \"Nope\""},
    };
    // The message finds a node by its path: a child without a name goes by its place, as in
    // BattleBaseUI/children[0], and a named one by its name, as in BattleBaseUI/x. Each text
    // parses as JSON; what does not fit is a value's type or an unknown kind.
    for (const auto& [text, says] : mutants)
    {
        SCOPED_TRACE(text);
        // What the loop above left here may be no regular file, and writing to a pipe or through a
        // link would not replace it. Once it is removed, Write creates a plain file.
        std::filesystem::remove_all(panel);
        // Write takes a path inside the scratch folder, so the root is cut off again.
        dir.Write(panel.lexically_relative(dir.Root()), text);
        const auto refused =
            Battle({"--match", "KingOfTheHill", "--seed", "7", "--steps", "30", "--ui", ui.string()});
        EXPECT_EQ(refused.code, 1) << refused.out << refused.err;
        EXPECT_NE(refused.err.find("Battle/BattleBaseUI"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    }
    std::filesystem::remove_all(panel);
    dir.Write(panel.lexically_relative(dir.Root()), whole);
    // The control run: with the saved text back in place, the same copied folder and options give
    // 0, so the refusals above came from the panel and not from the copy.
    const auto played =
        Battle({"--match", "KingOfTheHill", "--seed", "7", "--steps", "30", "--ui", ui.string()});
    EXPECT_EQ(played.code, 0) << played.err;
}

TEST_F(BattleCommand, WritesTopDownFrames)
{
    const auto png = dir / "png";
    // Pictures are taken at multiples of --every, the start and the last step included: 20 steps
    // with one every 10 give 0, 10 and 20, padded to six digits in the file names.
    const auto r = Battle({"--seed", "2", "--steps", "20", "--png", png.string(), "--every", "10"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"step_000000.png", "step_000010.png", "step_000020.png"})
    {
        EXPECT_TRUE(std::filesystem::exists(png / name)) << name;
    }
}

TEST_F(BattleCommand, WritesTheLocalHerosBattleEventsAsJsonLinesAndPlaysTheSameMatch)
{
    // The script asks for a move, a throw, a dash and an attack. The level-up and the death looked
    // for at the end are not in it; they have to come out of the match played with seed 3.
    dir.Write("hero.json", R"({"frames": [{"step": 0, "move": [1, 0]},
        {"step": 10, "throw": [1, 0], "throwPress": true}, {"step": 40, "dash": true},
        {"step": 80, "attack": true}]})");
    const auto file = dir / "analytics.jsonl";
    const std::vector<std::string> match = {"--seed", "3", "--input", (dir / "hero.json").string()};
    auto args = match;
    args.insert(args.end(), {"--analytics", file.string()});
    const auto tracked = Battle(args);
    ASSERT_EQ(tracked.code, 0) << tracked.err;
    const auto plain = Battle(match);
    // Analytics only read the battle.
    const auto hash = [](const std::string& out) { return out.substr(out.rfind("\nhash "), 23); };
    EXPECT_EQ(hash(plain.out), hash(tracked.out));
    EXPECT_NE(tracked.out.find("analytics written to"), std::string::npos);

    std::ifstream in(file);
    std::vector<std::string> actions;
    std::size_t performance = 0;
    for (std::string line; std::getline(in, line);)
    {
        // With exceptions turned off, a line that is not JSON comes back as a discarded value, so
        // the failure can show the line itself.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        const auto& p = j["properties"];
        // Performance lines are counted and done with here. They carry no player_action, so the
        // checks further down do not apply to them.
        if (j["event"] == "app_performance")
        {
            ++performance;
            EXPECT_TRUE(p["fps"].is_number_integer()) << line;
            EXPECT_GT(p["system_memory_size"].get<int>(), 0) << line;
            EXPECT_FALSE(p.contains("player_action")) << line;
            continue;
        }
        // Just one other kind of event may appear in the file; any other name stops the test at
        // the line that holds it.
        ASSERT_EQ(j["event"], "battle_player_action") << line;
        actions.push_back(p["player_action"]);
        EXPECT_TRUE(p["battle_play_seconds"].is_number()) << line;
        EXPECT_EQ(p["player_position"].size(), 3u) << line;
        EXPECT_TRUE(p["power_info"].is_object()) << line;
        EXPECT_EQ(p["game_type"], "pvp") << line;
        EXPECT_TRUE(p.contains("room_id")) << line;
        if (p["player_action"] == "behit" || p["player_action"] == "hit")
        {
            EXPECT_TRUE(p["damage"].is_number()) << line;
            EXPECT_TRUE(p["hit_id"].is_number_integer()) << line;
        }
    }
    EXPECT_GE(performance, 1u);
    // Asks only that each action occurs at least once, not in which order or how often.
    for (const char* action : {"throw", "jump", "melee_attack", "inbattle_levelup", "dead"})
    {
        EXPECT_NE(std::find(actions.begin(), actions.end(), action), actions.end()) << action;
    }
}

TEST_F(BattleCommand, BadInputExitsWithTwoAndNamesTheProblem)
{
    dir.Write("bad.json", R"({"frames": [{"step": 0, "move": [2, 0]}]})");
    dir.Write("broken.json", R"({"frames": [)");
    dir.Write("nobody.json", R"({"hero": 77, "frames": []})");
    // The message is a piece of the expected text, often just the option's name. Difficulties fail
    // in two ways: 0 and "hard" are answered with the option, while 99 is held against the rows of
    // the table, so that answer needs the tables. Mode names are case-sensitive: "breakthrough" is
    // refused although Breakthrough is a mode.
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--match", "DeathMatch"}, "--match"},
        {{"--seed", "seven"}, "--seed"},
        {{"--steps", "0"}, "--steps"},
        {{"--input", (dir / "missing.json").string()}, "missing.json: no such file"},
        {{"--input", (dir / "bad.json").string()}, "\"move\" is out of range"},
        {{"--input", (dir / "broken.json").string()}, "broken.json"},
        {{"--input", (dir / "nobody.json").string()}, "nobody.json: the input script names hero 77"},
        {{"--every", "3"}, "--png"},
        {{"--bots", "16"}, "--bots"},
        {{"--bots", "-1"}, "--bots"},
        {{"--difficulty", "0"}, "--difficulty"},
        {{"--difficulty", "hard"}, "--difficulty"},
        {{"--match", "breakthrough"}, "--match"},
        {{"--match", "Challenge", "--hard"}, "for the Breakthrough mode only"},
        {{"--match", "Challenge", "--texts", (dir / "none").string()}, "holds no Designer folder"},
        {{"--difficulty", "99"},
         "--difficulty 99 names no row of the table \"AIDifficult\" (its rows: 1, 2, 3, 4)"},
        {{"--match", "Challenge", "--team"}, "--team is for the PvP modes"},
        {{"--match", "Breakthrough", "--bots", "3"}, "--bots is for the PvP modes"},
        {{"--match", "HeroTrial", "--difficulty", "3"}, "--difficulty is for the PvP modes"},
        {{"--analytics", (dir / "none" / "events.jsonl").string()}, "cannot be written"},
        {{"--data", dir.Write("records", "").string()}, "records: is a file, not a folder"},
    };
    // The file "records" exists by now, since dir.Write ran while the cases were being built. The
    // folder "none" is never created, and three checks depend on that.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const auto r = Battle(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Calls RunDrakmoor directly, because Battle would first pass a --tables path that exists.
    const auto r = RunDrakmoor({"battle", "--tables", (dir / "none").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("none: no such file"), std::string::npos) << r.err;
}

// A line of plain options ("--bots 2") is read without the parser; the same line with "--name=value"
// goes through the parser: both must run the same match or fail with the same message.
TEST_F(BattleCommand, APlainLineRunsAsItsParsedForm)
{
    const std::string missing = (dir / "missing.json").string();
    // Some lines play and others are refused, but no result is written down for either: the two
    // forms only have to agree. In a new line, a flag that takes no value must come last or before
    // another option, because the loop below takes any other next word as its value.
    const std::vector<std::vector<std::string>> lines = {
        {"--match", "HeroTrial", "--seed", "3", "--steps", "1"},
        {"--match", "KingOfTheHill", "--bots", "2", "--seed", "11", "--steps", "2", "--team", "--difficulty",
         "3", "--trace"},
        {"--match", "Breakthrough", "--hard", "--refuse-revive", "--steps", "1", "--stand-ins"},
        {"--match", "TreasureZone", "--no-hud", "--steps", "3", "--seed", "999999999"},
        {"--bots", "16", "--steps", "1"},
        {"--match", "DeathMatch", "--steps", "1"},
        {"--every", "3", "--steps", "1"},
        {"--steps", "0"},
        {"--steps", "54001"},
        {"--seed", "010", "--steps", "1"},
        {"--seed", "4294967295", "--steps", "1"},
        {"--steps", "1", "--steps", "2"},
        {"--input", missing, "--steps", "1"},
        {"--steps", "1", "--match"},
        {"--difficulty", "-1", "--steps", "1"},
        {"--match", "TreasureZone", "--bots", "0", "--steps", "1"},
    };
    for (const auto& line : lines)
    {
        std::vector<std::string> parsed;
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            // A word counts as a value unless it starts with two dashes. So "--difficulty -1"
            // becomes "--difficulty=-1", "--team" in front of "--difficulty" stays alone, and a
            // "--match" at the end stays without its value in both forms.
            const bool takesValue = i + 1 < line.size() && !line[i + 1].starts_with("--");
            parsed.push_back(takesValue ? line[i] + "=" + line[i + 1] : line[i]);
            // Steps over the value just joined, so it is not added again as a word of its own.
            i += takesValue ? 1 : 0;
        }
        std::string shown;
        for (const std::string& word : parsed)
        {
            shown += word + " ";
        }
        SCOPED_TRACE(shown);
        const auto a = Battle(line);
        const auto b = Battle(parsed);
        EXPECT_EQ(a.code, b.code) << a.err << b.err;
        EXPECT_EQ(a.out, b.out);
        // Refusals must be worded alike, so a message changed on one of the two ways has to change
        // on the other.
        EXPECT_EQ(a.err, b.err);
    }
}

// A run that gives no result of the match's own is a failed run, even when the world stepped well.
TEST_F(BattleCommand, AMatchWithoutItsOwnResultFailsTheRun)
{
    // A script that stops before the chapter's end: the hero stands and nothing ends the match.
    dir.Write("still.json", R"({"frames": []})");
    // No --steps is given, so only the command's own limit of 18000 steps stops this run. The
    // input was accepted, which makes the answer 1 and not 2.
    const auto idle =
        Battle({"--match", "Breakthrough", "--seed", "3", "--input", (dir / "still.json").string()});
    EXPECT_EQ(idle.code, 1) << idle.out;
    EXPECT_NE(idle.err.find("did not end by its rules within 18000 steps"), std::string::npos) << idle.err;
    // A cap that was asked for is no failure.
    const auto capped = Battle({"--match", "Challenge", "--seed", "3", "--steps", "30"});
    EXPECT_EQ(capped.code, 0) << capped.err;
    EXPECT_NE(capped.out.find("cut at --steps 30"), std::string::npos) << capped.out;
}

// A cap cuts the hero trial as it cuts every match: a short run is its start, and only its end (its
// player leaving, a minute in) counts a match in the local record.
TEST_F(BattleCommand, ACapCutsTheHeroTrialAndOnlyItsEndIsRecorded)
{
    // Each test has a folder of its own, so this file cannot be left over from another one.
    // Whether it exists tells if a match was counted.
    const auto record = dir / "data" / "storage" / "matchrecord.txt";
    const auto cut = Battle({"--match", "HeroTrial", "--seed", "3", "--steps", "30"});
    ASSERT_EQ(cut.code, 0) << cut.err;
    EXPECT_NE(cut.out.find("cut at --steps 30"), std::string::npos) << cut.out;
    EXPECT_FALSE(std::filesystem::exists(record));
    // Without a cap the trial reaches its end. Its minute is 900 steps, which makes 15 steps a
    // second.
    const auto whole = Battle({"--match", "HeroTrial", "--seed", "3"});
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_NE(whole.out.find("ended by its rules after 900 steps"), std::string::npos) << whole.out;
    // A fixed hash, where other tests compare runs with each other. A change to rules or tables
    // that alters what is hashed shows up here even if the trial still takes 900 steps, and this
    // text then has to be updated on purpose.
    EXPECT_NE(whole.out.find("hash a23d16595c1ba5f9"), std::string::npos) << whole.out;
    std::ifstream in(record);
    const auto saved = nlohmann::json::parse(in);
    // One and not two, though two trials were started in this data folder: the cut run added
    // nothing. The count of defeats stays at 0, so the player leaving is not taken as a defeat.
    EXPECT_EQ(saved.at("completeCount"), 1);
    EXPECT_EQ(saved.at("defeatedCount"), 0);
}

}  // namespace
