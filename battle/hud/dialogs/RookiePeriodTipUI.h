#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/TextRe.h"

#include <string_view>

namespace Quillmere::UI
{

/// The rookie-period tip: an arrow with a fixed text pointing at a control of another dialog, placed on
/// the middle of the control's top edge. It takes no taps (they reach the control it points at); the
/// dialog that opened it closes it when it goes.
class RookiePeriodTipUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/RookiePeriodTipUI";

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> arrow;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> bg;
    dm::engine::scene::Ref<TextRe> txt_tip;

    /// Opens the tip at `target` (moved by x, y) when `rookie`; nothing otherwise.
    static void Show(bool rookie, dm::engine::ui::RectTransform* target, float x, float y);
    static void Close();

    void Init(BaseWindow& win) override;
    /// Points the arrow at `target`. A tip just made has no layout yet, and the dialog it points into may
    /// still be growing in its opening animation, so the HUD has it Follow the control after each layout
    /// until the control stands still; from then on the tip stays where it is.
    void SetUI(dm::engine::ui::RectTransform& target, float x, float y);
    /// Moves the arrow to where the control stands now (as last laid out); true when it moved.
    bool Follow();

private:
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> target_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    // The arrow was moved after its first placement, and then found the control standing still.
    bool moved_ = false;
    bool settled_ = false;
};

}  // namespace Quillmere::UI
