/*
 * Hands work from other threads to the main thread's queue through one atomic pointer. The release
 * store in InitThread pairs with the acquire load, so a thread that sees the pointer also sees the
 * queue set up behind it.
 */
#include "core/events/ThreadContextManager.h"

#include "engine/platform/LogConsole.h"

namespace Quillmere::Core
{

void ThreadContextManager::InitThread(dm::engine::platform::MainThreadQueue* context)
{
    mainThreadSynContext.store(context, std::memory_order_release);
}

dm::engine::platform::MainThreadQueue* ThreadContextManager::GetMainThreadSynContext()
{
    return mainThreadSynContext.load(std::memory_order_acquire);
}

bool ThreadContextManager::Post(std::function<void()> work)
{
    dm::engine::platform::MainThreadQueue* queue = GetMainThreadSynContext();
    if (queue == nullptr)
    {
        dm::engine::platform::LogConsole::Global().LogError(
            "ThreadContextManager: no main-thread context yet, posted work dropped");
        return false;
    }
    queue->Post(std::move(work));
    return true;
}

std::int64_t ThreadContextManager::GenUUID()
{
    // Relaxed order is enough: ids need to be distinct, not to order other memory.
    return uuid_num.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Quillmere::Core
