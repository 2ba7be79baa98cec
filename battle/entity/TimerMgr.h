#pragma once

#include "battle/entity/EComponent.h"
#include "battle/entity/Timer.h"

#include <memory>
#include <vector>

namespace GamePlay
{

/// The timers of one entity, advanced once per logic step of the entity.
class TimerMgr : public EComponent
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    TimerMgr();

    /// One-shot.
    TimerHandle AddTimer(Fixed duration, Quillmere::Core::Action onDuratonEndCall);
    TimerHandle AddTimer(Fixed interval, Fixed duration, Quillmere::Core::Action onIntervalCall,
                         Quillmere::Core::Action onDuratonEndCall);
    /// Never ends by itself.
    TimerHandle AddLoopTimer(Fixed interval, Quillmere::Core::Action onIntervalCall);
    /// Nothing for a stale handle or another manager's timer. With endCall, a one-shot timer that has not
    /// run out makes its end call first.
    void RemoveTimer(const TimerHandle& timer, bool endCall);

    std::size_t Count() const { return timers.size(); }
    void Dispose() override;

protected:
    void OnSimulate(Fixed dt) override;

private:
    void Release(std::size_t index);

    std::vector<std::shared_ptr<Timer>> timers;
    std::uint64_t walk_ = 0;
};

}  // namespace GamePlay
