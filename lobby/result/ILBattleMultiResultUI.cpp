#include "lobby/result/ILBattleMultiResultUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"

#include "core/util/ExtensionUtil.h"

#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

namespace Quillmere::UI
{

void ILBattleMultiResultUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        victory_txt = ExtensionUtil::GetComponent<TextRe>(t, "txt_title");
        if (auto* panel = t.Find("getTrophy"))
        {
            trophy_panel = &panel->GetGameObject();
        }
        trophy_txt = ExtensionUtil::GetComponent<TextRe>(t, "getTrophy/Score");
        btn_continue = ExtensionUtil::GetButton(t, "btn_Contine");
        for (std::size_t i = 0; i < kRows; ++i)
        {
            blueRows[i] =
                ExtensionUtil::GetComponent<TextRe>(t, "Groups/BlueMemberGroup/row" + std::to_string(i + 1));
            redRows[i] =
                ExtensionUtil::GetComponent<TextRe>(t, "Groups/RedMemberGroup/row" + std::to_string(i + 1));
        }
    }
}

std::string ILBattleMultiResultUI::TrophyText(std::int32_t change)
{
    return (change >= 1 ? "+" : "") + std::to_string(change);
}

void ILBattleMultiResultUI::Enter()
{
    ILDialog::Enter();
    if (!hooked_)
    {
        hooked_ = true;
        HookClicks({{btn_continue.Get(),
                     ExtensionUtil::ClickCallback::Bind<&ILBattleMultiResultUI::OnClickContinue>(this)}},
                   true);
    }
    SetUI();
}

void ILBattleMultiResultUI::SetUI()
{
    const ILBattleSystem& battle = *ILBattleSystem::Instance();
    const bool win = battle.localResultType == 1;
    if (auto* title = victory_txt.Get())
    {
        title->SetText(win ? "PVE_WIN" : "PVE_LOSE");
    }
    if (auto* panel = trophy_panel.Get())
    {
        panel->SetActive(battle.leagueMatch);
    }
    if (auto* trophies = trophy_txt.Get())
    {
        trophies->SetTextNoLocalization(TrophyText(battle.changeTrophy));
    }
    // The local team on the blue side; without teams the local hero alone.
    const std::int64_t me = ILPlayerSystem::RoleID();
    std::int32_t myTeam = 0;
    for (const auto& row : battle.lastRows)
    {
        if (row.guid == me)
        {
            myTeam = row.team;
        }
    }
    std::size_t blue = 0;
    std::size_t red = 0;
    for (const auto& row : battle.lastRows)
    {
        const bool mine = row.guid == me || (myTeam != 0 && row.team == myTeam);
        auto& cells = mine ? blueRows : redRows;
        std::size_t& used = mine ? blue : red;
        if (used >= kRows)
        {
            continue;
        }
        if (auto* cell = cells[used].Get())
        {
            // A player's name is shown as typed; a bot's is its hero's name key, translated, and its number.
            const std::string name = ShownPlayerName(row.name, row.guid < 0);
            cell->SetTextNoLocalization(
                name + (row.guid == me ? " " + UiTerms::Translate("RESULT_ME") : std::string()) + "   " +
                std::to_string(row.kills) + " / " + std::to_string(row.deaths) + "   " +
                std::to_string(row.score) +
                (row.mvp ? "   " + UiTerms::Translate("RESULT_MVP") : std::string()));
            cell->GetGameObject().SetActive(true);
        }
        ++used;
    }
    for (std::size_t i = blue; i < kRows; ++i)
    {
        if (auto* cell = blueRows[i].Get())
        {
            cell->GetGameObject().SetActive(false);
        }
    }
    for (std::size_t i = red; i < kRows; ++i)
    {
        if (auto* cell = redRows[i].Get())
        {
            cell->GetGameObject().SetActive(false);
        }
    }
}

void ILBattleMultiResultUI::OnClickContinue()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
    if (ILBattleSystem::Instance()->leagueMatch)
    {
        // The reward window shows what the league match brought; its continue quits the match.
        WindowManager::OpenDialog(std::string(ILBattleSystem::kRewardUI));
        return;
    }
    // No reward window: the award is let go of here, so no later window shows it again.
    ILBattleSystem::Instance()->ClearGameAward();
    ILBattleSystem::Instance()->QuitMatch();
}

void ILBattleMultiResultUI::Hiding()
{
    if (hooked_)
    {
        hooked_ = false;
        HookClicks({{btn_continue.Get(),
                     ExtensionUtil::ClickCallback::Bind<&ILBattleMultiResultUI::OnClickContinue>(this)}},
                   false);
    }
    ILDialog::Hiding();
}

void ILBattleMultiResultUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILBattleMultiResultUI>(std::string(kClassName),
                                              domain.FindClass(ILDialog::kClassName));
}

}  // namespace Quillmere::UI
