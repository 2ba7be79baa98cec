/*
 * Draws the treasure screen: a row of plan tabs, the worn slots of the plan in use, the text of
 * their skills, and two grids of treasures with owned counts. Init builds the tabs and hooks their
 * clicks once, while InitData redraws everything from ILTreasureSystem on entering, on a
 * subscribed event or when a plan request is answered. Clicks do not change the plan data here:
 * they send a request or open a dialog, and the screen follows by redrawing. A separate replace
 * mode, switched by the REPLACE_STATE event, keeps one model in replaceModel_ until a slot's
 * replace button uses it or the screen hides. Tabs and slots count from 1, so their arrays are
 * read at the number minus one.
 */
#include "lobby/treasures/ui/ILTreasureUI.h"

#include "core/events/EventsManager.h"
#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/treasures/ILTreasureEvents.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/ui/ILTreasureCells.h"
#include "lobby/treasures/ui/ILTreasureChooseUI.h"
#include "lobby/treasures/ui/ILTreasureDialogs.h"
#include "lobby/treasures/ui/ILTreasurePlanReNameUI.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <any>
#include <typeinfo>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// Null for a position outside the plan list, which callers take as "no plan here". With three
// plans, position 3 reads index 2 and position 4 gives null.
const ILPlanCacheData* PlanAt(std::int32_t position)
{
    const auto& plans = ILTreasureSystem::Instance()->GetAllPlanData();
    // Position 0 wraps to a huge index here, which does no harm because the return tests the
    // position before it uses the index.
    const auto index = static_cast<std::size_t>(position - 1);
    return position >= 1 && index < plans.size() ? &plans[index] : nullptr;
}

// The dialog gets its model and slot in the opening callback, since its window object exists only
// by then. Both are captured by value, as this call may have ended before the callback runs.
void OpenDetail(std::int32_t model, std::int32_t slot)
{
    WindowManager::OpenDialog(std::string(ILTreasureDetailUI::UINAME),
                              [model, slot](BaseWindow& opened)
                              {
                                  if (auto* detail = dynamic_cast<ILTreasureDetailUI*>(opened.ILWin.get()))
                                  {
                                      detail->InitParam(model, slot, false);
                                  }
                              });
}

// The name colour of the tab of the plan in use.
constexpr dm::engine::scene::Color kSelectedName{50.0f / 255.0f, 46.0f / 255.0f, 35.0f / 255.0f, 1.0f};
constexpr dm::engine::scene::Color kPlainName{1.0f, 1.0f, 1.0f, 1.0f};

// An empty child name means the image on the view itself. A missing image is skipped, so a layout
// without that part still draws.
void SetSprite(dm::engine::scene::GameObject& view, std::string_view child, std::string_view sprite)
{
    auto* image = child.empty()
                      ? view.GetComponent<dm::engine::ui::Image>()
                      : ExtensionUtil::GetComponent<dm::engine::ui::Image>(view.GetTransform(), child);
    if (image != nullptr)
    {
        KernoExt::SetSprite(*image, sprite);
    }
}

// The tab's scale eases to each step in turn; without the frame's tweens it takes the last at once.
void ScaleSteps(dm::engine::scene::GameObject& view, std::vector<std::pair<float, float>> steps,
                dm::engine::loop::Ease lastEase)
{
    // Running tweens of this view are killed before new ones start, otherwise a quick select and
    // deselect would leave two chains writing the same scale.
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    auto& t = view.GetTransform();
    if (tweens != nullptr)
    {
        tweens->KillAll(&view);
    }
    if (tweens == nullptr || steps.empty())
    {
        // With no steps at all the scale goes back to 1; otherwise the last step's scale is the
        // resting one.
        const float last = steps.empty() ? 1.0f : steps.back().first;
        t.SetLocalScale({last, last, 1.0f});
        return;
    }
    // The tween can outlive the tab, so its callbacks hold a Ref and test it before each use
    // instead of keeping the raw view.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> ref(&view);
    // The step is copied out before the erase, which would invalidate a reference to the front
    // element.
    const auto [to, seconds] = steps.front();
    steps.erase(steps.begin());
    dm::engine::loop::TweenDef def;
    def.target = &view;
    def.duration = seconds;
    // The front step is already removed, so an empty list means this is the last one. For steps
    // 0.9 in 0.05 and 1.0 in 0.1 with OutBack, the first runs with OutQuad and the second with
    // OutBack.
    def.ease = steps.empty() ? lastEase : dm::engine::loop::Ease::OutQuad;
    def.onComplete = [ref, rest = std::move(steps), lastEase]() mutable
    {
        if (ref && !rest.empty())
        {
            // Each finished step starts the next by calling back with the remaining steps, so the
            // list shrinks by one every time and the chain ends when it is empty.
            ScaleSteps(*ref.Get(), std::move(rest), lastEase);
        }
    };
    tweens->To(
        [ref] {
            return ref ? ref->GetTransform().LocalScale() : dm::engine::scene::Vector3{1, 1, 1};
        },
        [ref](dm::engine::scene::Vector3 scale)
        {
            if (ref)
            {
                ref->GetTransform().SetLocalScale(scale);
            }
        },
        dm::engine::scene::Vector3{to, to, 1.0f}, std::move(def));
}

// A module link: the unlock text as a top alert while locked, else the jump.
void GoToModule(std::int32_t module)
{
    // No value and an empty text both mean unlocked; a text that is not empty is the reason to
    // show.
    if (const std::string why =
            Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(module).value_or(std::string());
        !why.empty())
    {
        Util::ShowAlert(why, Quillmere::Define::AlertType::Top);
        return;
    }
    GotoMgr::Instance()->Goto({GotoMgr::MODULE_JUMP, module, 0});
}

// Passed as the callback of plan requests. It looks the screen up again when the answer comes
// rather than capturing it, because the player may have closed it meanwhile.
void RefreshOpen()
{
    if (auto* self = WindowText::Open<ILTreasureUI>(ILTreasureUI::UINAME))
    {
        self->InitData();
    }
}

}  // namespace

// Only builds and hooks views; nothing is read from the treasure system until Enter. A failed
// binding stops here, before any node is used.
void ILTreasureUI::Init(BaseWindowPtr win)
{
    if (InitBound<ILTreasureUINodes>(win, *this) == nullptr)
    {
        return;
    }
    // One tab per plan position, named by it.
    const auto cells =
        EquipCells::Grid(planGrid.Get(), PLAN_CELL,
                         static_cast<std::size_t>(std::max(0, ILConstCfg::maxTreasurePlanNum())), planCells_);
    // Holds the model whose icon each tab shows, in tab order, with 0 for none. ShowAllPlanInfo
    // fills it and ShowTabLook reads it.
    planHeads_.assign(cells.size(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const auto position = static_cast<std::int32_t>(i + 1);
        cells[i]->SetName("plan" + std::to_string(position));
        auto& cell = cells[i]->GetTransform();
        if (auto* tab = ExtensionUtil::GetButton(cell, "ILTreasurePlanView"))
        {
            // Old listeners go first so that a cell set up twice does not answer one click twice.
            tab->onClick.RemoveAllListeners();
            tab->onClick.AddListener([this, position] { PlanOnClick(position); });
        }
        if (auto* rename = ExtensionUtil::GetButton(cell, "ILTreasurePlanView/renameBtn"))
        {
            rename->onClick.RemoveAllListeners();
            // No position is passed: renaming acts on the plan in use, and the button shows only
            // on that plan's tab.
            rename->onClick.AddListener([this] { ReNameOnClick(); });
        }
    }
    for (std::int32_t slot = 1; slot <= SLOTS; ++slot)
    {
        auto* view =
            slotRow ? ExtensionUtil::FindGo(slotRow->GetTransform(), "slot" + std::to_string(slot)) : nullptr;
        // A missing slot node is stored as null, and the later loops over the slots skip it.
        slotViews[static_cast<std::size_t>(slot - 1)] = view;
        if (view != nullptr)
        {
            EquipCells::OnClick(*view, [this, slot] { TreasureSlotOnClick(slot); });
            if (auto* replace = ExtensionUtil::GetButton(view->GetTransform(), "replaceBtn"))
            {
                replace->onClick.RemoveAllListeners();
                replace->onClick.AddListener([this, slot] { TreasureSlotReplaceOnClick(slot); });
                // Stays hidden until replace mode turns it on through ShowReplaceButtons.
                replace->GetGameObject().SetActive(false);
            }
        }
    }
}

// The same list serves for hooking and unhooking, so a button added here is released as well.
void ILTreasureUI::Clicks(bool on)
{
    HookClicks({{menuBtn.Get(), Click::Bind<&ILTreasureUI::MenuOnClick>(this)},
                {zoneBtn_.Get(), Click::Bind<&ILTreasureUI::OnClickTreasureZone>(this)},
                {drawlottoBtn_.Get(), Click::Bind<&ILTreasureUI::OnClickDrawlotto>(this)}},
               on);
}

// REPLACE_STATE has its own handler because it carries a payload and only switches buttons; the
// other events all lead to a full redraw through OnChange.
void ILTreasureUI::OnSubscribe(bool on)
{
    const Handler handler = Handler::Bind<&ILTreasureUI::OnChange>(this);
    const Handler replace = Handler::Bind<&ILTreasureUI::OnReplaceState>(this);
    HookEvents({REPLACE_STATE}, replace, on);
    HookEvents({TreasureEvents::TreasureWearInfoChange, TreasureEvents::TreasurePlanNameChange,
                TreasureEvents::TreasureIntensify, TreasureEvents::TreasureDataAdd,
                TreasureEvents::TreasureLvUpStateChange, HeroEvents::ItemDataChange},
               handler, on);
    Clicks(on);
}

void ILTreasureUI::Enter()
{
    ILHeroScreen::Enter();
    InitData();
}

// SetGrids comes last because it publishes the guide event, and by then the tabs and slots are up
// to date too.
void ILTreasureUI::InitData()
{
    ShowAllPlanInfo();
    ShowWearTreasure();
    SetGrids();
}

// A stored name equal to the key plus this position counts as the default and is shown translated.
// If the key were "PLAN", "PLAN2" at position 2 becomes the translated word followed by 2, while
// any other name that is not empty is shown as it is. A null plan also gets the default.
std::string ILTreasureUI::PlanName(const ILTreasurePlan* plan, std::int32_t position)
{
    const std::string& key = ILConstCfg::defaultTreasurePlanName();
    const std::string number = std::to_string(position);
    // The server stores a plan's default name as the key and its position; a player's name is theirs.
    if (plan != nullptr && !plan->treasureName.empty() && plan->treasureName != key + number)
    {
        return plan->treasureName;
    }
    return Util::FormatLocalizationWord(key) + number;
}

// Null when the position is out of range, the cell is gone or it has no such child. Callers rely
// on this as their range check.
dm::engine::scene::GameObject* ILTreasureUI::PlanView(std::int32_t position) const
{
    const auto index = static_cast<std::size_t>(position - 1);
    auto* cell = position >= 1 && index < planCells_.size() ? planCells_[index].Get() : nullptr;
    return cell != nullptr ? ExtensionUtil::FindGo(cell->GetTransform(), "ILTreasurePlanView") : nullptr;
}

// Fills each tab in its plain look first and gives the selected look after the loop, as
// ShowTabLook needs the heads stored here and overrides some of the same sprites.
void ILTreasureUI::ShowAllPlanInfo()
{
    auto treasures = ILTreasureSystem::Instance();
    const std::int64_t inUse = treasures->NowUseScheme();
    std::int32_t selected = 0;
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(planCells_.size()); ++i)
    {
        auto* cell = planCells_[static_cast<std::size_t>(i - 1)].Get();
        auto* view = PlanView(i);
        if (cell == nullptr || view == nullptr)
        {
            continue;
        }
        const ILPlanCacheData* plan = PlanAt(i);
        // Tabs are made for the configured maximum, so those beyond the plans that exist are
        // hidden.
        cell->SetActive(plan != nullptr);
        if (plan == nullptr)
        {
            continue;
        }
        std::int32_t& head = planHeads_[static_cast<std::size_t>(i - 1)];
        if (plan->IsLock() || plan->planInfo == nullptr)
        {
            // A locked plan shows only its lock.
            head = 0;
            EquipCells::ShowChild(*view, "icon", false);
            EquipCells::ShowChild(*view, "lock", true);
            EquipCells::ShowChild(*view, "nameText", false);
            EquipCells::ShowChild(*view, "renameBtn", false);
            continue;
        }
        const auto& entries = plan->planInfo->roleTreasureInfos;
        // The first entry of the plan gives the tab its icon. An empty plan, or a model without a
        // record, falls back to the "tre_add" sprite.
        head = entries.empty() ? 0 : entries.front().treasureModelId;
        const ILTreasureCacheData* record = head > 0 ? treasures->GetTreasureCacheInfo(head) : nullptr;
        EquipCells::ShowChild(*view, "icon", true);
        SetSprite(*view, "icon",
                  record != nullptr && record->treasureCfg != nullptr ? record->treasureCfg->treasureIcon
                                                                      : "tre_add");
        EquipCells::ShowChild(*view, "lock", false);
        EquipCells::ShowChild(*view, "nameText", true);
        EquipCells::SetLabel(*view, "nameText", PlanName(plan->planInfo, i));
        const bool current = plan->planInfo->treasurePlanID == inUse;
        EquipCells::ShowChild(*view, "renameBtn", current);
        if (current)
        {
            selected = i;
        }
    }
    // If no drawn tab is the plan in use, the earlier selection is left alone.
    if (selected != 0)
    {
        // The old tab is reset even when it is the same one. The select that follows sets every
        // part of the look again and kills the shrinking tween, so the tab still ends selected.
        if (selectedTab_ != 0)
        {
            OnDeselect(selectedTab_);
        }
        selectedTab_ = selected;
        OnSelect(selected);
    }
}

void ILTreasureUI::OnSelect(std::int32_t position)
{
    ShowTabLook(position, true);
}

void ILTreasureUI::OnDeselect(std::int32_t position)
{
    ShowTabLook(position, false);
}

void ILTreasureUI::ShowTabLook(std::int32_t position, bool selected)
{
    auto* view = PlanView(position);
    if (view == nullptr)
    {
        return;
    }
    // A view was found, so the position is at least 1 and lies within the tabs; the index cannot
    // go below zero.
    const std::int32_t head = planHeads_[static_cast<std::size_t>(position - 1)];
    const ILTreasureCacheData* record =
        head > 0 ? ILTreasureSystem::Instance()->GetTreasureCacheInfo(head) : nullptr;
    SetSprite(*view, "", selected ? "tre_plan_bg2" : "tre_plan_bg1");
    SetSprite(*view, "iconBg", selected ? "tre_plan_bg4" : "tre_plan_bg3");
    SetSprite(*view, "icon",
              record != nullptr && record->treasureCfg != nullptr
                  ? std::string_view(record->treasureCfg->treasureIcon)
              : selected ? std::string_view("tre_add1")
                         : std::string_view("tre_add"));
    EquipCells::ShowChild(*view, "renameBtn", selected);
    EquipCells::Tint(*view, "nameText", selected ? kSelectedName : kPlainName);
    if (selected)
    {
        // The chosen tab dips to 0.9 and springs back to full size, while a tab that loses the
        // selection rests at 0.9.
        ScaleSteps(*view, {{0.9f, 0.05f}, {1.0f, 0.1f}}, dm::engine::loop::Ease::OutBack);
    }
    else
    {
        ScaleSteps(*view, {{0.9f, 0.15f}}, dm::engine::loop::Ease::OutQuad);
    }
}

// Without a plan in use each slot is drawn as empty. Both branches below must set the same
// children, because the views are reused and would otherwise keep the previous treasure's parts.
void ILTreasureUI::ShowWearTreasure()
{
    auto treasures = ILTreasureSystem::Instance();
    const ILTreasurePlan* plan = treasures->GetPlanData(treasures->NowUseScheme());
    std::string skills;
    for (std::int32_t slot = 1; slot <= SLOTS; ++slot)
    {
        auto* view = slotViews[static_cast<std::size_t>(slot - 1)].Get();
        if (view == nullptr)
        {
            continue;
        }
        std::int32_t model = 0;
        if (plan != nullptr)
        {
            // The loop does not stop at a match, so if two entries name this slot the later one is
            // drawn.
            for (const ILTreasureSlot& entry : plan->roleTreasureInfos)
            {
                if (entry.treasureIndex == slot)
                {
                    model = entry.treasureModelId;
                }
            }
        }
        const ILTreasureCacheData* record = model > 0 ? treasures->GetTreasureCacheInfo(model) : nullptr;
        std::string why;
        const bool unlocked = TreasureCells::SlotUnlocked(slot, &why);
        EquipCells::ShowChild(*view, "lock", !unlocked);
        EquipCells::SetLabel(*view, "lock/t", why);
        const bool filled = record != nullptr && record->treasureCfg != nullptr;
        EquipCells::ShowChild(*view, "quality", filled);
        EquipCells::ShowChild(*view, "icon", filled);
        if (filled)
        {
            TreasureCells::ShowTreasureInfo(*view, *record);
            EquipCells::SetTerm(*view, "name", record->treasureCfg->treasureName);
            // The red point has two meanings: on a filled slot the treasure can level up, on an
            // empty one there is something to put in.
            EquipCells::ShowChild(*view, "redPoint", record->IsCanlvUp());
        }
        else
        {
            EquipCells::SetTerm(*view, "name", unlocked ? "TREASURE_EMPTY_SLOT" : "");
            EquipCells::ShowChild(*view, "star_parent", false);
            // The lock is tested first, so a locked slot never shows the red point and skips the
            // list lookup.
            const bool fillable =
                unlocked &&
                !treasures->GetAllCanWearTreasureCacheListInfoByType(TreasureCells::KindOfSlot(slot)).empty();
            EquipCells::ShowChild(*view, "redPoint", fillable);
        }
    }
    // One line per worn treasure with a skill, in slot order.
    for (const IntIntKeyValue& skill : treasures->PlanAllWearProterty())
    {
        // A key of 0 or one without a table row gives an empty line, which is left out of the
        // text.
        const ILSkillSeriesCfg* series = skill.key != 0 ? ILCfgMgr::GetILSkillSeriesCfg(skill.key) : nullptr;
        const std::string line =
            series != nullptr ? ILPowerupSystem::PowerupDescribe(*series, skill.value) : "";
        if (!line.empty())
        {
            // The line break goes in front of each line but the first, so the text neither starts
            // nor ends with one.
            skills += (skills.empty() ? "" : "\n") + line;
        }
    }
    WindowText::SetRaw(skillText.Get(), skills);
}

// Order of the grids: enough pieces to synthesise, then owned, then higher values down to the
// higher ID. Both records need their treasureCfg, which is read without a check. Equal records
// compare false both ways, as a sort requires.
bool ILTreasureUI::ComesFirst(const ILTreasureCacheData& a, const ILTreasureCacheData& b)
{
    const auto pieces = [](const ILTreasureCacheData& record)
    { return EquipCells::Held(ArrayAt(record.treasureCfg->synthesisItemID, 0)); };
    const auto synthesisable = [&pieces](const ILTreasureCacheData& record)
    {
        // The size is tested before the count, so a treasure without a synthesis item is never
        // ranked as ready. Holding 30 pieces at a cost of 20 passes, holding 19 does not.
        return ArraySize(record.treasureCfg->synthesisItemID) > 0 &&
               pieces(record) >= ArrayAt(record.treasureCfg->synthesisItemValue, 0);
    };
    const ILTreasureCfg& ca = *a.treasureCfg;
    const ILTreasureCfg& cb = *b.treasureCfg;
    if (synthesisable(a) != synthesisable(b))
    {
        return synthesisable(a);
    }
    if (a.IsTreasure() != b.IsTreasure())
    {
        return a.IsTreasure();
    }
    // Ownership is equal from here on, so testing one record is enough. Owned ones go by level-up
    // readiness, tier, then stars.
    if (a.IsTreasure())
    {
        if (a.IsCanlvUp() != b.IsCanlvUp())
        {
            return a.IsCanlvUp();
        }
        if (ca.tier != cb.tier)
        {
            return ca.tier > cb.tier;
        }
        // A record without server data counts as zero stars.
        const std::int32_t sa = a.treasureData != nullptr ? a.treasureData->treasureStarLevel : 0;
        const std::int32_t sb = b.treasureData != nullptr ? b.treasureData->treasureStarLevel : 0;
        if (sa != sb)
        {
            return sa > sb;
        }
        return ca.ID > cb.ID;
    }
    if (ca.tier != cb.tier)
    {
        return ca.tier > cb.tier;
    }
    // Treasures not owned have no stars to compare, so at equal tier the one with more pieces held
    // comes first.
    if (const std::int32_t pa = pieces(a), pb = pieces(b); pa != pb)
    {
        return pa > pb;
    }
    return ca.ID > cb.ID;
}

std::vector<ILTreasureCacheData*> ILTreasureUI::SortData(std::int32_t kind)
{
    return TreasureCells::Ordered(ILTreasureSystem::Instance()->GetAllTreasureCacheInfoListByType(kind),
                                  &ComesFirst);
}

void ILTreasureUI::SetGrids()
{
    const std::int32_t mainKind = ILConstCfg::mainTreasureType();
    const std::int32_t viceKind = ILConstCfg::viceTreasureType();
    const auto mains = SortData(mainKind);
    // Both grids run through the same steps. If the two kinds are configured alike, the second
    // list is left empty so that the same treasures are not shown twice.
    for (const auto& [grid, cells, list, title, key] :
         {std::tuple{mainGrid.Get(), &mainCells, mains, mainTitle_.Get(), "TREASURE_UI_4"},
          std::tuple{viceGrid.Get(), &viceCells,
                     mainKind == viceKind ? std::vector<ILTreasureCacheData*>{} : SortData(viceKind),
                     viceTitle_.Get(), "TREASURE_UI_5"}})
    {
        const auto owned = std::count_if(
            list.begin(), list.end(), [](const ILTreasureCacheData* record) { return record->IsTreasure(); });
        // With 3 owned out of 12 listed, the title ends with "(3/12)".
        WindowText::SetRaw(title, Util::FormatLocalizationWord(key) + "(" + std::to_string(owned) + "/" +
                                      std::to_string(list.size()) + ")");
        const auto shown = EquipCells::Grid(grid, CELL_TEMPLATE, list.size(), *cells);
        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            TreasureCells::Show(*shown[i], *list[i]);
            // The click keeps the ID, not the record, since the list is local to this call. The
            // slot is looked up when the click happens, so it fits what is worn at that moment.
            const std::int32_t model = list[i]->treasureCfg->ID;
            EquipCells::OnClick(*shown[i], [model] { OpenDetail(model, ILTreasureDetailUI::SlotOf(model)); });
        }
    }
    // The guide looks for its target again once the grids are drawn.
    EventsManager::Publish("GUIDE_CHANGED_TARGET_EVNET");
}

// A locked plan is asked to unlock, another open plan is switched to, and the plan in use does
// nothing.
void ILTreasureUI::PlanOnClick(std::int32_t position)
{
    const ILPlanCacheData* plan = PlanAt(position);
    if (plan == nullptr)
    {
        return;
    }
    if (plan->IsLock())
    {
        if (const ILTreasurePlanUnlockCfg* row = ILCfgMgr::GetILTreasurePlanUnlockCfg(plan->modelId))
        {
            // A returned text is the unmet condition and stops the request. A plan without an
            // unlock row skips this test and the request goes out directly.
            if (auto failed =
                    Quillmere::Core::ConditionMgr::Instance()->ParseSingleConditions(row->unlockCondition))
            {
                Util::ShowAlert(*failed, Quillmere::Define::AlertType::Top);
                return;
            }
        }
        // A plan still to be unlocked is named by its modelId, with 0 as plan ID; the switch
        // further down does the reverse.
        ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType::Add, 0, std::nullopt, std::nullopt,
                                                         plan->modelId, &RefreshOpen);
        return;
    }
    if (plan->planInfo == nullptr ||
        plan->planInfo->treasurePlanID == ILTreasureSystem::Instance()->NowUseScheme())
    {
        return;  // the plan in use
    }
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType::Cut, plan->planInfo->treasurePlanID,
                                                     std::nullopt, std::nullopt, 0, &RefreshOpen);
}

void ILTreasureUI::ReNameOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILTreasureUI", "renameBtn", "ILTreasurePlanReNameUI");
    auto treasures = ILTreasureSystem::Instance();
    const ILTreasurePlan* plan = treasures->GetPlanData(treasures->NowUseScheme());
    if (plan == nullptr)
    {
        return;
    }
    // ID and name are copied for the callback, so it does not depend on the plan pointer still
    // being valid when the dialog opens.
    const std::int64_t id = plan->treasurePlanID;
    const std::string name = plan->treasureName;
    WindowManager::OpenDialog(
        std::string(RENAME_UINAME),
        [id, name](BaseWindow& opened)
        {
            if (auto* dialog = dynamic_cast<ILTreasurePlanReNameUI*>(opened.ILWin.get()))
            {
                dialog->InitParam(id, name);
            }
        });
}

// A locked slot shows its reason, a worn treasure opens its details, and an empty slot opens the
// chooser for that slot.
void ILTreasureUI::TreasureSlotOnClick(std::int32_t slot)
{
    std::string why;
    if (!TreasureCells::SlotUnlocked(slot, &why))
    {
        Util::ShowAlert(why, Quillmere::Define::AlertType::Top);
        return;
    }
    auto treasures = ILTreasureSystem::Instance();
    if (const ILTreasurePlan* plan = treasures->GetPlanData(treasures->NowUseScheme()))
    {
        for (const ILTreasureSlot& entry : plan->roleTreasureInfos)
        {
            // An entry for the slot with model 0 counts as empty, so the search passes over it and
            // the chooser opens.
            if (entry.treasureIndex == slot && entry.treasureModelId > 0)
            {
                OpenDetail(entry.treasureModelId, slot);
                return;
            }
        }
    }
    WindowManager::OpenDialog(std::string(CHOOSE_UINAME),
                              [slot](BaseWindow& opened)
                              {
                                  if (auto* dialog = dynamic_cast<ILTreasureChooseUI*>(opened.ILWin.get()))
                                  {
                                      dialog->InitParam(slot);
                                  }
                              });
}

void ILTreasureUI::OnReplaceState(Quillmere::Core::EventData& data)
{
    // The payload is a bool, then an int32 model. Types are tested before the cast because
    // any_cast throws on a mismatch; a missing or different first value reads as off.
    const bool on =
        !data.datas.empty() && data.datas[0].type() == typeid(bool) && std::any_cast<bool>(data.datas[0]);
    std::int32_t model = 0;
    if (on && data.datas.size() > 1 && data.datas[1].type() == typeid(std::int32_t))
    {
        model = std::any_cast<std::int32_t>(data.datas[1]);
    }
    // The payload's model is the one put in, whichever dialog was opened last.
    replaceModel_ = on && model > 0 && ILTreasureSystem::Instance()->IsHave(model) != nullptr ? model : 0;
    // Switching off, a model of 0 and a model the player does not own all clear replaceModel_, and
    // the buttons go with it.
    ShowReplaceButtons(replaceModel_ != 0);
}

void ILTreasureUI::ShowReplaceButtons(bool on)
{
    // The main slot never shows one; once an assist slot is locked, no later one does.
    bool open = on;
    for (std::int32_t slot = 1; slot <= SLOTS; ++slot)
    {
        auto* view = slotViews[static_cast<std::size_t>(slot - 1)].Get();
        if (slot != ILConstCfg::mainTreasureType())
        {
            // The flag carries over from slot to slot. If slot 1 is the main one and slot 3 is
            // locked, slot 2 shows its button while slot 3 and those after it do not, even if a
            // later one were unlocked.
            open = open && TreasureCells::SlotUnlocked(slot);
        }
        if (view != nullptr)
        {
            EquipCells::ShowChild(*view, "replaceBtn", open && slot != ILConstCfg::mainTreasureType());
        }
    }
}

// Reads the button itself rather than replaceModel_, so it tells what is displayed. A slot out of
// range or without the button gives false.
bool ILTreasureUI::ReplaceShown(std::int32_t slot) const
{
    auto* view = slot >= 1 && slot <= SLOTS ? slotViews[static_cast<std::size_t>(slot - 1)].Get() : nullptr;
    auto* button = view != nullptr ? ExtensionUtil::FindGo(view->GetTransform(), "replaceBtn") : nullptr;
    return button != nullptr && button->ActiveSelf();
}

void ILTreasureUI::TreasureSlotReplaceOnClick(std::int32_t slot)
{
    const std::int64_t plan = ILTreasureSystem::Instance()->NowUseScheme();
    if (replaceModel_ == 0 || plan == 0)
    {
        return;
    }
    // The model is copied and the mode ended before the request goes out, so a second click while
    // waiting finds 0 and sends nothing.
    const std::int32_t model = replaceModel_;
    replaceModel_ = 0;
    ShowReplaceButtons(false);
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(
        ILOperationType::Amend, plan, ILTreasureSlot{slot, model}, std::nullopt, 0,
        []
        {
            // The answer only shows an alert, and only if the screen is still open. Redrawing is
            // left to OnChange when a subscribed event arrives.
            if (auto* self = WindowText::Open<ILTreasureUI>(UINAME); self != nullptr && self->IsOpen())
            {
                Util::ShowAlert(Util::FormatLocalizationWord("TREASURE_UI_1"),
                                Quillmere::Define::AlertType::Top);
            }
        });
}

void ILTreasureUI::OnClickTreasureZone()
{
    GoToModule(RAID_MODULE);
}

void ILTreasureUI::OnClickDrawlotto()
{
    GoToModule(DRAWLOTTO_MODULE);
}

void ILTreasureUI::MenuOnClick()
{
    WindowManager::OpenDialog(std::string(ILTreasureMenuUI::UINAME));
}

void ILTreasureUI::OnChange(Quillmere::Core::EventData& data)
{
    // A closed screen can skip the event, since Enter redraws from the current data anyway.
    if (!IsOpen())
    {
        return;
    }
    InitData();
    // What was just put on is shown once the slots are drawn.
    if (data.type == TreasureEvents::TreasureWearInfoChange && data.intdata != 0)
    {
        // Copied out because the event is only a reference here and the dialog's callback may run
        // after it is gone.
        const std::int32_t model = data.intdata;
        WindowManager::OpenDialog(
            std::string(ILTreasureWearDetailUI::UINAME),
            [model](BaseWindow& opened)
            {
                if (auto* dialog = dynamic_cast<ILTreasureWearDetailUI*>(opened.ILWin.get()))
                {
                    dialog->InitParam(model);
                }
            });
    }
}

void ILTreasureUI::Hiding()
{
    // Replace mode ends with the screen; otherwise the next opening would still offer a model
    // chosen earlier.
    replaceModel_ = 0;
    ShowReplaceButtons(false);
    ILHeroScreen::Hiding();
}

void ILTreasureUI::Destroy()
{
    mainCells.clear();
    viceCells.clear();
    planCells_.clear();
    planHeads_.clear();
    // The tab number refers to the cells just cleared. With 0, the first draw after a new Init has
    // no old tab to deselect.
    selectedTab_ = 0;
    ILHeroScreen::Destroy();
}

}  // namespace Quillmere::UI
