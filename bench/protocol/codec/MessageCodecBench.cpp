// Ours against stock protoc classes, on three representative messages: a small request, the log-in
// answer with nested lists and a large reward record. Each pair runs in the same binary and process.
#include "protocol/runtime/MessageBytes.h"

#include "generated/protocol/session.dm.h"

#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <session.pb.h>

#include <string>
#include <vector>

namespace
{

namespace Ours = Com::Quillmere::Drakmoor2::Protocol::Msg;
namespace Stock = oracle::Com::Quillmere::Drakmoor2::Protocol::Msg;

template <typename Message>
void FillSmall(Message& m)
{
    m.SetClientTime(1700000000123);
}

void FillStockSmall(Stock::GCxServerTimestampRequest& m)
{
    m.set_clienttime(1700000000123);
}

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
    for (int i = 0; i < 40; ++i)
    {
        m.CompleteGuideGroupIds().push_back(100 + i * 3);
    }
    for (int i = 0; i < 8; ++i)
    {
        m.InProgressGuideIdList().push_back(5000 + i);
    }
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

void FillRewards(Ours::SubRewards& m)
{
    for (int i = 0; i < 20; ++i)
    {
        auto& r = m.Resources().emplace_back();
        r.SetType(i % 6 + 1);
        r.SetChangeValue(i * 150 - 400);
        r.SetNewCurValue(int64_t{1000000} + i * 77);
    }
    for (int i = 0; i < 60; ++i)
    {
        auto& item = m.Items().emplace_back();
        item.SetItemID(20000 + i);
        item.SetItemNum(i + 1);
        item.SetItemchangeNum(i % 3);
        item.SetCountDown(i % 5 == 0 ? -1 : 0);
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

template <typename T>
void EncodeOurs(benchmark::State& state, void (*fill)(T&))
{
    T message;
    fill(message);
    std::vector<uint8_t> buffer(4096);
    for (auto _ : state)
    {
        const int size = message.CalculateSize();
        google::protobuf::io::ArrayOutputStream array(buffer.data(), size);
        google::protobuf::io::CodedOutputStream output(&array);
        message.WriteTo(output);
        output.Trim();
        benchmark::DoNotOptimize(buffer.data());
    }
}

template <typename T>
void EncodeStock(benchmark::State& state, void (*fill)(T&))
{
    T message;
    fill(message);
    std::vector<uint8_t> buffer(4096);
    for (auto _ : state)
    {
        const int size = static_cast<int>(message.ByteSizeLong());
        message.SerializeToArray(buffer.data(), size);
        benchmark::DoNotOptimize(buffer.data());
    }
}

template <typename T>
void DecodeOurs(benchmark::State& state, void (*fill)(T&))
{
    T source;
    fill(source);
    const auto bytes = Quillmere::Protocol::ToBytes(source);
    for (auto _ : state)
    {
        T message;
        google::protobuf::io::CodedInputStream input(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(message.MergeFrom(input));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

template <typename T>
void DecodeStock(benchmark::State& state, void (*fill)(T&))
{
    T source;
    fill(source);
    const std::string bytes = source.SerializeAsString();
    for (auto _ : state)
    {
        T message;
        benchmark::DoNotOptimize(message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK_CAPTURE(EncodeOurs, SmallRequest, &FillSmall<Ours::GCxServerTimestampRequest>);
BENCHMARK_CAPTURE(EncodeStock, SmallRequest, &FillStockSmall);
BENCHMARK_CAPTURE(EncodeOurs, LoginAnswer, &FillLogin);
BENCHMARK_CAPTURE(EncodeStock, LoginAnswer, &FillStockLogin);
BENCHMARK_CAPTURE(EncodeOurs, RewardRecord, &FillRewards);
BENCHMARK_CAPTURE(EncodeStock, RewardRecord, &FillStockRewards);
BENCHMARK_CAPTURE(DecodeOurs, SmallRequest, &FillSmall<Ours::GCxServerTimestampRequest>);
BENCHMARK_CAPTURE(DecodeStock, SmallRequest, &FillStockSmall);
BENCHMARK_CAPTURE(DecodeOurs, LoginAnswer, &FillLogin);
BENCHMARK_CAPTURE(DecodeStock, LoginAnswer, &FillStockLogin);
BENCHMARK_CAPTURE(DecodeOurs, RewardRecord, &FillRewards);
BENCHMARK_CAPTURE(DecodeStock, RewardRecord, &FillStockRewards);

}  // namespace
