#pragma once

#include "engine/fixmath/Fixed.h"

#include "core/events/Delegate.h"
#include "core/pools/IPoolObject.h"

#include <cstdint>
#include <memory>

namespace GamePlay
{

/// A pooled fixed-point timer with an interval call and an end call.
class Timer : public Quillmere::Resource::IPoolObject
{
public:
    std::int64_t guid = 0;
    dm::engine::fixmath::Fixed interval;
    /// 0: never ends by itself.
    dm::engine::fixmath::Fixed duration;
    Quillmere::Core::Action onIntervalCall;
    Quillmere::Core::Action onDuratonEndCall;
    dm::engine::fixmath::Fixed live_time;
    dm::engine::fixmath::Fixed interval_time;

    /// Bumped each time the timer goes back to its pool, so old handles no longer match it.
    std::uint64_t generation() const { return generation_; }

    void Cleanup() override;

private:
    friend class TimerMgr;
    std::uint64_t generation_ = 0;
    std::uint64_t steppedWalk_ = 0;
};

/// What AddTimer hands out: valid until the timer ends or is removed, harmless afterwards.
struct TimerHandle
{
    std::shared_ptr<Timer> timer;
    std::uint64_t generation = 0;

    bool Matches(const Timer* t) const
    {
        return timer.get() == t && t != nullptr && t->generation() == generation;
    }
    explicit operator bool() const { return static_cast<bool>(timer); }
};

}  // namespace GamePlay
