// From the hall's match button to the battle's first step, and from the battle's end back to the hall,
// headless: the work the client does in those frames. The matching's own waits (0.2 s, 0.2 s, the bots'
// ticks, 0.66 s after the server's answer) and the loading window's 0.1 s steps are fixed delays of the
// road, not work, and are not counted.
#include "core/events/EventData.h"
#include "core/events/EventsManager.h"
#include "core/pools/ResourceGCManager.h"

#include "battle/entity/BattleConst.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBotsInstall.h"

#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "bench/battle/match/SampleTables.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;
using Quillmere::Core::ILPlayerStaticDataMgr;

constexpr std::int32_t kMatchRow = 1;  // king of the hill, six heroes
constexpr std::int64_t kRole = 100001;

void Load()
{
    static const bool loaded = []
    {
        // The battle's own log lines would only slow the runs down.
        static dm::tests::LogCapture quiet;
        quiet.SilenceAll();
        dm::bench::LoadSampleTables(DM_CONTENT_TABLES_DIR, "dm_battle_entry_bench");
        dm::lobby::tables::testing::LoadLobby(
            dm::lobby::tables::testing::CompileLobby(dm::lobby::tables::testing::SampleDir()));
        if (!ILConstCfg::Init().ok())
        {
            throw std::runtime_error("the lobby constants did not load");
        }
        // A lobby of the hero systems alone: nothing held, worn or owned.
        static dm::tests::QuietHeroNeighbours heroes;
        Quillmere::UI::ILHeroNeighbours::Bind(&heroes);
        Quillmere::UI::ILPowerupSystem::Instance()->Init();
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        Msg::SubCharacterInfo hero;
        hero.SetID(1);
        hero.SetModelID(1);
        std::vector<Msg::SubCharacterInfo> list;
        list.push_back(std::move(hero));
        Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
        Quillmere::UI::ILHeroNeighbours::Get().SetCharacterId(1);
        Quillmere::UI::ILBattleSystem::Instance()->SetMatchType(2);
        return true;
    }();
    (void)loaded;
}

// The room as the simulated matching fills it: the local hero's entry and five bots' base entries.
std::vector<PlayerStaticData> Room()
{
    std::vector<PlayerStaticData> room;
    PlayerStaticData me;
    me.PlayerID = kRole;
    me.PlayerName = "Bench";
    const auto info = ILPlayerStaticDataMgr::GenerateBattleInfoPVP();
    ILPlayerStaticDataMgr::GenerateStaticInfo(info, me, false);
    benchmark::DoNotOptimize(
        ILPlayerStaticDataMgr::GenerateSubPros(me.CharacterModeID, me.propertys, nullptr));
    room.push_back(std::move(me));
    for (std::int64_t b = 1; b <= 5; ++b)
    {
        PlayerStaticData bot;
        bot.PlayerID = -b;
        bot.PlayerType = 1;
        bot.AiDifficuId = 1;
        bot.CharacterModeID = b % 2 == 0 ? 1 : 3;
        bot.CharacterLevelID = 1;
        ILPlayerStaticDataMgr::ClearStaticInfo(bot);
        ILPlayerStaticDataMgr::Instance().BaseProperty(bot.CharacterModeID, 1, bot.propertys);
        room.push_back(std::move(bot));
    }
    return room;
}

LocalMatchDef Def(std::vector<PlayerStaticData> room, std::int64_t steps)
{
    LocalMatchDef def{
        .match = MatchDefinition::KingOfTheHill, .seed = 1, .levelFolder = DM_CONTENT_LEVELS_DIR};
    def.matchRow = kMatchRow;
    def.maxSteps = steps;
    def.participants = std::move(room);
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
    return def;
}

// Entries built, the battle world set up with them, and its first step played.
void BM_MatchButtonToFirstStep(benchmark::State& state)
{
    Load();
    for (auto _ : state)
    {
        auto match = std::make_unique<LocalMatch>(Def(Room(), 1));
        std::string error;
        if (!match->Prepare(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(match->Run(std::function<void(std::int32_t)>{}));
        // Tearing down is the road back; it is measured below.
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MatchButtonToFirstStep)->Unit(benchmark::kMillisecond);

// A match that has ended, kept under its result as the lobby keeps it: its result handed to the battle
// service, which builds its report (the request goes nowhere here), then the battle left for the hall.
void BM_MatchEndToHall(benchmark::State& state)
{
    Load();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto def = Def(Room(), 2);
        def.leaveAtEnd = false;
        auto match = std::make_unique<LocalMatch>(std::move(def));
        std::string error;
        if (!match->Prepare(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto r = match->Run(std::function<void(std::int32_t)>{});
        state.ResumeTiming();
        auto end = std::make_shared<Quillmere::Core::EventData>();
        end->type = std::string(GamePlay::BattleConst::BATTLE_RESUTLE_PVP_END_EVENT);
        end->intdatas = r.resultArray;
        auto& battle = *Quillmere::UI::ILBattleSystem::Instance();
        battle.HandlerPvpBattleEndEvent(*end);
        battle.ClearTimeOut();
        match.reset();  // the continue: the battle's exit task
    }
}
BENCHMARK(BM_MatchEndToHall)->Unit(benchmark::kMillisecond);

}  // namespace
