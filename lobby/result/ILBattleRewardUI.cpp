#include "lobby/result/ILBattleRewardUI.h"

#include "engine/scene/GameObject.h"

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
    SetTrophy();
    SetBattleChest();
    // The player's current hero, by its name (the hero's model stands in the 3D scene of the full client).
    const ILCharacterData* hero =
        ILCharacterSystem::Instance()->GetCharacterData(ILPlayerSystem::CharacterId());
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
    if (auto* chest = txt_chest.Get())
    {
        chest->SetTextNoLocalization("+" + std::to_string(std::max(0, got_battlechest)));
    }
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
    ILHookedWindow::Hiding();
}

void ILBattleRewardUI::Destroy()
{
    if (crankview)
    {
        crankview->Cleanup();
        crankview.reset();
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
