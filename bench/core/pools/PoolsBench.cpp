// Get and give back through each pool kind; the locked pool also under contention.
#include "core/pools/FrameworkObjectPool.h"
#include "core/pools/ListPool.h"
#include "core/pools/ResourceObjectPool.h"

#include <benchmark/benchmark.h>

namespace
{

struct Record : Quillmere::Resource::IPoolObject
{
    int value = 0;
    void Cleanup() override { value = 0; }
};

void BM_ResourcePoolGetRecycle(benchmark::State& state)
{
    using Pool = Quillmere::Resource::ObjectPool<Record>;
    Pool::Init(static_cast<std::int32_t>(state.range(0)));  // the duplicate scan walks what is held
    for (auto _ : state)
    {
        auto r = Pool::GetObj();
        r->value = 1;
        Pool::Recycle(std::move(r));
    }
    // The pool is static and would carry its contents past this function, so it is emptied before
    // the run with the other argument starts.
    Pool::Cleanup();
}
BENCHMARK(BM_ResourcePoolGetRecycle)->Arg(1)->Arg(49);

// At namespace scope because the threaded run enters the benchmark function on four threads at
// once, and they must all contend for one pool; a local would give each thread its own.
Framework::ObjectPool<Record> g_locked;

void BM_LockedPoolGetRelease(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto r = g_locked.Get();
        r->value = 1;
        g_locked.Release(std::move(r));
    }
}
BENCHMARK(BM_LockedPoolGetRelease)->Threads(1)->Threads(4);

void BM_ListPoolGetRelease(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto list = Framework::ListPool<int>::Get();
        // Leaves the list non-empty, so the pool gets back a list that has been used.
        list->push_back(1);
        Framework::ListPoolExt::ReleaseToPool(std::move(list));
    }
}
BENCHMARK(BM_ListPoolGetRelease);

}  // namespace
