// A small module for the host's tests: a start object that reports every call on the string bus, a
// pooled record class, and static operations of every argument shape.
#include "engine/module/ModuleDomain.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/pools/ILObject.h"
#include "core/util/KeyValueRecords.h"

#include "app/host/ModuleEntry.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Mapping the module runs this: a test sees that the module's code ran at all.
__attribute__((constructor)) void MarkMapped()
{
    setenv("DM_TEST_MODULE_MAPPED", "1", 1);
}

void Report(std::string call)
{
    Quillmere::Core::EventsManager::Publish("TestModule.Call", std::any(std::move(call)));
}

class TestGameStart : public dm::engine::module::ModuleObject
{
public:
    std::string Init()
    {
        Report("Init");
        const char* refuse = std::getenv("DM_TEST_MODULE_REFUSE");
        return refuse != nullptr ? std::string(refuse) : std::string();
    }
    void OnLoginState()
    {
        Report("OnLoginState");
        Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::ENTER_GAME_MODULE_EVENT,
                                                std::any(std::string("AppLogin")));
    }
    void OnApplicationPause(bool paused)
    {
        Report(paused ? "OnApplicationPause:True" : "OnApplicationPause:False");
    }
    void EndLoading(std::function<void()> callback)
    {
        Report(callback ? "EndLoading:callback" : "EndLoading:none");
        if (callback)
        {
            callback();
        }
    }
    float GetPurchaseUSDValue(std::string product) { return product == "gold" ? 4.99f : -1.0f; }
};

// A pooled lobby record whose Cleanup calls the core's.
class TestRecord : public dm::engine::module::ModuleObject, public Quillmere::Core::ILObject
{
public:
    void Cleanup() override
    {
        ++cleaned;
        ILObject::Cleanup();
    }
    int Cleaned() { return cleaned; }
    int cleaned = 0;
};

// Inherits Cleanup from the record: the inherited lobby Cleanup runs.
class TestRecordChild : public TestRecord
{
};

int Add(int a, int b)
{
    return a + b;
}

int Twice(int a)
{
    return a * 2;
}

std::string Echo(std::string text)
{
    return text;
}

void Nothing() {}

// A lobby handler on the string bus: it answers each "TestModule.Ping" with "TestModule.Pong" and the
// event's number plus one.
void Subscribe()
{
    Quillmere::Core::EventsManager::Subscrib(
        "TestModule.Ping", Quillmere::Core::EventsManager::EventHandler(+[](Quillmere::Core::EventData& ev) {
            Quillmere::Core::EventsManager::Publish(ev.intdata + 1, "TestModule.Pong");
        }));
}

// Sorts by a lobby comparison: value descending, then key ascending.
std::vector<std::pair<int, int>> SortPairs(std::vector<std::pair<int, int>> pairs)
{
    std::vector<Quillmere::Core::IntIntKeyValue> records;
    for (const auto& [k, v] : pairs)
    {
        records.emplace_back(k, v);
    }
    const std::function<int(const Quillmere::Core::IntIntKeyValue&, const Quillmere::Core::IntIntKeyValue&)>
        compare = [](const auto& a, const auto& b) {
            return a.value != b.value ? (a.value > b.value ? -1 : 1)
                                      : (a.key < b.key   ? -1
                                         : a.key > b.key ? 1
                                                         : 0);
        };
    std::stable_sort(records.begin(), records.end(),
                     [&](const auto& a, const auto& b) { return compare(a, b) < 0; });
    pairs.clear();
    for (const auto& r : records)
    {
        pairs.emplace_back(r.key, r.value);
    }
    return pairs;
}

void Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<TestGameStart>("Quillmere.Core.ILGameStart")
        .Method("Init", &TestGameStart::Init)
        .Method("OnLoginState", &TestGameStart::OnLoginState)
        .Method("OnApplicationPause", &TestGameStart::OnApplicationPause)
        .Method("EndLoading", &TestGameStart::EndLoading)
        .Method("GetPurchaseUSDValue", &TestGameStart::GetPurchaseUSDValue);
    auto& record = domain.DefineClass<TestRecord>("Test.Record").Method("Cleaned", &TestRecord::Cleaned);
    domain.DefineClass<TestRecordChild>("Test.RecordChild", &record);
    domain.DefineClass("Test.Calls", nullptr, {})
        .Static("Add", &Add)
        .Static("Twice", &Twice)
        .Static("Echo", &Echo)
        .Static("Nothing", &Nothing)
        .Static("Subscribe", &Subscribe)
        .Static("SortPairs", &SortPairs);
}

const dm::app::host::ModuleEntry kEntry{
    .abi = dm::app::host::kModuleAbi,
    .version = 7,
    .name = "test",
    .define = &Define,
};

}  // namespace

DM_MODULE_ENTRY_DECL
{
    return &kEntry;
}
