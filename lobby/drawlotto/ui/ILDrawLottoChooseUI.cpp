/*
 * Shows a panel for each of the two lotto kinds that ILDrawLottoSystem holds and opens the draw
 * window on a click. Enter hides both panels, SetDrawLottoShow reveals those with a record, and
 * the same method runs again on the free-time event. It also sets isopen, which tells Tick whether
 * the advanced label counts down to nextFreeTime or keeps its fixed free-draw text. Clicks and the
 * event are hooked in Enter and released in Hiding.
 */
#include "lobby/drawlotto/ui/ILDrawLottoChooseUI.h"

#include "engine/scene/Transform.h"

#include "core/time/TimeTool.h"
#include "core/util/ExtensionUtil.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/drawlotto/ui/ILDrawLottoUI.h"

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;

void ILDrawLottoChooseUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    BindLayout(RootObject());
}

void ILDrawLottoChooseUI::OnSubscribe(bool on)
{
    HookClicks({{common_btn.Get(), Click::Bind<&ILDrawLottoChooseUI::GoCommon>(this)},
                {advanced_btn.Get(), Click::Bind<&ILDrawLottoChooseUI::GoAdvanced>(this)},
                {exitBtn.Get(), Click::Bind<&ILDrawLottoChooseUI::ExitOnClick>(this)}},
               on);
    const auto handler = EventsManager::EventHandler::Bind<&ILDrawLottoChooseUI::OnFreeTime>(this);
    HookEvents({Quillmere::Define::ILEventDefine::DRAELOTTO_FREETIEM_UPDATE}, handler, on);
}

void ILDrawLottoChooseUI::Enter()
{
    ILActivity::Enter();
    // Both panels go dark before SetDrawLottoShow, which switches panels on but not off; in the
    // other order they would end up hidden.
    if (common_obj)
    {
        common_obj->SetActive(false);
    }
    if (advanced_obj)
    {
        advanced_obj->SetActive(false);
    }
    SetDrawLottoShow();
    Subscribe(true);
    HallFreeze::Apply();
}

void ILDrawLottoChooseUI::OnFreeTime(Quillmere::Core::EventData& /*data*/)
{
    SetDrawLottoShow();
}

void ILDrawLottoChooseUI::SetDrawLottoShow()
{
    const auto* all = ILDrawLottoSystem::Instance()->GetAllDrawLottoData();
    // With no lotto held there is no map to walk, and the panels stay as they were: hidden, right
    // after Enter.
    if (all == nullptr)
    {
        return;
    }
    for (const auto& [id, data] : *all)
    {
        if (id == static_cast<std::int32_t>(ILDrawLottoType::Advanced))
        {
            if (advanced_obj)
            {
                advanced_obj->SetActive(true);
            }
            ILWindowEffects::Play(advancedPedata.Get(), windowRoot.Get(), 1);
            // Despite its name, isopen means that the countdown runs. With one free draw in the
            // table and one used, FreeLeft is 0, isopen turns true and Tick writes the label; with
            // none used it is 1 and the fixed text goes up here instead.
            isopen = data->FreeLeft() < 1;
            if (!isopen)
            {
                WindowText::SetKey(freeTime.Get(), "DRAWLOTTO_FREETIME_02");
            }
        }
        else if (id == static_cast<std::int32_t>(ILDrawLottoType::Common) && common_obj)
        {
            common_obj->SetActive(true);
            ILWindowEffects::Play(commonPedata.Get(), windowRoot.Get(), 1);
        }
    }
}

void ILDrawLottoChooseUI::Tick()
{
    ILActivity::Tick();
    if (!isopen)
    {
        return;
    }
    const ILDrawLottoData* advanced =
        ILDrawLottoSystem::Instance()->GetDrawLottoData(static_cast<std::int32_t>(ILDrawLottoType::Advanced));
    // The record is looked up on each tick instead of being kept, so a lotto that is no longer
    // held just leaves the label alone.
    if (advanced == nullptr)
    {
        return;
    }
    const std::int64_t remaining = advanced->subRoleDrawLottoInfo.nextFreeTime - TimeTool::ServerMillisec();
    if (remaining > 0)
    {
        WindowText::SetRaw(freeTime.Get(), TimeTool::getShowTimeString(remaining, 4));
    }
}

void ILDrawLottoChooseUI::GoCommon()
{
    constexpr auto kind = static_cast<std::int32_t>(ILDrawLottoType::Common);
    OnClickGotoDrawLotto(kind, ILDrawLottoSystem::Instance()->GetDrawLottoData(kind));
    Quillmere::Core::LogClientEvent::ClickTrack("ILDrawLottoChooseUI", "common_goButton", "ILDrawLottoUI");
}

void ILDrawLottoChooseUI::GoAdvanced()
{
    constexpr auto kind = static_cast<std::int32_t>(ILDrawLottoType::Advanced);
    OnClickGotoDrawLotto(kind, ILDrawLottoSystem::Instance()->GetDrawLottoData(kind));
    Quillmere::Core::LogClientEvent::ClickTrack("ILDrawLottoChooseUI", "advanced_goButton", "ILDrawLottoUI");
}

// The kind travels beside the record because data may be null when that lotto is not held;
// InitParam then falls back to kind as the lotto id. The callback captures nothing of the chooser
// window, so it does not depend on that window staying open.
void ILDrawLottoChooseUI::OnClickGotoDrawLotto(std::int32_t kind, ILDrawLottoData* data)
{
    WindowManager::OpenWindow(std::string(ILDrawLottoUI::UINAME),
                              [kind, data](BaseWindow& opened)
                              {
                                  if (auto* window = dynamic_cast<ILDrawLottoUI*>(opened.ILWin.get()))
                                  {
                                      window->InitParam(kind, data);
                                  }
                              });
}

void ILDrawLottoChooseUI::ExitOnClick()
{
    WindowManager::Back(std::string(UINAME), WindowType::Window);
}

HistoryCookiePtr ILDrawLottoChooseUI::GetHistoryCookie()
{
    auto cookie = HistoryCookiePool::GetObj();
    cookie->closeOther = false;
    return cookie;
}

void ILDrawLottoChooseUI::Hiding()
{
    ILActivity::Hiding();
    Subscribe(false);
    ILWindowEffects::Stop(commonPedata.Get());
    ILWindowEffects::Stop(advancedPedata.Get());
}

void ILDrawLottoChooseUI::Destroy()
{
    // Hiding already unsubscribes; the repeat covers a Destroy without it, since the hooked
    // handlers point at this object.
    Subscribe(false);
    ILActivity::Destroy();
}

bool ILDrawLottoChooseUI::CommonShown() const
{
    return common_obj && common_obj->ActiveSelf();
}

bool ILDrawLottoChooseUI::AdvancedShown() const
{
    return advanced_obj && advanced_obj->ActiveSelf();
}

std::string ILDrawLottoChooseUI::FreeTimeText() const
{
    return freeTime ? freeTime->text : std::string();
}

}  // namespace Quillmere::UI
