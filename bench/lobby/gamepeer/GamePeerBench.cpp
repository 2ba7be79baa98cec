#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/operator.dm.h"
#include "generated/protocol/session.dm.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

// One request answered by the loopback game server, from the client's send to its answer's callback:
// a read of the whole role (1) or an item added in its own store transaction (0).
void BM_GamePeerAnswer(benchmark::State& state)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    dm::tests::TempFolder folder("dm-peer-bench");
    dm::tests::peers::game::GamePeer peer({.store = folder / "players.db"});
    dm::tests::peers::game::GameClient client(peer.Host(), peer.RoutePort(), peer.ClientPublicKey());
    if (!client.LogIn("bench-device"))
    {
        state.SkipWithError("no log-in");
        return;
    }
    const bool read = state.range(0) != 0;
    Msg::GCxRoleInfoRequest info;
    Msg::GMxOrderAddItemRequest add;
    add.SetRoleId(client.RoleId());
    add.SetItemId(437);
    add.SetNum(1);
    for (auto _ : state)
    {
        const auto reply = read ? client.Request(167, info) : client.Request(253, add);
        if (!reply.answered || reply.code != 0)
        {
            state.SkipWithError("no answer");
            return;
        }
    }
}
BENCHMARK(BM_GamePeerAnswer)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
