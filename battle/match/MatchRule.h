#pragma once

#include "engine/fixmath/Fixed.h"

#include <memory>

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
    virtual void Dispose()
    {
        match_ = nullptr;
        *alive_ = false;
    }

    /// False once the rule is disposed: a task of the rule keeps it and checks it after every wait and
    /// after any call that may end the battle, since the rule may be gone by then.
    std::shared_ptr<const bool> Alive() const { return alive_; }

    /// The runner as its concrete class, or none.
    template <typename T>
    T* GetRunner() const
    {
        return dynamic_cast<T*>(match_);
    }

protected:
    MatchRunner* match_ = nullptr;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace GamePlay::World
