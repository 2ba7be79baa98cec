#pragma once

#include "engine/fixmath/Fixed.h"

namespace GamePlay
{
class Actor;
}

namespace GamePlay::World
{

class MatchRunner;

/// One piece of a match type's flow, made by the runner's rule registry (MatchRunner::AddRule) and
/// called at the match's fixed points: Init when added, OnReady when the world is readied, OnStart when
/// it starts, OnSimulate every step (rules last to first), the three death calls, OnRoundEnd during the
/// round-end transition, OnMatchEnd at the end and Dispose when the runner goes (last to first).
class MatchRule
{
public:
    virtual ~MatchRule() = default;

    MatchRunner* match() const { return match_; }

    virtual void Init(MatchRunner* runner) { match_ = runner; }
    virtual void OnReady() {}
    virtual void OnStart() {}
    virtual void OnSimulate(dm::engine::fixmath::Fixed /*dt*/) {}
    virtual void AddPlayerKill(Actor& /*dead*/, Actor& /*killer*/) {}
    virtual void AddPlayerSuicide(Actor& /*dead*/) {}
    virtual void OnPlayerDeath(Actor& /*dead*/) {}
    virtual void OnRoundEnd() {}
    virtual void OnMatchEnd() {}
    virtual void Dispose() { match_ = nullptr; }

    /// The runner as its concrete class, or none.
    template <typename T>
    T* GetRunner() const
    {
        return dynamic_cast<T*>(match_);
    }

protected:
    MatchRunner* match_ = nullptr;
};

}  // namespace GamePlay::World
