// Publish and dispatch cost of the buses, with a count of heap allocations per publish (a steady state
// must allocate nothing: records are pooled and dispatch lists are shared, not copied).
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

// Receives bus events and adds up their payload, so each delivery does a small piece of work whose
// result is read after the loop.
struct Sink
{
    std::int64_t sum = 0;
    void On(EventData& ev) { sum += ev.intdata; }
};

void BM_StringBusPublish(benchmark::State& state)
{
    const auto handlers = static_cast<int>(state.range(0));
    const std::string key = "BenchPublish." + std::to_string(handlers);
    // Sized once and never grown afterwards: each handler is bound to the address of an element,
    // and a reallocation would leave the bus with dangling pointers.
    std::vector<Sink> sinks(static_cast<std::size_t>(handlers));
    for (auto& s : sinks)
    {
        EventsManager::Subscrib(key, EventsManager::EventHandler::Bind<&Sink::On>(&s));
    }
    EventsManager::Publish(1, key);  // warm the record pool
    // Taken after the subscriptions and the first publish, so their allocations stay out of the
    // count and only the timed loop is charged.
    const auto before = dm::bench::AllocationCount();
    for (auto _ : state)
    {
        EventsManager::Publish(1, key);
    }
    const auto allocated = dm::bench::AllocationCount() - before;
    state.counters["allocs_per_publish"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    // Rate plus invert gives time per item: 1,000,000 iterations with 10 handlers in 0.5 s is 0.5
    // / 10,000,000, or 50 ns a handler.
    state.counters["ns_per_handler"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * handlers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(sinks.front().sum);
    for (auto& s : sinks)
    {
        // The bus is reached through static calls and outlives the local sinks, so each one must
        // come off before the vector is destroyed. A handler built from the same method and
        // address names the one to remove.
        EventsManager::UnSubscrib(key, EventsManager::EventHandler::Bind<&Sink::On>(&s));
    }
}
BENCHMARK(BM_StringBusPublish)->Arg(1)->Arg(10)->Arg(100);

struct IntSink
{
    std::int64_t sum = 0;
    void On(int v) { sum += v; }
};

void BM_TypedBusSend(benchmark::State& state)
{
    const auto handlers = static_cast<int>(state.range(0));
    const std::string key = "BenchSend." + std::to_string(handlers);
    std::vector<IntSink> sinks(static_cast<std::size_t>(handlers));
    for (auto& s : sinks)
    {
        // Registration comes before the allocation snapshot, so what it allocates is not charged
        // to the sends.
        EventManager<int>::Register(key, EventManager<int>::Handler::Bind<&IntSink::On>(&s));
    }
    const auto before = dm::bench::AllocationCount();
    for (auto _ : state)
    {
        EventManager<int>::Send(key, 1);
    }
    state.counters["allocs_per_send"] = benchmark::Counter(
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["ns_per_handler"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * handlers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(sinks.front().sum);
    for (auto& s : sinks)
    {
        // As with the string bus, no handler may stay registered once its sink is gone.
        EventManager<int>::UnRegister(key, EventManager<int>::Handler::Bind<&IntSink::On>(&s));
    }
}
BENCHMARK(BM_TypedBusSend)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
