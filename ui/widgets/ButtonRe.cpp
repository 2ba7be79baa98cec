/*
 * Turns pointer events into click, hold and release events, with a zooming and a clip-playing
 * variant. A pointer down starts a timer that Update advances through Step, and Step decides when
 * a long press starts and repeats. Release and exit both end the hold through CancelDown and
 * CancelPress. These leave pressTime as it was, so the click handler can still tell that a long
 * press took place.
 */
#include "ui/widgets/ButtonRe.h"

#include "engine/loop/TweenManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/util/UtilScene.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ResUtil.h"

namespace
{

ButtonReBefore::ClipPlayer& Clips()
{
    static ButtonReBefore::ClipPlayer player;
    return player;
}

}  // namespace

void ButtonRe::OnPointerDown(dm::engine::ui::PointerEventData& e)
{
    Button::OnPointerDown(e);
    downTime = 0.0f;
    isDown = true;
    onClickDown.Invoke();
}

void ButtonRe::OnPointerUp(dm::engine::ui::PointerEventData& e)
{
    Button::OnPointerUp(e);
    onClickUp.Invoke();
    CancelDown();
    CancelPress();
}

void ButtonRe::OnPointerExit(dm::engine::ui::PointerEventData& e)
{
    Button::OnPointerExit(e);
    CancelDown();
    CancelPress();
}

void ButtonRe::OnPointerClick(dm::engine::ui::PointerEventData& e)
{
    if (enableLongPress && pressTime > 0.0f)
    {
        // The click after a long press is dropped.
        pressTime = 0.0f;
        return;
    }
    Button::OnPointerClick(e);
    if (!clickAudio.empty())
    {
        Util::PlayEffectAudio(clickAudio, 1.0f);
    }
}

void ButtonRe::CancelDown()
{
    downTime = 0.0f;
    isDown = false;
}

void ButtonRe::CancelPress()
{
    if (isPress)
    {
        // Cleared before the event, so a listener that calls CancelPress again does not raise
        // onPressEnd twice.
        isPress = false;
        onPressEnd.Invoke();
    }
}

void ButtonRe::Step(float frameTime)
{
    if (isDown)
    {
        downTime += frameTime;
        // With frames of 0.25 seconds and a duration of 1, the fourth frame reaches exactly 1.0
        // and does not count. The press starts on the fifth, and the block below adds that same
        // frame to pressTime.
        if (enableLongPress && downTime > pressDurationTime && !isPress)
        {
            pressTime = 0.0f;
            isPress = true;
            onPressStart.Invoke();
        }
    }
    if (enableLongPress && isPress)
    {
        pressTime += frameTime;
        if (pressInterval > 0.0f && pressTime > pressInterval)
        {
            pressTime = 0.0f;
            onPress.Invoke();
        }
    }
}

void ButtonRe::Update()
{
    Step(GetWorld().Time().deltaTime);
}

void ButtonZoomRe::Awake()
{
    original = GetTransform().LocalScale();
}

void ButtonZoomRe::ScaleTo(dm::engine::scene::Vector3 to, float seconds)
{
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    if (tweens == nullptr)
    {
        GetTransform().SetLocalScale(to);
        return;
    }
    // The lambdas hold a Ref and test it at each call, so a tween that outlasts the button does
    // not touch its transform.
    dm::engine::scene::Ref<ButtonZoomRe> self(this);
    tweens->To([self] { return self ? self->GetTransform().LocalScale() : dm::engine::scene::Vector3{}; },
               [self](dm::engine::scene::Vector3 v)
               {
                   if (self)
                   {
                       self->GetTransform().SetLocalScale(v);
                   }
               },
               to, {.target = &GetTransform(), .duration = seconds});
}

void ButtonZoomRe::OnPointerDown(dm::engine::ui::PointerEventData& e)
{
    ButtonRe::OnPointerDown(e);
    // Scaled from the size stored at wake, not the current one, so quick repeated presses do not
    // compound.
    ScaleTo(original * scaleMultiple, downTimer);
}

void ButtonZoomRe::OnPointerUp(dm::engine::ui::PointerEventData& e)
{
    ButtonRe::OnPointerUp(e);
    ScaleTo(original, upTimer);
}

void ButtonReBefore::SetClipPlayer(ClipPlayer player)
{
    Clips() = std::move(player);
}

void ButtonReBefore::OnPointerClick(dm::engine::ui::PointerEventData& e)
{
    Button::OnPointerClick(e);
    if (clickAudioPath.empty())
    {
        return;
    }
    auto clip = ResUtil::Load<Resvault::AudioClipAsset>(clickAudioPath, true);
    // Calling an empty std::function throws, so the player is tested as well as the clip.
    if (clip && Clips())
    {
        Clips()(clip);
    }
}
