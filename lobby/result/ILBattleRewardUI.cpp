#include "lobby/result/ILBattleRewardUI.h"

#include "engine/scene/GameObject.h"

#include "core/time/SecondTicker.h"
#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"

#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::UI
{

void ILBattleRewardUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        txt_got_trophy = ExtensionUtil::GetComponent<UINumberJump>(t, "getTrophy/Score");
        BindLayout(RootObject());
        if (auto* rank = t.Find("ILCharacterRankView"))
        {
            crankview = std::make_unique<ILCharacterRankView>();
            crankview->Init(rank->GetGameObject());
        }
        if (auto* strip = t.Find("ILBattleChestResultView"))
        {
            chestview.Init(strip->GetGameObject());
        }
        uiPlayer = std::make_shared<ILCharacterView>();
        uiPlayer->Init(ExtensionUtil::FindGo(t, "portrait/RoleSlot"));
    }
}

void ILBattleRewardUI::Enter()
{
    ILHookedWindow::Enter();
    if (auto* ok = btn_continue.Get())
    {
        ok->SetActive(false);
    }
    const ILBattleSystem& battle = *ILBattleSystem::Instance();
    got_trophy = battle.changeTrophy;
    got_battlechest = battle.changeBattleChest;
    if (!ticking_)
    {
        ticking_ = true;
        SecondTicker::AddHandler(Quillmere::Core::Action::Bind<&ILBattleRewardUI::SecondTick>(this));
    }
    SetTrophy();
    SetBattleChest();
    // The player's current hero: its picture, and its name under it.
    const ILCharacterData* hero =
        ILCharacterSystem::Instance()->GetCharacterData(ILPlayerSystem::CharacterId());
    if (uiPlayer)
    {
        uiPlayer->SetCharacter(hero);
        uiPlayer->Appear();
    }
    if (auto* name = txt_hero.Get())
    {
        const ILCharacterCfg* row = hero != nullptr ? ILCfgMgr::GetILCharacterCfg(hero->modelID) : nullptr;
        name->SetTextNoLocalization(row != nullptr ? UiTerms::Translate(row->nameKey) : std::string());
    }
    Util::ClearTimeout(appear_);
    appear_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleRewardUI::ShowContinue>(this),
                               kAppearSeconds);
}

void ILBattleRewardUI::SetTrophy()
{
    if (auto* jump = txt_got_trophy.Get())
    {
        jump->Jump(0, got_trophy, TrophyPrefix(got_trophy), "");
    }
    if (crankview)
    {
        crankview->SetGrowth(ILPlayerSystem::CharacterId(), got_trophy);
    }
}

void ILBattleRewardUI::SetBattleChest()
{
    chestview.SetContent(got_battlechest);
}

void ILBattleRewardUI::SecondTick()
{
    chestview.ChestCountDonw();
}

void ILBattleRewardUI::ShowContinue()
{
    appear_ = {};
    if (auto* ok = btn_continue.Get())
    {
        ok->SetActive(true);
    }
}

void ILBattleRewardUI::OnClickContinue()
{
    ILBattleSystem::Instance()->ClearGameAward();
    WindowManager::CloseDialog(std::string(UINAME), true);
    ILBattleSystem::Instance()->QuitMatch();
}

void ILBattleRewardUI::Hiding()
{
    Util::ClearTimeout(appear_);
    appear_ = {};
    if (ticking_)
    {
        ticking_ = false;
        SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&ILBattleRewardUI::SecondTick>(this));
    }
    if (uiPlayer)
    {
        uiPlayer->RecycleCharacter();
    }
    ILHookedWindow::Hiding();
}

void ILBattleRewardUI::Destroy()
{
    if (crankview)
    {
        crankview->Cleanup();
        crankview.reset();
    }
    if (ticking_)
    {
        ticking_ = false;
        SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&ILBattleRewardUI::SecondTick>(this));
    }
    chestview.Cleanup();
    if (uiPlayer)
    {
        uiPlayer->Cleanup();
        uiPlayer.reset();
    }
    ILHookedWindow::Destroy();
}

void ILBattleRewardUI::OnSubscribe(bool on)
{
    HookClicks(
        {{continueBtn.Get(), ExtensionUtil::ClickCallback::Bind<&ILBattleRewardUI::OnClickContinue>(this)}},
        on);
}

}  // namespace Quillmere::UI
