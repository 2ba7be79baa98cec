/*
 * Fills the item tip from one item's table row and works out its panel's height and place. SetTip
 * writes the sprites and texts first and asks for placement last, because CalculatePosition
 * measures the filled description label in the layout. An item id without a table row leaves the
 * tip as it was.
 */
#include "lobby/shop/ui/ILPropTipsUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"

#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/ILTipPlacement.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace
{

// The midpoint of two opposite corners is the centre whatever the pivot: corners (10, 20) and (50,
// 80) give (30, 50).
dm::engine::scene::Vector2 Centre(const dm::engine::ui::RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

}  // namespace

void ILPropTipsUI::Init(BaseWindowPtr win)
{
    auto* body = InitTip(win);
    if (body == nullptr)
    {
        return;
    }
    BindLayout(RootObject());
}

void ILPropTipsUI::SetTip(dm::engine::ui::RectTransform* target, int itemId)
{
    const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId);
    if (cfg == nullptr)
    {
        return;
    }
    if (siconf)
    {
        KernoExt::SetSprite(*siconf, "quality" + std::to_string(cfg->tier));
    }
    // Treasure pieces are drawn through the masked image and other items through the plain one.
    // One is switched off as the other comes on, and only the chosen one gets the sprite.
    const bool masked = cfg->type == ILConstCfg::treasurePiecesType();
    if (iconMaskObj)
    {
        iconMaskObj->SetActive(masked);
    }
    if (sicon)
    {
        sicon->GetGameObject().SetActive(!masked);
    }
    if (auto* image = masked ? iconMask.Get() : sicon.Get())
    {
        KernoExt::SetSprite(*image, cfg->icon);
    }
    WindowText::SetRaw(sname.Get(), ILItemSystem::ItemName(*cfg));
    WindowText::SetRaw(sdesp.Get(), ILItemSystem::ItemDesc(*cfg));
    PlaceBeside(target);
}

void ILPropTipsUI::CalculatePosition()
{
    auto* panel = panel_.Get();
    auto* canvas = canvas_.Get();
    if (panel == nullptr || canvas == nullptr)
    {
        return;
    }
    const float scale = TipPlacement::Scale(*canvas);
    const float height = canvas->GetRect().height;
    dm::engine::scene::Vector2 at{0.0f, 0.0f};
    // Without a target the tip is placed from the canvas origin.
    if (auto* target = target_.Get())
    {
        at = TipPlacement::InCanvas(*canvas, *target, {0.5f, 0.5f});
    }
    // The panel grows with the description: from its label to the marker at its end, plus the head.
    float h = panel->sizeDelta.y;
    if (sdesp && endline)
    {
        const auto* label = sdesp->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
        if (label != nullptr)
        {
            // World distances carry the canvas scale, so they are divided by it before END_H is
            // added: centres at 300 and 200 with scale 2 give 50 + 180 = 230.
            h = (Centre(*label).y - Centre(*endline.Get()).y) / scale + END_H;
        }
    }
    // A short or empty description, or a marker above its label, still leaves room for the head.
    h = std::max(h, END_H);
    panel->sizeDelta.y = h;
    panel->anchoredPosition = TipPlacement::Place(at.x, at.y, h, height / 2.0f, BG_W);
}

std::string ILPropTipsUI::Name() const
{
    return sname ? sname->text : std::string();
}

std::string ILPropTipsUI::Description() const
{
    return sdesp ? sdesp->text : std::string();
}

void ILPropTipsUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILPropTipsUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("SetTip", &ILPropTipsUI::SetTip);
}

}  // namespace Quillmere::UI
