#include "protocol/battle/PingFigures.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Drakmoor2::Network
{

namespace
{

std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

PingFigures ComputePingFigures(std::span<const PingSample> samples, std::int64_t lossLatencyMs,
                               std::int64_t nowMs)
{
    std::int64_t counted = 0;
    std::int64_t lost = 0;
    std::int64_t timeSum = 0;
    std::int64_t jitterSum = 0;
    std::int64_t previous = 0;
    for (const PingSample& sample : samples)
    {
        std::int64_t time = 0;
        if (sample.pong != 0)
        {
            time = sample.pong - sample.ping;
        }
        else if (nowMs - sample.ping >= lossLatencyMs)
        {
            time = lossLatencyMs;
        }
        else
        {
            continue;  // still waiting for its answer
        }
        // A pair whose earlier time is 0 adds nothing; the first sample starts from 0.
        if (previous != 0)
        {
            jitterSum += std::llabs(time - previous);
        }
        previous = time;
        timeSum += time;
        lost += time >= lossLatencyMs ? 1 : 0;
        ++counted;
    }
    // Nothing decided yet (no samples, or only pings still in flight) must not look like a perfect
    // link: report it as unmeasured rather than as zero latency and zero loss.
    if (counted == 0)
    {
        return kUnmeasuredPingFigures;
    }
    PingFigures figures;
    figures.latency = ClampToInt32(timeSum / counted);
    figures.jitter = counted >= 2 ? ClampToInt32(jitterSum / (counted - 1)) : 0;
    figures.loss = static_cast<float>(lost) / static_cast<float>(counted);
    return figures;
}

void WritePingReport(Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingInfo& report,
                     const PingSamplesOf& samplesOf, std::int64_t lossLatencyMs, std::int64_t nowMs)
{
    // The version that says the figures below are measured ones.
    constexpr std::int32_t kMeasuredReportVersion = 2;
    report.SetBattlePingVersion(kMeasuredReportVersion);
    for (auto& server : report.BattlePingV2List())
    {
        const PingFigures figures = ComputePingFigures(samplesOf(server), lossLatencyMs, nowMs);
        server.SetLatency(figures.latency);
        server.SetJitter(figures.jitter);
        server.SetLoss(figures.loss);
    }
}

}  // namespace Drakmoor2::Network
