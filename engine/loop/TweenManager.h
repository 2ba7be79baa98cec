#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/loop/Ease.h"
#include "engine/scene/Color.h"
#include "engine/scene/HandleAllocator.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dm::engine::loop
{

/// Tweens are grouped by a target key (usually the address of what they move) for KillAll / CompleteAll.
using TweenTarget = const void*;

/// Generation-checked handle of a tween or delayed call; zero is null.
struct TweenId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

struct TweenDef
{
    TweenTarget target = nullptr;
    float duration = 1.0f;  ///< seconds after the delay
    float delay = 0.0f;     ///< seconds before it starts (and reads its start value)
    Ease ease = Ease::OutQuad;
    bool unscaled = false;  ///< real time: goes on at time scale 0
    std::function<void()> onComplete;
};

struct ShakeDef
{
    TweenTarget target = nullptr;
    float duration = 1.0f;
    scene::Vector3 strength{1.0f, 1.0f, 0.0f};  ///< largest offset on each axis
    int vibrato = 10;                           ///< direction changes per second
    float randomness = 90.0f;  ///< degrees a new direction may stray from the reverse of the last
    bool snapping = false;     ///< whole-number positions
    bool fadeOut = true;       ///< the offsets shrink to nothing towards the end
    bool unscaled = false;
    std::function<void()> onComplete;
};

/// Tweens of floats, vectors and colours, shakes and delayed calls, stepped once a frame by the frame
/// driver. A tween reads its start value when its delay is over and writes through its setter each
/// frame; it ends by writing the end value exactly, then calls onComplete. Shakes draw from their own
/// seeded source, so a seed gives the same shake every run. Main thread only.
class TweenManager
{
public:
    explicit TweenManager(std::uint32_t seed = 1);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenId To(std::function<float()> get, std::function<void(float)> set, float end, TweenDef def);
    TweenId To(std::function<scene::Vector2()> get, std::function<void(scene::Vector2)> set,
               scene::Vector2 end, TweenDef def);
    TweenId To(std::function<scene::Vector3()> get, std::function<void(scene::Vector3)> set,
               scene::Vector3 end, TweenDef def);
    TweenId To(std::function<scene::Color()> get, std::function<void(scene::Color)> set, scene::Color end,
               TweenDef def);
    /// Calls `call` once `seconds` have passed.
    TweenId DelayedCall(float seconds, std::function<void()> call, bool unscaled = false,
                        TweenTarget target = nullptr);
    /// Shakes a position about where it was when the shake started, and puts it back there at the end.
    TweenId ShakePosition(std::function<scene::Vector3()> get, std::function<void(scene::Vector3)> set,
                          ShakeDef def);

    /// Ends a tween; with `complete` it first jumps to its end value and calls onComplete. Stale ids are
    /// ignored.
    void Kill(TweenId id, bool complete = false);
    void Complete(TweenId id) { Kill(id, true); }
    /// Kills every tween of `target`; returns how many.
    std::size_t KillAll(TweenTarget target, bool complete = false);
    std::size_t CompleteAll(TweenTarget target) { return KillAll(target, true); }
    void Clear();
    bool IsActive(TweenId id) const;
    std::size_t Count() const { return live_; }

    /// Advances every tween begun before this call.
    void Update(float scaledDelta, float unscaledDelta);

    struct Tween;  // opaque

private:
    TweenId Add(std::unique_ptr<Tween> tween);
    Tween* Live(TweenId id) const;
    void End(Tween& tween, bool complete);
    void Compact();

    fixmath::EngineRandom random_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // creation order; ended ones are compacted away
    scene::HandleAllocator handles_;
    std::vector<Tween*> byIndex_;  // live tweens by handle index
    std::size_t live_ = 0;
    int updating_ = 0;
};

}  // namespace dm::engine::loop
