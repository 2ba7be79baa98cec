#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "lobby/base/window/ILDialog.h"

namespace Quillmere::UI
{

/// Base of the tips that open beside a pressed element: a screen-wide body, a panel "tbg" placed by
/// `CalculatePosition` and an arrow "tarrow" kept hidden. The panel is placed at once and again on the
/// next frames, when the dialog's rectangles stand. A tap outside closes the tip. Main thread.
class ILTipDialog : public ILDialog
{
public:
    void Tick() override;
    void Hiding() override;
    void Destroy() override;
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;
    /// Places the panel beside the pressed element.
    virtual void CalculatePosition() = 0;

    /// Where the panel went, in the dialog canvas (x right, y up from its centre).
    dm::engine::scene::Vector2 PanelPosition() const;

protected:
    /// The dialog's set-up without the opening animation, and the canvas, panel and arrow bound; the
    /// body, or null when the window has none.
    dm::engine::scene::GameObject* InitTip(BaseWindowPtr win);
    /// Places the panel beside `target` now and once the dialog is laid out.
    void PlaceBeside(dm::engine::ui::RectTransform* target);

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> canvas_;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> panel_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> arrow_;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> target_;

private:
    // The delayed layout pass: counted in frames while shown, so it never outlives the tip.
    int layoutPasses_ = 0;
};

}  // namespace Quillmere::UI
