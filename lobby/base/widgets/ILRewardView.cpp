/*
 * Fills reward cells from item rows and passes presses on to an optional click action. Init binds
 * the cell's parts by child name, SetReward then fills them as often as needed, and Cleanup
 * unhooks the button and drops the references. The derived view reuses all of this and adds a hero
 * piece's progress, which it shows only for items that are pieces of a known hero. The text, icon
 * and width getters read back what the bound parts hold and give an empty or zero value for a part
 * that is absent.
 */
#include "lobby/base/widgets/ILRewardView.h"

#include "engine/scene/Transform.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"

#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using ShopUiParts::Show;

void ILRewardView::Init(dm::engine::scene::GameObject& cell, ClickHandle click)
{
    auto& t = cell.GetTransform();
    bg = cell.GetComponent<dm::engine::ui::Button>();
    pname = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "pname");
    icon = ExtensionUtil::FindComponent<dm::engine::ui::Image>(t, "icon");
    countxt = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "countxt");
    _clickHandle = std::move(click);
    if (auto* button = bg.Get())
    {
        // Clears the button first, since a second Init on the same cell would otherwise make one
        // press call the action twice. The listener captures a bare `this`, so the view must
        // neither move nor die before Cleanup removes it.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClickQuality(); });
    }
}

void ILRewardView::SetReward(std::int32_t id, std::int32_t count)
{
    itemId = id;
    if (const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(id))
    {
        // This overload is virtual, so filling a derived cell by id also refreshes its piece
        // progress.
        SetReward(*cfg, count);
    }
}

void ILRewardView::SetReward(const ILItemCfg& cfg, std::int32_t count)
{
    itemId = cfg.ID;
    WindowText::SetRaw(pname.Get(), ILItemReads::Get().ItemName(cfg));
    // A count of 3 reads "x 3"; zero or a negative count leaves the label blank.
    WindowText::SetRaw(countxt.Get(), count < 1 ? std::string() : "x " + std::to_string(count));
    if (icon)
    {
        KernoExt::SetSprite(*icon, cfg.icon);
    }
}

void ILRewardView::OnClickQuality()
{
    // The click action is empty by default, and calling an empty std::function would throw.
    if (_clickHandle)
    {
        _clickHandle(itemId);
    }
}

void ILRewardView::Cleanup()
{
    if (auto* button = bg.Get())
    {
        button->onClick.RemoveAllListeners();
    }
    bg = {};
    pname = {};
    icon = {};
    countxt = {};
    _clickHandle = {};
    itemId = 0;
}

std::string ILRewardView::NameText() const
{
    return pname ? pname->text : std::string();
}

std::string ILRewardView::CountText() const
{
    return countxt ? countxt->text : std::string();
}

std::string ILRewardView::IconName() const
{
    return icon && icon->sprite ? icon->sprite->name : std::string();
}

void ILDebrisView::Init(dm::engine::scene::GameObject& cell, ClickHandle click)
{
    ILRewardView::Init(cell, std::move(click));
    auto& t = cell.GetTransform();
    // The arrow, bar and number all sit under "debris", so hiding that one object hides the whole
    // progress block.
    debris = ExtensionUtil::FindGo(t, "debris");
    arrow = ExtensionUtil::FindGo(t, "debris/arrow");
    pbar = ExtensionUtil::FindComponent<dm::engine::ui::RectTransform>(t, "debris/pbarbg/pbar");
    pnum = ExtensionUtil::FindComponent<dm::engine::ui::Text>(t, "debris/pnum");
}

void ILDebrisView::SetReward(const ILItemCfg& cfg, std::int32_t count)
{
    ILRewardView::SetReward(cfg, count);
    // Hidden before any test, because cells are refilled: an item that is no hero piece, or whose
    // hero is not found, must not keep the previous item's bar. It is shown again only once there
    // is progress to display.
    Show(debris, false);
    if (cfg.type != ILConstCfg::characterPiecesType())
    {
        return;
    }
    ILHeroFacts hero;
    if (!ILHeroReads::Get().FindModel(cfg.linkId, hero))
    {
        return;
    }
    Show(arrow, hero.canUpgrade);
    // The full bar width goes in, so the width that comes back can be used directly as the bar's
    // size.
    if (const auto progress = ILCompoundItemView::PieceProgress(hero, cfg.ID, BAR_W))
    {
        if (pbar)
        {
            pbar->sizeDelta.x = progress->width;
        }
        WindowText::SetRaw(pnum.Get(), progress->text);
        Show(debris, true);
    }
}

void ILDebrisView::Cleanup()
{
    // The base goes first and unhooks the button, so no press can arrive while the remaining parts
    // are released.
    ILRewardView::Cleanup();
    debris = {};
    arrow = {};
    pbar = {};
    pnum = {};
}

bool ILDebrisView::ProgressShown() const
{
    return ShopUiParts::IsShown(debris);
}

float ILDebrisView::ProgressWidth() const
{
    return pbar ? pbar->sizeDelta.x : 0.0f;
}

std::string ILDebrisView::ProgressText() const
{
    return pnum ? pnum->text : std::string();
}

bool ILDebrisView::ArrowShown() const
{
    return ShopUiParts::IsShown(arrow);
}

}  // namespace Quillmere::UI
