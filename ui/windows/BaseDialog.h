#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/scene/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

#include "ui/windows/SWindow.h"

namespace Quillmere::UI
{

/// Base of the core's dialogs: a dark backdrop "mask" that closes the dialog when clicked, and the
/// content "root" popping in by scale over 0.3 s of real time (it runs while the game is paused).
class BaseDialog : public SWindow
{
public:
    static constexpr dm::engine::scene::Vector3 SHOW_SCALE{1.0f, 1.0f, 1.0f};
    static constexpr dm::engine::scene::Vector3 HIDE_SCALE{0.01f, 0.01f, 0.01f};
    static constexpr dm::engine::scene::Color MASK_COLOR{0.0f, 0.0f, 0.0f, 0.8f};
    static constexpr float SHOW_TIME = 0.3f;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> maskui;
    dm::engine::scene::Ref<dm::engine::ui::Image> maskImg;
    bool showAnimation = true;
    /// Off: the subclass calls EnterComplete itself when it is ready.
    bool enterCompleteAuto = true;
    bool clickoutclose = true;
    dm::engine::loop::TweenId showTween;

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Appeared() override;
    void Hiding() override;
    void Destroy() override;

    /// Starts the pop-in, or posts PostEnter to the next main-loop turn.
    virtual void EnterComplete();
    /// Appeared.
    virtual void PostEnter();
    /// Closes the dialog on the Dialog layer without history.
    virtual void ClickMaskUI(dm::engine::ui::PointerEventData& evt);

    /// The pop-in of a dialog's body: from HIDE_SCALE to SHOW_SCALE over SHOW_TIME of real time with an
    /// overshoot; `done` runs when it ends (also when completed early). The lobby's dialogs open so too.
    static dm::engine::loop::TweenId PlayShowTween(dm::engine::loop::TweenManager& tweens,
                                                   dm::engine::scene::GameObject& body,
                                                   std::function<void()> done);
};

}  // namespace Quillmere::UI
