/*
 * Shows a list of rewards, or one powerup, and runs the caller's close action when the display
 * ends. ShowUI fills a pool of cells that only grows until Destroy, hiding the cells it does not
 * need. The action sits in _closeCallback, and RunClose empties that before calling it, so the
 * several closing paths can all end there without running it twice. Since the action may call
 * ShowUI on this same window, display_ lets a closing path notice that a new display has begun.
 */
#include "lobby/shop/ui/ILRewardUI.h"

#include "engine/scene/Transform.h"

#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"

#include "ui/windows/WindowManager.h"

#include "app/settings/AudioMgr.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kCellPanel = "Common/ILCompoundItemView";

}  // namespace

void ILRewardUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    if (root)
    {
        ILRewardUINodes::BindLayout(RootObject());
    }
    maskCanvas_ = ILWindowEffects::MaskCanvas(windowRoot.Get());
    // The template cell becomes the first pool entry, so one reward needs no new object.
    if (templateCell)
    {
        auto cell = std::make_unique<ILCompoundItemView>();
        cell->Init(*templateCell);
        compItemList.push_back(std::move(cell));
    }
    if (skillg)
    {
        skillg->SetActive(false);
    }
}

void ILRewardUI::OnSubscribe(bool on)
{
    HookClicks({{okbtn.Get(), Click::Bind<&ILRewardUI::ClickOkBtnHandler>(this)},
                {bgbtn.Get(), Click::Bind<&ILRewardUI::OnClickScrollViewBtn>(this)}},
               on);
}

void ILRewardUI::ShowUI(const std::vector<ILDropData>& rows, std::function<void()> closeCallback,
                        ILItemDropModuleType moduleType, bool shown)
{
    _closeCallback = std::move(closeCallback);
    _dropModuleType = moduleType;
    ++display_;
    // The powerup view needs exactly one row, of drop type 0, whose item exists and is of the
    // skill type. Anything else, an unknown item included, goes to the cells.
    const ILItemCfg* single =
        rows.size() == 1 && rows[0].dropType == 0 ? ILCfgMgr::GetILItemCfg(rows[0].itemId) : nullptr;
    std::size_t used = 0;
    if (single != nullptr && single->type == ILConstCfg::skillType())
    {
        SetPowerupView(*single);
    }
    else
    {
        if (skillg)
        {
            skillg->SetActive(false);
        }
        const bool names = rows.size() == 1 && rows[0].dropType != ILConstCfg::skillType();
        // Keeps bit 2 of the module type and always sets bit 1: a module type of 2 gives 3, while
        // 0 or 4 gives 1.
        const auto viewType = (static_cast<std::int32_t>(moduleType) & 2) | 1;
        for (const ILDropData& row : rows)
        {
            // The pool has run out, so one more cell is made and kept for later displays. With one
            // cell and three rows, this happens twice.
            if (used == compItemList.size())
            {
                dm::engine::scene::GameObject* made = WindowText::Instantiate(kCellPanel, content.Get());
                if (made == nullptr)
                {
                    // Without a new cell the remaining rows are not shown, but the rest of the
                    // window is still set up.
                    break;
                }
                auto cell = std::make_unique<ILCompoundItemView>();
                cell->Init(*made);
                compItemList.push_back(std::move(cell));
            }
            ILCompoundItemView& cell = *compItemList[used++];
            cell.ShowDropItem(row.dropType, row.itemId, row.itemNum, viewType, true, names);
            cell.SetShow(shown);
            ShowCellEffect(cell, row.dropType);
        }
    }
    // Hides what a longer display left behind: with five cells and two rows, cells 2 to 4 go.
    // After the powerup branch used is 0, so every cell is hidden.
    for (std::size_t i = used; i < compItemList.size(); ++i)
    {
        compItemList[i]->SetShow(false);
    }
    if (skill_des)
    {
        skill_des->GetGameObject().SetActive(false);
    }
    ILWindowEffects::UnderContent(bgeff.Get(), maskCanvas_.Get(), windowRoot.Get());
    Subscribe(true);
    if (AudioMgr::Play2DAction)
    {
        AudioMgr::Play2DAction(kOpenSound);
    }
    _isShow = true;
}

// A treasure on the lotto road shows the special backdrop behind it; any other row shows none.
void ILRewardUI::ShowCellEffect(ILCompoundItemView& cell, std::int32_t dropType)
{
    if ((static_cast<std::int32_t>(_dropModuleType) & 2) != 0 && dropType == ILConstCfg::treasureType())
    {
        const auto* area = content ? content->GetTransform().Parent() : nullptr;
        // The effect gets the inverse of the content's scale to cancel it: 0.8 gives 1.25. A zero
        // or negative scale falls back to 1, which also avoids dividing by zero.
        const float s = content ? content->GetTransform().LocalScale().x : 1.0F;
        cell.PlayItemEffectBG0(
            area != nullptr ? area->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr,
            100, ILWindowEffects::OrderOver(windowRoot.Get(), 0), s > 0.0F ? 1.0F / s : 1.0F);
    }
    else
    {
        // Cells are reused, so one that last showed a treasure has to be stopped explicitly.
        cell.StopItemEffectBG0();
    }
}

void ILRewardUI::SetPowerupView(const ILItemCfg& cfg)
{
    for (auto& cell : compItemList)
    {
        cell->SetShow(false);
    }
    if (!skillg)
    {
        return;
    }
    skillg->SetActive(true);
    if (const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(cfg.linkId))
    {
        using Quillmere::Define::GlobleDefine;
        if (skillframe)
        {
            KernoExt::SetSprite(*skillframe, std::string(GlobleDefine::GetSkillBG(series->skillColor)));
            // The tip is registered with the item's own ID, not with the series it links to.
            Quillmere::Tool::ILUtil::RegisterTips(skillframe->GetGameObject(), cfg.ID);
        }
        if (auto* nameBg = skillnamebg.Get())
        {
            nameBg->color = GlobleDefine::GetSkillColor(series->skillColor);
            nameBg->SetVerticesDirty();
        }
        if (skillIcon)
        {
            KernoExt::SetSprite(*skillIcon, series->icon);
        }
        WindowText::SetKey(skillName.Get(), series->nameKey);
        WindowText::SetRaw(skillDesp.Get(), ILPowerupSystem::PowerupDescribe(*series, 1));
    }
}

void ILRewardUI::ClickOkBtnHandler()
{
    Close();
}

void ILRewardUI::OnClickScrollViewBtn()
{
    Close();
}

void ILRewardUI::Close()
{
    // Say this display is number 5. If hiding runs the action and that calls ShowUI, display_
    // becomes 6, and running the close here would fire the new display's action at once. If it is
    // still 5, a second RunClose finds an empty callback and does nothing more.
    const std::uint32_t display = display_;
    WindowManager::CloseDialog(std::string(UINAME), false);
    // Hiding has run the action; a window that was not showing ends its display here. A next display
    // opened by the action is left alone.
    if (display == display_)
    {
        RunClose();
    }
}

void ILRewardUI::ClickMaskUI(dm::engine::ui::PointerEventData& evt)
{
    // The base handler may close the window, so this needs the same before-and-after check as
    // Close.
    const std::uint32_t display = display_;
    ILDialog::ClickMaskUI(evt);
    if (display == display_)
    {
        RunClose();
    }
}

void ILRewardUI::RunClose()
{
    // Taken first: the action may open the next display, which fills this window again.
    std::function<void()> close = std::move(_closeCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. _isShow is
    // also cleared before the call, or a display opened by the action would be marked as not
    // shown.
    _closeCallback = {};
    _isShow = false;
    if (close)
    {
        close();
    }
}

void ILRewardUI::OnOrderChange()
{
    ILDialog::OnOrderChange();
    if (_isShow)
    {
        // The cells' effects follow the window to its new depth, each by the row it shows now.
        for (auto it = compItemList.rbegin(); it != compItemList.rend(); ++it)
        {
            ILCompoundItemView& cell = **it;
            // Pool cells hidden by ShowUI are skipped, as their stored item type belongs to an
            // earlier display.
            if (cell.GetTransform() != nullptr && cell.GetTransform()->ActiveSelf())
            {
                ShowCellEffect(cell, cell.GetItemType());
            }
        }
    }
    ILWindowEffects::UnderContent(bgeff.Get(), maskCanvas_.Get(), windowRoot.Get());
}

void ILRewardUI::Hiding()
{
    // Must come before RunClose: a ShowUI inside the action subscribes again, and unsubscribing
    // after it would leave the new display's buttons dead.
    Subscribe(false);
    ILWindowEffects::Stop(bgeff.Get());
    ILDialog::Hiding();
    // Every road out ends the display: the buttons, the mask, the back key and a close by name alike.
    // Last, as the action may open the next display in this same window.
    RunClose();
}

void ILRewardUI::Destroy()
{
    Subscribe(false);
    // A window destroyed while showing still ends its display, so the next one is not held up.
    RunClose();
    for (auto& cell : compItemList)
    {
        cell->Cleanup();
    }
    compItemList.clear();
    ILDialog::Destroy();
}

std::size_t ILRewardUI::CellsShown() const
{
    std::size_t shown = 0;
    for (const auto& cell : compItemList)
    {
        // A cell without a transform counts as hidden.
        shown += cell->GetTransform() != nullptr && cell->GetTransform()->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

bool ILRewardUI::PowerupShown() const
{
    return skillg && skillg->ActiveSelf();
}

}  // namespace Quillmere::UI
