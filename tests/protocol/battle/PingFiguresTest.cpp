/*
 * Tests how ping samples become latency, jitter and loss, and how those figures are written into a
 * battle report. The first test feeds ComputePingFigures directly; the second goes through
 * WritePingReport, which fetches the samples of each server by callback.
 */
#include "protocol/battle/PingFigures.h"

#include "tests/protocol/support/Hex.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using Drakmoor2::Network::ComputePingFigures;
using Drakmoor2::Network::PingFigures;
using Drakmoor2::Network::PingSample;

// A sample is the send time followed by the answer time, with 0 for no answer yet. Expected
// figures are latency, jitter and the lost share from 0 to 1.
struct PingCase
{
    const char* what;
    std::vector<PingSample> samples;
    std::int64_t lossLatency;
    std::int64_t now;
    PingFigures expected;
};

// Round trips of 100, 120 and 90 average 103 after truncation, and their steps of 20 and 30 give
// jitter 25. A lost ping counts with the loss latency: 100 and 500 average 300, differ by 400 and
// give loss 0.5.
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

TEST(PingReport, WritesVersionAndFiguresAndKeepsWhatTheServerSent)
{
    using Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingInfo;
    using Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingV2;
    SubBattlePingInfo report;
    for (const char* ip : {"10.0.0.1", "10.0.0.2"})
    {
        SubBattlePingV2 server;
        server.SetServerIP(ip);
        server.SetPingPort(7000);
        server.SetMachineRoom("east");
        server.SetMos(4.5f);
        report.BattlePingV2List().push_back(std::move(server));
    }
    const std::map<std::string, std::vector<PingSample>> samples = {
        {"10.0.0.1", {{1000, 1100}, {2000, 2120}, {3000, 3090}}}};

    Drakmoor2::Network::WritePingReport(
        report,
        [&samples](const SubBattlePingV2& server) -> std::span<const PingSample>
        {
            const auto it = samples.find(server.ServerIP());
            // A server without samples gets an empty span, which yields 1000, 1000 and 1.0 in the
            // report.
            return it == samples.end() ? std::span<const PingSample>{}
                                       : std::span<const PingSample>(it->second);
        },
        1000, 5000);

    // The first server lost nothing, so its zero loss is left out of the text.
    EXPECT_EQ(
        dm::tests::protocol::JsonText(report),
        R"({"battlePingV2List":[{"serverIP":"10.0.0.1","pingPort":7000,"machineRoom":"east","latency":103,)"
        R"("jitter":25,"mos":4.5},{"serverIP":"10.0.0.2","pingPort":7000,"machineRoom":"east","latency":1000,)"
        R"("jitter":1000,"loss":1.0,"mos":4.5}],"battlePingVersion":2})");
}

}  // namespace
