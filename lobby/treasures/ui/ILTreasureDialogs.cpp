/*
 * Runs three dialogs: one treasure's detail, the notice of a treasure put on, and the collection.
 * They read cached records and the plan in use from ILTreasureSystem, send requests through
 * ILTreasureMsg, and the detail dialog redraws when an event or a reply arrives. After opening,
 * the detail dialog needs InitParam, since that sets the model which the later fills and clicks
 * work on. Reply callbacks hold no pointer to the dialog but look it up by name, as it may have
 * closed meanwhile. The collection opens the detail dialog in menu mode, where the action buttons
 * stay hidden.
 */
#include "lobby/treasures/ui/ILTreasureDialogs.h"

#include "engine/ui/Image.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/treasures/ILTreasureEvents.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/ui/ILEquipTips.h"
#include "lobby/treasures/ui/ILTreasureCells.h"
#include "lobby/treasures/ui/ILTreasureUI.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <any>
#include <vector>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// Slot indexes run from 1 to this number; 0 means "no slot" in the functions below.
constexpr std::int32_t kSlots = 5;
constexpr int kStarUpSound = 53;

// The plan can be null, so both callers test it before they read its slots.
const ILTreasurePlan* PlanInUse()
{
    auto treasures = ILTreasureSystem::Instance();
    return treasures->GetPlanData(treasures->NowUseScheme());
}

// Gives 0 both for a slot listed with model 0 and for a slot the plan does not list, so the caller
// treats the two alike as empty.
std::int32_t ModelInSlot(const ILTreasurePlan& plan, std::int32_t slot)
{
    for (const ILTreasureSlot& entry : plan.roleTreasureInfos)
    {
        if (entry.treasureIndex == slot)
        {
            return entry.treasureModelId;
        }
    }
    return 0;
}

// Captures nothing, so it can be passed as a plain function pointer for the reply of a plan
// request. The null test skips the close when the lookup yields no dialog.
void CloseDetail()
{
    if (WindowText::Open<ILTreasureDetailUI>(ILTreasureDetailUI::UINAME, WindowType::Dialog) != nullptr)
    {
        WindowManager::CloseDialog(std::string(ILTreasureDetailUI::UINAME), true);
    }
}

using EquipCells::HeroPower;
using EquipCells::ShowPowerGain;

// Asks for more than CloseDetail does: the dialog must exist and its flag must be set. The flag is
// true from InitParam until Hiding or Destroy, so a dialog that is hidden but still alive counts
// as not open and a late reply leaves it alone.
ILTreasureDetailUI* OpenDetailUI()
{
    auto* self = WindowText::Open<ILTreasureDetailUI>(ILTreasureDetailUI::UINAME, WindowType::Dialog);
    return self != nullptr && self->PanelIsOpen() ? self : nullptr;
}

}  // namespace

// The same two tables are used for hooking and unhooking, so an entry added here is released again
// when the call comes with false.
void ILTreasureDetailUI::OnSubscribe(bool on)
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasureDetailUI::CloseOnClick>(this)},
                {intensifyBtn.Get(), Click::Bind<&ILTreasureDetailUI::IntensifyOnClick>(this)},
                {wearBtn.Get(), Click::Bind<&ILTreasureDetailUI::WearOnClick>(this)},
                {takeOffBtn.Get(), Click::Bind<&ILTreasureDetailUI::TakeOffOnClick>(this)}},
               on);
    const Handler handler = Handler::Bind<&ILTreasureDetailUI::OnChange>(this);
    // A star-up, a new treasure, a wear change and an item change can each alter what Fill shows,
    // so all four lead to the same full redraw.
    HookEvents({TreasureEvents::TreasureIntensify, TreasureEvents::TreasureDataAdd,
                TreasureEvents::TreasureWearInfoChange, HeroEvents::ItemDataChange},
               handler, on);
}

// The slot argument is ignored: the worn slot is looked up with SlotOf on each use, so it follows
// the plan when that changes while the dialog is open.
void ILTreasureDetailUI::InitParam(std::int32_t modelId, std::int32_t /*slot*/, bool isMenu)
{
    modelId_ = modelId;
    isMenu_ = isMenu;
    panelIsOpen = true;
    Fill();
}

std::int32_t ILTreasureDetailUI::SlotOf(std::int32_t modelId)
{
    const ILTreasurePlan* plan = PlanInUse();
    // Emptied slots carry model id 0. Without the test for 0 a search for "no model" could match
    // such a slot and report it as worn.
    if (plan == nullptr || modelId == 0)
    {
        return 0;
    }
    for (const ILTreasureSlot& entry : plan->roleTreasureInfos)
    {
        if (entry.treasureModelId == modelId)
        {
            return entry.treasureIndex;
        }
    }
    return 0;
}

// Answers 0 for three different cases: no plan, no usable record, or no slot that fits. Callers
// that need to tell "all full" from "none unlocked" ask KindUnlocked as well.
std::int32_t ILTreasureDetailUI::FreeSlotFor(std::int32_t modelId)
{
    const ILTreasurePlan* plan = PlanInUse();
    const ILTreasureCacheData* record = ILTreasureSystem::Instance()->GetTreasureCacheInfo(modelId);
    if (plan == nullptr || record == nullptr || record->treasureCfg == nullptr)
    {
        return 0;
    }
    // Slots are tried in ascending order, so with slots 3 and 4 both fitting, the result is 3.
    for (std::int32_t slot = 1; slot <= kSlots; ++slot)
    {
        // All three conditions must hold: the slot takes this kind, the plan has nothing in it,
        // and the player has unlocked it. A locked slot is empty too, so emptiness alone would not
        // do.
        if (TreasureCells::KindOfSlot(slot) == record->treasureCfg->position &&
            ModelInSlot(*plan, slot) == 0 && TreasureCells::SlotUnlocked(slot))
        {
            return slot;
        }
    }
    return 0;
}

// Redraws the whole dialog from the current record and plan and keeps no partial state, so it can
// run again at any time. Without a usable record it returns at once and leaves the widgets as they
// are.
void ILTreasureDetailUI::Fill()
{
    auto treasures = ILTreasureSystem::Instance();
    const ILTreasureCacheData* record = treasures->GetTreasureCacheInfo(modelId_);
    if (record == nullptr || record->treasureCfg == nullptr)
    {
        return;
    }
    const ILTreasureCfg& cfg = *record->treasureCfg;
    // Both tests are needed because ShowProperties reads the star level through treasureData for
    // an owned treasure.
    const bool owned = record->IsTreasure() && record->treasureData != nullptr;
    WindowText::SetKey(title.Get(), cfg.treasureName);
    if (auto* c = TreasureCells::Embedded(cell.Get()))
    {
        TreasureCells::Show(*c, *record, false);
    }
    WindowText::SetRaw(stateText.Get(), owned ? TreasureCells::Stars(*record)
                                              : Util::FormatLocalizationWord("TREASURE_NOT_OWNED"));
    if (auto* b = body.Get())
    {
        EquipCells::ShowTier(*b, "tier", cfg.tier);
    }
    WindowText::SetRaw(skillText.Get(), TreasureCells::SkillText(cfg));
    ShowProperties(*record);
    // An empty optional means there is no further step, which is what "top" stands for below;
    // IntensifyRefusal reads it the same way.
    const auto cost = treasures->TreasureUpStartCost(modelId_);
    const bool top = !cost.has_value();
    // The menu only informs: no cost panel there.
    const bool costShown = !isMenu_ && !top;
    // With the cost hidden the grid is asked for zero cells. The loop after it dereferences the
    // optional, which is valid only when a cost exists, so the requested count must stay tied to
    // costShown.
    const auto cells =
        EquipCells::Grid(costs.Get(), "Part/ILPartCostItem", costShown ? cost->size() : 0, costCells);
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        EquipCells::ShowCost(*cells[k], (*cost)[k].key, (*cost)[k].value);
    }
    WindowText::SetKey(costTitle.Get(), owned ? "TREASURE_STAR_UP_COST" : "TREASURE_SYNTHESIS_COST");
    MonoUtils::SetActive(costTitle.Get() != nullptr ? &costTitle->GetGameObject() : nullptr, costShown);
    MonoUtils::SetActive(tipsBg.Get(), owned && top);
    if (auto* button = intensifyBtn.Get())
    {
        button->GetGameObject().SetActive(!isMenu_ && !top);
        WindowText::SetKey(ExtensionUtil::GetText(button->GetGameObject().GetTransform(), "Label"),
                           owned ? "TREASURE_UI_11" : "TREASURE_UI_12");
    }
    // Worn and not worn exclude each other, so at most one of the wear and take-off buttons shows;
    // in menu mode or while the treasure is not owned, neither does.
    const bool worn = SlotOf(modelId_) != 0;
    if (auto* button = wearBtn.Get())
    {
        button->GetGameObject().SetActive(!isMenu_ && owned && !worn);
        // With no empty slot of its kind left, wearing it replaces a worn one.
        const bool replaces = FreeSlotFor(modelId_) == 0 && TreasureCells::KindUnlocked(cfg.position);
        WindowText::SetKey(ExtensionUtil::GetText(button->GetGameObject().GetTransform(), "Label"),
                           replaces ? "TREASURE_UI_15" : "TREASURE_UI_14");
    }
    if (auto* button = takeOffBtn.Get())
    {
        button->GetGameObject().SetActive(!isMenu_ && owned && worn);
    }
}

// Checks in a fixed order: first that a next step exists, then each cost entry against what is
// held. The first shortage decides the answer, and an empty view means the request may be sent.
std::string_view ILTreasureDetailUI::IntensifyRefusal(std::int32_t modelId)
{
    auto treasures = ILTreasureSystem::Instance();
    const ILTreasureCacheData* record = treasures->GetTreasureCacheInfo(modelId);
    const auto cost = treasures->TreasureUpStartCost(modelId);
    if (record == nullptr || !cost)
    {
        return "PART_UPGRADE_PROMPT_2";
    }
    for (const IntIntKeyValue& entry : *cost)
    {
        // Holding exactly the required amount is enough: with a cost of 5, a stock of 5 passes and
        // 4 is refused.
        if (EquipCells::Held(entry.key) < entry.value)
        {
            // The same shortage gets a different message for a star-up of an owned treasure than
            // for the synthesis of one not yet owned.
            return record->IsTreasure() ? "PART_UPGRADE_PROMPT_1" : "TREASURE_UI_23";
        }
    }
    return {};
}

// Sends one request for both star-up and synthesis; the flags tell whether the treasure is owned
// and whether it is worn in the plan in use.
void ILTreasureDetailUI::IntensifyOnClick()
{
    if (const std::string_view refusal = IntensifyRefusal(modelId_); !refusal.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord(refusal), Quillmere::Define::AlertType::Top);
        return;
    }
    const ILTreasureCacheData* record = ILTreasureSystem::Instance()->GetTreasureCacheInfo(modelId_);
    // Power is read before the request goes out, because ShowPowerGain needs the old value once
    // the reply has changed it.
    const std::int32_t before = HeroPower();
    const std::int32_t model = modelId_;
    ILTreasureMsg::SendTreasureStarUpgradeRequest(
        modelId_, record != nullptr && record->IsTreasure(), SlotOf(modelId_) != 0,
        [before, model]
        {
            auto* self = OpenDetailUI();
            if (self == nullptr)
            {
                return;
            }
            Quillmere::Core::ILSoundMgr::PlaySound(kStarUpSound);
            ShowPowerGain(before);
            // The record is fetched again, not captured, so that the check sees the state after
            // the reply.
            const ILTreasureCacheData* now = ILTreasureSystem::Instance()->GetTreasureCacheInfo(model);
            if (now != nullptr && now->IsTreasure())
            {
                self->Fill();
            }
            else
            {
                self->CloseOnClick();
            }
        });
}

// Decides what a click on the wear button does, without sending anything. A free slot wins over
// replacing, so a worn treasure is displaced only when no open slot of the kind is empty.
ILTreasureDetailUI::Wear ILTreasureDetailUI::WearAction(std::int32_t modelId)
{
    const ILTreasureCacheData* record = ILTreasureSystem::Instance()->GetTreasureCacheInfo(modelId);
    if (record == nullptr || record->treasureCfg == nullptr)
    {
        return Wear::NoSlot;
    }
    if (FreeSlotFor(modelId) != 0)
    {
        return Wear::IntoFreeSlot;
    }
    const std::int32_t kind = record->treasureCfg->position;
    // FreeSlotFor gave 0 for either a full or a locked kind; this separates them. Past this point
    // the kind has an unlocked slot to replace.
    if (!TreasureCells::KindUnlocked(kind))
    {
        return Wear::NoSlot;
    }
    return kind == ILConstCfg::mainTreasureType() ? Wear::ReplaceMain : Wear::ChooseAssist;
}

void ILTreasureDetailUI::WearOnClick()
{
    const std::int64_t plan = ILTreasureSystem::Instance()->NowUseScheme();
    // Copied up front because two branches use the id after CloseOnClick or inside a later
    // callback, where the member should not be relied on.
    const std::int32_t model = modelId_;
    switch (WearAction(modelId_))
    {
        case Wear::IntoFreeSlot:
            // The slot is worked out again here and yields the one WearAction found, as nothing
            // changes the plan between the two calls. The absent name leaves this request to the
            // slot alone.
            ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType::Amend, plan,
                                                             ILTreasureSlot{FreeSlotFor(model), model},
                                                             std::nullopt, 0, &CloseDetail);
            return;
        case Wear::NoSlot:
            Util::ShowAlert(Util::FormatLocalizationWord("TREASURE_UI_30"),
                            Quillmere::Define::AlertType::Top);
            CloseOnClick();
            return;
        case Wear::ChooseAssist:
            // The treasure window shows the assist slots it may replace; the player picks one there.
            CloseOnClick();
            // The list carries the new state first and the model second; the receiver must read
            // them in that order. No request is sent from here.
            EventsManager::Publish(ILTreasureUI::REPLACE_STATE, std::vector<std::any>{true, model});
            return;
        case Wear::ReplaceMain:
            // The number of the main kind is used as the slot index, so the two numbers must stay
            // equal if the slot layout changes.
            ILTreasureMsg::SendTreasureChangePlanInfoRequest(
                ILOperationType::Amend, plan, ILTreasureSlot{ILConstCfg::mainTreasureType(), model},
                std::nullopt, 0,
                []
                {
                    if (OpenDetailUI() != nullptr)
                    {
                        Util::ShowAlert(Util::FormatLocalizationWord("TREASURE_UI_1"),
                                        Quillmere::Define::AlertType::Top);
                        CloseDetail();
                    }
                });
            return;
    }
}

// Lays base properties and PvE properties out in one grid, base rows first. With 2 base and 1 PvE
// property, rows 0 and 1 are base and row 2 is PvE. The caller must have checked treasureCfg,
// which is dereferenced at once.
void ILTreasureDetailUI::ShowProperties(const ILTreasureCacheData& record)
{
    const ILTreasureCfg& cfg = *record.treasureCfg;
    const bool owned = record.IsTreasure() && record.treasureData != nullptr;
    // An owned treasure shows totals taken from its record; one not owned has no star level, so
    // the plain config values stand in.
    const ILTreasureProperty base =
        owned ? ILTreasureSystem::GetAllBaseProperty(record) : ILTreasureSystem::GetBaseProperty(cfg);
    // At the highest star there is no next row to read, so the gains stay an empty map and each
    // row shows a change of 0.
    const bool below = owned && record.treasureData->treasureStarLevel < record.MaxLevel();
    const ILTreasureProperty next =
        below ? ILTreasureSystem::GetUpStarProperty(record) : ILTreasureProperty{};
    const ILTreasureProperty pve =
        owned ? ILTreasureSystem::GetAllPVEProperty(record) : ILTreasureSystem::GetPVEProperty(cfg);
    const std::size_t baseCount = ArraySize(cfg.baseicPropertyID);
    const std::size_t pveCount = ArraySize(cfg.pvebasicPropertyID);
    const auto rows =
        EquipCells::Grid(propertys.Get(), "Part/ILPartPropertyRow", baseCount + pveCount, rowCells);
    // The maps are keyed by the property's position in the config array, not by its property id. A
    // missing key gives null, which the rows show as 0.
    const auto at = [](const ILTreasureProperty& values, std::size_t k) -> const ILPropertyTypeValue*
    {
        const auto found = values.find(static_cast<std::int32_t>(k));
        return found != values.end() ? &found->second : nullptr;
    };
    // Also bounded by the rows actually returned, so a grid that made fewer than asked is not read
    // past its end.
    for (std::size_t k = 0; k < baseCount && k < rows.size(); ++k)
    {
        const std::int32_t type = ArrayAt(cfg.propertyCalculateType, k);
        const ILPropertyTypeValue* value = at(base, k);
        const ILPropertyTypeValue* gain = at(next, k);
        // The next star's mark shows only an increment of the same kind as the row.
        const std::int32_t change = gain != nullptr && gain->type == type ? gain->value : 0;
        EquipCells::ShowPropertyRow(*rows[k], ArrayAt(cfg.baseicPropertyID, k), type,
                                    value != nullptr ? value->value : 0, change, true);
    }
    for (std::size_t k = 0; k < pveCount && baseCount + k < rows.size(); ++k)
    {
        auto& row = *rows[baseCount + k];
        const std::int32_t type = ArrayAt(cfg.pvePropertyCalculateType, k);
        const ILPropertyTypeValue* value = at(pve, k);
        // As in the tips: "TREASURE_UI_29" names the PvE property, its value stands in the value column.
        EquipCells::SetLabel(
            row, "name",
            WindowText::Param("TREASURE_UI_29", Util::FormatLocalizationWord(EquipCells::PropertyName(
                                                    ArrayAt(cfg.pvebasicPropertyID, k)))));
        EquipCells::SetLabel(row, "num",
                             ILTreasureTipsUI::PveValue(type, value != nullptr ? value->value : 0));
        EquipCells::SetLabel(row, "change", "");
    }
}

// Finds the slot afresh and asks for it to be emptied. The dialog closes from the reply, not at
// the click.
void ILTreasureDetailUI::TakeOffOnClick()
{
    const std::int32_t slot = SlotOf(modelId_);
    const std::int64_t plan = ILTreasureSystem::Instance()->NowUseScheme();
    if (slot == 0 || plan == 0)
    {
        return;
    }
    // Model id 0 in the slot entry is what empties it, matching how ModelInSlot reports an empty
    // slot.
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType::Amend, plan, ILTreasureSlot{slot, 0},
                                                     std::nullopt, 0, &CloseDetail);
}

void ILTreasureDetailUI::CloseOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

// The event's data is not looked at: whichever treasure or item changed, the dialog redraws its
// own model.
void ILTreasureDetailUI::OnChange(Quillmere::Core::EventData& /*data*/)
{
    Fill();
}

// The flag drops before the base class runs, so a reply arriving from then on finds no open dialog
// through OpenDetailUI.
void ILTreasureDetailUI::Hiding()
{
    panelIsOpen = false;
    ILHookedWindow::Hiding();
}

// Clears the flag again in case the dialog goes without being hidden first, and lets go of the
// grid cells before the base teardown.
void ILTreasureDetailUI::Destroy()
{
    panelIsOpen = false;
    rowCells.clear();
    costCells.clear();
    ILHookedWindow::Destroy();
}

// The click is hooked by hand here and released in Hiding, so the two lists must name the same
// button and handler.
void ILTreasureWearDetailUI::Enter()
{
    ILDialog::Enter();
    HookClicks({{okBtn.Get(), Click::Bind<&ILTreasureWearDetailUI::OkOnClick>(this)}}, true);
}

// Fills the dialog once from the record; it subscribes to no events, so later changes do not show.
// Without a record, config or body it changes nothing.
void ILTreasureWearDetailUI::InitParam(std::int32_t modelId)
{
    const ILTreasureCacheData* record = ILTreasureSystem::Instance()->GetTreasureCacheInfo(modelId);
    auto* b = body.Get();
    if (record == nullptr || record->treasureCfg == nullptr || b == nullptr)
    {
        return;
    }
    if (auto* c = TreasureCells::Embedded(ExtensionUtil::FindGo(b->GetTransform(), "cell")))
    {
        TreasureCells::Show(*c, *record, false);
    }
    EquipCells::SetTerm(*b, "name", record->treasureCfg->treasureName);
    EquipCells::ShowTier(*b, "tier", record->treasureCfg->tier);
    EquipCells::SetLabel(*b, "skill", TreasureCells::SkillText(*record->treasureCfg));
}

void ILTreasureWearDetailUI::OkOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILTreasureWearDetailUI::Hiding()
{
    HookClicks({{okBtn.Get(), Click::Bind<&ILTreasureWearDetailUI::OkOnClick>(this)}}, false);
    ILDialog::Hiding();
}

// Collects the property lines by path, then binds the generated nodes.
void ILTreasureMenuUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    auto* r = root.Get();
    if (r == nullptr)
    {
        return;
    }
    auto& t = r->GetTransform();
    // The lines are numbered from 0 in the layout: pro0, pro1 and pro2, each with a child "Text".
    for (std::size_t i = 0; i < LINES; ++i)
    {
        lines[i] =
            ExtensionUtil::GetText(t, "bg/propertyObj/propertyGroup/pro" + std::to_string(i) + "/Text");
    }
    BindLayout(RootObject());
}

// Builds the whole page anew on each entry. The two sections are stacked, so the second must be
// given the top that the first returned.
void ILTreasureMenuUI::Enter()
{
    ILDialog::Enter();
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasureMenuUI::CloseOnClick>(this)}}, true);
    ShowProperties();
    float top = ShowSection(ILConstCfg::mainTreasureType(), true, 0.0f);
    top = ShowSection(ILConstCfg::viceTreasureType(), false, top);
    if (auto* c = content_.Get())
    {
        if (auto* rect = c->GetComponent<dm::engine::ui::RectTransform>())
        {
            // Tops run downward from 0 into negative values, so the negated final top is the
            // height of the content. A last top of -640 makes it 640 high.
            rect->sizeDelta = {rect->sizeDelta.x, -top};
        }
    }
}

// The fraction is cut off, not rounded: 12.9 is shown as 12.
std::string ILTreasureMenuUI::PropertyLine(std::int32_t propertyId, std::int32_t type, float value)
{
    return Util::FormatLocalizationWord(EquipCells::PropertyName(propertyId)) + ":" +
           EquipCells::PropertyValue(type, static_cast<std::int32_t>(value));
}

void ILTreasureMenuUI::ShowProperties()
{
    auto treasures = ILTreasureSystem::Instance();
    std::vector<std::string> texts;
    // More collected properties than lines: the first ones show.
    for (const IntIntFloat& entry : treasures->TreasureAllBasePro())
    {
        texts.push_back(PropertyLine(entry.proId, entry.type, entry.value));
    }
    if (texts.empty())
    {
        // Nothing owned: the first treasure's properties name the lines, at zero.
        const ILTreasureCacheData* first = treasures->GetTreasureCacheInfo(1);
        const ILTreasureCfg* cfg = first != nullptr ? first->treasureCfg : nullptr;
        // A missing record or config ends the loop before it starts, and the lines then keep the
        // text they have.
        for (std::size_t k = 0; cfg != nullptr && k < ArraySize(cfg->baseicPropertyID); ++k)
        {
            texts.push_back(PropertyLine(ArrayAt(cfg->baseicPropertyID, k),
                                         ArrayAt(cfg->propertyCalculateType, k), 0.0f));
        }
    }
    for (std::size_t i = 0; i < LINES && i < texts.size(); ++i)
    {
        WindowText::SetRaw(lines[i].Get(), texts[i]);
    }
}

// Places title, grid and line from the given top downward and fills the grid. With top 0 and 7
// treasures: title at 0, grid at -76 with height 416, line at -508, and -536 returned. Without a
// content node the top comes back unchanged, so the next section is not shifted.
float ILTreasureMenuUI::ShowSection(std::int32_t kind, bool main, float top)
{
    constexpr float kTitle = 60.0f;
    constexpr float kRow = 200.0f;
    constexpr float kGap = 16.0f;
    constexpr float kLine = 12.0f;
    auto* c = content_.Get();
    if (c == nullptr)
    {
        return top;
    }
    auto& t = c->GetTransform();
    const std::string prefix = main ? "main" : "vice";
    // Sets only the vertical position and the height; x and width stay as the layout has them.
    // Gives null when the named node is missing, and the callers test for that.
    const auto place = [&t](const std::string& name, float y, float height) -> dm::engine::scene::GameObject*
    {
        auto* go = ExtensionUtil::FindGo(t, name);
        if (auto* rect = go != nullptr ? go->GetComponent<dm::engine::ui::RectTransform>() : nullptr)
        {
            rect->anchoredPosition = {rect->anchoredPosition.x, y};
            rect->sizeDelta = {rect->sizeDelta.x, height};
        }
        return go;
    };
    // Every treasure of the kind, owned or not, newest record first.
    std::vector<ILTreasureCacheData*> all =
        TreasureCells::Shown(ILTreasureSystem::Instance()->GetAllTreasureCacheInfoListByType(kind));
    std::reverse(all.begin(), all.end());
    // Counted over the filtered list, as is the total, so the title's two numbers agree with the
    // cells shown below it.
    const auto owned = std::count_if(all.begin(), all.end(),
                                     [](const ILTreasureCacheData* record) { return record->IsTreasure(); });
    if (auto* title = place(prefix + "Title", top, kTitle))
    {
        ILTreasureTitleView view;
        view.Init(*title);
        view.SetData(kind, static_cast<std::int32_t>(owned), static_cast<std::int32_t>(all.size()));
    }
    top -= kTitle + kGap;
    // Rounds up to whole rows: 7 treasures in rows of 5 give (7 + 4) / 5 = 2, and none give 0.
    const std::size_t rows = (all.size() + LINE_COUNT - 1) / LINE_COUNT;
    // Gaps lie between rows only: 2 rows are 2 * 200 + 16 = 416. Zero rows need their own case,
    // because rows is unsigned and rows - 1 would wrap to a huge number.
    const float height =
        rows == 0 ? 0.0f : static_cast<float>(rows) * kRow + static_cast<float>(rows - 1) * kGap;
    auto* grid = place(prefix + "Grid", top, height);
    const auto shown =
        EquipCells::Grid(grid, TreasureCells::CELL_TEMPLATE, all.size(), main ? mainCells_ : viceCells_);
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        TreasureCells::Show(*shown[i], *all[i]);
        // The click captures the id by value, since the local list of records is gone by the time
        // a cell is clicked.
        const std::int32_t model = all[i]->treasureCfg->ID;
        EquipCells::OnClick(
            *shown[i],
            [model]
            {
                WindowManager::OpenDialog(
                    std::string(ILTreasureDetailUI::UINAME),
                    [model](BaseWindow& opened)
                    {
                        if (auto* detail = dynamic_cast<ILTreasureDetailUI*>(opened.ILWin.get()))
                        {
                            // The last argument turns on menu mode, which hides the cost and the
                            // three action buttons.
                            detail->InitParam(model, ILTreasureDetailUI::SlotOf(model), true);
                        }
                    });
            });
    }
    // An empty section adds no gap after its grid of height 0, so the line follows directly where
    // the grid would start.
    top -= height + (rows == 0 ? 0.0f : kGap);
    if (auto* line = place(prefix + "Line", top, kLine))
    {
        if (auto* image = line->GetComponent<dm::engine::ui::Image>())
        {
            KernoExt::SetSprite(*image, ILTreasureTitleView::Band(kind));
        }
    }
    return top - kLine - kGap;
}

void ILTreasureMenuUI::CloseOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

// Releases the click hooked in Enter before the base class hides the dialog.
void ILTreasureMenuUI::Hiding()
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasureMenuUI::CloseOnClick>(this)}}, false);
    ILDialog::Hiding();
}

// Both cell lists are dropped before the base teardown.
void ILTreasureMenuUI::Destroy()
{
    mainCells_.clear();
    viceCells_.clear();
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
