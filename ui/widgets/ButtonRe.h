#pragma once

#include "engine/scene/Vector3.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <memory>
#include <string>

namespace Resvault
{
class AudioClipAsset;
}

/// The button every window uses: a click sound, events when the pointer goes down and up, and an
/// optional long press (a start after `pressDurationTime` seconds held, a repeat every `pressInterval`,
/// an end) after which the click is dropped. Down, up and the long press do not depend on the button
/// being interactable; only the click event does (the sound plays regardless). Holds count scaled time.
class ButtonRe : public dm::engine::ui::Button
{
public:
    std::string clickAudio = "effect_click";
    bool enableLongPress = false;
    float pressDurationTime = 1.0f;
    float pressInterval = 1.0f;
    dm::engine::ui::Listeners<> onClickDown;
    dm::engine::ui::Listeners<> onClickUp;
    dm::engine::ui::Listeners<> onPressStart;
    dm::engine::ui::Listeners<> onPress;
    dm::engine::ui::Listeners<> onPressEnd;
    bool isDown = false;
    bool isPress = false;
    float downTime = 0.0f;
    float pressTime = 0.0f;

    void OnPointerDown(dm::engine::ui::PointerEventData& e) override;
    void OnPointerUp(dm::engine::ui::PointerEventData& e) override;
    void OnPointerExit(dm::engine::ui::PointerEventData& e) override;
    void OnPointerClick(dm::engine::ui::PointerEventData& e) override;
    void CancelDown();
    void CancelPress();
    /// One frame of holding, `frameTime` seconds of scaled time.
    void Step(float frameTime);

protected:
    void Update() override;
};

/// A ButtonRe that grows by `scaleMultiple` while pressed.
class ButtonZoomRe : public ButtonRe
{
public:
    float scaleMultiple = 1.15f;
    float downTimer = 0.2f;
    float upTimer = 0.2f;
    dm::engine::scene::Vector3 original{1.0f, 1.0f, 1.0f};

    void OnPointerDown(dm::engine::ui::PointerEventData& e) override;
    void OnPointerUp(dm::engine::ui::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    void ScaleTo(dm::engine::scene::Vector3 to, float seconds);
};

/// A plain button that plays a packaged clip (loaded by full path) after its click.
class ButtonReBefore : public dm::engine::ui::Button
{
public:
    std::string clickAudioPath = "Assets/HotfixRes/Audio/effect/ui/effect_click.mp3";

    /// How a loaded clip is played once at volume 1 (the audio manager's clip form). Set by the host.
    using ClipPlayer = std::function<void(const std::shared_ptr<Resvault::AudioClipAsset>&)>;
    static void SetClipPlayer(ClipPlayer player);

    void OnPointerClick(dm::engine::ui::PointerEventData& e) override;
};
