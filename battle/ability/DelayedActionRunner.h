#pragma once

#include "core/pools/IPoolObject.h"

#include <functional>
#include <memory>

namespace AbilitySystem
{

/// A countdown with a callback, pooled per battle.
class DelayedActionRunner : public Quillmere::Resource::IPoolObject
{
public:
    /// Seconds left.
    float cooldown = 0.0f;
    std::function<void()> callback;

    bool isExpired() const { return cooldown <= 0.0f; }

    static std::shared_ptr<DelayedActionRunner> Get(float delay, std::function<void()> callback);
    /// Clears the callback and gives the runner back to the pool.
    static void Release(std::shared_ptr<DelayedActionRunner> runner);
    /// Counts down by dt; when that reaches 0 the callback runs.
    void OnUpdate(float dt);
    void Cleanup() override;
};

}  // namespace AbilitySystem
