#include "lobby/start/LobbyClasses.h"

#include "engine/module/ModuleDomain.h"

#include "lobby/activity/ui/ILActivityUI.h"
#include "lobby/adventure/ui/ILAdventureUI.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILLoadingMaskUI.h"
#include "lobby/base/window/ILLoadingUI.h"
#include "lobby/base/window/ILMessageBoxUI.h"
#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/base/window/ILWindow.h"
#include "lobby/breakthrough/ui/ILBreakthroughLevelRewardUI.h"
#include "lobby/breakthrough/ui/ILBreakthroughResultUI.h"
#include "lobby/breakthrough/ui/ILBreakthroughUI.h"
#include "lobby/challenge/ui/ILChallengeDialogs.h"
#include "lobby/challenge/ui/ILChallengeUI.h"
#include "lobby/chest/ILBattleChestPreviewRewardUI.h"
#include "lobby/chest/ILBattleChestUI.h"
#include "lobby/drawlotto/ui/ILDrawLottoWindows.h"
#include "lobby/firsttopup/ILFirstTopUpUI.h"
#include "lobby/hall/ILGuidanceUI.h"
#include "lobby/hall/ILHallUI.h"
#include "lobby/hall/ILModuleUnlockUI.h"
#include "lobby/heroes/ui/ILActiveSkillTipsUI.h"
#include "lobby/heroes/ui/ILCharacterStarupUI.h"
#include "lobby/heroes/ui/ILCharacterUI.h"
#include "lobby/heroes/ui/ILHeroTrialUI.h"
#include "lobby/heroes/ui/ILPowerDetailsUI.h"
#include "lobby/heroes/ui/ILPowerupUI.h"
#include "lobby/heroes/ui/ILUnlockCharacterUI.h"
#include "lobby/league/ui/ILLeagueWindows.h"
#include "lobby/login/ILAccountBindUI.h"
#include "lobby/login/ILAgreementUI.h"
#include "lobby/login/ILDeleteAccountUI.h"
#include "lobby/login/ILLoginUI.h"
#include "lobby/login/ILPlayerInfoUI.h"
#include "lobby/match/ILMatchingUI.h"
#include "lobby/missions/ui/ILMainTaskUI.h"
#include "lobby/missions/ui/ILTaskUI.h"
#include "lobby/notice/ILNoticeMaintenanceUI.h"
#include "lobby/notice/ILNoticeServerInfoUI.h"
#include "lobby/notice/ILNoticeUI.h"
#include "lobby/parts/ui/ILPartDetailsUI.h"
#include "lobby/parts/ui/ILPartResolveUI.h"
#include "lobby/parts/ui/ILPartUI.h"
#include "lobby/player/ILLanguageCutUI.h"
#include "lobby/player/ILPlayerHeadCutUI.h"
#include "lobby/player/ILPlayerRenameUI.h"
#include "lobby/result/ILBattleFailUI.h"
#include "lobby/result/ILBattleMultiResultUI.h"
#include "lobby/result/ILBattleRewardUI.h"
#include "lobby/shop/ui/ILShopWindows.h"
#include "lobby/start/ILGameStart.h"
#include "lobby/treasures/ui/ILEquipTips.h"
#include "lobby/treasures/ui/ILExchangeDescribeUI.h"
#include "lobby/treasures/ui/ILTreasureChooseUI.h"
#include "lobby/treasures/ui/ILTreasureDialogs.h"
#include "lobby/treasures/ui/ILTreasurePlanReNameUI.h"
#include "lobby/treasures/ui/ILTreasureRaidUI.h"
#include "lobby/treasures/ui/ILTreasureUI.h"
#ifdef DM_GM_CONSOLE
#include "lobby/gm/ILGMUI.h"
#endif

namespace dm::lobby
{

void DefineLobbyClasses(dm::engine::module::ModuleDomain& domain)
{
    Quillmere::Core::ILGameStart::Define(domain);
    // Bases first: each window class names its base when it is defined.
    Quillmere::UI::ILWindow::Define(domain);
    Quillmere::UI::ILActivity::Define(domain);
    Quillmere::UI::ILDialog::Define(domain);
    Quillmere::UI::ILMutexMgrUI::Define(domain);
    Quillmere::UI::ILMessageBoxUI::Define(domain);
    Quillmere::UI::ILLoadingUI::Define(domain);
    Quillmere::UI::ILLoadingMaskUI::Define(domain);
    Quillmere::UI::ILHallUI::Define(domain);
    Quillmere::UI::ILGuidanceUI::Define(domain);
    Quillmere::UI::ILModuleUnlockUI::Define(domain);
    Quillmere::UI::ILLoginUI::Define(domain);
    Quillmere::UI::ILAgreementUI::Define(domain);
    Quillmere::UI::ILAccountBindUI::Define(domain);
    Quillmere::UI::ILAccountBindGetUI::Define(domain);
    Quillmere::UI::ILDeleteAccountUI::Define(domain);
    Quillmere::UI::ILNoticeMaintenanceUI::Define(domain);
    Quillmere::UI::ILNoticeServerInfoUI::Define(domain);
    Quillmere::UI::ILNoticePopupUI::Define(domain);
    Quillmere::UI::ILPlayerRenameUI::Define(domain);
    Quillmere::UI::ILBattleMultiResultUI::Define(domain);
    Quillmere::UI::ILBattleRewardUI::Define(domain);
    Quillmere::UI::ILBattleFailUI::Define(domain);
    Quillmere::UI::ILMatchingUI::Define(domain);
    Quillmere::UI::ILBattleChestUI::Define(domain);
    Quillmere::UI::ILBattleChestPreviewRewardUI::Define(domain);
    Quillmere::UI::ILPlayerHeadCutUI::Define(domain);
    Quillmere::UI::ILLanguageCutUI::Define(domain);
    Quillmere::UI::ILPlayerInfoUI::Define(domain);
    Quillmere::UI::ILCharacterUI::Define(domain);
    Quillmere::UI::ILCharacterStarupUI::Define(domain);
    Quillmere::UI::ILActiveSkillTipsUI::Define(domain);
    Quillmere::UI::ILPowerupUI::Define(domain);
    Quillmere::UI::ILPowerDetailsUI::Define(domain);
    Quillmere::UI::ILUnlockCharacterUI::Define(domain);
    Quillmere::UI::ILHeroTrialUI::Define(domain);
    Quillmere::UI::ILHeroRewardUI::Define(domain);
    Quillmere::UI::ILPartUI::Define(domain);
    Quillmere::UI::ILPartDetailsUI::Define(domain);
    Quillmere::UI::ILPartResolveUI::Define(domain);
    Quillmere::UI::ILTreasureUI::Define(domain);
    Quillmere::UI::ILTreasureChooseUI::Define(domain);
    Quillmere::UI::ILTreasureDetailUI::Define(domain);
    Quillmere::UI::ILTreasureWearDetailUI::Define(domain);
    Quillmere::UI::ILTreasureMenuUI::Define(domain);
    Quillmere::UI::ILPartTipsUI::Define(domain);
    Quillmere::UI::ILTreasureTipsUI::Define(domain);
    Quillmere::UI::ILTreasureDebrisTipsUI::Define(domain);
    Quillmere::UI::ILTreasurePlanReNameUI::Define(domain);
    Quillmere::UI::ILTreasureRaidUI::Define(domain);
    Quillmere::UI::ILTreasureRaidResultUI::Define(domain);
    Quillmere::UI::ILExchangeDescribeUI::Define(domain);
    Quillmere::UI::ILChallengeUI::Define(domain);
    Quillmere::UI::ILChallengeBattleUI::Define(domain);
    Quillmere::UI::ILChallengeSkillUI::Define(domain);
    Quillmere::UI::ILChallengeResultUI::Define(domain);
    Quillmere::UI::ILChallengeResultDefeatUI::Define(domain);
    Quillmere::UI::ILAdventureUI::Define(domain);
    Quillmere::UI::ILAdventureChooseHeroUI::Define(domain);
    Quillmere::UI::ILShopWindows::Define(domain);
    Quillmere::UI::ILBreakthroughResultUI::Define(domain);
    Quillmere::UI::ILBreakthroughUI::Define(domain);
    Quillmere::UI::ILBreakthroughLevelRewardUI::Define(domain);
    Quillmere::UI::ILDrawLottoWindows::Define(domain);
    Quillmere::UI::ILLeagueWindows::Define(domain);
    Quillmere::UI::ILFirstTopUpUI::Define(domain);
    Quillmere::UI::ILActivityUI::Define(domain);
    Quillmere::UI::ILTaskUI::Define(domain);
    Quillmere::UI::ILMainTaskUI::Define(domain);
#ifdef DM_GM_CONSOLE
    Quillmere::UI::ILGMUI::Define(domain);
#endif
}

}  // namespace dm::lobby
