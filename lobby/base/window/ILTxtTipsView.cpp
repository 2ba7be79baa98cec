/*
 * Fills, places and hides one text bubble that already stands in the scene, holding it only
 * through references. Init has to come first, since SetContent and SetActive skip a reference that
 * resolves to null. Cleanup drops the references and leaves the bubble shown or hidden as it was.
 */
#include "lobby/base/window/ILTxtTipsView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"

#include "lobby/base/window/ILTipPlacement.h"

#include <string>

namespace Quillmere::UI
{

void ILTxtTipsView::Init(dm::engine::ui::RectTransform& bubble)
{
    root = &bubble;
    txt_tip = ExtensionUtil::GetText(bubble.GetGameObject().GetTransform(), "tips");
}

void ILTxtTipsView::SetContent(std::string_view text, const dm::engine::ui::RectTransform& target,
                               const dm::engine::ui::RectTransform& canvas, float offsetX, float offsetY)
{
    if (auto* label = txt_tip.Get())
    {
        // Shown as given: the caller has already translated and formatted it.
        label->term.clear();
        label->text = std::string(text);
        label->SetVerticesDirty();
    }
    if (auto* bubble = root.Get())
    {
        // The middle of the target's top edge, shifted by the offsets.
        const auto top = TipPlacement::InCanvas(canvas, target, {0.5f, 1.0f});
        // With the target's top middle at (200, 300) in canvas units and offsets (0, 20), the
        // bubble goes to (200, 320).
        bubble->anchoredPosition = {top.x + offsetX, top.y + offsetY};
    }
    // Switched on last, so the bubble appears with its new text and place.
    SetActive(true);
}

void ILTxtTipsView::SetActive(bool active)
{
    if (auto* bubble = root.Get())
    {
        bubble->GetGameObject().SetActive(active);
    }
}

void ILTxtTipsView::Cleanup()
{
    root = nullptr;
    txt_tip = nullptr;
}

dm::engine::scene::Vector2 ILTxtTipsView::Position() const
{
    return root ? root->anchoredPosition : dm::engine::scene::Vector2{};
}

std::string ILTxtTipsView::Text() const
{
    return txt_tip ? txt_tip->text : std::string();
}

}  // namespace Quillmere::UI
