#pragma once

#include "generated/protocol/battle.dm.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Drakmoor2::Network
{

/// One ping of the battle-server probe: send and answer times in ms since 1970 UTC, pong 0 while unanswered.
struct PingSample
{
    std::int64_t ping = 0;
    std::int64_t pong = 0;
};

/// Link quality of one battle server as the ping report carries it.
struct PingFigures
{
    std::int32_t latency = 0;  ///< mean ping time, ms
    std::int32_t jitter = 0;   ///< mean change of the ping time between counted pings, ms
    float loss = 0.0f;         ///< share of counted pings that took lossLatency or longer, 0 to 1

    friend bool operator==(const PingFigures&, const PingFigures&) = default;
};

/// What a server with nothing measured reports: the worst figures, so it is never preferred.
inline constexpr PingFigures kUnmeasuredPingFigures{1000, 1000, 1.0f};

/// The figures of one server from its samples, in send order. An unanswered ping counts as taking
/// lossLatencyMs once that long has passed since it was sent (at nowMs); a younger one is skipped.
PingFigures ComputePingFigures(std::span<const PingSample> samples, std::int64_t lossLatencyMs,
                               std::int64_t nowMs);

/// The samples of one server of the report (its serverIP at its pingPort), in send order; empty when
/// the probe holds none for it.
using PingSamplesOf = std::function<std::span<const PingSample>(
    const Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingV2& server)>;

/// Writes the probe's figures into the server list it was given: version 2 and, for every entry, its
/// latency, jitter and loss; every other field stays as the game server sent it.
void WritePingReport(Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingInfo& report,
                     const PingSamplesOf& samplesOf, std::int64_t lossLatencyMs, std::int64_t nowMs);

}  // namespace Drakmoor2::Network
