/*
 * Shows how a campaign battle or sweep ended, with its rewards, and lets the player take them once
 * or doubled. Open passes the data to ShowResult, which resets the window's state and draws
 * everything. Doubling goes by a free request in the rookie period, a direct request for players
 * free of advertising, or a rewarded ad whose result arrives as an event; success ends in
 * ReceiveDoubleAwardSucc on all three ways. Leaving goes through CloseUI, which also ends the
 * battle if there is one. A delayed tip may point at the double button.
 */
#include "lobby/breakthrough/ui/ILBreakthroughResultUI.h"

#include "engine/loop/TweenManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"
#include "core/pools/SceneWorld.h"
#include "core/time/SecondTicker.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "battle/entity/BattleDefine.h"
#include "battle/hud/dialogs/RookiePeriodTipUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/settings/AudioMgr.h"
#include "lobby/base/tool/ILAdvertismentMgr.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

void Show(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& go, bool shown)
{
    if (auto* object = go.Get())
    {
        object->SetActive(shown);
    }
}

template <class T>
void ShowComponent(const dm::engine::scene::Ref<T>& c, bool shown)
{
    if (auto* component = c.Get())
    {
        component->GetGameObject().SetActive(shown);
    }
}

}  // namespace

void ILBreakthroughResultUI::Init(BaseWindowPtr win)
{
    // Created ahead of the early return below, so the token exists even when the layout cannot be
    // bound.
    alive_ = std::make_shared<bool>(true);
    showAnimName = "ILBreakthroughResultUI";
    auto* body = InitBound<ILBreakthroughResultUINodes>(win, *this);
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    using Quillmere::Tool::ParticlePlayData;
    pfxsucceed =
        ExtensionUtil::FindComponent<ParticlePlayData>(t, "succeed/Effect_UI_ILBreakthroughResultUI_victory");
    showboompfx = ExtensionUtil::FindComponent<ParticlePlayData>(
        t, "succeed/effect/Effect_UI_ILBreakthroughResultUI_victory01");
    pfxfail = ExtensionUtil::FindComponent<ParticlePlayData>(t, "fail/Effect_UI_ILBreakthroughResultUI_fail");
    if (auto* strip = ExtensionUtil::FindGo(t, "ILBattleChestResultView"))
    {
        chestview.Init(*strip);
    }
}

void ILBreakthroughResultUI::OnSubscribe(bool on)
{
    // Both delegates are built anew on each call, so removal depends on their comparing equal by
    // object and method. Subscribing and unsubscribing must bind the same methods.
    const auto tick = Quillmere::Core::Action::Bind<&ILBreakthroughResultUI::SecondTick>(this);
    const Handler handler = Handler::Bind<&ILBreakthroughResultUI::HandlerServerAdResultEvent>(this);
    HookClicks({{receive.Get(), Click::Bind<&ILBreakthroughResultUI::OnClickReceiveBtn>(this)},
                {adv_receive.Get(), Click::Bind<&ILBreakthroughResultUI::OnClickAdReceiveBtn>(this)}},
               on);
    if (on)
    {
        SecondTicker::AddHandler(tick);
        EventsManager::Subscrib(ILBreakthroughMsg::RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT, handler);
    }
    else
    {
        SecondTicker::RemoveHandler(tick);
        EventsManager::UnSubscrib(ILBreakthroughMsg::RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT, handler);
    }
}

void ILBreakthroughResultUI::Enter()
{
    ILHookedWindow::Enter();
    // Left true by the previous close; without this reset a reopened window would ignore CloseUI.
    closing_ = false;
    // Over the window; each shows with its art (the victory's or the defeat's).
    for (auto* effect : Effects())
    {
        ILWindowEffects::Play(effect, windowRoot.Get(), 1);
    }
}

// Counts only in the normal model and strictly below the limit: with a RookiePeriod of 3, a stored
// chapter of 2 qualifies and 3 does not.
bool ILBreakthroughResultUI::isRookiePeriod()
{
    auto* system = ILBreakthroughSystem::Instance().get();
    return system != nullptr && !system->CurModelIsHard() &&
           system->lastBreakthroughMaxChapter < ILConstCfg::RookiePeriod();
}

std::int32_t ILBreakthroughResultUI::GroupCount(std::size_t count)
{
    return ILResultRewardRows::GroupCount(count, groupCellCount);
}

void ILBreakthroughResultUI::Open(const ILBreakthroughResult& result, std::vector<ILDropData> rows,
                                  std::int32_t battlechest)
{
    // The lambda owns copies of the result and rows because it may run after Open has returned.
    // The cast leaves the window untouched if it is of another type.
    WindowManager::OpenDialog(std::string(UINAME),
                              [result, rows = std::move(rows), battlechest](BaseWindow& opened)
                              {
                                  if (auto* self = dynamic_cast<ILBreakthroughResultUI*>(opened.ILWin.get()))
                                  {
                                      self->ShowResult(result, rows, battlechest);
                                  }
                              });
}

// Sets both sides of each switch, victory and defeat alike, because the window may still carry the
// look of an earlier result. The double state is reset here too.
void ILBreakthroughResultUI::ShowResult(const ILBreakthroughResult& result, std::vector<ILDropData> rows,
                                        std::int32_t chest)
{
    rewards = std::move(rows);
    isDouble = false;
    doublePending_ = false;
    battlechest = chest;
    Show(succeed, result.victory);
    Show(succeed_ball, result.victory);
    Show(fail, !result.victory);
    Show(fail_ball, !result.victory);
    // Shown first in all cases and hidden again at the end when there are no rewards, as there is
    // then nothing to double.
    ShowComponent(adv_receive, true);
    if (auto* button = receive.Get())
    {
        button->interactable = true;
    }
    WindowText::SetRaw(progress_txt.Get(),
                       std::to_string(result.roundNum) + "/" + std::to_string(result.totalRoundNum));
    // The casts matter: 7 of 10 rounds gives 0.7, whereas integer division would give 0.
    if (auto* bar = progress_bar.Get())
    {
        // A chapter without levels shows an empty bar rather than dividing by nothing.
        bar->fillAmount = result.totalRoundNum > 0
                              ? static_cast<float>(result.roundNum) / static_cast<float>(result.totalRoundNum)
                              : 0.0F;
    }
    if (AudioMgr::Play2DAction)
    {
        AudioMgr::Play2DAction(result.victory ? kVictorySound : kDefeatSound);
    }
    chestview.SetContent(battlechest);
    DrawRows();
    if (!rewards.empty())
    {
        WindowText::SetKey(txt_receive.Get(), "BreakThrough_UI_Result_02");
    }
    else
    {
        WindowText::SetKey(txt_receive.Get(), "MENU_OK");
        ShowComponent(adv_receive, false);
    }
}

// Draws from the stored rewards and isDouble, so a doubled result needs only the flag set and a
// second call, not new data.
void ILBreakthroughResultUI::DrawRows()
{
    groupCount = GroupCount(rewards.size());
    rewardRows_.Draw(group_layout.Get(), rewards, groupCellCount, isDouble);
}

void ILBreakthroughResultUI::OnClickReceiveBtn()
{
    CloseUI();
}

void ILBreakthroughResultUI::CloseUI()
{
    // A button press and a failed request can both lead here; the flag lets the first one through,
    // so quitMatch is not called twice.
    if (closing_)
    {
        return;
    }
    closing_ = true;
    WindowManager::CloseDialog(std::string(UINAME), true);
    // A sweep has no battle to end: only a battle leaves its way out.
    if (ILBattleSystem::quitMatch)
    {
        ILBattleSystem::quitMatch();
    }
}

// Tries the ways without an ad first, so those players never see one. doublePending_ is set just
// before each request and cleared by either answer. The rewards already shown stay undoubled if
// the request fails, and the window closes.
void ILBreakthroughResultUI::OnClickAdReceiveBtn()
{
    if (rewards.empty())
    {
        CloseUI();
        return;
    }
    // One double at a time: a second press before the answer would be refused, and a refusal closes
    // the window.
    if (doublePending_)
    {
        return;
    }
    // The answer may come after the window is gone.
    const auto succ = [this, alive = std::weak_ptr<bool>(alive_)]
    {
        if (!alive.expired())
        {
            doublePending_ = false;
            ReceiveDoubleAwardSucc();
        }
    };
    const auto failed = [this, alive = std::weak_ptr<bool>(alive_)](std::int32_t /*code*/)
    {
        if (!alive.expired())
        {
            doublePending_ = false;
            CloseUI();
        }
    };
    if (isRookiePeriod())
    {
        doublePending_ = true;
        ILBreakthroughMsg::RequestBattleFreeAward(succ, failed);
        return;
    }
    if (ILPlayerSystem::isFreeAdvertising())
    {
        doublePending_ = true;
        ILBreakthroughMsg::RequestBattleAward(succ, failed);
        return;
    }
    // With no ad ready, only a hint appears and the window stays open, so the player can try again
    // or take the single reward.
    if (!Quillmere::Core::ILAdvertismentMgr::CanShowRewardAD())
    {
        Util::ShowAlert(Util::FormatLocalizationWord("NO_AD_HINT"), Quillmere::Define::AlertType::Top);
        return;
    }
    // Hides the button, and its tip with it, before the ad starts, so it cannot be pressed a
    // second time meanwhile. The doubled reward does not come through this call but through
    // HandlerServerAdResultEvent.
    SetADBtnActive(false);
    Quillmere::Core::ILAdvertismentMgr::ShowRewardAD(
        kAdRewardId, {},
        [this](std::int32_t /*error*/)
        {
            ShowComponent(receive, true);
            SetADBtnActive(true);
        },
        std::nullopt);
}

// The flag must be set before DrawRows, which reads it. SingleOkBtn takes the double button away,
// so the reward cannot be doubled again from here.
void ILBreakthroughResultUI::ReceiveDoubleAwardSucc()
{
    isDouble = true;
    SingleOkBtn();
    DrawRows();
}

void ILBreakthroughResultUI::HandlerServerAdResultEvent(Quillmere::Core::EventData& /*data*/)
{
    ReceiveDoubleAwardSucc();
}

void ILBreakthroughResultUI::SingleOkBtn()
{
    SetADBtnActive(false);
    ShowComponent(receive, true);
    WindowText::SetKey(txt_receive.Get(), "MENU_OK");
}

// Keeps the tip in step with the button it points at. The button is activated first because
// ShowRookieTip does nothing while it is inactive in the hierarchy.
void ILBreakthroughResultUI::SetADBtnActive(bool active)
{
    ShowComponent(adv_receive, active);
    if (!active)
    {
        RookiePeriodTipUI::Close();
    }
    else
    {
        ShowRookieTip(GamePlay::BattleDefine::rookiePeriod());
    }
}

void ILBreakthroughResultUI::ShowRookieTip(bool rookie)
{
    auto* button = adv_receive.Get();
    if (!rookie || button == nullptr || !button->GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    // A sweep can bring this window up before any battle has put the HUD's windows in place.
    const std::string tipClass = std::string(WindowManager::CLASS_PREFIX) + "RookiePeriodTipUI";
    // Registers the tip's class only when it is not known yet, so the registration a battle made
    // is left as it is.
    if (!WindowManager::HasNativeWindow(tipClass))
    {
        WindowManager::RegisterNativeWindow<RookiePeriodTipUI>(tipClass);
    }
    RookiePeriodTipUI::Show(true, button->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(), 0.0F,
                            0.0F);
}

void ILBreakthroughResultUI::Appeared()
{
    ILDialog::Appeared();
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    if (tweens == nullptr)
    {
        return;
    }
    // Drops a call still waiting from an earlier appearance, so that two tips are not scheduled at
    // once.
    tweens->Kill(rookieTip_);
    // The tip waits for the window's own show to settle before it points at the button.
    rookieTip_ = tweens->DelayedCall(
        kRookieTipDelay,
        [this, alive = std::weak_ptr<bool>(alive_)]
        {
            if (alive.expired())
            {
                return;
            }
            // The call has fired, so its handle is cleared; otherwise Hiding would try to kill a
            // finished one.
            rookieTip_ = {};
            ShowRookieTip(isRookiePeriod());
        },
        false, this);
}

// Runs once a second between subscribing and unsubscribing, and moves the chest's countdown on.
void ILBreakthroughResultUI::SecondTick()
{
    chestview.ChestCountDonw();
}

void ILBreakthroughResultUI::Hiding()
{
    // The delayed tip must be killed here: alive_ lasts until Destroy, so the token alone would
    // let the tip open over a window already hidden.
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        tweens->Kill(rookieTip_);
    }
    rookieTip_ = {};
    RookiePeriodTipUI::Close();
    for (auto* effect : Effects())
    {
        ILWindowEffects::Stop(effect);
    }
    rewards.clear();
    battlechest = 0;
    ILHookedWindow::Hiding();
}

void ILBreakthroughResultUI::Destroy()
{
    rewardRows_.Cleanup();
    chestview.Cleanup();
    // Expires the weak tokens held by the tip and by the double requests, so their callbacks
    // return without touching the destroyed window.
    alive_.reset();
    ILHookedWindow::Destroy();
}

bool ILBreakthroughResultUI::RookieTipShown()
{
    const auto* tip =
        WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(RookiePeriodTipUI::UINAME));
    // Being in the cache is not enough, since a cached window may be inactive; a tip that was
    // never created gives null and counts as not shown.
    return tip != nullptr && tip->Active();
}

}  // namespace Quillmere::UI
