#include "app/cli/BattleCommand.h"

#include "engine/platform/DataPaths.h"
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "core/log/BDebug.h"
#include "core/storage/LocalData.h"

#include "tables/core/CoreBlob.h"

#include "battle/entity/BattleUtil.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBots.h"
#include "battle/match/MatchMonsters.h"
#include "battle/match/MatchSnapshot.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

#include <CLI/CLI.hpp>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace dm::app
{

namespace
{

using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

// Input scripts are small hand-written texts; anything larger is refused before it is read.
constexpr std::size_t kMaxInputBytes = 8 * 1024 * 1024;
constexpr std::int64_t kMaxSteps = 15 * 60 * 60;

struct Options
{
    std::string match = "KingOfTheHill";
    bool team = false;
    std::uint32_t seed = 1;
    std::string input;
    std::int64_t steps = 0;
    bool trace = false;
    std::string png;
    std::int32_t every = 15;
    bool debugShapes = false;
    std::string levels = DM_SOURCE_LEVELS_DIR;
    std::string tables;
    std::string data;
    std::int32_t bots = 5;
    std::int32_t difficulty = 2;
    bool hard = false;
    bool refuseRevive = false;
    bool standIns = false;
    std::string texts = DM_SOURCE_TEXT_DIR;
};

struct Mode
{
    const char* name;
    MatchDefinition match;
};

constexpr Mode kModes[] = {
    {"KingOfTheHill", MatchDefinition::KingOfTheHill},
    {"LootExp", MatchDefinition::LootExp},
    {"Tutorial", MatchDefinition::Tutorial},
    {"Breakthrough", MatchDefinition::Breakthrough},
    {"BreakthroughTutorial", MatchDefinition::BreakthroughTutorial},
    {"Challenge", MatchDefinition::Challenge},
    {"HeroTrial", MatchDefinition::HeroTrial},
    {"TreasureZone", MatchDefinition::TreasureZone},
};

bool ReadFile(const std::string& path, std::size_t limit, std::string& text, std::string& error)
{
    engine::text::FileRead read = engine::text::ReadFile(path, limit);
    error = read.error;
    text = std::move(read.bytes);
    return static_cast<bool>(read);
}

std::string Hex(std::uint64_t v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

int RunBattle(const Options& o, std::ostream& out, std::ostream& err)
{
    const engine::platform::DataPaths paths = engine::platform::DataPaths::Defaults();
    const std::string tables =
        !o.tables.empty() ? o.tables : (paths.PackagedDataPath() / "Cfgs/totalm").string();
    std::string error;
    if (!LoadBattleTables(tables, error))
    {
        err << "drakmoor battle: " << error << '\n';
        return 2;
    }
    Quillmere::Core::LocalData::SetPersistentDataPath(!o.data.empty() ? std::filesystem::path(o.data)
                                                                      : paths.PersistentDataPath());

    LocalMatchDef def;
    def.match = MatchTypeOf(o.match);
    def.team = o.team || def.match == MatchDefinition::Tutorial;
    def.seed = o.seed;
    def.levelFolder = o.levels;
    def.maxSteps = o.steps;
    def.bots = o.bots;
    def.difficulty = o.difficulty;
    def.policy.acceptRevive = !o.refuseRevive;
    if (o.hard)
    {
        if (def.match != MatchDefinition::Breakthrough)
        {
            err << "drakmoor battle: --hard is for the Breakthrough mode only\n";
            return 2;
        }
        auto chapter =
            std::get<GamePlay::World::BreakthroughStaticInfo>(LocalMatch::SamplePve(def.match, o.seed));
        chapter.isDifficulty = true;
        def.pve = chapter;
    }
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
    if (!o.standIns && GamePlay::BattleUtil::IsPve(static_cast<int>(def.match)))
    {
        // Without their trees the monsters would only stand there.
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::path(o.texts) / "Designer", ec))
        {
            err << "drakmoor battle: " << engine::text::Printable(o.texts)
                << " holds no Designer folder of monster behaviour trees (see --texts, or --stand-ins)\n";
            return 2;
        }
        def.installers.push_back([texts = o.texts](GamePlay::BattleContext& context)
                                 { GamePlay::World::InstallMatchMonsters(context, texts); });
    }
    if (!o.input.empty())
    {
        std::string text;
        if (!ReadFile(o.input, kMaxInputBytes, text, error))
        {
            err << "drakmoor battle: " << error << '\n';
            return 2;
        }
        auto script = GamePlay::World::ParseInputScript(text, error);
        if (!script)
        {
            err << "drakmoor battle: " << engine::text::Printable(o.input) << ": " << error << '\n';
            return 2;
        }
        def.input = std::move(*script);
    }

    std::unique_ptr<GamePlay::World::MatchSnapshot> snapshot;
    if (!o.png.empty())
    {
        snapshot = std::make_unique<GamePlay::World::MatchSnapshot>(o.debugShapes);
        if (!snapshot->Open(o.png, error))
        {
            err << "drakmoor battle: " << error << '\n';
            return 2;
        }
        if (!o.debugShapes)
        {
            // The battle is drawn with its views only when frames are asked for.
            std::vector<std::string> problems;
            auto art = GamePlay::LoadBattleArt(paths.PackagedDataPath() / "Bundles", problems);
            for (const std::string& p : problems)
            {
                BDebug::LogWarning(p);
            }
            def.installers.push_back(snapshot->Installer(std::move(art)));
        }
    }
    LocalMatch match(def);
    if (!match.Prepare(error))
    {
        err << "drakmoor battle: " << error << '\n';
        return 2;
    }
    out << "match " << o.match << (def.team ? " in teams" : "") << ", seed " << o.seed << ", "
        << match.World()->playerControl->players.size() << " heroes\n";
    bool pngFailed = false;
    const auto snap = [&](std::int32_t step)
    {
        if (snapshot && !pngFailed && (step % o.every == 0))
        {
            if (!snapshot->Write(*match.World(), step, error))
            {
                err << "drakmoor battle: " << error << '\n';
                pngFailed = true;
            }
        }
    };
    // The world's hash is made each step only when traced.
    const LocalMatchResult r = o.trace ? match.Run(
                                             [&](std::int32_t step, std::uint64_t hash)
                                             {
                                                 out << "step " << step << " hash " << Hex(hash) << '\n';
                                                 snap(step);
                                             })
                                       : match.Run(std::function<void(std::int32_t)>(snap));
    if (!r.error.empty())
    {
        err << "drakmoor battle: " << r.error << '\n';
        return 1;
    }
    PrintMatchResult(r, out);
    if (snapshot)
    {
        out << "wrote " << snapshot->FramesWritten() << " frames to " << engine::text::Printable(o.png)
            << '\n';
    }
    return pngFailed ? 1 : 0;
}

}  // namespace

std::vector<std::string> MatchTypeNames()
{
    std::vector<std::string> names;
    for (const Mode& m : kModes)
    {
        names.emplace_back(m.name);
    }
    return names;
}

MatchDefinition MatchTypeOf(const std::string& name)
{
    for (const Mode& m : kModes)
    {
        if (name == m.name)
        {
            return m.match;
        }
    }
    return MatchDefinition::KingOfTheHill;
}

bool LoadBattleTables(const std::string& path, std::string& error)
{
    std::string bytes;
    if (!ReadFile(path, std::size_t{64} << 20, bytes, error))
    {
        return false;
    }
    // Checked whole before any record reads it: a damaged row is this error, not a failure mid-match.
    const auto loaded = dm::tables::LoadCoreBlob(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!loaded.ok())
    {
        error = engine::text::Printable(path) + ": " + loaded.error->Describe();
        return false;
    }
    return true;
}

void PrintMatchResult(const GamePlay::World::LocalMatchResult& r, std::ostream& out)
{
    out << "rank  hero      team  kills  deaths  score  mvp\n";
    for (const auto& row : r.rows)
    {
        char line[160];
        const char* team = row.team == 1 ? "blue" : row.team == 2 ? "red" : "-";
        std::snprintf(line, sizeof line, "%-5d %-9s %-5s %-6d %-7d %-6d %s\n", row.rank, row.name.c_str(),
                      team, row.kills, row.deaths, row.score, row.mvp ? "*" : "");
        out << line;
    }
    if (!r.resultEvent.empty())
    {
        out << "result " << r.resultEvent << ":";
        for (const std::int32_t v : r.resultArray)
        {
            out << ' ' << v;
        }
        out << '\n';
    }
    if (!r.modeEvent.empty())
    {
        out << "event " << r.modeEvent << '\n';
    }
    if (!r.pveEvent.empty())
    {
        const char* outcome = r.resultType > 0 ? "victory" : r.resultType < 0 ? "defeat" : "draw";
        out << "result " << r.pveEvent << ": " << outcome << ", intdata " << r.intdata << ", longdata "
            << r.longdata << ", booldata " << (r.booldata ? "true" : "false") << '\n';
        for (const std::string& line : r.details)
        {
            out << "  " << line << '\n';
        }
    }
    out << (r.ended ? "ended by its rules" : "stopped at the step cap") << " after " << r.steps << " steps\n";
    out << "hash " << Hex(r.hash) << '\n';
}

Subcommand BattleCommand()
{
    return {
        "battle",
        "Play a whole local match (against bots, or a PvE mode against monsters) on the sample arenas and "
        "print its result and world hash",
        [](CLI::App& command)
        {
            auto o = std::make_shared<Options>();
            command.add_option("--match", o->match, "Match type")
                ->check(CLI::IsMember(MatchTypeNames()))
                ->capture_default_str();
            command.add_flag("--team", o->team, "Play in two teams (the tutorial always does)");
            command.add_flag("--hard", o->hard, "Breakthrough: play the sample chapter's hard levels");
            command.add_flag("--refuse-revive", o->refuseRevive,
                             "Breakthrough: the local hero refuses the revive offer");
            command.add_flag("--stand-ins", o->standIns,
                             "PvE: plain stand-in monsters instead of the content's monsters");
            command
                .add_option(
                    "--texts", o->texts,
                    "Folder of the monsters' behaviour trees and abilities (Designer/, AbilitySystem/)")
                ->capture_default_str();
            command.add_option("--bots", o->bots, "Bots beside the local hero")
                ->check(CLI::Range(0, 15))
                ->capture_default_str();
            command
                .add_option("--difficulty", o->difficulty,
                            "The bots' AIDifficult row (sample rows: 1 easy, 2 medium, 3 hard, 4 impossible)")
                ->check(CLI::Range(1, 1000000))
                ->capture_default_str();
            command.add_option("--seed", o->seed, "Seed of the battle's random sources")
                ->capture_default_str();
            command
                .add_option("--input", o->input,
                            "Input frames of the local hero (JSON, see docs/battle-input.md)")
                ->check(InputFile());
            command
                .add_option("--steps", o->steps,
                            "Stop after this many logic steps (default: the match's end)")
                ->check(CLI::Range(std::int64_t{1}, kMaxSteps));
            command.add_flag("--trace", o->trace, "Print the world hash after every step");
            auto* png = command.add_option("--png", o->png, "Write top-down frames as PNG into this folder");
            command.add_option("--every", o->every, "With --png: one frame every N steps")
                ->check(CLI::Range(1, 100000))
                ->needs(png)
                ->capture_default_str();
            command
                .add_flag("--debug-shapes", o->debugShapes,
                          "With --png: top-down outlines instead of the views")
                ->needs(png);
            command.add_option("--levels", o->levels, "Folder of the arenas' level files")
                ->capture_default_str();
            command
                .add_option("--tables", o->tables, "The core table blob (default: the build's Cfgs/totalm)")
                ->check(InputFile());
            command
                .add_option("--data", o->data,
                            "Folder of the local records (default: the user's data folder)")
                ->check(DataFolder());
            return [o](std::ostream& out, std::ostream& err) { return RunBattle(*o, out, err); };
        }};
}

}  // namespace dm::app
