/*
 * Shows one player's match result: Enter copies rank, score and victory from the battle's last
 * result into battleResult, and ShowBattleResult then writes both lines and puts the current
 * hero's picture in its slot. The picture view lives from Init to Destroy, while the character in
 * it is set on Enter and recycled in Hiding. The continue click hides its own button, so Enter has
 * to show it again.
 */
#include "lobby/result/ILBattleSingleResultUI.h"

#include "engine/scene/GameObject.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "battle/world/BattleManager.h"
#include "battle/world/MatchResult.h"

#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILPlayerSystem.h"

namespace Quillmere::UI
{

void ILBattleSingleResultUI::Init(BaseWindowPtr win)
{
    InitBound<ILBattleSingleResultUINodes>(win, *this);
    uiPlayer = std::make_shared<ILCharacterView>();
    uiPlayer->Init(playerSlot.Get());
}

void ILBattleSingleResultUI::Enter()
{
    ILHookedWindow::Enter();
    MonoUtils::SetActive(btn_continue.Get(), true);
    // A reopened window still holds the last result, so the defaults go back first; with no match
    // result the texts then show 0 and no cheer plays.
    battleResult = {};
    // No match result (the window opened outside a battle): rank and score read 0.
    if (const auto& result = BattleManager::battleResult())
    {
        battleResult = {.ranking = result->ranking,
                        .score = result->score,
                        .victory = result->resultType == GamePlay::MatchResultType::Victory};
    }
    ShowBattleResult();
}

std::string ILBattleSingleResultUI::RankText(std::int32_t ranking)
{
    return Util::FormatLocalizationWord("ROYALE_RANK_TITLE", std::to_string(ranking));
}

std::string ILBattleSingleResultUI::ScoreText(std::int32_t score)
{
    return Util::FormatLocalizationWord("ROYALE_KILL_NUM_UI", std::to_string(score));
}

void ILBattleSingleResultUI::ShowBattleResult()
{
    WindowText::SetRaw(txt_rank.Get(), RankText(battleResult.ranking));
    WindowText::SetRaw(txt_score.Get(), ScoreText(battleResult.score));
    // The two texts need no picture view, so they are already written when a missing view ends the
    // method here.
    if (!uiPlayer)
    {
        return;
    }
    uiPlayer->SetCharacter(ILCharacterSystem::Instance()->GetCharacterData(ILPlayerSystem::CharacterId()));
    // A picture wears no hat: the crown of a victory is its cheer alone.
    if (uiPlayer->GetCharacterTransform() != nullptr && battleResult.victory)
    {
        uiPlayer->ResetTrigger("Hero");
        uiPlayer->SetTrigger("Hero");
    }
}

void ILBattleSingleResultUI::OnClickContinue()
{
    MonoUtils::SetActive(btn_continue.Get(), false);
}

void ILBattleSingleResultUI::Hiding()
{
    if (uiPlayer)
    {
        // Only the character is recycled here; the view stays until Destroy, so a later Enter can
        // fill it again.
        uiPlayer->RecycleCharacter();
    }
    ILHookedWindow::Hiding();
}

void ILBattleSingleResultUI::Destroy()
{
    if (uiPlayer)
    {
        uiPlayer->Cleanup();
        uiPlayer.reset();
    }
    ILHookedWindow::Destroy();
}

void ILBattleSingleResultUI::OnSubscribe(bool on)
{
    HookClicks({{continueBtn.Get(),
                 ExtensionUtil::ClickCallback::Bind<&ILBattleSingleResultUI::OnClickContinue>(this)}},
               on);
}

}  // namespace Quillmere::UI
