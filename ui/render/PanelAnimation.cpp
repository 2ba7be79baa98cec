/*
 * Plays a clip of keys by scaling a panel around a remembered rest scale and setting its canvas
 * group's alpha. Play stores that scale and applies the pose at time zero; Update then feeds frame
 * time to Step, which samples the clip and applies the result. Stop puts the neutral pose back.
 */
#include "ui/render/PanelAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Quillmere::UI
{

void PanelAnimation::Play()
{
    if (!playing_)
    {
        // Taken only when idle: a replay in mid-pulse would otherwise store the animated scale as
        // the rest pose.
        rest_ = GetTransform().LocalScale();
    }
    playing_ = true;
    time_ = 0.0f;
    Apply(Sample(0.0f));
}

void PanelAnimation::Stop()
{
    if (!playing_)
    {
        return;
    }
    playing_ = false;
    time_ = 0.0f;
    Apply(Key{});
}

PanelAnimation::Key PanelAnimation::Sample(float t) const
{
    if (keys.empty())
    {
        return Key{};
    }
    const float length = Length();
    if (loop && length > 0.0f)
    {
        t = std::fmod(t, length);
    }
    if (t <= keys.front().time)
    {
        return keys.front();
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time)
        {
            // Keys at 0.2 s and 0.6 s with scales 1 and 1.2 give u = 0.25 at 0.3 s, so scale 1.05.
            const float span = b.time - a.time;
            const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return {t, a.scale + (b.scale - a.scale) * u, a.alpha + (b.alpha - a.alpha) * u};
        }
    }
    return keys.back();
}

void PanelAnimation::Step(float seconds)
{
    if (!playing_)
    {
        return;
    }
    time_ += seconds;
    const float length = Length();
    // Kept small on a loop so a long-open window keeps its float precision.
    if (loop && length > 0.0f && time_ >= length)
    {
        time_ = std::fmod(time_, length);
    }
    Apply(Sample(time_));
}

void PanelAnimation::Update()
{
    Step(GetWorld().Time().deltaTime);
}

void PanelAnimation::Apply(const Key& pose)
{
    GetTransform().SetLocalScale({rest_.x * pose.scale, rest_.y * pose.scale, rest_.z});
    if (auto* group = GetGameObject().GetComponent<dm::engine::ui::CanvasGroup>())
    {
        group->alpha = pose.alpha;
    }
}

}  // namespace Quillmere::UI
