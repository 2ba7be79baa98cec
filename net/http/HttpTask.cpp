#include "net/http/HttpTask.h"

namespace Ostrel::Net
{

void HttpTask::Start()
{
    if (state_ == nullptr)
    {
        return;
    }
    std::function<void()> starter;
    {
        std::lock_guard lock(state_->startMutex);
        starter.swap(state_->starter);
    }
    if (starter)
    {
        state_->started = true;
        starter();
    }
}

void HttpTask::Abandon()
{
    if (state_ == nullptr)
    {
        return;
    }
    state_->abandoned = true;
    state_->done = true;
    std::lock_guard lock(state_->startMutex);
    state_->starter = nullptr;
}

bool HttpTask::IsStarted() const
{
    return state_ != nullptr && state_->started.load();
}

bool HttpTask::IsDone() const
{
    return state_ != nullptr && state_->done.load();
}

}  // namespace Ostrel::Net
