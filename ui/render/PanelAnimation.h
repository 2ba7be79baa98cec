#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

#include <vector>

namespace Quillmere::UI
{

/// A panel's own animation: one clip of keys over the object's scale and (with a canvas group) its
/// alpha, played and stopped by its window. A stopped animation leaves the object at its rest pose (the
/// scale it had when it started, alpha 1), so a window that stops it never freezes it mid-pulse.
class PanelAnimation : public dm::engine::scene::Component
{
public:
    struct Key
    {
        float time = 0.0f;
        float scale = 1.0f;
        float alpha = 1.0f;
    };

    /// Keys by rising time; the clip lasts until the last one.
    std::vector<Key> keys;
    bool loop = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds into the clip.
    float Time() const { return time_; }
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    /// The key values at `t` seconds, linear between keys (wrapped on a loop, held at the end without).
    Key Sample(float t) const;
    /// Advances by `seconds` and applies the pose.
    void Step(float seconds);

protected:
    void Update() override;

private:
    void Apply(const Key& pose);

    dm::engine::scene::Vector3 rest_{1.0f, 1.0f, 1.0f};
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace Quillmere::UI
