#pragma once

#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Quillmere::Tool
{

/// The root of an effect template: plays and stops the effect as one unit, shows its delayed children
/// after their delays, runs at one speed and, when asked, on real time while the game stands still.
/// This holds the parts the UI uses (duration, delayed children, trails, renderer orders, speed); the
/// effect players drive it.
class ParticlePlayData : public dm::engine::scene::Component
{
public:
    static constexpr float kShown = -10000.0f;

    float time_max = 0.0f;
    std::vector<dm::engine::scene::Ref<dm::engine::render::Renderer>> renders;
    std::vector<int> renderOrders;
    std::vector<dm::engine::scene::Ref<dm::engine::render::TrailRenderer>> trailRenders;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> gos;
    std::vector<float> delays;
    std::vector<float> pdelay;
    bool ignoreTimeScale = false;
    float ignoreLastTime = 0.0f;

    void Play(bool forceReplay = false);
    void Stop();
    void ReSet();
    bool IsPlaying() const { return isplaying_; }
    float GetSpeed() const { return speed_; }
    void SetPlaySpeed(float speed);
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale = ignore; }
    /// Each renderer at `baseOrder` plus its stored offset.
    void SetSortingOrder(int baseOrder);
    /// One frame: the delays count down by `scaledDelta` (or the real time since the last count).
    void Step(float scaledDelta, float realNow);

protected:
    void Awake() override;
    void Update() override;

private:
    float speed_ = 1.0f;
    bool isplaying_ = false;
};

}  // namespace Quillmere::Tool
