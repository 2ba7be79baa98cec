#include "app/cli/BattleCommand.h"

#include "engine/platform/DataPaths.h"
#include "engine/platform/HeadlessDevice.h"
#include "engine/platform/LargePageHeap.h"
#include "engine/platform/LogConsole.h"
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/ui/Localization.h"

#include "core/log/BDebug.h"
#include "core/log/Notices.h"
#include "core/storage/BackgroundFileWriter.h"
#include "core/storage/LocalData.h"

#include "tables/core/CoreBlob.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleUtil.h"
#include "battle/frames/MatchSnapshot.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/host/BattleHud.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchStatistics.h"
#include "battle/scenario/MatchContent.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "platform/analytics/AnalyticsSinks.h"
#include "ui/text/UiTerms.h"

#include "app/analytics/BattleAnalytics.h"
#include "app/cli/HudAdverts.h"

#include "generated/tables/CfgMgr.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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

// The whole-number options' bounds, read by the option library and by the plain line's reader alike.
struct WholeRange
{
    std::int64_t low;
    std::int64_t high;
};
constexpr WholeRange kBotsRange{0, 15};
constexpr WholeRange kDifficultyRange{1, 1000000};
constexpr WholeRange kEveryRange{1, 100000};
constexpr WholeRange kStepsRange{1, kMaxSteps};

CLI::Range RangeCheck(WholeRange r)
{
    return CLI::Range(r.low, r.high);
}

struct Options
{
    std::string match = "KingOfTheHill";
    bool team = false;
    std::uint32_t seed = 1;
    std::string input;
    std::string participants;
    std::int64_t steps = 0;
    bool trace = false;
    std::string png;
    std::string analytics;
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
    bool verbose = false;
    bool noHud = false;
    std::string ui = DM_SOURCE_UI_DIR;
    bool uiGiven = false;
    bool botsGiven = false;
    bool difficultyGiven = false;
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

// Cutting a log that the last run has just written makes the file system write those bytes out first (a
// few ms on an ext4 data folder, most of a short battle's start-up). The old log is moved aside instead,
// which frees nothing, and removed: a small one at once (an unlink of a block or two costs less than a
// thread), a large one on a thread of its own while the battle runs. Only the log's own two names are
// touched; a link in their place is moved or removed itself, never what it points to.
class OldLogRemoval
{
public:
    static constexpr std::uintmax_t kRemovedInPlace = 64 * 1024;

    explicit OldLogRemoval(const std::filesystem::path& file)
    {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
        if (!std::filesystem::exists(status))
        {
            return;
        }
        std::filesystem::path aside = file;
        aside += ".old";
        std::filesystem::rename(file, aside, ec);
        if (ec)
        {
            return;
        }
        const std::uintmax_t size =
            std::filesystem::is_regular_file(status) ? std::filesystem::file_size(aside, ec) : 0;
        if (!ec && size <= kRemovedInPlace)
        {
            std::filesystem::remove(aside, ec);
        }
        else
        {
            remover_ = std::thread(
                [aside]
                {
                    std::error_code ignored;
                    std::filesystem::remove(aside, ignored);
                });
        }
    }
    ~OldLogRemoval()
    {
        if (remover_.joinable())
        {
            remover_.join();
        }
    }
    OldLogRemoval(const OldLogRemoval&) = delete;
    OldLogRemoval& operator=(const OldLogRemoval&) = delete;

private:
    std::thread remover_;
};

// The battle's log goes to a file in the data folder, so the result stays readable; with --verbose also to
// standard error.
class BattleLogSink final : public engine::platform::LogSink
{
public:
    BattleLogSink(const std::filesystem::path& file, bool echo, std::ostream& err)
        : oldLog_(file), out_(file, std::ios::trunc), echo_(echo), err_(err)
    {
    }
    bool Open() const { return static_cast<bool>(out_); }
    void Write(const engine::platform::LogEntry& entry) override
    {
        std::lock_guard guard(mutex_);
        const std::string line =
            "[" + std::string(engine::platform::LogTypeName(entry.type)) + "] " + entry.text;
        out_ << line << '\n';
        if (echo_)
        {
            err_ << line << '\n';
        }
    }

private:
    OldLogRemoval oldLog_;
    std::mutex mutex_;
    std::ofstream out_;
    bool echo_;
    std::ostream& err_;
};

// Puts the console's sink back however the run ends.
struct SinkSwap
{
    explicit SinkSwap(std::shared_ptr<engine::platform::LogSink> sink)
        : previous(engine::platform::LogConsole::Global().ReplaceSink(std::move(sink)))
    {
    }
    ~SinkSwap() { engine::platform::LogConsole::Global().ReplaceSink(previous); }
    SinkSwap(const SinkSwap&) = delete;
    SinkSwap& operator=(const SinkSwap&) = delete;
    std::shared_ptr<engine::platform::LogSink> previous;
};

bool IsPvp(MatchDefinition match)
{
    return !GamePlay::BattleUtil::IsPve(static_cast<int>(match));
}

// What ranks the mode, as the result table shows it.
std::string RankingRule(MatchDefinition match, const MatchCfg* row, bool team)
{
    const std::string sides = team ? "teams" : "heroes";
    switch (match)
    {
        case MatchDefinition::KingOfTheHill:
            return "ranked by survival: the " + sides +
                   " still standing share the place of their count, the fallen follow, the last to fall "
                   "first; " +
                   (row != nullptr && row->teamRevives
                        ? std::string("nobody respawns, but a team-mate may revive a fallen hero")
                        : std::string("nobody respawns"));
        case MatchDefinition::LootExp:
        case MatchDefinition::Tutorial:
            return "ranked by score (one point a kill; " +
                   std::string(team ? "a team's points are its heroes'" : "each hero alone") +
                   "), equal scores sharing a place; the first to " +
                   std::to_string(row != nullptr ? row->targetScore : 0) + " wins, the dead respawn";
        default:
            return "";
    }
}

std::string RoundSeconds(std::int32_t steps)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(steps) / 15.0);
    return text;
}

void PrintRows(const LocalMatchResult& r, bool pvp, std::ostream& out)
{
    out << "rank  hero      team  kills  deaths  score  mvp\n";
    for (const auto& row : r.rows)
    {
        char line[160];
        const char* team = row.team == 1 ? "blue" : row.team == 2 ? "red" : "-";
        const std::string rank = pvp ? std::to_string(row.rank) : std::string(row.alive ? "-" : "dead");
        std::snprintf(line, sizeof line, "%-5s %-9s %-5s %-6d %-7d %-6d %s\n", rank.c_str(),
                      engine::text::Printable(row.name).c_str(), team, row.kills, row.deaths, row.score,
                      row.mvp ? "*" : "");
        out << line;
    }
}

const char* Outcome(std::int32_t result)
{
    return result > 0 ? "victory" : result < 0 ? "defeat" : "draw";
}

void PrintPveEvent(const LocalMatchResult& r, std::ostream& out)
{
    out << "result: " << Outcome(r.resultType);
    if (r.pveEvent == GamePlay::BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT)
    {
        out << ", levels passed " << r.intdata;
    }
    else if (r.pveEvent == GamePlay::BattleConst::BATTLE_HEROTRIAL_RESULT_EVENT)
    {
        out << ", hero model " << r.intdata;
    }
    else if (r.pveEvent == GamePlay::BattleConst::BATTLE_TREASURE_ZONE_RESULT_EVENT)
    {
        // Sent as ten-thousandths.
        char damage[48];
        std::snprintf(damage, sizeof damage, "%.4f", static_cast<double>(r.longdata) / 10000.0);
        out << ", damage " << damage;
    }
    else if (r.pveEvent == GamePlay::BattleConst::BATTLE_CHALLENGE_RESULT_EVENT)
    {
        out << ", challenge " << (r.booldata ? "won" : "lost");
    }
    out << '\n';
    if (r.pveEvent != GamePlay::BattleConst::BATTLE_PVE_QUIT_EVENT)
    {
        for (const std::string& line : GamePlay::World::DescribePveStatistics(r.resultArray))
        {
            out << "  " << line << '\n';
        }
    }
    for (const std::string& line : r.details)
    {
        out << "  " << line << '\n';
    }
}

std::string LocalHeroLine(const Options& o, bool pvp)
{
    if (!o.input.empty())
    {
        return "the local hero follows " + engine::text::Printable(o.input);
    }
    return pvp ? "the local hero is played by a bot of difficulty " + std::to_string(o.difficulty) +
                     " (--input plays it from a script)"
               : "the local hero is played by the autopilot (--input plays it from a script)";
}

// Room in large pages for what a match's process allocates (tables, level, heroes, views): a few MB.
constexpr std::size_t kBattleHeapBytes = std::size_t{16} << 20;

int RunBattle(const Options& o, std::ostream& out, std::ostream& err)
{
    Quillmere::Core::Notices::Take();  // an earlier run's in this process, told there
    if (ProcessEndsAfterCommand())
    {
        // Most of a short match's system time was first touches of 4 KB heap pages.
        (void)engine::platform::UseLargePageHeap(kBattleHeapBytes);
    }
    const MatchDefinition match = MatchTypeOf(o.match);
    const bool pvp = IsPvp(match);
    if (const std::string fault = BotOptionsFault(match, o.botsGiven, o.difficultyGiven); !fault.empty())
    {
        err << "drakmoor battle: " << fault << '\n';
        return 2;
    }
    if (o.team && !pvp)
    {
        err << "drakmoor battle: --team is for the PvP modes (KingOfTheHill, LootExp; the Tutorial always "
               "plays in teams); "
            << o.match << " is played by the local hero alone\n";
        return 2;
    }
    const engine::platform::DataPaths paths = engine::platform::DataPaths::Defaults();
    const std::filesystem::path data =
        !o.data.empty() ? std::filesystem::path(o.data) : paths.PersistentDataPath();
    std::error_code ec;
    if (std::filesystem::exists(data, ec) && !std::filesystem::is_directory(data, ec))
    {
        err << "drakmoor battle: --data " << engine::text::Printable(data.string())
            << " is a file; it must name a folder (the match record is kept there)\n";
        return 2;
    }
    std::filesystem::create_directories(data, ec);
    auto sink = std::make_shared<BattleLogSink>(data / "drakmoor-battle.log", o.verbose, err);
    if (ec || !sink->Open())
    {
        err << "drakmoor battle: the data folder " << engine::text::Printable(data.string())
            << " cannot be written\n";
        return 1;
    }
    const SinkSwap logs(sink);

    const std::string tables =
        !o.tables.empty() ? o.tables : (paths.PackagedDataPath() / "Cfgs/totalm").string();
    std::string error;
    if (!LoadBattleTables(tables, error))
    {
        err << "drakmoor battle: " << error << '\n';
        return 2;
    }
    if (pvp && CfgMgr::GetAIDifficultCfg(o.difficulty) == nullptr)
    {
        std::string rows;
        for (const auto& [id, row] : CfgMgr::GetAIDifficultCfgDic())
        {
            rows += (rows.empty() ? "" : ", ") + std::to_string(id);
        }
        err << "drakmoor battle: --difficulty " << o.difficulty
            << " names no row of the table \"AIDifficult\""
            << " (its rows: " << (rows.empty() ? "none" : rows) << ")\n";
        return 2;
    }
    Quillmere::Core::LocalData::SetPersistentDataPath(data);

    LocalMatchDef def;
    def.match = match;
    def.team = o.team || def.match == MatchDefinition::Tutorial;
    def.seed = o.seed;
    def.maxSteps = o.steps;
    // The result is read before the battle is left; a process that ends with it leaves it to the exit.
    def.leaveAtEnd = !ProcessEndsAfterCommand();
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
    // Without their trees the monsters would only stand there.
    if (!o.standIns && !pvp &&
        !std::filesystem::is_directory(std::filesystem::path(o.texts) / "Designer", ec))
    {
        err << "drakmoor battle: " << engine::text::Printable(o.texts)
            << " holds no Designer folder of monster behaviour trees (see --texts, or --stand-ins)\n";
        return 2;
    }
    GamePlay::Scenario::PlayOnContent(def, {.levels = o.levels, .texts = o.texts, .monsters = !o.standIns});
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
    // The HUD shows the battle window and its dialogs, and the scripted dialogs are answered through
    // them; frames are drawn with it on top. A run that draws nothing builds it only for a --ui folder
    // to play: the dialogs are answered the same without their windows, and the hashes do not move.
    std::unique_ptr<Quillmere::UI::BattleHud> hud;
    if (!o.noHud && (!o.png.empty() || o.uiGiven))
    {
        std::error_code uiError;
        if (!std::filesystem::is_directory(std::filesystem::path(o.ui) / "Battle", uiError))
        {
            err << "drakmoor battle: " << engine::text::Printable(o.ui)
                << " holds no Battle folder of HUD panels (see --ui, or --no-hud)\n";
            return 2;
        }
        hud = std::make_unique<Quillmere::UI::BattleHud>(
            Quillmere::UI::BattleHudDef{.content = o.ui,
                                        .width = GamePlay::World::MatchSnapshot::kWidth,
                                        .height = GamePlay::World::MatchSnapshot::kHeight,
                                        .fonts = !o.png.empty(),
                                        .pictures = !o.png.empty()});
        def.installers.push_back(hud->Installer());
        def.installers.push_back([](GamePlay::BattleContext& context)
                                 { FillHudAdverts(context.Slot<Quillmere::UI::HudServices>()); });
    }
    if (hud && snapshot)
    {
        snapshot->SetOverlay([&hud](dm::engine::render::DrawList& list) { hud->Draw(list); });
    }
    // Frames drawn without the HUD still show the in-world texts (alerts over a hero, damage tags) in
    // words, not as their keys: the terms the HUD would have loaded.
    engine::ui::Localization terms;
    struct TermsInUse
    {
        ~TermsInUse() { Quillmere::UI::UiTerms::Bind(nullptr); }
    };
    std::optional<TermsInUse> termsInUse;
    if (!hud && snapshot)
    {
        std::string termError;
        if (terms.LoadTable(std::filesystem::path(o.ui) / "Terms" / "en.json", termError))
        {
            terms.SetLanguage("en");
            Quillmere::UI::UiTerms::Bind(&terms);
            termsInUse.emplace();
        }
        else
        {
            BDebug::LogWarning("battle: the drawn frames show term keys: " + termError);
        }
    }
    // The analytics seams go in last, around whatever presentation the battle already has.
    std::unique_ptr<Quillmere::Platform::JsonLinesAnalytics> analyticsFile;
    const engine::platform::HeadlessDevice device;
    BattleAnalytics battleAnalytics(&device);
    struct SinkInUse
    {
        ~SinkInUse() { Quillmere::Platform::AnalyticsSink::Use(nullptr); }
    } sinkInUse;
    if (!o.analytics.empty())
    {
        if (!std::ofstream(o.analytics, std::ios::app | std::ios::binary))
        {
            err << "drakmoor battle: --analytics " << engine::text::Printable(o.analytics)
                << " cannot be written\n";
            return 2;
        }
        analyticsFile = std::make_unique<Quillmere::Platform::JsonLinesAnalytics>(o.analytics);
        Quillmere::Platform::AnalyticsSink::Use(analyticsFile.get());
        def.installers.push_back([&battleAnalytics](GamePlay::BattleContext& context)
                                 { battleAnalytics.Install(context); });
    }
    if (!o.participants.empty())
    {
        if (!pvp)
        {
            err << "drakmoor battle: --participants is for the PvP modes; " << o.match
                << " is played by the local hero alone\n";
            return 2;
        }
        std::string text;
        if (!ReadFile(o.participants, kMaxInputBytes, text, error))
        {
            err << "drakmoor battle: " << error << '\n';
            return 2;
        }
        auto given = GamePlay::World::ParseParticipants(text, error);
        if (!given)
        {
            err << "drakmoor battle: " << engine::text::Printable(o.participants) << ": " << error << '\n';
            return 2;
        }
        def.participants = std::move(given->players);
        def.matchRow = given->matchRow;
        def.battleNum = given->battleNum;
    }
    auto held = std::make_unique<LocalMatch>(def);
    LocalMatch& local = *held;
    // A process that ends with this command leaves the match and the HUD to the exit: their teardown
    // (the battle's slots, the windows and their panel documents) frees only what the exit frees.
    struct LeftToExit
    {
        std::unique_ptr<Quillmere::UI::BattleHud>& hud;
        std::unique_ptr<LocalMatch>& match;
        ~LeftToExit()
        {
            // The match's record went to the background writer at its end, while the results were
            // told: the command is done once it is on disk.
            dm::core::BackgroundFileWriter::FlushShared();
            if (ProcessEndsAfterCommand())
            {
                (void)hud.release();
                (void)match.release();
                RequestQuickExit();
            }
        }
    } leftToExit{hud, held};
    if (!local.Prepare(error))
    {
        // A fault of the input script is the file's: it is named, as a fault found while reading it is.
        const bool ofInput = !o.input.empty() && error.starts_with("the input script ");
        err << "drakmoor battle: " << (ofInput ? engine::text::Printable(o.input) + ": " : std::string())
            << error << '\n';
        return 2;
    }
    const std::size_t heroes = local.World()->playerControl->players.size();
    out << "match " << o.match << (def.team ? " in teams" : "") << ", seed " << o.seed << ", " << heroes
        << (heroes == 1 ? " hero" : " heroes") << "; " << LocalHeroLine(o, pvp) << '\n';
    if (const std::string rule =
            RankingRule(match, CfgMgr::GetMatchCfg(LocalMatch::SampleRow(match, def.team)), def.team);
        !rule.empty())
    {
        out << rule << '\n';
    }
    bool pngFailed = false;
    // The match's step of the last frame written: frames the battle holds at are named after it.
    std::int32_t lastStep = 0;
    // While a dialog holds the battle (paused, so no steps come), a frame every half second of its real
    // time under the step it holds at: the frames show the dialogs as well. A circle wipe (the battle's
    // time stands still meanwhile) gets every other frame, so its closing and opening show.
    if (hud && snapshot)
    {
        hud->afterFrame = [&, held = 0, wiped = 0]() mutable
        {
            GamePlay::World::GameWorld* world = local.World();
            const bool paused =
                world != nullptr && BattleManager::instance()->IsState(GamePlay::BattleState::Paused);
            const GamePlay::UIGameplayManager* huds = GamePlay::UIGameplayManager::Find();
            const bool wiping = world != nullptr && huds != nullptr && huds->Wiping();
            held = paused ? held + 1 : 0;
            wiped = wiping ? wiped + 1 : 0;
            const bool due = (paused && held % 30 == 12) || (wiping && wiped % 2 == 1);
            if (due && !pngFailed && !snapshot->Write(*world, lastStep, error))
            {
                err << "drakmoor battle: " << error << '\n';
                pngFailed = true;
            }
        };
    }
    const auto snap = [&](std::int32_t step)
    {
        lastStep = step;
        if (snapshot && !pngFailed && (step % o.every == 0))
        {
            if (!snapshot->Write(*local.World(), step, error))
            {
                err << "drakmoor battle: " << error << '\n';
                pngFailed = true;
            }
        }
    };
    // The world's hash is made each step only when traced.
    const LocalMatchResult r = o.trace ? local.Run(
                                             [&](std::int32_t step, std::uint64_t hash)
                                             {
                                                 out << "step " << step << " hash " << Hex(hash) << '\n';
                                                 snap(step);
                                             })
                                       : local.Run(std::function<void(std::int32_t)>(snap));
    if (hud)
    {
        hud->afterFrame = {};
    }
    // What the client put right by itself on the way (a stored table set aside for its defaults).
    for (const std::string& notice : Quillmere::Core::Notices::Take())
    {
        err << "drakmoor battle: " << engine::text::Printable(notice) << '\n';
    }
    if (!r.error.empty())
    {
        err << "drakmoor battle: " << r.error << '\n';
        return 1;
    }
    PrintMatchResult(r, match, out);
    if (snapshot)
    {
        out << "wrote " << snapshot->FramesWritten() << " frames to " << engine::text::Printable(o.png)
            << '\n';
    }
    if (analyticsFile)
    {
        analyticsFile->Flush();
        if (const std::string problem = analyticsFile->Error(); !problem.empty())
        {
            err << "drakmoor battle: " << problem << '\n';
            return 1;
        }
        out << "analytics written to " << engine::text::Printable(o.analytics) << '\n';
    }
    if (!r.ended && o.steps == 0)
    {
        err << "drakmoor battle: the match did not end within " << r.steps << " steps ("
            << RoundSeconds(r.steps) << " s of battle time)"
            << (o.input.empty() ? "" : "; a script that stops leaves the hero standing") << '\n';
        return 1;
    }
    // A HUD panel of the --ui folder that was refused is content given and not played, as a tree is.
    std::vector<std::string> refused = r.refused;
    if (hud)
    {
        refused.insert(refused.end(), hud->RefusedPanels().begin(), hud->RefusedPanels().end());
    }
    if (!refused.empty())
    {
        for (const std::string& why : refused)
        {
            err << "drakmoor battle: " << engine::text::Printable(why) << '\n';
        }
        err << "drakmoor battle: the match did not play the content it was given (" << refused.size()
            << (refused.size() == 1 ? " refusal" : " refusals") << ")\n";
        return 1;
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

std::string BotOptionsFault(MatchDefinition match, bool botsGiven, bool difficultyGiven)
{
    if (IsPvp(match) || (!botsGiven && !difficultyGiven))
    {
        return {};
    }
    std::string name = "the mode";
    for (const Mode& m : kModes)
    {
        name = m.match == match ? m.name : name;
    }
    return std::string(botsGiven ? "--bots" : "--difficulty") +
           " is for the PvP modes (KingOfTheHill, LootExp, Tutorial); " + name +
           " is played by the local hero alone";
}

bool LoadBattleTables(const std::string& path, std::string& error)
{
    engine::text::FileBytes read = engine::text::ReadFileBytes(path, std::size_t{64} << 20);
    if (!read)
    {
        error = std::move(read.error);
        return false;
    }
    // Checked whole before any record reads it: a damaged row is this error, not a failure mid-match.
    const auto loaded = dm::tables::LoadCoreBlob(std::move(read.bytes));
    if (!loaded.ok())
    {
        error = engine::text::Printable(path) + ": " + loaded.error->Describe();
        return false;
    }
    return true;
}

void PrintMatchResult(const GamePlay::World::LocalMatchResult& r, MatchDefinition match, std::ostream& out)
{
    const bool pvp = IsPvp(match);
    // The events the result came with are the battle's own names: for the log (and --verbose), not
    // for the result a player reads.
    for (const std::string* event : {&r.resultEvent, &r.modeEvent, &r.pveEvent})
    {
        if (!event->empty())
        {
            BDebug::Log("battle: the result came with " + *event);
        }
    }
    PrintRows(r, pvp, out);
    if (!r.resultEvent.empty())
    {
        // The result array's layout: [1] the outcome, [6] the local hero's place.
        out << "result: ";
        if (r.resultArray.size() > 6)
        {
            out << Outcome(r.resultArray[1]) << ", ranked " << r.resultArray[6] << " of " << r.rows.size();
        }
        out << "\n";
        for (const std::string& line : GamePlay::World::DescribePvpResult(r.resultArray))
        {
            out << "  " << line << '\n';
        }
    }
    if (!r.pveEvent.empty())
    {
        PrintPveEvent(r, out);
    }
    const std::string time = RoundSeconds(r.steps) + " s of battle time at 15 steps a second";
    if (r.ended)
    {
        out << "ended by its rules after " << r.steps << " steps (" << time << ")\n";
    }
    else
    {
        out << "cut at --steps " << r.steps << " (" << time << ")"
            << (pvp ? ": the places are the standings at the cut" : "") << "\n";
    }
    out << "hash " << Hex(r.hash) << '\n';
}

namespace
{

// A whole number as the parser reads it in every form it takes: plain decimal digits, no sign, no leading
// zero, at most nine of them (so within every option's type).
std::optional<std::int64_t> PlainWhole(std::string_view text)
{
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
    {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
        {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The battle's options in their plain form, each at most once: "--name value" with a value that reads as
// the parser would read it and passes the option's check, or a bare flag. Read without the parser, whose
// set-up of these 22 options cost more than a tenth of a short match's start-up; any other line (a
// "--name=value", a number in another form, a value a check refuses, --help, an unknown word) is left to
// the parser, which reads it or says what is wrong, so a line means the same either way.
std::optional<Options> ReadPlainLine(int count, const char* const* words)
{
    Options o;
    std::vector<std::string_view> seen;
    bool pngGiven = false;
    bool everyGiven = false;
    bool shapesGiven = false;
    for (int i = 0; i < count; ++i)
    {
        const std::string_view name = words[i];
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
        {
            return std::nullopt;
        }
        seen.push_back(name);
        const std::pair<std::string_view, bool*> flags[] = {
            {"--team", &o.team},
            {"--hard", &o.hard},
            {"--refuse-revive", &o.refuseRevive},
            {"--stand-ins", &o.standIns},
            {"--trace", &o.trace},
            {"--no-hud", &o.noHud},
            {"--debug-shapes", &o.debugShapes},
            {"--verbose", &o.verbose},
        };
        if (const auto* flag = std::find_if(std::begin(flags), std::end(flags),
                                            [&](const auto& f) { return f.first == name; });
            flag != std::end(flags))
        {
            *flag->second = true;
            shapesGiven = shapesGiven || name == "--debug-shapes";
            continue;
        }
        if (i + 1 >= count || words[i + 1][0] == '-' || words[i + 1][0] == '\0')
        {
            return std::nullopt;
        }
        std::string value = words[++i];
        const auto whole = [&](WholeRange r) -> std::optional<std::int64_t>
        {
            const std::optional<std::int64_t> v = PlainWhole(value);
            return v && *v >= r.low && *v <= r.high ? v : std::nullopt;
        };
        const auto checked = [&](const CLI::Validator& check, std::string& into)
        {
            if (!check(value).empty())
            {
                return false;
            }
            into = value;
            return true;
        };
        bool ok = true;
        if (name == "--match")
        {
            ok = std::any_of(std::begin(kModes), std::end(kModes),
                             [&](const Mode& m) { return value == m.name; });
            o.match = value;
        }
        else if (name == "--seed")
        {
            const auto v = whole({0, 999999999});
            ok = v.has_value();
            o.seed = static_cast<std::uint32_t>(v.value_or(0));
        }
        else if (name == "--bots" || name == "--difficulty" || name == "--every")
        {
            const bool bots = name == "--bots";
            const auto v = whole(bots ? kBotsRange : name == "--every" ? kEveryRange : kDifficultyRange);
            ok = v.has_value();
            std::int32_t& into = bots ? o.bots : name == "--every" ? o.every : o.difficulty;
            into = static_cast<std::int32_t>(v.value_or(0));
            everyGiven = everyGiven || name == "--every";
            o.botsGiven = o.botsGiven || bots;
            o.difficultyGiven = o.difficultyGiven || name == "--difficulty";
        }
        else if (name == "--steps")
        {
            const auto v = whole(kStepsRange);
            ok = v.has_value();
            o.steps = v.value_or(0);
        }
        else if (name == "--input" || name == "--participants" || name == "--tables")
        {
            ok = checked(InputFile(), name == "--input"          ? o.input
                                      : name == "--participants" ? o.participants
                                                                 : o.tables);
        }
        else if (name == "--data")
        {
            ok = checked(DataFolder(), o.data);
        }
        else if (name == "--texts" || name == "--png" || name == "--analytics" || name == "--ui" ||
                 name == "--levels")
        {
            std::string& into = name == "--texts"       ? o.texts
                                : name == "--png"       ? o.png
                                : name == "--analytics" ? o.analytics
                                : name == "--ui"        ? o.ui
                                                        : o.levels;
            into = value;
            pngGiven = pngGiven || name == "--png";
            o.uiGiven = o.uiGiven || name == "--ui";
        }
        else
        {
            ok = false;
        }
        if (!ok)
        {
            return std::nullopt;
        }
    }
    if ((everyGiven || shapesGiven) && !pngGiven)
    {
        return std::nullopt;
    }
    return o;
}

}  // namespace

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
            auto* bots = command.add_option("--bots", o->bots, "Bots beside the local hero (PvP)")
                             ->check(RangeCheck(kBotsRange))
                             ->capture_default_str();
            auto* difficulty = command
                                   .add_option("--difficulty", o->difficulty,
                                               "The bots' AIDifficult row (PvP; sample rows: 1 easy, 2 "
                                               "medium, 3 hard, 4 impossible)")
                                   ->check(RangeCheck(kDifficultyRange))
                                   ->capture_default_str();
            command.add_option("--seed", o->seed, "Seed of the battle's random sources")
                ->capture_default_str();
            command
                .add_option("--input", o->input,
                            "Input frames of the local hero (JSON, see docs/battle-input.md); without it a "
                            "bot brain (PvP) or the autopilot (PvE) plays the local hero")
                ->check(InputFile());
            command
                .add_option("--participants", o->participants,
                            "The heroes of a PvP match as the lobby hands them over (JSON: its match row, "
                            "battle number and players); in place of the sample heroes and --bots")
                ->check(InputFile());
            command
                .add_option("--steps", o->steps,
                            "Stop after this many logic steps (default: the match's end)")
                ->check(RangeCheck(kStepsRange));
            command.add_flag("--trace", o->trace, "Print the world hash after every step");
            auto* png = command.add_option("--png", o->png, "Write top-down frames as PNG into this folder");
            command.add_option("--analytics", o->analytics,
                               "Append the battle's analytics events to this file, one JSON object a line");
            command.add_option("--every", o->every, "With --png: one frame every N steps")
                ->check(RangeCheck(kEveryRange))
                ->needs(png)
                ->capture_default_str();
            command.add_flag("--no-hud", o->noHud, "No battle HUD: frames show none, and --ui plays none");
            auto* ui = command
                           .add_option("--ui", o->ui,
                                       "Folder of the UI panels, atlases and terms the HUD shows (with "
                                       "--png, or alone: played without frames)")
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
                            "Folder of the local records and of drakmoor-battle.log (default: the user's "
                            "data folder)")
                ->check(DataFolder());
            command.add_flag("--verbose", o->verbose,
                             "Print the battle's log too (it always goes to <data>/drakmoor-battle.log)");
            return [o, ui, bots, difficulty](std::ostream& out, std::ostream& err)
            {
                o->uiGiven = ui->count() > 0;
                o->botsGiven = bots->count() > 0;
                o->difficultyGiven = difficulty->count() > 0;
                return RunBattle(*o, out, err);
            };
        },
        [](int count, const char* const* words) -> std::function<int(std::ostream&, std::ostream&)>
        {
            std::optional<Options> o = ReadPlainLine(count, words);
            if (!o)
            {
                return nullptr;
            }
            return [o = std::move(*o)](std::ostream& out, std::ostream& err)
            { return RunBattle(o, out, err); };
        }};
}

}  // namespace dm::app
