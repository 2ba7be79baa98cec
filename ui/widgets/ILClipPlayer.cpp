/*
 * Keeps named clip timers and advances the current one each frame until it reaches its length.
 * Play and Stop keep current_ and the playing flags in step, and panels build the component
 * through RegisterWidget.
 */
#include "ui/widgets/ILClipPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/WidgetRegistry.h"

#include <string>
#include <vector>

namespace Quillmere::UI
{

void ILClipPlayer::AddClip(std::string name, float length)
{
    clips_.insert_or_assign(std::move(name), ILClipState{length > 0.0f ? length : 0.0f, 0.0f, false});
}

bool ILClipPlayer::Play(std::string_view name)
{
    ILClipState* clip = State(name);
    if (clip == nullptr)
    {
        return false;
    }
    // Runs after the lookup, so an unknown name leaves the current clip playing.
    Stop();
    clip->time = 0.0f;
    clip->playing = true;
    current_ = clip;
    return true;
}

void ILClipPlayer::Stop()
{
    if (current_ != nullptr)
    {
        current_->playing = false;
        current_ = nullptr;
    }
}

bool ILClipPlayer::IsPlaying() const
{
    return current_ != nullptr && current_->playing;
}

// The pointer stays good while other clips are added, because std::map does not move its nodes;
// current_ relies on this.
ILClipState* ILClipPlayer::State(std::string_view name)
{
    const auto found = clips_.find(name);
    return found == clips_.end() ? nullptr : &found->second;
}

void ILClipPlayer::Update()
{
    if (!IsPlaying())
    {
        return;
    }
    current_->time += GetWorld().Time().deltaTime;
    Sample();
    // At length 1, a step from 0.9 to 1.1 is sampled first, then cut back to 1. The cut must
    // precede Stop, which nulls current_.
    if (current_->time >= current_->length)
    {
        current_->time = current_->length;
        Stop();
    }
}

void ILClipPlayer::RegisterWidget(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register("ClipPlayer",
                      [](dm::engine::ui::PanelReader& r)
                      {
                          std::vector<std::string> names;
                          std::vector<float> lengths;
                          r.Strings("clips", names);
                          r.Numbers("lengths", lengths);
                          // Checked before AddComponent, so a bad panel entry leaves no
                          // half-filled player behind.
                          if (names.size() != lengths.size())
                          {
                              r.Error("clips and lengths: one length for each clip");
                              return;
                          }
                          auto& player = r.Object().AddComponent<ILClipPlayer>();
                          for (std::size_t i = 0; i < names.size(); ++i)
                          {
                              player.AddClip(std::move(names[i]), lengths[i]);
                          }
                      });
}

}  // namespace Quillmere::UI
