#include "lobby/chest/ILBattleChestUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"

#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

void ILBattleChestUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        for (std::size_t i = 0; i < slotButtons.size(); ++i)
        {
            const std::string slot = "chests/chestbg" + std::to_string(i + 1);
            slotButtons[i] = ExtensionUtil::GetButton(t, slot);
            slotTexts[i] = ExtensionUtil::GetComponent<TextRe>(t, slot + "/showText");
        }
        openNum = ExtensionUtil::GetComponent<TextRe>(t, "progress/valueText");
        exitBtn = ExtensionUtil::GetButton(t, "ExitBtn");
    }
}

void ILBattleChestUI::Hook(bool on)
{
    if (on == hooked_)
    {
        return;
    }
    hooked_ = on;
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{slotButtons[0].Get(), C::Bind<&ILBattleChestUI::Click0>(this)},
                {slotButtons[1].Get(), C::Bind<&ILBattleChestUI::Click1>(this)},
                {slotButtons[2].Get(), C::Bind<&ILBattleChestUI::Click2>(this)},
                {slotButtons[3].Get(), C::Bind<&ILBattleChestUI::Click3>(this)},
                {exitBtn.Get(), C::Bind<&ILBattleChestUI::ExitOnClick>(this)}},
               on);
    const auto redraw = EventsManager::EventHandler::Bind<&ILBattleChestUI::SetUI>(this);
    for (std::string_view event :
         {ILBattleChestSystem::BattleChestUpdate, std::string_view("ItemResourceDataChange")})
    {
        if (on)
        {
            EventsManager::Subscrib(event, redraw);
        }
        else
        {
            EventsManager::UnSubscrib(event, redraw);
        }
    }
}

void ILBattleChestUI::Enter()
{
    ILActivity::Enter();
    panelIsOpen = true;
    Hook(true);
    Redraw();
}

void ILBattleChestUI::SetUI(Quillmere::Core::EventData& /*ev*/)
{
    Redraw();
}

void ILBattleChestUI::Redraw()
{
    ILBattleChestSystem& chests = *ILBattleChestSystem::Instance();
    const auto* info = chests.GetBattleChestInfo();
    chests.isUpdate = true;
    for (std::int32_t i = 0; i < ILBattleChestSystem::SHOWCHESTCOUNT; ++i)
    {
        auto* text = slotTexts[static_cast<std::size_t>(i)].Get();
        if (text == nullptr)
        {
            continue;
        }
        const BattleChestData& slot = chests.GetBattleChestState(i);
        switch (slot.state)
        {
            case BattleChestState::Open:
            case BattleChestState::NoOpen:
                text->SetTextNoLocalization(std::to_string(chests.GetShowIntegralItemNum(i)) + "/" +
                                            std::to_string(ILConstCfg::openBattleChestNeedScoreNum()));
                break;
            case BattleChestState::CD:
                text->SetTextNoLocalization(Util::ConvertMillTimeToHours(
                    std::max<std::int64_t>(0, (info != nullptr ? info->GetNextChestTime() : 0) -
                                                  Drakmoor2::Tools::TimeTool::ServerMillisec())));
                break;
            case BattleChestState::Wait:
                text->SetText("BATTLECHEST_UI_12");
                break;
            case BattleChestState::empty:
                text->SetTextNoLocalization("-");
                break;
        }
    }
    if (auto* opened = openNum.Get())
    {
        opened->SetText("BATTLECHEST_UI_5", std::to_string(info != nullptr ? info->OpendChestNum() : 0));
    }
}

std::string ILBattleChestUI::ChestOnClick(std::int32_t index)
{
    ILBattleChestSystem& chests = *ILBattleChestSystem::Instance();
    const BattleChestData& slot = chests.GetBattleChestState(index);
    std::string key;
    switch (slot.state)
    {
        case BattleChestState::Open:
        case BattleChestState::NoOpen:
            if (index != 0)
            {
                key = "BATTLECHEST_UI_11";
            }
            else if (chests.GetShowIntegralItemNum(0) < ILConstCfg::openBattleChestNeedScoreNum())
            {
                key = "BATTLECHEST_UI_10";
            }
            break;
        case BattleChestState::CD:
            key = "BATTLECHEST_UI_7";
            break;
        case BattleChestState::Wait:
            key = "BATTLECHEST_UI_8";
            break;
        case BattleChestState::empty:
            key = "BATTLECHEST_UI_15";
            break;
    }
    if (!key.empty())
    {
        Util::ShowAlert(UiTerms::Translate(key));
        return key;
    }
    ILBattleChestMsg::SendOpenBattleChestRequest();
    return {};
}

void ILBattleChestUI::ExitOnClick()
{
    WindowManager::CloseWindow(std::string(UINAME), WindowType::Window, true);
}

void ILBattleChestUI::Hiding()
{
    panelIsOpen = false;
    Hook(false);
    ILActivity::Hiding();
}

void ILBattleChestUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILBattleChestUI>(std::string(kClassName), domain.FindClass(ILActivity::kClassName));
}

}  // namespace Quillmere::UI
