#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/scene/Color.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

#include "ui/widgets/ILClipPlayer.h"

#include "lobby/base/window/ILWindow.h"

#include <utility>

namespace Quillmere::UI
{

/// Base of the lobby's pop-up windows: a dimming "mask" that closes the dialog when clicked, and the
/// body "root" opening by its clip (on real time, so a paused game does not stop it) or, without a clip
/// player, by a scale tween with an overshoot.
class ILDialog : public ILWindow
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILDialog";
    static constexpr dm::engine::scene::Vector3 SHOW_SCALE{1.0f, 1.0f, 1.0f};
    static constexpr dm::engine::scene::Vector3 HIDESCALE{0.01f, 0.01f, 0.01f};
    static constexpr dm::engine::scene::Color MASK_COLOR{0.0f, 0.0f, 0.0f, 0.8f};
    /// A mask this transparent or more keeps its own colour.
    static constexpr float KEEP_MASK_ALPHA = 0.2f;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> maskui;
    dm::engine::scene::Ref<dm::engine::ui::Image> maskImg;
    bool showAnimation = true;
    bool enterCompleteAuto = true;
    bool clickoutclose = true;
    std::string showAnimName = "uidialog_open";
    dm::engine::scene::Ref<ILClipPlayer> showAni;
    ILClipState* showAnistate = nullptr;
    float showtime = 0.0f;
    float sdtime = 0.0f;
    dm::engine::loop::TweenId showTween;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Tick() override;
    void Appeared() override;
    /// Ends a running opening first: a clip is stopped (the dialog never appears), a tween completed
    /// (so it appears just before it hides).
    void Hiding() override;
    void Destroy() override;
    /// Starts the opening.
    virtual void EnterComplete();
    virtual void PostEnter() { Appeared(); }
    /// Closes this dialog on the Dialog layer without history.
    virtual void ClickMaskUI(dm::engine::ui::PointerEventData& evt);

    static void Define(dm::engine::module::ModuleDomain& domain);

    /// The body's transform; null before Init and when the layout has no "root".
    dm::engine::scene::Transform* Body() const;

protected:
    /// The dialog's Init, then the nodes of its layout bound from the window's top (null ones where the
    /// layout lacks them): the body, or null when there is none. `Nodes` is named by the caller, which may
    /// reach its own node struct where this base cannot.
    template <class Nodes>
    dm::engine::scene::Transform* InitBound(BaseWindowPtr win, Nodes& nodes)
    {
        ILDialog::Init(std::move(win));
        nodes.BindLayout(RootObject());
        return Body();
    }

private:
    void PlayTween();
};

}  // namespace Quillmere::UI
