#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

#include "core/time/TimeTrigger.h"

#include <functional>
#include <string_view>

namespace Quillmere::UI
{

/// The opening splash: background and logo fade in from black over 1.5 s, stay 2 s and fade out over
/// 1.2 s; then the splash object goes and the callback runs. A component on the object "SplashUI".
class SplashUI : public dm::engine::scene::Component
{
public:
    static constexpr std::string_view UINAME = "SplashUI";
    static constexpr float FADE_IN = 1.5f;
    static constexpr float HOLD = 2.0f;
    static constexpr float FADE_OUT = 1.2f;

    dm::engine::scene::Ref<dm::engine::ui::Image> bg;
    dm::engine::scene::Ref<dm::engine::ui::Image> flogo;
    std::function<void()> _complete;
    dm::engine::loop::TweenId tweenerbg;
    dm::engine::loop::TweenId tweenerlogo;
    Quillmere::Core::TimerHandle trigger;

    void StartShow(std::function<void()> callback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowLoading();
    void EndShow();
    void Hide();
    void FadeTo(dm::engine::scene::Color color, float duration, bool last);
};

}  // namespace Quillmere::UI
