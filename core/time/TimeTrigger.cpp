#include "core/time/TimeTrigger.h"

#include "core/time/TimeManager.h"

namespace Quillmere::Core
{

void TimeTrigger::Init(double lastTime_, std::int32_t id_, Action dispatchFunction_)
{
    dispatchFunction = std::move(dispatchFunction_);
    lastTime = lastTime_;
    repeateTime = lastTime_;
    id = id_;
}

void TimeTrigger::Start(double lastTime_, Action dispatchFunction_)
{
    Init(lastTime_, TimeManager::VALID_VALUE, std::move(dispatchFunction_));
    isStop = false;
    TimeManager::AddTrigger(*this);
}

void TimeTrigger::Start(double lastTime_, Action dispatchFunction_, std::int32_t repeatCounts)
{
    Init(lastTime_, TimeManager::VALID_VALUE, std::move(dispatchFunction_));
    repeateCounts = repeatCounts;
    type = REPEATE_YES;
    isStop = false;
    TimeManager::AddTrigger(*this);
}

void TimeTrigger::Stop()
{
    isStop = true;
    TimeManager::RemoveTrigger(*this);
}

void TimeTrigger::Cleanup()
{
    dispatchFunction = {};
    type = REPEATE_NO;
    id = -1;
    lastTime = 0.0;
    repeateTime = 0.0;
    repeateCounts = 1;
    isStop = true;
    ++generation;
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::Core
