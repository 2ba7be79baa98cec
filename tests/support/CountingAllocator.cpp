// Kept apart from its users so the replaced allocation functions are never inlined into them. Every
// plain form is replaced (the nothrow and array ones too), so nothing allocated here is released by an
// allocator of another family.
#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<std::int64_t> g_allocations{0};
std::atomic<dm::tests::AllocationWatcher> g_watcher{nullptr};
thread_local bool t_watching = false;

void* Allocate(std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (const auto watcher = g_watcher.load(std::memory_order_relaxed); watcher != nullptr && !t_watching)
    {
        t_watching = true;
        watcher(size);
        t_watching = false;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size)
{
    if (void* p = Allocate(size))
    {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace dm::tests
{

std::int64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

void WatchAllocations(AllocationWatcher watcher)
{
    g_watcher.store(watcher, std::memory_order_relaxed);
}

}  // namespace dm::tests
