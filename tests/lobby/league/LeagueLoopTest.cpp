// A league match and the lotto through the real client, as a process of its own, against the game peer.
#include "tests/peers/content/ContentPeer.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{

struct Outcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome Drakmoor(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    std::vector<std::string> all{DM_DRAKMOOR};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
    {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto out = scratch / "out";
    const auto err = scratch / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome o;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    o.out = Slurp(out);
    o.err = Slurp(err);
    return o;
}

std::int64_t Value(const std::filesystem::path& store, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
        {
            value = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

TEST(LeagueLoop, ALeagueWinCarriesTheTrophiesPastADanWhoseRewardsAreClaimedAndTheLottoDrawsTwice)
{
    dm::tests::TempFolder folder{"dm_league_loop"};
    std::filesystem::create_directories(folder.Root() / "content");
    std::filesystem::create_symlink(DM_BUILD_DIR "/content/Bundles", folder.Root() / "content" / "Linux");
    dm::tests::ContentPeer content{(folder.Root() / "content").string()};
    ASSERT_TRUE(content.Start());
    // A new role 90 trophies into the league, ten short of the second dan, with three lotto tickets.
    const auto seed = folder.Root() / "seed.json";
    std::ofstream(seed) << R"({"namePrefix": "Player", "headIconId": 1, "characterId": 1,
        "items": [{"itemId": 85, "count": 20000}, {"itemId": 86, "count": 500}, {"itemId": 437, "count": 3},
                  {"itemId": 1017, "count": 90}],
        "heroes": [1], "trophy": 90, "dan": 1})";
    const auto store = folder.Root() / "players.db";
    dm::tests::peers::game::GamePeer peer({.store = store, .seed = seed, .keyFile = DM_GATEWAY_KEY_FILE});
    const auto run = Drakmoor(
        {"run", "--content", DM_BUILD_DIR "/content", "--data", (folder.Root() / "data").string(),
         "--update-url", content.Url("/"), "--gateway", "127.0.0.1:" + std::to_string(peer.RoutePort()),
         "--skip-guide", "--script", DM_LEAGUE_SCRIPT},
        folder.Root());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* said : {"stage AppEnterBattle", "window BattleResult/ILBattleMultiResultUI",
                             "saw \"Silver\" at root/league_name", "window DrawLotto/ILDrawLottoRewardUI",
                             "the script ran to its end"})
    {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
    // The peer and the client agree: the win's 30 trophies, the two rewards reached claimed (2000 gold
    // and 30 diamonds on top of the seed), two common tickets spent on two draws.
    EXPECT_EQ(Value(store, "SELECT value FROM resources WHERE type = 17"), 120);
    EXPECT_EQ(Value(store, "SELECT COUNT(*) FROM trophy_rewards"), 2);
    EXPECT_EQ(Value(store, "SELECT draws FROM lottos WHERE lotto_id = 1"), 2);
    EXPECT_EQ(Value(store, "SELECT stage_times FROM lottos WHERE lotto_id = 2"), 0);
}

}  // namespace
