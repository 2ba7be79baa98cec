/*
 * Fills a dialog about one part and turns its buttons into requests or further dialogs. The opener
 * calls InitParam, which stores the mode, the part id and the power to compare with, and Fill then
 * draws the rest from the part system. Fill is the single drawing path: InitParam, the subscribed
 * events and the level-up reply all end in it, so it can run many times on one open window. The
 * click handlers look the part up again by id instead of keeping a pointer between calls.
 */
#include "lobby/parts/ui/ILPartDetailsUI.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/settings/AudioMgr.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/WindowCalls.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartMsg.h"
#include "lobby/parts/ILPartSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <any>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// A map without the index means no bonus there, so callers can add or subtract the result
// directly; an empty map gives 0 for each index.
std::int32_t At(const ILSlotBonus& bonus, std::int32_t index)
{
    const auto found = bonus.find(index);
    return found != bonus.end() ? found->second.value : 0;
}

}  // namespace

void ILPartDetailsUI::Init(BaseWindowPtr win)
{
    InitBound<ILPartDetailsUINodes>(win, *this);
}

void ILPartDetailsUI::OnSubscribe(bool on)
{
    // The same lists are used with `on` true and false, so a button or event added here is also
    // covered when the window unsubscribes.
    HookClicks({{closeBtn.Get(), Click::Bind<&ILPartDetailsUI::CloseOnClick>(this)},
                {intensifyBtn.Get(), Click::Bind<&ILPartDetailsUI::IntensifyOnClick>(this)},
                {exchangeBtn.Get(), Click::Bind<&ILPartDetailsUI::ExchangeOnClick>(this)},
                {replaceBtn.Get(), Click::Bind<&ILPartDetailsUI::ReplaceOnClick>(this)}},
               on);
    const Handler handler = Handler::Bind<&ILPartDetailsUI::OnPowerChange>(this);
    // Held items redraw the costs as the power does the rest.
    HookEvents({HeroEvents::CharacterPowerChange, HeroEvents::ItemDataChange,
                std::string_view("ItemResourceDataChange"), std::string_view("ExchangeDrawingPieceSucceed")},
               handler, on);
}

// The fields must be set before Fill, which reads them all except the power. `shownPower` is the
// baseline from which a later gain is counted.
void ILPartDetailsUI::InitParam(std::int32_t openType, std::int64_t partId, std::int32_t slotLevel,
                                std::int32_t shownPower)
{
    openType_ = openType;
    partId_ = partId;
    slotLevel_ = slotLevel;
    showPower_ = shownPower;
    Fill();
}

void ILPartDetailsUI::Fill()
{
    auto parts = ILPartSystem::Instance();
    const ILPartData* part = parts->GetPartInfo(partId_);
    // The id can stop resolving while the window is open, for example after the part was deleted.
    // The window then keeps what it last showed.
    if (part == nullptr)
    {
        return;
    }
    const ILPartCfg& cfg = *part->partCfg;
    const std::int32_t seat = cfg.position;
    const ILSlotData* slot = parts->GetSlotDataBySeatId(seat);
    const std::int32_t seatLevel = slot != nullptr ? slot->slotLevel : 0;
    if (openType_ == OPEN_SLOT)
    {
        // The seat's level as the part system holds it now, so a refill after a level-up is current.
        slotLevel_ = seatLevel;
    }
    WindowText::SetKey(title.Get(), cfg.partName);
    if (auto* b = tierParent_.Get())
    {
        EquipCells::ShowTier(*b, "tier", cfg.tier);
    }
    if (auto* cell = partCell.Get())
    {
        EquipCells::ShowPart(*cell, cfg, openType_ == OPEN_SLOT ? slotLevel_ : 0, false);
    }
    WindowText::SetRaw(slotLv.Get(), WindowText::Param("PART_SLOT_LEVEL", std::to_string(seatLevel)));
    WindowText::SetRaw(power.Get(), WindowText::Param("PART_POWER_VALUE", std::to_string(part->power())));

    // The bonus is taken at the seat's present level in both modes, so an unworn part is shown
    // with the values it would have in that seat.
    const ILSlotBonus bonus = parts->GetSlotPropertyBySeatNew(seatLevel, cfg);
    ILSlotBonus change;
    const bool highest = parts->SlotIsHighest(seat);
    if (openType_ == OPEN_SLOT && !highest)
    {
        // Both calls return sums of the rows up to a level, so their difference is the gain of
        // this one level. With 30 now and 45 at the next level the change is 15; an index that
        // first appears at the next level counts from 0.
        const ILSlotBonus next = parts->GetSlotPropertyBySeatNew(seatLevel + 1, cfg);
        for (const auto& [index, value] : next)
        {
            change[index] = {value.type, value.value - At(bonus, index)};
        }
    }
    else if (openType_ == OPEN_PART)
    {
        // For an empty seat `worn` is null and `change` stays empty, so each base row below gets a
        // change of 0.
        const ILPartData* worn =
            slot != nullptr && slot->partId != 0 ? parts->GetPartInfo(slot->partId) : nullptr;
        if (worn != nullptr)
        {
            change = parts->GetSlotPropertDif(worn->modelID, part->modelID, seatLevel);
        }
    }
    const std::size_t count = ArraySize(cfg.baseicPropertyID);
    // Below the base rows: the part's rolled properties, then its set.
    std::vector<const ILPartRandomPropertyCfg*> rolled;
    for (const std::int32_t id : part->partPropertyId)
    {
        // An id without a table row is dropped here, before the rows are counted, so it leaves no
        // blank row in the grid.
        if (const ILPartRandomPropertyCfg* random = ILCfgMgr::GetILPartRandomPropertyCfg(id))
        {
            rolled.push_back(random);
        }
    }
    const std::vector<const ILPartSetCfg*> suits = EquipCells::SuitRows(cfg.partSetID);
    // One grid holds three blocks in a fixed order. With 2 base, 3 rolled and 2 set rows it asks
    // for 7 cells: 0 to 1 are base, 2 to 4 rolled and 5 to 6 set rows. The offsets in the loops
    // below must follow the same order.
    const auto rows =
        EquipCells::Grid(propertys.Get(), ROW_TEMPLATE, count + rolled.size() + suits.size(), rowCells);
    for (std::size_t i = 0; i < rolled.size(); ++i)
    {
        auto& row = *rows[count + i];
        EquipCells::SetLabel(row, "name", EquipCells::RandomPropertyText(*rolled[i]));
        // Cells are kept in `rowCells` between fills, so the number and change labels are blanked
        // in case the cell showed a base property before.
        EquipCells::SetLabel(row, "num", "");
        EquipCells::SetLabel(row, "change", "");
        EquipCells::Tint(row, "name", Quillmere::Define::GlobleDefine::QualityColor(rolled[i]->tier));
    }
    const std::int32_t worn = EquipCells::WornOfSet(cfg.partSetID);
    for (std::size_t j = 0; j < suits.size(); ++j)
    {
        EquipCells::ShowSuitRow(*rows[count + rolled.size() + j], *suits[j], worn);
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        // The bonus maps are keyed by the position in the part's property arrays, not by the
        // property id, so the same `i` reads the arrays, the bonus and the change.
        const auto index = static_cast<std::int32_t>(i);
        const std::int32_t type = ArrayAt(cfg.propertyCalculateType, i);
        const std::int32_t value = ArrayAt(cfg.propertyValue, i) + At(bonus, index);
        EquipCells::ShowPropertyRow(*rows[i], ArrayAt(cfg.baseicPropertyID, i), type, value,
                                    At(change, index), openType_ == OPEN_PART);
    }

    const bool slotMode = openType_ == OPEN_SLOT;
    // The cost stays empty for an unworn part or a seat at its last level, which also leaves the
    // cost grid without cells to fill.
    const auto cost =
        slotMode && !highest ? parts->UpLvTrenchCost(seat, seatLevel) : std::vector<IntIntKeyValue>{};
    const auto cells = EquipCells::Grid(costs.Get(), COST_TEMPLATE, cost.size(), costCells);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        EquipCells::ShowCost(*cells[i], cost[i].key, cost[i].value);
    }
    MonoUtils::SetActive(costTitle.Get(), slotMode && !highest);
    MonoUtils::SetActive(costs.Get(), slotMode && !highest);
    MonoUtils::SetActive(maxTip.Get(), slotMode && highest);
    for (auto* button : {intensifyBtn.Get(), exchangeBtn.Get()})
    {
        if (button != nullptr)
        {
            button->GetGameObject().SetActive(slotMode && !highest);
        }
    }
    if (auto* button = replaceBtn.Get())
    {
        button->GetGameObject().SetActive(!slotMode);
    }
}

void ILPartDetailsUI::IntensifyOnClick()
{
    auto parts = ILPartSystem::Instance();
    const ILPartData* part = parts->GetPartInfo(partId_);
    if (part == nullptr)
    {
        return;
    }
    const std::int32_t seat = part->partCfg->position;
    if (parts->SlotIsHighest(seat))
    {
        Util::ShowAlert(Util::FormatLocalizationWord("PART_UPGRADE_PROMPT_2"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    const ILSlotData* slot = parts->GetSlotDataBySeatId(seat);
    bool goldShort = false;
    // A missing material ends the click at once, while missing gold is only remembered until all
    // costs are checked. With gold 200 of 500 and a material 4 of 10 the player gets the material
    // prompt; with that material at 10 of 10 the gold purchase opens.
    for (const IntIntKeyValue& cost : parts->UpLvTrenchCost(seat, slot != nullptr ? slot->slotLevel : 0))
    {
        if (EquipCells::Held(cost.key) >= cost.value)
        {
            continue;
        }
        if (cost.key == GOLD_ITEM)
        {
            goldShort = true;
            continue;
        }
        Util::ShowAlert(Util::FormatLocalizationWord("PART_UPGRADE_PROMPT_1"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    if (goldShort)
    {
        // Short of gold alone: the gold purchase, and nothing is sent.
        WindowCalls::OpenDialog(EXCHANGE_RESOURCE_UINAME, "SetUI", {std::any(EXCHANGE_GOLD)});
        return;
    }
    // The reply captures nothing and finds the window by name, because the dialog may have been
    // closed, and its object destroyed, before the answer arrives.
    ILPartMsg::SendSlotLvUpRequest(
        seat,
        [](const auto&)
        {
            // Only a window still shown sounds; the next power change fills it again.
            if (auto* self = WindowText::Open<ILPartDetailsUI>(UINAME, WindowType::Dialog))
            {
                if (AudioMgr::Play2DAction)
                {
                    AudioMgr::Play2DAction(INTENSIFY_SOUND);
                }
                self->Fill();
            }
        });
}

void ILPartDetailsUI::ReplaceOnClick()
{
    const ILPartData* part = ILPartSystem::Instance()->GetPartInfo(partId_);
    if (part == nullptr || part->IsWear())
    {
        return;
    }
    const std::vector<ILPartMsg::Target> targets{{part->partCfg->position, part->partID}};
    ILPartMsg::SendWearPartRequest(
        targets,
        []
        {
            if (auto* self = WindowText::Open<ILPartDetailsUI>(UINAME, WindowType::Dialog))
            {
                // The baseline is read when the reply comes, not when the request is sent. If a
                // power change arrived first, OnPowerChange has already shown that gain and moved
                // the baseline. The gain is shown before the dialog closes.
                EquipCells::ShowPowerGain(self->showPower_);
                WindowManager::CloseDialog(std::string(UINAME), true);
            }
        });
}

// Walks the costs from the back and stops at the first item of the drawing type, so with two such
// items the later one wins. Costs without an item row are passed over. `needed` is written only on
// a hit, so the caller has to initialise it.
std::int32_t ILPartDetailsUI::DrawingItemOf(const std::vector<IntIntKeyValue>& costs, std::int32_t& needed)
{
    for (auto cost = costs.rbegin(); cost != costs.rend(); ++cost)
    {
        const ILItemCfg* item = ILCfgMgr::GetILItemCfg(cost->key);
        if (item != nullptr && item->type == ILConstCfg::slotLevelType())
        {
            needed = cost->value;
            return cost->key;
        }
    }
    return 0;
}

void ILPartDetailsUI::ExchangeOnClick()
{
    auto parts = ILPartSystem::Instance();
    const ILPartData* part = parts->GetPartInfo(partId_);
    if (part == nullptr || parts->SlotIsHighest(part->partCfg->position))
    {
        return;
    }
    const std::int32_t seat = part->partCfg->position;
    const ILSlotData* slot = parts->GetSlotDataBySeatId(seat);
    std::int32_t needed = 0;
    // The cost is worked out from the seat's current level, so the count handed to the exchange
    // dialog matches the cost list Fill draws.
    const std::int32_t drawing =
        DrawingItemOf(parts->UpLvTrenchCost(seat, slot != nullptr ? slot->slotLevel : 0), needed);
    if (drawing == 0)
    {
        BDebug::LogError("找不到槽位上的消耗材料：" + std::to_string(seat));
        return;
    }
    WindowCalls::OpenDialog(EXCHANGE_DRAWING_UINAME, "Show", {std::any(drawing), std::any(needed)});
}

void ILPartDetailsUI::CloseOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILPartDetailsUI::OnPowerChange(Quillmere::Core::EventData& /*data*/)
{
    // A gain since the window was filled counts up once; the window then starts from the new power.
    EquipCells::ShowPowerGain(showPower_);
    // Must come after the gain is shown, since it overwrites the old power that the gain is
    // measured from.
    showPower_ = EquipCells::HeroPower();
    Fill();
}

std::vector<ILPartDetailsUI::Row> ILPartDetailsUI::Rows() const
{
    std::vector<Row> rows;
    for (const auto& ref : rowCells)
    {
        auto* row = ref.Get();
        // The grid's list can hold inactive cells, and these are not part of what the player sees.
        if (row == nullptr || !row->ActiveSelf())
        {
            continue;
        }
        auto text = [row](std::string_view child)
        {
            const auto* label = ExtensionUtil::GetText(row->GetTransform(), child);
            // A label set by key reports the key instead of its text, so the result does not
            // depend on the language.
            return label == nullptr ? std::string() : (label->term.empty() ? label->text : label->term);
        };
        rows.push_back({text("name"), text("num"), text("change")});
    }
    return rows;
}

void ILPartDetailsUI::Destroy()
{
    rowCells.clear();
    costCells.clear();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
