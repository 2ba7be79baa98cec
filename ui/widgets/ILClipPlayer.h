#pragma once

#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace dm::engine::ui
{
class WidgetRegistry;
}

namespace Quillmere::UI
{

/// The playback state of one clip.
struct ILClipState
{
    float length = 0.0f;  ///< seconds
    float time = 0.0f;    ///< seconds played
    bool playing = false;
    float NormalizedTime() const { return length > 0.0f ? time / length : 1.0f; }
    void SetNormalizedTime(float t) { time = t * length; }
};

/// A panel's clip player: named clips of a length, one playing at a time, advanced on game time (so
/// a paused game stops it); a dialog drives it by hand while time is stopped. A clip is pose data the
/// renderer samples; here a sample is counted, which is what the windows depend on.
class ILClipPlayer : public dm::engine::scene::Component
{
public:
    void AddClip(std::string name, float length);
    /// Starts a clip from its beginning; false for a name it does not hold.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const;
    /// The clip's state, or null for a name it does not hold.
    ILClipState* State(std::string_view name);
    /// Applies the current time of the playing clip.
    void Sample() { ++samples_; }
    int Samples() const { return samples_; }

    /// Panels give a body its clips as {"kind": "ClipPlayer", "clips": [names], "lengths": [seconds]}.
    static void RegisterWidget(dm::engine::ui::WidgetRegistry& registry);

protected:
    void Update() override;

private:
    std::map<std::string, ILClipState, std::less<>> clips_;
    ILClipState* current_ = nullptr;
    int samples_ = 0;
};

}  // namespace Quillmere::UI
