#pragma once

#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/TextRe.h"

#include <memory>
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
    /// Points the arrow at `target`, now and again once the frame has laid the tip out: a tip just made
    /// has no layout yet, so the first placement is made against a parent still at the origin.
    void SetUI(dm::engine::ui::RectTransform& target, float x, float y);

private:
    void Place();
    dm::engine::loop::Routine PlaceAfterLayout(std::weak_ptr<bool> alive);

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> target_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quillmere::UI
