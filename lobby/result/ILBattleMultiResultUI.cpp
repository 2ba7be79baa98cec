#include "lobby/result/ILBattleMultiResultUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "core/log/BDebug.h"
#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"

#include "ui/text/ContentGroup.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "app/settings/AudioMgr.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::UI
{

void ILBattleMultiResultUI::Init(BaseWindowPtr win)
{
    if (auto* body = InitBound<ILBattleMultiResultUINodes>(win, *this))
    {
        auto& t = *body;
        tran_group_blue = ExtensionUtil::FindComponent<ContentGroup>(t, "Groups/BlueMemberGroup");
        tran_group_red = ExtensionUtil::FindComponent<ContentGroup>(t, "Groups/RedMemberGroup");
    }
}

std::string ILBattleMultiResultUI::TrophyText(std::int32_t change)
{
    return (change >= 1 ? "+" : "") + std::to_string(change);
}

void ILBattleMultiResultUI::Enter()
{
    ILHookedWindow::Enter();
    SetUI();
}

void ILBattleMultiResultUI::AssignMember(const std::vector<ILBattleSystem::ResultRow>& rows, std::int64_t me,
                                         std::vector<ILBattleSystem::ResultRow>& blue,
                                         std::vector<ILBattleSystem::ResultRow>& red)
{
    blue.clear();
    red.clear();
    // The local team on the blue side; without teams the local hero alone.
    std::int32_t myTeam = 0;
    for (const auto& row : rows)
    {
        if (row.guid == me)
        {
            myTeam = row.team;
        }
    }
    for (const auto& row : rows)
    {
        const bool mine = row.guid == me || (myTeam != 0 && row.team == myTeam);
        (mine ? blue : red).push_back(row);
    }
}

void ILBattleMultiResultUI::SetUI()
{
    const ILBattleSystem& battle = *ILBattleSystem::Instance();
    const bool win = battle.localResultType == 1;
    if (auto* title = victory_txt.Get())
    {
        title->SetText(win ? "PVE_WIN" : "PVE_LOSE");
    }
    std::vector<ILBattleSystem::ResultRow> blue;
    std::vector<ILBattleSystem::ResultRow> red;
    AssignMember(battle.lastRows, ILPlayerSystem::RoleID(), blue, red);
    SetPlayerGroup(tran_group_blue.Get(), blue, win);
    SetPlayerGroup(tran_group_red.Get(), red, !win);
    BDebug::Log("ILBattleMultiResultUI: sound " + std::to_string(win ? WIN_SOUND : LOSE_SOUND));
    if (AudioMgr::Play2DAction)
    {
        AudioMgr::Play2DAction(win ? WIN_SOUND : LOSE_SOUND);
    }
    if (auto* panel = trophy_panel.Get())
    {
        panel->SetActive(battle.leagueMatch);
    }
    if (auto* trophies = trophy_txt.Get())
    {
        trophies->SetTextNoLocalization(TrophyText(battle.changeTrophy));
    }
    if (auto* button = btn_continue.Get())
    {
        button->GetGameObject().SetActive(false);
    }
    Util::ClearTimeout(continue_);
    continue_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleMultiResultUI::ShowContinue>(this),
                                 kContinueDelaySeconds);
}

void ILBattleMultiResultUI::ShowContinue()
{
    continue_ = {};
    if (auto* button = btn_continue.Get())
    {
        button->GetGameObject().SetActive(true);
    }
}

void ILBattleMultiResultUI::SetPlayerGroup(ContentGroup* group,
                                           const std::vector<ILBattleSystem::ResultRow>& members, bool win)
{
    if (group == nullptr)
    {
        return;
    }
    const std::int64_t me = ILPlayerSystem::RoleID();
    group->SetList(
        static_cast<int>(members.size()),
        [&members, me, win](int i, dm::engine::scene::Transform& t)
        {
            const ILBattleSystem::ResultRow& row = members[static_cast<std::size_t>(i)];
            t.GetGameObject().SetName("cell" + std::to_string(i + 1));
            const auto raw = [&t](std::string_view path, const std::string& value)
            {
                if (auto* text = ExtensionUtil::GetComponent<TextRe>(t, path))
                {
                    text->SetTextNoLocalization(value);
                }
            };
            // A player's name is shown as typed; a bot's is its hero's name key, translated, and its number.
            raw("name", ShownPlayerName(row.name, row.guid < 0));
            raw("kill_count/Text", std::to_string(row.score));
            raw("death_count/Text", std::to_string(row.deaths));
            raw("trophyVal/Text", std::to_string(row.trophy));
            const auto show = [&t](std::string_view path, bool shown)
            {
                if (auto* go = ExtensionUtil::FindGo(t, path))
                {
                    go->SetActive(shown);
                }
            };
            show("mvp", row.mvp);
            show("isMe", row.guid == me);
            show("taizi", win);
            if (auto* icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "icon"))
            {
                if (const ILCharacterCfg* hero = ILCfgMgr::GetILCharacterCfg(row.modelId); hero != nullptr)
                {
                    KernoExt::SetSprite(*icon, hero->matchIcon);
                }
            }
        },
        true);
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
    Util::ClearTimeout(continue_);
    continue_ = {};
    ILHookedWindow::Hiding();
}

void ILBattleMultiResultUI::OnSubscribe(bool on)
{
    HookClicks({{btn_continue.Get(),
                 ExtensionUtil::ClickCallback::Bind<&ILBattleMultiResultUI::OnClickContinue>(this)}},
               on);
}

}  // namespace Quillmere::UI
