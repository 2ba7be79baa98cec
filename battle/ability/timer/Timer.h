#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace AbilitySystem
{

/// A repeating timer on the frame clock (the engine's game time), for ability code outside the logic
/// step; not deterministic with respect to the battle.
class Timer
{
public:
    std::function<void()> onInterval;
    /// Intervals fired so far.
    std::int32_t counter = 0;
    float inteval = 0.0f;
    /// The game time when the timer was made.
    float startTime = 0.0f;
    float duration = 0.0f;

    /// A timer of the current battle; the battle's shared pass starts with the first one.
    static std::shared_ptr<Timer> CreateTimer(float interval, float duration, std::function<void()> callback);
    /// Calls back once after `duration` seconds of unscaled time (nothing without an engine loop).
    static void DelayCall(float duration, std::function<void()> callback);

    /// One test of the timer against the game time: an interval when more time has passed than the
    /// intervals fired so far cover, the end once the duration is reached.
    void OnUpdate(float frameTime);
    void DoInterval();
    /// The timer is dropped at the start of the next pass.
    void Destroy();
};

/// The timers of one battle and their shared pass, once a rendered frame (a context slot).
class TimerHost
{
public:
    explicit TimerHost(GamePlay::BattleContext& context);

    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<Timer>> destroyList;

    /// Drops the destroyed timers, then tests every live one in creation order.
    void Pass(float frameTime);
    /// The engine's game time in seconds (AbilityBattle::gameTime; 0 without one).
    float Now() const;

private:
    friend class Timer;
    void StartPasses();

    GamePlay::BattleContext& context_;
    bool started_ = false;
};

}  // namespace AbilitySystem
