#include "engine/platform/MainThreadQueue.h"

#include "engine/platform/LogConsole.h"

#include <cassert>
#include <cstdio>
#include <exception>
#include <string>

namespace dm::engine::platform
{

MainThreadQueue::MainThreadQueue(LogConsole* console) : console_(console), owner_(std::this_thread::get_id())
{
}

void MainThreadQueue::Post(Callback callback)
{
    if (!callback)
    {
        return;
    }
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
}

std::size_t MainThreadQueue::Drain()
{
    assert(IsMainThread() && "MainThreadQueue::Drain called off the owner thread");
    if (draining_)
    {
        return 0;  // a nested drain would run this frame's late posts early
    }
    std::unique_lock lock(mutex_);
    if (pending_.empty())
    {
        return 0;  // most frames: no deque made and given back
    }
    std::deque<Callback> batch;
    batch.swap(pending_);
    lock.unlock();
    // Run outside the lock: callbacks may post again, and those wait for the next drain.
    draining_ = true;
    for (Callback& callback : batch)
    {
        try
        {
            callback();
        }
        catch (const std::exception& e)
        {
            Report(e.what());
        }
        catch (...)
        {
            Report("unknown exception");
        }
    }
    draining_ = false;
    return batch.size();
}

bool MainThreadQueue::IsMainThread() const
{
    std::lock_guard lock(mutex_);
    return owner_ == std::this_thread::get_id();
}

std::size_t MainThreadQueue::Pending() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::BindToCurrentThread()
{
    std::lock_guard lock(mutex_);
    owner_ = std::this_thread::get_id();
}

void MainThreadQueue::Report(const char* what)
{
    const std::string text = std::string("MainThreadQueue: a posted callback threw: ") + what;
    if (console_ != nullptr)
    {
        console_->LogException(text, {});
    }
    else
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace dm::engine::platform
