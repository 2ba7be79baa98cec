/*
 * Runs the parts screen: six seat cells with the hero's power, and below them one area that shows
 * either the unworn parts or the held materials. Enter draws the seats and selects the parts tab,
 * and later events redraw the seats, the grid or both. `partsTab_` records the tab and must be set
 * before a grid is drawn, because the material grid refuses to draw while the parts tab is
 * selected. `showPower` keeps the power last drawn and is the baseline handed to the details
 * dialog and to the one-key change. Wearing, upgrading and resolving go through requests or
 * dialogs, and the screen follows the events that come back.
 */
#include "lobby/parts/ui/ILPartUI.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartEvents.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/parts/ui/ILPartDetailsUI.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// Events are matched by this text, so the spelling has to stay the same as on the other side.
constexpr std::string_view kGuideChanged = "GUIDE_CHANGED_TARGET_EVNET";
constexpr std::string_view kExchangePiece = "ExchangeDrawingPieceSucceed";
// The get-parts link: the hall, pointing at its campaign button.
const std::vector<int> kJumpData{1, 9, 39};

using EquipCells::HeroPower;

// The dialog gets its parameters in the opened callback, since its window object is only available
// then. The values are captured by copy, because the callback can outlive this call.
void OpenDetails(std::int32_t openType, std::int64_t partId, std::int32_t slotLevel, std::int32_t power)
{
    WindowManager::OpenDialog(std::string(ILPartUI::DETAILS_UINAME),
                              [=](BaseWindow& opened)
                              {
                                  if (auto* details = dynamic_cast<ILPartDetailsUI*>(opened.ILWin.get()))
                                  {
                                      details->InitParam(openType, partId, slotLevel, power);
                                  }
                              });
}

}  // namespace

void ILPartUI::Init(BaseWindowPtr win)
{
    auto* content = InitBound<ILPartUINodes>(win, *this);
    if (content == nullptr)
    {
        return;
    }
    auto& t = *content;
    // Seats count from 1 and the array from 0, so seat 1 is stored at index 0 and seat 6 at index
    // 5. A missing cell stays null and is skipped when the seats are drawn.
    for (std::int32_t seat = 1; seat <= ILPartSystem::kSeatCount; ++seat)
    {
        auto* cell = ExtensionUtil::FindGo(t, "slotGroup/ILPartView" + std::to_string(seat));
        slotview[static_cast<std::size_t>(seat - 1)] = cell;
        if (cell != nullptr)
        {
            EquipCells::OnClick(*cell, [this, seat] { SlotOnClick(seat); });
        }
    }
}

void ILPartUI::Clicks(bool on)
{
    HookClicks({{powerBtn.Get(), Click::Bind<&ILPartUI::PowerOnClick>(this)},
                {akeyBtn.Get(), Click::Bind<&ILPartUI::AkeyChangeOnClick>(this)},
                {resolveBtn.Get(), Click::Bind<&ILPartUI::ResolveOnClick>(this)},
                {partBtn.Get(), Click::Bind<&ILPartUI::AllPartShowOnClick>(this)},
                {materialBtn.Get(), Click::Bind<&ILPartUI::AllMaterialShowOnClick>(this)},
                {getBtn.Get(), Click::Bind<&ILPartUI::GetPartsOnClick>(this)}},
               on);
}

void ILPartUI::OnSubscribe(bool on)
{
    // One table serves subscribing and unsubscribing. Power changes and piece exchanges refresh
    // the seats and materials; wear changes and deletions refresh the seats and the parts grid.
    const std::pair<std::string_view, Handler> handlers[] = {
        {HeroEvents::CharacterPowerChange, Handler::Bind<&ILPartUI::OnSlotDataChange>(this)},
        {kExchangePiece, Handler::Bind<&ILPartUI::OnSlotDataChange>(this)},
        {PartEvents::SlotWearDataChange, Handler::Bind<&ILPartUI::OnWearChange>(this)},
        {PartEvents::PartlistDelelteDataChange, Handler::Bind<&ILPartUI::OnWearChange>(this)},
        {PartEvents::PartlistAddDataChange, Handler::Bind<&ILPartUI::OnPartAdd>(this)},
        {HeroEvents::ItemDataChange, Handler::Bind<&ILPartUI::OnItemChange>(this)},
    };
    HookEvents(handlers, on);
    Clicks(on);
}

void ILPartUI::Enter()
{
    // The base class enters first. Selecting the parts tab here means the screen opens on it each
    // time, whichever tab was left selected.
    ILHeroScreen::Enter();
    ShowAllSlot();
    AllPartShowOnClick();
}

void ILPartUI::ShowAllSlot()
{
    auto parts = ILPartSystem::Instance();
    for (std::int32_t seat = 1; seat <= ILPartSystem::kSeatCount; ++seat)
    {
        auto* cell = slotview[static_cast<std::size_t>(seat - 1)].Get();
        if (cell == nullptr)
        {
            continue;
        }
        const ILSlotData* slot = parts->GetSlotDataBySeatId(seat);
        // A slot can name a part id that the system does not know. Such a seat is drawn as empty,
        // just like one with id 0.
        const ILPartData* part =
            slot != nullptr && slot->partId != 0 ? parts->GetPartInfo(slot->partId) : nullptr;
        if (part != nullptr)
        {
            EquipCells::ShowPart(*cell, *part->partCfg, slot->slotLevel, parts->ItemNumIsEnough(part));
        }
        else
        {
            EquipCells::ShowEmptySeat(*cell, seat);
        }
    }
    // Stored with each redraw, so the power in the text and the baseline for later gains are the
    // same number.
    showPower = HeroPower();
    WindowText::SetRaw(powerText.Get(),
                       WindowText::Param("PART_POWER_VALUE", Util::GetTextNumberLongKMBT(showPower)));
}

void ILPartUI::SelectTab(bool parts)
{
    partsTab_ = parts;
    for (auto* button : {partBtn.Get(), materialBtn.Get()})
    {
        if (button == nullptr)
        {
            continue;
        }
        // True for the one button that matches the tab. With `parts` false, the part button gives
        // true == false, which is not selected, and the material button gives false == false,
        // which is selected.
        const bool selected = (button == partBtn.Get()) == parts;
        if (auto* image = button->GetGameObject().GetComponent<dm::engine::ui::Image>())
        {
            image->color = selected ? dm::engine::scene::Color{0.3f, 0.55f, 0.95f, 1.0f}
                                    : dm::engine::scene::Color{0.29f, 0.42f, 0.6f, 1.0f};
        }
        if (auto* label = ExtensionUtil::GetText(button->GetGameObject().GetTransform(), "Label"))
        {
            label->color = selected ? dm::engine::scene::Color{1.0f, 0.98039216f, 0.90588236f, 1.0f}
                                    : dm::engine::scene::Color{0.8901961f, 0.94509804f, 0.8784314f, 1.0f};
        }
    }
}

void ILPartUI::AllPartShowOnClick()
{
    SelectTab(true);
    SetPartGridsCell();
}

void ILPartUI::AllMaterialShowOnClick()
{
    // Has to come before the grid call, which returns at once while `partsTab_` is still true.
    SelectTab(false);
    SetMaterialGridsCell();
}

std::vector<ILPartData*> ILPartUI::SortedNoWearParts()
{
    // Works on a copy, so sorting does not reorder the system's own list, which other callers
    // read.
    std::vector<ILPartData*> parts = ILPartSystem::Instance()->GetAllNoWearPartData();
    std::stable_sort(parts.begin(), parts.end(),
                     [](const ILPartData* a, const ILPartData* b)
                     {
                         const ILPartCfg& x = *a->partCfg;
                         const ILPartCfg& y = *b->partCfg;
                         // The first differing key decides, and higher comes first for all four:
                         // level, tier, seat, then model id. A level 30 part of tier 2 therefore
                         // stands before a level 20 part of tier 4. Parts of the same model
                         // compare equal and keep the system's order.
                         if (x.level != y.level)
                         {
                             return x.level > y.level;
                         }
                         if (x.tier != y.tier)
                         {
                             return x.tier > y.tier;
                         }
                         if (x.position != y.position)
                         {
                             return x.position > y.position;
                         }
                         return x.ID > y.ID;
                     });
    return parts;
}

void ILPartUI::SetPartGridsCell()
{
    MonoUtils::SetActive(partList.Get(), true);
    MonoUtils::SetActive(itemList.Get(), false);
    // Kept as a member because ResolveOnClick checks it to decide whether there is anything to
    // resolve.
    partDatas = SortedNoWearParts();
    MonoUtils::SetActive(defaultPartTip.Get(), partDatas.empty());
    MonoUtils::SetActive(defaultMaterialTip.Get(), false);
    if (auto* button = resolveBtn.Get())
    {
        button->GetGameObject().SetActive(!partDatas.empty());
    }
    auto parts = ILPartSystem::Instance();
    const auto cells = EquipCells::Grid(partList.Get(), CELL_TEMPLATE, partDatas.size(), partCells);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        ILPartData* part = partDatas[i];
        EquipCells::ShowPart(*cells[i], *part->partCfg, 0, parts->IsHaveHigherPower(*part));
        // The handler stores the id, so a click still names the right part after the list has been
        // sorted anew.
        const std::int64_t id = part->partID;
        EquipCells::OnClick(*cells[i], [this, id] { PartOnClick(id); });
    }
    // Published after the cells are in place, so a listener that looks for a target finds the new
    // grid.
    EventsManager::Publish(kGuideChanged);
    // This overload asks about the parts as a whole, whereas the one used in the loop above marks
    // a single cell.
    MonoUtils::SetActive(akeyRedPoint.Get(), parts->IsHaveHigherPower());
}

// Walks the whole item table and keeps slot-level materials and universal fragments that the
// player holds at least one of. They are sorted by link id from high to low; items with the same
// link id stay in table order.
std::vector<const ILItemCfg*> ILPartUI::Materials()
{
    std::vector<const ILItemCfg*> items;
    for (const ILItemCfg* row : ILCfgMgr::GetILItemCfgList())
    {
        if ((row->type == ILConstCfg::slotLevelType() || row->type == ILConstCfg::universalPartFragType()) &&
            EquipCells::Held(row->ID) > 0)
        {
            items.push_back(row);
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const ILItemCfg* a, const ILItemCfg* b) { return a->linkId > b->linkId; });
    return items;
}

void ILPartUI::SetMaterialGridsCell()
{
    // Item and power events call this whichever tab is selected. Without the check they would
    // replace the parts list with the materials while the player is looking at parts.
    if (partsTab_)
    {
        return;
    }
    MonoUtils::SetActive(partList.Get(), false);
    MonoUtils::SetActive(itemList.Get(), true);
    const auto items = Materials();
    MonoUtils::SetActive(defaultPartTip.Get(), false);
    if (auto* button = resolveBtn.Get())
    {
        button->GetGameObject().SetActive(false);
    }
    MonoUtils::SetActive(defaultMaterialTip.Get(), items.empty());
    const auto rows = ILItemListView::Rows(itemList.Get(), ITEM_ROW, items.size(), itemCells, itemlist);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        rows[i]->SetData(items, static_cast<std::int32_t>(i));
    }
    EventsManager::Publish(kGuideChanged);
}

// Picks at most one part per seat, and only where it differs from the worn one. With 500 worn and
// spares of 480, 500, 620 and 620, the first 620 is chosen. An empty seat starts with no best part
// and so takes the strongest spare; a seat without a slot record is skipped.
std::vector<ILPartMsg::Target> ILPartUI::AkeyTargets()
{
    auto parts = ILPartSystem::Instance();
    std::vector<ILPartMsg::Target> targets;
    for (std::int32_t seat = 1; seat <= ILPartSystem::kSeatCount; ++seat)
    {
        const ILSlotData* slot = parts->GetSlotDataBySeatId(seat);
        if (slot == nullptr)
        {
            continue;
        }
        const ILPartData* worn = slot->partId != 0 ? parts->GetPartInfo(slot->partId) : nullptr;
        const ILPartData* best = worn;
        for (const ILPartData* part : parts->GetPartsDataBySeat(seat))
        {
            // Strictly stronger only, so equal powers never swap a part for nothing.
            if (best == nullptr || part->power() > best->power())
            {
                best = part;
            }
        }
        // If nothing beat the worn part, `best` still points to it, and the seat is left out of
        // the request.
        if (best != nullptr && best != worn)
        {
            targets.emplace_back(seat, best->partID);
        }
    }
    return targets;
}

void ILPartUI::AkeyChangeOnClick()
{
    // Copied before the request is sent, because a power event arriving ahead of the reply runs
    // ShowAllSlot and overwrites `showPower`. Reading it in the reply could then show no gain.
    const double beforePower = showPower;
    const auto targets = AkeyTargets();
    if (targets.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord("PART_REPLACE_PROMPT"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    ILPartMsg::SendWearPartRequest(targets,
                                   [beforePower]
                                   {
                                       // Looked up by name, since the screen may have been closed
                                       // before the reply; the gain is shown only if it is still
                                       // open.
                                       auto* self = WindowText::Open<ILPartUI>(UINAME);
                                       if (self != nullptr && self->IsOpen())
                                       {
                                           EquipCells::ShowPowerGain(beforePower);
                                       }
                                   });
}

void ILPartUI::ResolveOnClick()
{
    if (partDatas.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord("PART_DISINTEGRATION_PROMPT"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    WindowManager::OpenDialog(std::string(RESOLVE_UINAME));
}

void ILPartUI::PowerOnClick()
{
    WindowManager::OpenDialog(std::string(POWER_UINAME));
}

void ILPartUI::GetPartsOnClick()
{
    GotoMgr::Instance()->Goto(kJumpData);
}

void ILPartUI::SlotOnClick(std::int32_t seat)
{
    const ILSlotData* slot = ILPartSystem::Instance()->GetSlotDataBySeatId(seat);
    // Without a worn part there is nothing for the slot dialog to describe, so the player is told
    // to equip one first.
    if (slot == nullptr || slot->partId == 0)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("PART_EQUIP_PROMPT"), Quillmere::Define::AlertType::Top);
        return;
    }
    OpenDetails(ILPartDetailsUI::OPEN_SLOT, slot->partId, slot->slotLevel, showPower);
}

void ILPartUI::PartOnClick(std::int64_t partId)
{
    // The level is passed as 0 because the part is in no slot; the dialog reads the seat's own
    // level for its bonus and comparison.
    OpenDetails(ILPartDetailsUI::OPEN_PART, partId, 0, showPower);
}

// The material grid is redrawn because an upgrade or an exchange can change the held counts. On
// the parts tab that second call does nothing.
void ILPartUI::OnSlotDataChange(Quillmere::Core::EventData& /*data*/)
{
    ShowAllSlot();
    SetMaterialGridsCell();
}

void ILPartUI::OnWearChange(Quillmere::Core::EventData& /*data*/)
{
    ShowAllSlot();
    SetPartGridsCell();
}

void ILPartUI::OnPartAdd(Quillmere::Core::EventData& /*data*/)
{
    SetPartGridsCell();
}

void ILPartUI::OnItemChange(Quillmere::Core::EventData& /*data*/)
{
    SetMaterialGridsCell();
}

void ILPartUI::Destroy()
{
    // These pointers belong to the part system, so clearing the list frees no part.
    partDatas.clear();
    partCells.clear();
    // The item views are released before the list of cells they were built on is emptied, and the
    // base class is destroyed last.
    ILItemListView::Release(itemlist);
    itemCells.clear();
    ILHeroScreen::Destroy();
}

}  // namespace Quillmere::UI
