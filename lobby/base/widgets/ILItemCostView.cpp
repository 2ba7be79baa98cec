/*
 * Fills one cost cell from the item's config row and the count held, and tells the caller whether
 * the cost can be met. Init looks up the parts by child name, ShowCost writes them and Cleanup
 * drops them. The plain and the masked icon take turns, one shown at a time.
 */
#include "lobby/base/widgets/ILItemCostView.h"

#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using ShopUiParts::Show;

void ILItemCostView::Init(dm::engine::scene::GameObject& cell)
{
    auto& t = cell.GetTransform();
    view = &cell;
    quality = ExtensionUtil::FindComponent<dm::engine::ui::Image>(t, "quality");
    icon = ExtensionUtil::FindComponent<dm::engine::ui::Image>(t, "icon");
    iconMaskObj = ExtensionUtil::FindGo(t, "iconmask");
    iconMask = ExtensionUtil::FindComponent<dm::engine::ui::Image>(t, "iconmask/mask1/treasureIcon");
    num = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "num");
}

bool ILItemCostView::ShowCost(std::int32_t itemId, std::int32_t needed)
{
    // Resources count from the currency bar's amounts, narrowed like every other held count.
    const std::int32_t held = ILItemReads::Get().ItemCount(itemId);
    const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId);
    Show(quality, true);
    // Without a config row the icons and sprites keep what they had, yet the number and the result
    // below are still worked out.
    if (cfg != nullptr)
    {
        if (quality)
        {
            KernoExt::SetSprite(*quality, "quality" + std::to_string(cfg->tier));
        }
        // Treasure pieces are drawn through `iconmask`, so their sprite goes to the image inside
        // that group.
        const bool masked = cfg->type == ILConstCfg::treasurePiecesType();
        Show(icon, !masked);
        Show(iconMaskObj, masked);
        if (auto* shown = masked ? iconMask.Get() : icon.Get())
        {
            KernoExt::SetSprite(*shown, cfg->icon);
        }
    }
    const std::string have = Util::GetTextNumberLongKMBT(held);
    const std::string need = Util::GetTextNumberLongKMBT(needed);
    // The raw counts decide the colour, not the shortened texts, so red agrees with the returned
    // result: 3 held of 5 needed is red, 5 of 5 is not.
    WindowText::SetRaw(num.Get(),
                       held < needed ? "<color=#F33F3F>" + have + "</color>/" + need : have + "/" + need);
    if (cfg != nullptr && quality)
    {
        Quillmere::Tool::ILUtil::RegisterTips(quality->GetGameObject(), cfg->ID);
    }
    return held >= needed;
}

void ILItemCostView::SetShow(bool show)
{
    Show(view, show);
}

void ILItemCostView::Cleanup()
{
    *this = ILItemCostView{};
}

std::string ILItemCostView::NumText() const
{
    return num ? num->text : std::string();
}

std::string ILItemCostView::IconName() const
{
    // The active flag on `icon` tells which of the two images ShowCost filled.
    const auto* shown = icon && icon->GetGameObject().ActiveSelf() ? icon.Get() : iconMask.Get();
    return shown != nullptr && shown->sprite ? shown->sprite->name : std::string();
}

}  // namespace Quillmere::UI
