#include "protocol/battle/PingFigures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Drakmoor2::Network::ComputePingFigures;
using Drakmoor2::Network::PingFigures;
using Drakmoor2::Network::PingSample;

struct PingCase
{
    const char* what;
    std::vector<PingSample> samples;
    std::int64_t lossLatency;
    std::int64_t now;
    PingFigures expected;
};

TEST(PingFigures, ComputesLatencyJitterAndLossFromTheDecidedSamples)
{
    const PingCase cases[] = {
        {"three answered pings", {{1000, 1100}, {2000, 2120}, {3000, 3090}}, 1000, 5000, {103, 25, 0.0f}},
        {"an answered ping then one unanswered past the loss latency",
         {{1000, 1100}, {2000, 0}},
         500,
         2600,
         {300, 400, 0.5f}},
        {"a round trip of exactly the loss latency counts as lost",
         {{1000, 1500}},
         500,
         9000,
         {500, 0, 1.0f}},
        {"a young unanswered ping is skipped and keeps the previous time",
         {{1000, 1100}, {2000, 0}, {2100, 2250}},
         500,
         2200,
         {125, 50, 0.0f}},
        {"a zero ping time starts no jitter pair", {{1000, 1000}, {2000, 2100}}, 500, 3000, {50, 0, 0.0f}},
        {"no samples", {}, 500, 1000, {1000, 1000, 1.0f}},
        // Pings still in flight decide nothing, so the server must not look like a perfect link.
        {"only young unanswered pings", {{1000, 0}, {1100, 0}}, 500, 1200, {1000, 1000, 1.0f}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ComputePingFigures(c.samples, c.lossLatency, c.now), c.expected) << c.what;
    }
}

}  // namespace
