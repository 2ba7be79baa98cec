#include "lobby/treasures/ui/ILTreasureDialogs.h"

#include "engine/module/ModuleDomain.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/heroes/ui/ILHeroWindowText.h"
#include "lobby/parts/ILTableArrays.h"
#include "lobby/treasures/ILTreasureEvents.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/ui/ILTreasureCells.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <any>
#include <vector>

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::HeroWindowText;
using Click = ExtensionUtil::ClickCallback;
using Handler = Quillmere::Core::EventsManager::EventHandler;
using Quillmere::Core::EventsManager;

namespace
{

constexpr std::int32_t kSlots = 5;

const ILTreasurePlan* PlanInUse()
{
    auto treasures = ILTreasureSystem::Instance();
    return treasures->GetPlanData(treasures->NowUseScheme());
}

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

void CloseDetail()
{
    if (HeroText::Open<ILTreasureDetailUI>(ILTreasureDetailUI::UINAME, WindowType::Dialog) != nullptr)
    {
        WindowManager::CloseDialog(std::string(ILTreasureDetailUI::UINAME), true);
    }
}

std::string Skill(const ILTreasureCfg& cfg)
{
    return cfg.skillID != 0 ? HeroText::Param("TREASURE_SKILL", std::to_string(cfg.skillID)) : std::string();
}

}  // namespace

void ILTreasureDetailUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    auto* body = root.Get();
    if (body == nullptr)
    {
        return;
    }
    auto& t = body->GetTransform();
    title = ExtensionUtil::GetText(t, "bg/title");
    stateText = ExtensionUtil::GetText(t, "bg/stateText");
    skillText = ExtensionUtil::GetText(t, "bg/skillText");
    costTitle = ExtensionUtil::GetText(t, "bg/costTitle");
    cell = ExtensionUtil::FindGo(t, "bg/cell");
    propertys = ExtensionUtil::FindGo(t, "bg/propertys");
    costs = ExtensionUtil::FindGo(t, "bg/costs");
    tipsBg = ExtensionUtil::FindGo(t, "bg/tipsBg");
    closeBtn = ExtensionUtil::GetButton(t, "bg/closeBtn");
    intensifyBtn = ExtensionUtil::GetButton(t, "bg/intensifyBtn");
    wearBtn = ExtensionUtil::GetButton(t, "bg/wearBtn");
    takeOffBtn = ExtensionUtil::GetButton(t, "bg/takeOffBtn");
}

void ILTreasureDetailUI::Clicks(bool on)
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasureDetailUI::CloseOnClick>(this)},
                {intensifyBtn.Get(), Click::Bind<&ILTreasureDetailUI::IntensifyOnClick>(this)},
                {wearBtn.Get(), Click::Bind<&ILTreasureDetailUI::WearOnClick>(this)},
                {takeOffBtn.Get(), Click::Bind<&ILTreasureDetailUI::TakeOffOnClick>(this)}},
               on);
    if (on == subscribed_)
    {
        return;
    }
    subscribed_ = on;
    const Handler handler = Handler::Bind<&ILTreasureDetailUI::OnChange>(this);
    for (std::string_view event : {TreasureEvents::TreasureIntensify, TreasureEvents::TreasureDataAdd,
                                   TreasureEvents::TreasureWearInfoChange, HeroEvents::ItemDataChange})
    {
        if (on)
        {
            EventsManager::Subscrib(event, handler);
        }
        else
        {
            EventsManager::UnSubscrib(event, handler);
        }
    }
}

void ILTreasureDetailUI::Enter()
{
    ILDialog::Enter();
    Clicks(true);
}

void ILTreasureDetailUI::InitParam(std::int32_t modelId, std::int32_t /*slot*/, bool isMenu)
{
    modelId_ = modelId;
    isMenu_ = isMenu;
    Fill();
}

std::int32_t ILTreasureDetailUI::SlotOf(std::int32_t modelId)
{
    const ILTreasurePlan* plan = PlanInUse();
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

std::int32_t ILTreasureDetailUI::FreeSlotFor(std::int32_t modelId)
{
    const ILTreasurePlan* plan = PlanInUse();
    const ILTreasureCacheData* record = ILTreasureSystem::Instance()->GetTreasureCacheInfo(modelId);
    if (plan == nullptr || record == nullptr || record->treasureCfg == nullptr)
    {
        return 0;
    }
    for (std::int32_t slot = 1; slot <= kSlots; ++slot)
    {
        if (TreasureCells::KindOfSlot(slot) == record->treasureCfg->position &&
            ModelInSlot(*plan, slot) == 0 && TreasureCells::SlotUnlocked(slot))
        {
            return slot;
        }
    }
    return 0;
}

void ILTreasureDetailUI::Fill()
{
    auto treasures = ILTreasureSystem::Instance();
    const ILTreasureCacheData* record = treasures->GetTreasureCacheInfo(modelId_);
    if (record == nullptr || record->treasureCfg == nullptr)
    {
        return;
    }
    const ILTreasureCfg& cfg = *record->treasureCfg;
    const bool owned = record->IsTreasure() && record->treasureData != nullptr;
    HeroText::SetKey(title.Get(), cfg.treasureName);
    if (auto* c = cell.Get())
    {
        TreasureCells::Show(*c, *record);
    }
    HeroText::SetRaw(stateText.Get(), owned ? TreasureCells::Stars(*record)
                                            : Util::FormatLocalizationWord("TREASURE_NOT_OWNED"));
    HeroText::SetRaw(skillText.Get(), Skill(cfg));
    const ILTreasureProperty properties =
        owned ? ILTreasureSystem::GetAllBaseProperty(*record) : ILTreasureSystem::GetBaseProperty(cfg);
    const auto rows =
        EquipCells::Grid(propertys.Get(), "Part/ILPartPropertyRow", properties.size(), rowCells);
    std::size_t i = 0;
    for (const auto& [index, value] : properties)
    {
        if (i < rows.size())
        {
            EquipCells::ShowPropertyRow(*rows[i++],
                                        ArrayAt(cfg.baseicPropertyID, static_cast<std::size_t>(index)),
                                        value.type, value.value, 0, false);
        }
    }
    const auto cost = treasures->TreasureUpStartCost(modelId_);
    const bool top = !cost.has_value();
    const auto cells =
        EquipCells::Grid(costs.Get(), "Part/ILPartCostItem", top ? 0 : cost->size(), costCells);
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        EquipCells::ShowCost(*cells[k], (*cost)[k].key, (*cost)[k].value);
    }
    HeroText::SetKey(costTitle.Get(), owned ? "TREASURE_STAR_UP_COST" : "TREASURE_SYNTHESIS_COST");
    MonoUtils::SetActive(costTitle.Get() != nullptr ? &costTitle->GetGameObject() : nullptr, !top);
    MonoUtils::SetActive(tipsBg.Get(), top);
    if (auto* button = intensifyBtn.Get())
    {
        button->GetGameObject().SetActive(!top);
        HeroText::SetKey(ExtensionUtil::GetText(button->GetGameObject().GetTransform(), "Label"),
                         owned ? "TREASURE_INTENSIFY" : "TREASURE_SYNTHESIS");
    }
    const bool worn = SlotOf(modelId_) != 0;
    if (auto* button = wearBtn.Get())
    {
        button->GetGameObject().SetActive(!isMenu_ && owned && !worn);
    }
    if (auto* button = takeOffBtn.Get())
    {
        button->GetGameObject().SetActive(!isMenu_ && owned && worn);
    }
}

void ILTreasureDetailUI::IntensifyOnClick()
{
    auto treasures = ILTreasureSystem::Instance();
    const auto cost = treasures->TreasureUpStartCost(modelId_);
    if (!cost)
    {
        return;
    }
    for (const IntIntKeyValue& entry : *cost)
    {
        if (EquipCells::Held(entry.key) < entry.value)
        {
            Util::ShowAlert(Util::FormatLocalizationWord("SHOP_UI_22", EquipCells::ItemName(entry.key)),
                            Quillmere::Define::AlertType::Top);
            return;
        }
    }
    const ILTreasureCacheData* record = treasures->GetTreasureCacheInfo(modelId_);
    ILTreasureMsg::SendTreasureStarUpgradeRequest(modelId_, record != nullptr && record->IsTreasure(),
                                                  SlotOf(modelId_) != 0);
}

void ILTreasureDetailUI::WearOnClick()
{
    const std::int32_t slot = FreeSlotFor(modelId_);
    const std::int64_t plan = ILTreasureSystem::Instance()->NowUseScheme();
    if (slot == 0 || plan == 0)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("TREASURE_NO_FREE_SLOT"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(
        ILOperationType::Amend, plan, ILTreasureSlot{slot, modelId_}, std::nullopt, 0, &CloseDetail);
}

void ILTreasureDetailUI::TakeOffOnClick()
{
    const std::int32_t slot = SlotOf(modelId_);
    const std::int64_t plan = ILTreasureSystem::Instance()->NowUseScheme();
    if (slot == 0 || plan == 0)
    {
        return;
    }
    ILTreasureMsg::SendTreasureChangePlanInfoRequest(ILOperationType::Amend, plan, ILTreasureSlot{slot, 0},
                                                     std::nullopt, 0, &CloseDetail);
}

void ILTreasureDetailUI::CloseOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILTreasureDetailUI::OnChange(Quillmere::Core::EventData& /*data*/)
{
    Fill();
}

void ILTreasureDetailUI::Hiding()
{
    Clicks(false);
    ILDialog::Hiding();
}

void ILTreasureDetailUI::Destroy()
{
    Clicks(false);
    rowCells.clear();
    costCells.clear();
    ILDialog::Destroy();
}

void ILTreasureDetailUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILTreasureDetailUI>(std::string(kClassName), domain.FindClass(ILDialog::kClassName));
}

void ILTreasureWearDetailUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    if (auto* r = root.Get())
    {
        body = ExtensionUtil::FindGo(r->GetTransform(), "bg");
        okBtn = ExtensionUtil::GetButton(r->GetTransform(), "bg/okBtn");
    }
}

void ILTreasureWearDetailUI::Enter()
{
    ILDialog::Enter();
    HookClicks({{okBtn.Get(), Click::Bind<&ILTreasureWearDetailUI::OkOnClick>(this)}}, true);
}

void ILTreasureWearDetailUI::InitParam(std::int32_t modelId)
{
    const ILTreasureCacheData* record = ILTreasureSystem::Instance()->GetTreasureCacheInfo(modelId);
    auto* b = body.Get();
    if (record == nullptr || record->treasureCfg == nullptr || b == nullptr)
    {
        return;
    }
    if (auto* c = ExtensionUtil::FindGo(b->GetTransform(), "cell"))
    {
        TreasureCells::Show(*c, *record);
    }
    EquipCells::SetTerm(*b, "name", record->treasureCfg->treasureName);
    const auto& tiers = ILConstCfg::tierName();
    const auto tier = static_cast<std::size_t>(record->treasureCfg->tier);
    EquipCells::SetTerm(*b, "tier", tiers && tier >= 1 && tier <= tiers->size() ? (*tiers)[tier - 1] : "");
    EquipCells::SetLabel(*b, "skill", Skill(*record->treasureCfg));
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

void ILTreasureWearDetailUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILTreasureWearDetailUI>(std::string(kClassName),
                                               domain.FindClass(ILDialog::kClassName));
}

void ILTreasureMenuUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    auto* r = root.Get();
    if (r == nullptr)
    {
        return;
    }
    auto& t = r->GetTransform();
    counts = ExtensionUtil::GetText(t, "bg/counts");
    for (std::size_t i = 0; i < LINES; ++i)
    {
        lines[i] = ExtensionUtil::GetText(t, "bg/pro" + std::to_string(i));
    }
    grid = ExtensionUtil::FindGo(t, "bg/grid");
    closeBtn = ExtensionUtil::GetButton(t, "bg/closeBtn");
}

void ILTreasureMenuUI::Enter()
{
    ILDialog::Enter();
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasureMenuUI::CloseOnClick>(this)}}, true);
    auto treasures = ILTreasureSystem::Instance();
    const std::int32_t mains = treasures->GetAllTreasureCacheCountInfoByType(ILConstCfg::mainTreasureType());
    const std::int32_t vices = treasures->GetAllTreasureCacheCountInfoByType(ILConstCfg::viceTreasureType());
    HeroText::SetRaw(counts.Get(),
                     Util::FormatLocalizationWord("TREASURE_MENU_COUNTS", {{"MAIN", std::to_string(mains)},
                                                                           {"VICE", std::to_string(vices)}}));
    // More collected properties than lines: the first ones show.
    const std::vector<IntIntFloat> total = treasures->TreasureAllBasePro();
    for (std::size_t i = 0; i < LINES; ++i)
    {
        auto* line = lines[i].Get();
        if (line == nullptr)
        {
            continue;
        }
        line->GetGameObject().SetActive(i < total.size());
        if (i < total.size())
        {
            HeroText::SetRaw(
                line,
                Util::FormatLocalizationWord(EquipCells::PropertyName(total[i].proId)) + " " +
                    EquipCells::PropertyValue(total[i].type, static_cast<std::int32_t>(total[i].value)));
        }
    }
    const auto& all = treasures->GetAllTreasureCacheInfoList();
    const auto shown = EquipCells::Grid(grid.Get(), TreasureCells::CELL_TEMPLATE, all.size(), cells_);
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        TreasureCells::Show(*shown[i], *all[i]);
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
                            detail->InitParam(model, 0, true);
                        }
                    });
            });
    }
}

void ILTreasureMenuUI::CloseOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILTreasureMenuUI::Hiding()
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILTreasureMenuUI::CloseOnClick>(this)}}, false);
    ILDialog::Hiding();
}

void ILTreasureMenuUI::Destroy()
{
    cells_.clear();
    ILDialog::Destroy();
}

void ILTreasureMenuUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILTreasureMenuUI>(std::string(kClassName), domain.FindClass(ILDialog::kClassName));
}

}  // namespace Quillmere::UI
