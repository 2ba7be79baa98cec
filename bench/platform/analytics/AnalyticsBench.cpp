#include "platform/analytics/AnalyticsSinks.h"
#include "platform/analytics/LogBattleEvent.h"
#include "platform/analytics/TrackMgr.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{

using Quillmere::Core::BattleEventFacts;
using Quillmere::Core::LogBattleEvent;
using Quillmere::Core::TrackMgr;

BattleEventFacts Facts()
{
    BattleEventFacts facts;
    facts.playSeconds = 42.5f;
    facts.position = {3.0f, -1.5f, 0.0f};
    facts.powerInfo = {{"attack", 30.0f}, {"defence", 12.0f}, {"speed", 5.5f}};
    facts.context = {{"room_id", "r-1"}, {"game_type", "pvp"}, {"game_mode_id", 1}, {"battle_num", 3}};
    return facts;
}

// One "hit" as the battle sends it for every damage event of the local player: its keys from the
// battle's text, the match facts, the secret check and the hand-over to the analytics file's queue.
void BM_BattleHitEvent(benchmark::State& state)
{
    const auto file =
        std::filesystem::temp_directory_path() / ("dm-analytics-bench-" + std::to_string(getpid()));
    {
        Quillmere::Platform::JsonLinesAnalytics sink(file, 1u << 20);
        Quillmere::Platform::AnalyticsSink::Use(&sink);
        const BattleEventFacts facts = Facts();
        for (auto _ : state)
        {
            auto& p = TrackMgr::UseParams();
            p["behit_obj_pos"] = LogBattleEvent::Value("behit_obj_pos", "(1.25, 2.5, 0)");
            p["behit_obj_type"] = "CHARACTER";
            p["behit_obj_unique_id"] = LogBattleEvent::Value("behit_obj_unique_id", "4");
            p["damage"] = 30.0;
            p["hit_type"] = "THROW";
            p["hit_id"] = 4;
            LogBattleEvent::TrackPlayerAction("hit", p, facts);
        }
        state.counters["dropped"] = static_cast<double>(sink.Dropped());
        Quillmere::Platform::AnalyticsSink::Use(nullptr);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_BattleHitEvent);

}  // namespace
