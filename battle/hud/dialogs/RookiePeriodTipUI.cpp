#include "battle/hud/dialogs/RookiePeriodTipUI.h"

#include "engine/scene/GameObject.h"

namespace Quillmere::UI
{

void RookiePeriodTipUI::Show(bool rookie, dm::engine::ui::RectTransform* target, float x, float y)
{
    if (!rookie || target == nullptr)
    {
        return;
    }
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> ref(target);
    Open<RookiePeriodTipUI>(UINAME,
                            [ref, x, y](RookiePeriodTipUI& tip)
                            {
                                if (ref)
                                {
                                    tip.SetUI(*ref, x, y);
                                }
                            });
}

void RookiePeriodTipUI::Close()
{
    CloseByName(UINAME);
}

void RookiePeriodTipUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    arrow = Part<dm::engine::ui::RectTransform>("arrow");
    bg = Part<dm::engine::ui::RectTransform>("arrow/bg");
    txt_tip = Part<TextRe>("arrow/TextRe");
    showAnimation = false;
}

void RookiePeriodTipUI::SetUI(dm::engine::ui::RectTransform& target, float x, float y)
{
    if (TextRe* text = txt_tip.Get())
    {
        text->SetText("TUTORIAL_TEXT_83");
    }
    target_ = &target;
    x_ = x;
    y_ = y;
    moved_ = false;
    settled_ = false;
    Follow();
}

bool RookiePeriodTipUI::Follow()
{
    dm::engine::ui::RectTransform* pointer = arrow.Get();
    const dm::engine::ui::RectTransform* target = target_.Get();
    if (settled_ || pointer == nullptr || target == nullptr)
    {
        return false;
    }
    // Screen-space canvases are laid out in screen pixels, so the target's world point goes straight
    // into the arrow's parent space.
    const auto* parent = pointer->GetTransform().Parent();
    const auto world = target->GetTransform().Position();
    const auto p = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    const auto rect = target->GetRect();
    const dm::engine::scene::Vector2 at{
        p.x + (0.5f - target->pivot.x) * rect.width + x_,
        p.y + (0.5f - target->pivot.y) * rect.height + 0.5f * rect.height + y_};
    if (pointer->anchoredPosition.x == at.x && pointer->anchoredPosition.y == at.y)
    {
        // The control stood still since the last layout that moved the tip: it is where it stays.
        settled_ = moved_;
        return false;
    }
    pointer->anchoredPosition = at;
    moved_ = true;
    return true;
}

}  // namespace Quillmere::UI
