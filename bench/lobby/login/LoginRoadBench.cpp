#include "lobby/login/ILLoginSystem.h"
#include "tests/lobby/support/LoginRoadDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace
{

// A guest's log-in against the loopback game server, from the first route request (the connect and key
// exchange included) to the start object's entry into the game: route, gate, log-in, clock and the 22
// start-up requests. The peer and the window layer are made outside the timing.
void BM_GuestLogInToTheHall(benchmark::State& state)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    for (auto _ : state)
    {
        dm::tests::TempFolder temp("dm-login-bench");
        dm::tests::lobby::LoginRoadDriver road(temp / "data");
        const auto start = std::chrono::steady_clock::now();
        const bool entered = road.LogIn(5000);
        const auto end = std::chrono::steady_clock::now();
        if (!entered)
        {
            state.SkipWithError("the road did not reach the hall");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["requests"] = static_cast<double>(Quillmere::UI::ILLoginSystem::CHAIN_LENGTH + 4);
}
BENCHMARK(BM_GuestLogInToTheHall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
