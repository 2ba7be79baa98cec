/*
 * Plays a local match in a window and reports how it went. The subcommand parses into Options, and
 * RunPlay does the rest in one pass: it checks size, tables and folders, opens the window, builds
 * sound, HUD and session, adds them to a LocalMatchDef, then prepares and runs the match.
 * PlaySession supplies the frames through def.nextFrame and shows the result afterwards. The order
 * of locals matters, since the match's installers refer to objects that must outlive it. Exit code
 * 2 means the match could not be set up; 1 means the window, the match, the screenshot or the
 * report failed.
 */
#include "app/cli/PlayCommand.h"

#include "engine/platform/DataPaths.h"
#include "engine/platform/LogConsole.h"
#include "engine/platform/MixerAudioSink.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/World.h"
#include "engine/text/Printable.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/storage/LocalData.h"
#include "core/storage/LocalStorage.h"
#include "core/util/GameOptions.h"

#include "battle/entity/BattleUtil.h"
#include "battle/frames/MatchSnapshot.h"
#include "battle/hud/host/BattleHud.h"
#ifdef DM_GM_CONSOLE
#include "battle/hud/cheats/UIBattleTestBar.h"
#endif
#include "battle/match/LocalMatch.h"
#include "battle/scenario/MatchContent.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "ui/text/UiTerms.h"

#include "app/cli/BattleCommand.h"
#include "app/cli/HudDesktop.h"
#include "app/cli/PlaySession.h"
#include "app/cli/PlaySounds.h"
#include "app/settings/AudioMgr.h"
#include "app/settings/ControlSettings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace dm::app
{

namespace
{

// 54000, the largest value --steps accepts.
constexpr std::int64_t kMaxSteps = 15 * 60 * 60;
// Largest width or height in pixels that ParseSize accepts.
constexpr int kMaxSide = 16384;

// The initial values are the defaults of the options. The DM_ macros are string literals supplied
// by the build, which is why Audio.json can be joined to one by mere adjacency.
struct Options
{
    std::string match = "KingOfTheHill";
    bool team = false;
    // This and difficultyGiven are filled from the parser's counts just before the run, because
    // the value alone cannot tell a typed 5 from the default 5.
    bool botsGiven = false;
    bool difficultyGiven = false;
    std::uint32_t seed = 1;
    std::int32_t bots = 5;
    std::int32_t difficulty = 2;
    std::string size = "1280x720";
    bool fullscreen = false;
    std::string report;
    std::string screenshot;
    // 0 stands for no limit given; a typed value starts at 1.
    std::int64_t steps = 0;
    // Empty data and tables are replaced in RunPlay by the locations from DataPaths.
    std::string data;
    std::string tables;
    std::string levels = DM_SOURCE_LEVELS_DIR;
    std::string texts = DM_SOURCE_TEXT_DIR;
    std::string audioTable = DM_SOURCE_TABLES_DIR "/Audio.json";
    std::string ui = DM_SOURCE_UI_DIR;
    std::string language = "English";
    bool standIns = false;
};

// Writes width and height only on success, so a refused text leaves the caller's values alone.
bool ParseSize(const std::string& text, int& width, int& height)
{
    int w = 0;
    int h = 0;
    char x = 0;
    char rest = 0;
    // Exactly three conversions must succeed. "1280x720" gives 1280, x and 720; "1280x720p" also
    // fills rest, which makes four and is refused, and "1280x" stops at two.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 ||
        h < 1 || w > kMaxSide || h > kMaxSide)
    {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Sixteen lower-case digits with leading zeros: 255 becomes 00000000000000ff. As text, a 64-bit
// value keeps its full precision in JSON readers that hold numbers as doubles.
std::string Hex(std::uint64_t v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Binds a scene for the managers that live in one (the audio manager) while a run lasts.
class BoundScene
{
public:
    BoundScene() : previous_(Quillmere::Core::SceneWorld::TryGet())
    {
        // The address of world_ is handed out here, so the object must stay where it is; copying
        // is deleted below.
        Quillmere::Core::SceneWorld::Bind(&world_);
    }
    ~BoundScene()
    {
        // Must come first: the manager lives in world_, which is still bound here and is destroyed
        // only after this body ends.
        AudioMgr::DestroyInstance();
        Quillmere::Core::SceneWorld::Bind(previous_);
    }
    BoundScene(const BoundScene&) = delete;
    BoundScene& operator=(const BoundScene&) = delete;

private:
    engine::scene::World world_;
    // What was bound before this object, put back by the destructor.
    engine::scene::World* previous_;
};

// Keeps the order of the match's rows. Starting from json::array() makes a result without rows []
// and not null.
nlohmann::json RowsJson(const GamePlay::World::LocalMatchResult& r)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : r.rows)
    {
        rows.push_back({{"rank", row.rank},
                        {"guid", row.guid},
                        {"name", row.name},
                        {"team", row.team},
                        {"kills", row.kills},
                        {"deaths", row.deaths},
                        {"score", row.score},
                        {"alive", row.alive}});
    }
    return rows;
}

// The local result: Victory (1), Defeat (-1) or Draw (0), as the PvP result array or the PvE match has it.
std::int32_t LocalResult(const GamePlay::World::LocalMatchResult& r, bool pve)
{
    if (pve)
    {
        return r.resultType;
    }
    // The entry at index 1 is the local one; an array too short to have it counts as a draw.
    return r.resultArray.size() > 1 ? r.resultArray[1] : 0;
}

// Only the sign matters, and PvP results use the same PVE_ terms: 1 gives PVE_WIN, -1 gives
// PVE_LOSE and 0 gives RESULT_DRAW.
std::string ResultTitle(std::int32_t result)
{
    return Quillmere::UI::UiTerms::Translate(result > 0   ? "PVE_WIN"
                                             : result < 0 ? "PVE_LOSE"
                                                          : "RESULT_DRAW");
}

// One line a hero, in the final places: "3. You (you)   Score 0   Deaths 1".
std::string ResultText(const GamePlay::World::LocalMatchResult& r)
{
    using Quillmere::UI::UiTerms;
    const std::string me = UiTerms::Translate("RESULT_ME");
    const std::string score = UiTerms::Translate("RESULT_SCORE");
    const std::string deaths = UiTerms::Translate("RESULT_DEATHS");
    std::string text;
    for (const auto& row : r.rows)
    {
        // The break goes before each row but the first, so the text has no empty last line.
        if (!text.empty())
        {
            text += '\n';
        }
        // The local hero is recognised by guid, since a name need not be unique.
        text += std::to_string(row.rank) + ". " + row.name +
                (row.guid == GamePlay::World::LocalMatch::kLocalGuid ? " " + me : std::string()) + "   " +
                score + " " + std::to_string(row.score) + "   " + deaths + " " + std::to_string(row.deaths);
    }
    return text;
}

bool WriteReport(const std::string& path, const nlohmann::json& report, std::string& error)
{
    // Written aside and renamed over, so an interrupted write never leaves half a report.
    const std::filesystem::path target(path);
    // Beside the target, so the rename stays within one folder.
    const std::filesystem::path aside = target.string() + ".tmp";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << report.dump(1) << '\n';
        // Catches a failed open as well as a failed write, since writing to a stream that did not
        // open leaves it failed.
        if (!out)
        {
            error = "cannot write the report " + engine::text::Printable(path);
            return false;
        }
    }
    std::error_code ec;
    // The error_code form reports a failure in ec, where the other form would throw.
    std::filesystem::rename(aside, target, ec);
    if (ec)
    {
        error = "cannot write the report " + engine::text::Printable(path) + ": " + ec.message();
        return false;
    }
    return true;
}

// Each early return happens before the match runs; from there on, failures only change the exit
// code, so the clean-up and the report still take place.
int RunPlay(const Options& o, std::ostream& out, std::ostream& err)
{
    int width = 0;
    int height = 0;
    if (!ParseSize(o.size, width, height))
    {
        err << "drakmoor play: --size must be WIDTHxHEIGHT, each from 1 to " << kMaxSide << " (not "
            << engine::text::Printable(o.size) << ")\n";
        return 2;
    }
    const engine::platform::DataPaths paths = engine::platform::DataPaths::Defaults();
    // A given --tables replaces the packaged blob altogether.
    const std::string tables =
        !o.tables.empty() ? o.tables : (paths.PackagedDataPath() / "Cfgs/totalm").string();
    std::string error;
    if (!LoadBattleTables(tables, error))
    {
        err << "drakmoor play: " << error << '\n';
        return 2;
    }
    // Must come before ControlSettings::Load and ApplyVolumes, which read the player's records.
    Quillmere::Core::LocalData::SetPersistentDataPath(!o.data.empty() ? std::filesystem::path(o.data)
                                                                      : paths.PersistentDataPath());
    const MatchDefinition type = MatchTypeOf(o.match);
    // An empty string means the options fit the match type.
    if (const std::string fault = BotOptionsFault(type, o.botsGiven, o.difficultyGiven); !fault.empty())
    {
        err << "drakmoor play: " << fault << '\n';
        return 2;
    }
    const bool pve = GamePlay::BattleUtil::IsPve(static_cast<int>(type));
    if (pve && !o.standIns && !std::filesystem::is_directory(std::filesystem::path(o.texts) / "Designer"))
    {
        err << "drakmoor play: " << engine::text::Printable(o.texts)
            << " holds no Designer folder of monster behaviour trees (see --texts, or --stand-ins)\n";
        return 2;
    }
    // With the error_code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(o.ui) / "Battle", ec))
    {
        err << "drakmoor play: " << engine::text::Printable(o.ui)
            << " holds no Battle folder of HUD panels (see --ui)\n";
        return 2;
    }

    // Controls: the player's table over the defaults, each problem named once.
    std::vector<std::string> problems;
    const engine::platform::ActionMap controls = ControlSettings::Load(problems);
    for (const std::string& p : problems)
    {
        err << "drakmoor play: " << p << '\n';
    }
    // Defaults are written only after a load without problems, so a faulty table of the player's
    // is left for them to correct.
    if (problems.empty() && !ControlSettings::WriteDefaultsIfMissing())
    {
        err << "drakmoor play: the controls table could not be written; the defaults play\n";
    }

    // Opened only after options, tables and folders have been checked, so a mistake there is
    // reported without a window appearing.
    engine::render::SdlWindow window;
    if (!window.Open(
            {.title = "drakmoor - " + o.match, .width = width, .height = height, .fullscreen = o.fullscreen},
            error))
    {
        err << "drakmoor play: " << error << " (play needs a desktop; headless machines can use "
            << "`drakmoor battle`)\n";
        return 1;
    }

    // Bound before the audio manager is first used. As an earlier local than the mixer and the
    // HUD, it is also destroyed after both.
    BoundScene scene;
    // The mixer outlives the HUD, whose scene holds the audio manager that plays into it.
    engine::platform::MixerAudioSink mixer(
        {.source = &PlaySounds::ClipBytes, .console = &engine::platform::LogConsole::Global()});
    std::string soundError;
    // A failure here is not fatal: the match goes on, and soundOn only decides what the opening
    // line says.
    const bool soundOn = mixer.Open(soundError);
    if (!soundOn)
    {
        err << "drakmoor play: " << soundError << "; playing without sound\n";
    }
    // Takes the size the window reports and not the one asked for, as the two can differ, for
    // example in fullscreen.
    Quillmere::UI::BattleHud hud(WindowHudDef(o.ui, window.Width(), window.Height(), TermsOf(o.language)));
    // After the HUD, which takes the asset loader over: the clips are read here, its panels there.
    std::string tableProblem;
    std::map<std::int32_t, SoundRow> soundTable = LoadSoundTable(o.audioTable, tableProblem);
    if (!tableProblem.empty())
    {
        err << "drakmoor play: " << tableProblem << "; playing without sound\n";
    }
    PlaySounds sounds(std::move(soundTable), paths.PackagedDataPath() / "Sounds");
    // Kept in a local because the HUD services take it by reference and use it for the whole
    // battle.
    Role::GameOptions options = ApplyVolumes();
    AudioMgr::instance()->SetSink(&mixer);

    std::vector<std::string> artProblems;
    auto art = GamePlay::LoadBattleArt(paths.PackagedDataPath() / "Bundles", artProblems);
    for (const std::string& p : artProblems)
    {
        // Missing art is only logged; the match is still played with what was loaded.
        BDebug::LogWarning(p);
    }
    // Holds pointers to out and the HUD, and references into it are captured by def below, so it
    // is declared between them and the match.
    PlaySession session({.leaveAfterSteps = o.steps, .messages = &out, .hud = &hud}, window, controls);
    GamePlay::World::LocalMatchDef def;
    def.match = type;
    // The tutorial is in teams even without --team.
    def.team = o.team || type == MatchDefinition::Tutorial;
    def.seed = o.seed;
    def.bots = o.bots;
    def.difficulty = o.difficulty;
    // The player plays the hero; nothing plays it for them.
    def.autopilot = false;
    // The arenas, the bots' brains and a PvE mode's monsters as `drakmoor battle` installs them.
    GamePlay::Scenario::PlayOnContent(def, {.levels = o.levels, .texts = o.texts, .monsters = !o.standIns});
#ifdef DM_GM_CONSOLE
    // The testers' debug bars, on the bars key.
    Quillmere::Tool::UIBattleTestBar::Install();
#endif
    // The views first, the HUD over them, the sounds in front of the views' presentation.
    def.installers.push_back(GamePlay::World::MatchSnapshot().Installer(std::move(art)));
    def.installers.push_back(hud.Installer());
    // Captured by reference: sounds is declared before the match and so outlives it.
    def.installers.push_back([&sounds](GamePlay::BattleContext& context) { sounds.Install(context); });
    def.installers.push_back(HudServicesInstaller(options, sounds));
    // Hands the pacing to the session: the match gets its frames from here while Run is going.
    def.nextFrame = [&session] { return session.NextFrame(); };
    // The ended battle stays behind its result until the player closes it.
    def.leaveAtEnd = false;

    // The definition is complete by now; installers and hooks have to be in it before the match is
    // made from it.
    GamePlay::World::LocalMatch match(def);
    if (!match.Prepare(error))
    {
        err << "drakmoor play: " << error << '\n';
        return 2;
    }
    // Prepare has built the world by now, so the heroes can be counted; the count also picks
    // singular or plural below.
    const std::size_t heroes = match.World()->playerControl->players.size();
    out << "match " << o.match << (def.team ? " in teams" : "") << ", seed " << o.seed << ", " << heroes
        << (heroes == 1 ? " hero" : " heroes") << (soundOn ? ", sound on " + mixer.Driver() : "")
        << "; close the window to leave\n";
    sounds.Play(1);  // the arena's music
    // Passes an empty callback. The call returns when the match has ended, failed or been left,
    // and r says which.
    const GamePlay::World::LocalMatchResult r = match.Run(std::function<void(std::int32_t)>{});
    if (!r.error.empty())
    {
        err << "drakmoor play: " << r.error << '\n';
    }
    else
    {
        PrintMatchResult(r, type, out);
    }
    // Leaving takes precedence, so the result dialog appears only for a match that ended by itself
    // without an error.
    if (r.left)
    {
        out << "left the match after " << r.steps << " steps\n";
    }
    else if (r.ended && r.error.empty())
    {
        // Has to come before match.Leave, because the ended battle is still shown behind the
        // result.
        session.ShowResult(ResultTitle(LocalResult(r, pve)), ResultText(r));
    }
    match.Leave();
    // The audio manager is destroyed with the bound scene, later than the mixer, so it has to let
    // go of the mixer here.
    AudioMgr::instance()->SetSink(nullptr);
    mixer.StopAll();

    int code = r.error.empty() ? 0 : 1;
    // A failure sets the exit code to 1 but does not keep the report from being written.
    if (!o.screenshot.empty() && !window.SaveScreenshot(o.screenshot, error))
    {
        err << "drakmoor play: " << error << '\n';
        code = 1;
    }
    if (!o.report.empty())
    {
        // The session's own report is the base; the match's values are added to it and replace
        // entries of the same name.
        nlohmann::json report = session.Report();
        report["match"] = o.match;
        report["seed"] = o.seed;
        report["ended"] = r.ended;
        report["left"] = r.left;
        report["steps"] = r.steps;
        report["hash"] = Hex(r.hash);
        report["error"] = r.error;
        report["result"] = {{"event", r.resultEvent}, {"array", r.resultArray}};
        report["rows"] = RowsJson(r);
        // Needs the mixer, which has been stopped but still exists here.
        report["sound"] = sounds.Report(mixer);
        if (!WriteReport(o.report, report, error))
        {
            err << "drakmoor play: " << error << '\n';
            code = 1;
        }
    }
    return code;
}

// Runs while the command is being set up, before --data has been parsed, so it describes the
// controls read from an empty value and not the player's own table. Problems go to a list that is
// dropped.
std::string KeysHelp()
{
    std::vector<std::string> none;
    std::string text = "Keys and controller (change them in <data>/storage/" +
                       std::string(ControlSettings::kTable) + ".txt):\n";
    for (const std::string& line : ControlSettings::Describe(ControlSettings::Read({}, none)))
    {
        text += line + "\n";
    }
    text +=
        "The mouse and touches are pointers on the battle's on-screen controls and dialogs; the pause\n"
        "key opens the pause dialog and resumes from it. Closing the window leaves the match (its\n"
        "result and record are kept).";
    return text;
}

}  // namespace

Subcommand PlayCommand()
{
    return {
        "play", "Play a local match against bots in a window, with the keyboard, a game controller and sound",
        [](CLI::App& command)
        {
            auto o = std::make_shared<Options>();
            command.footer(KeysHelp());
            command.add_option("--match", o->match, "Match type")
                ->check(CLI::IsMember(MatchTypeNames()))
                ->capture_default_str();
            command.add_flag("--team", o->team, "Play in two teams (the tutorial always does)");
            // The option pointers are kept so the runner can ask whether the user typed them.
            auto* bots = command.add_option("--bots", o->bots, "Bots beside you (PvP)")
                             ->check(CLI::Range(0, 15))
                             ->capture_default_str();
            auto* difficulty =
                command.add_option("--difficulty", o->difficulty, "The bots' AIDifficult row (PvP)")
                    ->check(CLI::Range(1, 1000000))
                    ->capture_default_str();
            command.add_option("--seed", o->seed, "Seed of the battle's random sources")
                ->capture_default_str();
            command.add_option("--size", o->size, "Window size in pixels, WIDTHxHEIGHT")
                ->capture_default_str();
            command.add_flag("--fullscreen", o->fullscreen, "Fill the screen");
            command.add_option(
                "--report", o->report,
                "Write what the run did as JSON: frames drawn, input frames, your hero's path, "
                "the result");
            command.add_option("--screenshot", o->screenshot, "Save the last frame shown as PNG");
            // Starts at 1, which leaves 0 free to mean that the option was not given.
            command
                .add_option("--steps", o->steps,
                            "Leave the match after this many logic steps, as closing "
                            "the window does")
                ->check(CLI::Range(std::int64_t{1}, kMaxSteps));
            command.add_flag("--stand-ins", o->standIns,
                             "PvE: plain stand-in monsters instead of the content's monsters");
            command.add_option("--texts", o->texts, "Folder of the monsters' behaviour trees and abilities")
                ->capture_default_str();
            command.add_option("--levels", o->levels, "Folder of the arenas' level files")
                ->capture_default_str();
            // Only a typed path is checked by the parser; the default is resolved in RunPlay and
            // fails there if it cannot be loaded.
            command
                .add_option("--tables", o->tables, "The core table blob (default: the build's Cfgs/totalm)")
                ->check(InputFile());
            command.add_option("--ui", o->ui, "Folder of the UI panels, atlases and terms the HUD shows")
                ->capture_default_str();
            command.add_option("--language", o->language, "Language of the HUD's texts, as the lobby's")
                ->check(CLI::IsMember(LanguageNames()))
                ->capture_default_str();
            command.add_option("--audio", o->audioTable, "The audio table (sound ids to clips)")
                ->capture_default_str();
            command
                .add_option("--data", o->data,
                            "Folder of the local records and settings (default: the user's data folder)")
                ->check(DataFolder());
            // The options are shared, but bots and difficulty are raw pointers owned by command,
            // so the CLI::App must still exist when the runner is called.
            return [o, bots, difficulty](std::ostream& out, std::ostream& err)
            {
                // The counts are known only after parsing, so they are read here and not during
                // setup.
                o->botsGiven = bots->count() > 0;
                o->difficultyGiven = difficulty->count() > 0;
                return RunPlay(*o, out, err);
            };
        }};
}

}  // namespace dm::app
