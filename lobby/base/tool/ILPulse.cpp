/*
 * Pulses by chaining tweens: the completion of one leg calls Step for the opposite one, until Stop
 * kills the running tween or the target is gone. The completion callback holds a raw this, so the
 * destructor's Stop keeps it from firing into a destroyed object.
 */
#include "lobby/base/tool/ILPulse.h"

#include "engine/scene/Transform.h"

#include "core/pools/SceneWorld.h"

namespace Quillmere::Tool
{

void ILPulse::Start(dm::engine::scene::GameObject& target, float scale, float seconds)
{
    // Ends an earlier pulse first, since overwriting id_ would leave its tween running with no way
    // to kill it.
    Stop();
    tweens_ = Quillmere::Core::SceneWorld::Tweens();
    target_ = &target;
    scale_ = scale;
    seconds_ = seconds;
    Step(true);
}

void ILPulse::Stop()
{
    if (tweens_ != nullptr)
    {
        tweens_->Kill(id_);
    }
    tweens_ = nullptr;
    id_ = {};
    if (auto* target = target_.Get())
    {
        target->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    target_ = {};
}

bool ILPulse::Running() const
{
    return tweens_ != nullptr && tweens_->IsActive(id_);
}

void ILPulse::Step(bool up)
{
    auto* target = target_.Get();
    if (tweens_ == nullptr || target == nullptr)
    {
        return;
    }
    // With scale 1.2 the legs end at 1.2, 1, 1.2 and so on in x and y, while z aims at 1.
    const float end = up ? scale_ : 1.0f;
    // The value callbacks keep a Ref and look it up at each call, as the object may go away
    // mid-tween.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> object = target;
    id_ = tweens_->To(
        [object]
        {
            auto* shown = object.Get();
            return shown != nullptr ? shown->GetTransform().LocalScale()
                                    : dm::engine::scene::Vector3{1, 1, 1};
        },
        [object](dm::engine::scene::Vector3 scale)
        {
            if (auto* shown = object.Get())
            {
                shown->GetTransform().SetLocalScale(scale);
            }
        },
        dm::engine::scene::Vector3{end, end, 1.0f},
        {.target = target,
         .duration = seconds_,
         .ease = dm::engine::loop::Ease::InOutSine,
         .onComplete = [this, up] { Step(!up); }});
}

}  // namespace Quillmere::Tool
