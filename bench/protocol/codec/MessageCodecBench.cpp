// Ours against stock protoc classes, on three representative messages: a small request, the log-in
// answer with nested lists and a large reward record with nested records. Each pair runs side by side
// in one iteration.
#include "protocol/runtime/MessageBytes.h"

#include "generated/protocol/session.dm.h"

#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <session.pb.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

namespace Ours = Com::Quillmere::Drakmoor2::Protocol::Msg;
namespace Stock = oracle::Com::Quillmere::Drakmoor2::Protocol::Msg;

// Each filler has a stock twin that must set the same fields to the same values; Decode compares
// the two encodings and skips the run if they differ. As a template this one has to be named with
// its message type when it is passed on.
template <typename Message>
void FillSmall(Message& m)
{
    m.SetClientTime(1700000000123);
}

void FillStockSmall(Stock::GCxServerTimestampRequest& m)
{
    m.set_clienttime(1700000000123);
}

// A change here has to be made in FillStockLogin as well, down to the order of the list elements.
void FillLogin(Ours::GCxLoginRespond& m)
{
    m.SetAccountID(123456789012);
    m.SetRoleID(987654321098);
    m.SetRoleName("Kestrel of the North");
    m.SetRoleToken("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    m.SetLanguage("en");
    m.SetDistinctId("5b0c7a3e-distinct-user-id");
    for (int i = 0; i < 12; ++i)
    {
        auto& p = m.Properties().emplace_back();
        p.SetPropertieTag("tag_" + std::to_string(i));
        p.SetValue("value_" + std::to_string(i * 7));
    }
    // Forty ids in steps of three, from 100 to 217.
    for (int i = 0; i < 40; ++i)
    {
        m.CompleteGuideGroupIds().push_back(100 + i * 3);
    }
    for (int i = 0; i < 8; ++i)
    {
        m.InProgressGuideIdList().push_back(5000 + i);
    }
    // Too large for 32 bits, like the two ids at the top, so the message carries 64-bit values
    // beside small ones.
    m.SetDeviceAccountEffectiveTime(1700000000000);
    m.SetLastCompleteAgreementNum(3);
}

void FillStockLogin(Stock::GCxLoginRespond& m)
{
    m.set_accountid(123456789012);
    m.set_roleid(987654321098);
    m.set_rolename("Kestrel of the North");
    m.set_roletoken("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    m.set_language("en");
    m.set_distinctid("5b0c7a3e-distinct-user-id");
    for (int i = 0; i < 12; ++i)
    {
        auto* p = m.add_properties();
        p->set_propertietag("tag_" + std::to_string(i));
        p->set_value("value_" + std::to_string(i * 7));
    }
    for (int i = 0; i < 40; ++i)
    {
        m.add_completeguidegroupids(100 + i * 3);
    }
    for (int i = 0; i < 8; ++i)
    {
        m.add_inprogressguideidlist(5000 + i);
    }
    m.set_deviceaccounteffectivetime(1700000000000);
    m.set_lastcompleteagreementnum(3);
}

// The largest of the three messages: 80 nested records, so the cost of creating and walking
// records dominates over that of single fields.
void FillRewards(Ours::SubRewards& m)
{
    for (int i = 0; i < 20; ++i)
    {
        auto& r = m.Resources().emplace_back();
        r.SetType(i % 6 + 1);
        // Runs from -400 to 2450. The first three values (-400, -250, -100) are negative, so both
        // signs are covered.
        r.SetChangeValue(i * 150 - 400);
        // The braces make the sum 64-bit, matching the twin below.
        r.SetNewCurValue(int64_t{1000000} + i * 77);
    }
    for (int i = 0; i < 60; ++i)
    {
        auto& item = m.Items().emplace_back();
        item.SetItemID(20000 + i);
        item.SetItemNum(i + 1);
        // Every third item gets an explicit zero, so the two sides must also agree on how a field
        // set to zero is written.
        item.SetItemchangeNum(i % 3);
        // -1 for i = 0, 5, 10 and so on, which is 12 of the 60 items; the others get 0.
        item.SetCountDown(i % 5 == 0 ? -1 : 0);
        // The base does not fit in 32 bits, so the arithmetic has to be done in 64.
        item.SetAutoId(int64_t{900000000000} + i);
    }
}

void FillStockRewards(Stock::SubRewards& m)
{
    for (int i = 0; i < 20; ++i)
    {
        auto* r = m.add_resources();
        r->set_type(i % 6 + 1);
        r->set_changevalue(i * 150 - 400);
        r->set_newcurvalue(int64_t{1000000} + i * 77);
    }
    for (int i = 0; i < 60; ++i)
    {
        auto* item = m.add_items();
        item->set_itemid(20000 + i);
        item->set_itemnum(i + 1);
        item->set_itemchangenum(i % 3);
        item->set_countdown(i % 5 == 0 ? -1 : 0);
        item->set_autoid(int64_t{900000000000} + i);
    }
}

using Clock = std::chrono::steady_clock;

// One turn of `batch` runs of each side per iteration, timed apart, so load on the machine skews both
// alike; ratio > 1 means ours is slower than the stock class.
template <typename Ours, typename Stock>
void Pair(benchmark::State& state, Ours ours, Stock stock, int batch)
{
    // Within this function `Ours` and `Stock` are the types of the two callables and hide the
    // namespace aliases of the same names.
    double oursSeconds = 0;
    double stockSeconds = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        // A single call can be shorter than a clock reading. Running a batch between two readings
        // spreads their cost, over 1000 calls for the small message.
        for (int i = 0; i < batch; ++i)
        {
            ours();
        }
        // This one reading ends our turn and starts the stock one, so no time falls between them.
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i)
        {
            stock();
        }
        const auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        stockSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Calls per side: 500 iterations with a batch of 1000 make 500,000 calls, and 0.05 seconds
    // over those is 100 ns each.
    const double runs = static_cast<double>(state.iterations()) * batch;
    // These counters are the result to read. The library's own time column covers both sides and
    // the whole batch together.
    state.counters["ours_ns"] = oursSeconds / runs * 1e9;
    state.counters["stock_ns"] = stockSeconds / runs * 1e9;
    state.counters["ratio"] = oursSeconds / stockSeconds;
}

// Encoding as the serializer does it: size the message, then write it into a buffer of that size.
template <typename O, typename S>
void Encode(benchmark::State& state, void (*fillOurs)(O&), void (*fillStock)(S&), int batch)
{
    O ours;
    // Filled once before the timing, so building strings and lists is not counted as encoding.
    fillOurs(ours);
    S stock;
    fillStock(stock);
    // Shared by both sides, so they write to the same memory. The stock side writes its full size
    // without comparing it to 8192, so a filler that outgrows this needs a larger buffer.
    std::vector<uint8_t> buffer(8192);
    Pair(
        state,
        [&]
        {
            const size_t n = Quillmere::Protocol::WriteToBuffer(ours, buffer);
            // Makes the result count as used, so the compiler cannot drop the encoding as dead
            // work.
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(buffer.data());
        },
        [&]
        {
            const int size = static_cast<int>(stock.ByteSizeLong());
            stock.SerializeToArray(buffer.data(), size);
            benchmark::DoNotOptimize(buffer.data());
        },
        batch);
    // Taken from the stock message; the two encodings are not compared here, only in Decode.
    state.counters["bytes"] = static_cast<double>(stock.ByteSizeLong());
}

// Decoding a received body into a fresh message.
template <typename O, typename S>
void Decode(benchmark::State& state, void (*fillOurs)(O&), void (*fillStock)(S&), int batch)
{
    O source;
    fillOurs(source);
    S stockSource;
    fillStock(stockSource);
    const auto bytes = Quillmere::Protocol::ToBytes(source);
    const std::string stockBytes = stockSource.SerializeAsString();
    // Both sides parse `bytes`, which our encoder wrote, so the comparison is fair only if the
    // stock class would have written the same. A filler pair that has drifted apart is also caught
    // here, before any timing.
    if (std::string(bytes.begin(), bytes.end()) != stockBytes)
    {
        state.SkipWithError("the two encodings differ");
        return;
    }
    Pair(
        state,
        [&]
        {
            // Made anew for each call, because merging into a used message would append to its
            // lists and make every round longer. Construction and destruction are therefore part
            // of the time.
            O message;
            benchmark::DoNotOptimize(Quillmere::Protocol::MergeFromBytes(message, bytes));
        },
        [&]
        {
            // Also fresh each time, so this side pays for the same construction and destruction as
            // ours.
            S message;
            benchmark::DoNotOptimize(message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
        },
        batch);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_EncodeSmallRequest(benchmark::State& s)
{
    // The message types are deduced from the two function pointers. Batches shrink as messages
    // grow (1000, 100, 20), which keeps a single iteration short.
    Encode(s, &FillSmall<Ours::GCxServerTimestampRequest>, &FillStockSmall, 1000);
}
void BM_EncodeLoginAnswer(benchmark::State& s)
{
    Encode(s, &FillLogin, &FillStockLogin, 100);
}
void BM_EncodeRewardRecord(benchmark::State& s)
{
    Encode(s, &FillRewards, &FillStockRewards, 20);
}
void BM_DecodeSmallRequest(benchmark::State& s)
{
    // Same fillers and batch as the encoding run, so the two directions can be set side by side.
    Decode(s, &FillSmall<Ours::GCxServerTimestampRequest>, &FillStockSmall, 1000);
}
void BM_DecodeLoginAnswer(benchmark::State& s)
{
    Decode(s, &FillLogin, &FillStockLogin, 100);
}
void BM_DecodeRewardRecord(benchmark::State& s)
{
    Decode(s, &FillRewards, &FillStockRewards, 20);
}

// No fixed iteration count: the library may call each function several times while it looks for
// one. Every call fills its messages again and starts its sums at zero.
BENCHMARK(BM_EncodeSmallRequest);
BENCHMARK(BM_EncodeLoginAnswer);
BENCHMARK(BM_EncodeRewardRecord);
BENCHMARK(BM_DecodeSmallRequest);
BENCHMARK(BM_DecodeLoginAnswer);
BENCHMARK(BM_DecodeRewardRecord);

}  // namespace
