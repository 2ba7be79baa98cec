/*
 * Lets the player gather unworn parts into one selection, previews what they yield and sends them
 * to be resolved. `selectParts` is the shared state: cell clicks and quality buttons change it,
 * the grid takes its ticks from it, and the yield list and the request are built from it. Enter
 * draws the grid and hooks the buttons, and Hiding empties the selection and unhooks them, so each
 * showing starts blank. A successful request closes the dialog through the window manager, which
 * leads back to Hiding.
 */
#include "lobby/parts/ui/ILPartResolveUI.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/parts/ILPartMsg.h"
#include "lobby/parts/ILPartSystem.h"

#include <algorithm>

namespace Quillmere::UI
{

void ILPartResolveUI::Init(BaseWindowPtr win)
{
    auto* body = InitBound<ILPartResolveUINodes>(win, *this);
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    for (std::int32_t q = 1; q <= QUALITIES; ++q)
    {
        auto* button = ExtensionUtil::GetButton(t, "background/leftPartBg/btn" + std::to_string(q));
        selectBtns[static_cast<std::size_t>(q - 1)] = button;
        if (button != nullptr)
        {
            // Old listeners go first, because a second one on the same button would toggle the
            // quality twice per click and so cancel it.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this, q] { SelectByQua(q); });
        }
    }
}

void ILPartResolveUI::Clicks(bool on)
{
    HookClicks({{rewardBtn.Get(), Click::Bind<&ILPartResolveUI::ResolveClick>(this)},
                {closeBtn.Get(), Click::Bind<&ILPartResolveUI::CloseClick>(this)}},
               on);
}

void ILPartResolveUI::Enter()
{
    ILDialog::Enter();
    SetGridsCell();
    SetRewardCell();
    for (auto& button : selectBtns)
    {
        if (auto* b = button.Get())
        {
            // Hiding clears `btns` but does not touch the highlight objects, so they are switched
            // off here to agree with the empty map.
            MonoUtils::SetActive(ExtensionUtil::FindGo(b->GetGameObject().GetTransform(), "selectBtn"),
                                 false);
        }
    }
    Clicks(true);
    panelIsOpen = true;
}

void ILPartResolveUI::SetGridsCell()
{
    // The system refills its own list at the next query, so this takes a copy. The copy holds
    // plain pointers to parts that the system owns.
    partDatas = ILPartSystem::Instance()->GetAllNoWearPartData();
    auto parts = ILPartSystem::Instance();
    const auto cells = EquipCells::Grid(partGroup.Get(), CELL_TEMPLATE, partDatas.size(), partCells);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        ILPartData* part = partDatas[i];
        auto* view = ExtensionUtil::FindGo(cells[i]->GetTransform(), "ILPartView");
        if (view == nullptr)
        {
            continue;
        }
        EquipCells::ShowPart(*view, *part->partCfg, 0, parts->IsHaveHigherPower(*part));
        // The click handler keeps the id and not the part pointer or the index, so it does not
        // depend on `partDatas` staying as it is now.
        const std::int64_t id = part->partID;
        const bool selected = std::find(selectParts.begin(), selectParts.end(), id) != selectParts.end();
        EquipCells::ShowChild(*cells[i], "selectPart", selected);
        dm::engine::scene::Ref<dm::engine::scene::GameObject> cell(cells[i]);
        EquipCells::OnClick(*view,
                            [this, id, cell]
                            {
                                // The cell is held through a Ref and checked at click time. If it
                                // is gone, only the tick is skipped and the selection still
                                // changes.
                                if (auto* c = cell.Get())
                                {
                                    auto* tick = ExtensionUtil::FindGo(c->GetTransform(), "selectPart");
                                    MonoUtils::SetActive(tick, tick != nullptr && !tick->ActiveSelf());
                                }
                                OnPartClick(id);
                            });
    }
}

void ILPartResolveUI::SetRewardCell()
{
    itemDatas = ILPartSystem::Instance()->SetResolveCost(selectParts);
    const auto rows =
        ILItemListView::Rows(rewardGroup.Get(), ITEM_ROW, itemDatas.size(), itemCells, itemlist);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        rows[i]->SetData(itemDatas, static_cast<std::int32_t>(i));
    }
}

// Toggles a whole quality, from 1 to QUALITIES; the value indexes `selectBtns` directly. Single
// clicks do not alter the button's state: with parts 11 and 12 switched on and 12 then unpicked by
// hand, the next press removes 11 and turns the button off.
void ILPartResolveUI::SelectByQua(std::int32_t quality)
{
    const bool wasOn = btns.count(quality) != 0 && btns[quality];
    const std::vector<std::int64_t> ids = ILPartSystem::Instance()->GetAllPartByQua(quality);
    // Returns before anything is flipped, so a quality without parts cannot be left switched on.
    if (ids.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord("PART_DISINTEGRATION_PROMPT_2"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    if (auto* button = selectBtns[static_cast<std::size_t>(quality - 1)].Get())
    {
        MonoUtils::SetActive(ExtensionUtil::FindGo(button->GetGameObject().GetTransform(), "selectBtn"),
                             !wasOn);
    }
    btns[quality] = !wasOn;
    if (wasOn)
    {
        std::erase_if(selectParts,
                      [&ids](std::int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    }
    else
    {
        // Adds from the back of the list and skips ids already picked. With ids 11, 12, 13 and 12
        // picked by hand, the selection becomes 12, 13, 11. This order also decides the order in
        // which the yield lists its items.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        {
            if (std::find(selectParts.begin(), selectParts.end(), *it) == selectParts.end())
            {
                selectParts.push_back(*it);
            }
        }
    }
    SetGridsCell();
    SetRewardCell();
}

// Does not redraw the grid, because the cell's click handler has already flipped the tick. A call
// from elsewhere changes the selection and the yield but no tick.
void ILPartResolveUI::OnPartClick(std::int64_t partId)
{
    if (const auto it = std::find(selectParts.begin(), selectParts.end(), partId); it != selectParts.end())
    {
        selectParts.erase(it);
    }
    else
    {
        selectParts.push_back(partId);
    }
    SetRewardCell();
}

void ILPartResolveUI::ResolveClick()
{
    if (selectParts.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord("PART_DISINTEGRATION_PROMPT_1"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    ILPartMsg::SendResolvePartRequest(selectParts,
                                      []
                                      {
                                          auto* self =
                                              WindowText::Open<ILPartResolveUI>(UINAME, WindowType::Dialog);
                                          // The reply may arrive when the dialog has been hidden,
                                          // and `panelIsOpen` keeps it from being closed a second
                                          // time.
                                          if (self != nullptr && self->panelIsOpen)
                                          {
                                              self->CloseClick();
                                          }
                                      });
}

void ILPartResolveUI::CloseClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILPartResolveUI::Hiding()
{
    // The window manager is closing the dialog already: closing it again from here would re-enter.
    ILDialog::Hiding();
    panelIsOpen = false;
    selectParts.clear();
    btns.clear();
    Clicks(false);
}

void ILPartResolveUI::Destroy()
{
    // Repeats Hiding's cleanup, so the result is the same whether or not the dialog was hidden
    // first.
    Clicks(false);
    panelIsOpen = false;
    selectParts.clear();
    btns.clear();
    partDatas.clear();
    itemDatas.clear();
    partCells.clear();
    // The item views are released while `itemCells` still holds their cells; the cell list is
    // emptied afterwards.
    ILItemListView::Release(itemlist);
    itemCells.clear();
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
