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
#include "lobby/base/window/WindowClasses.h"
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

namespace UI = Quillmere::UI;

void DefineLobbyClasses(dm::engine::module::ModuleDomain& domain)
{
    Quillmere::Core::ILGameStart::Define(domain);
    // Bases first: each window class names its base when it is defined.
    UI::ILWindow::Define(domain);
    UI::ILActivity::Define(domain);
    UI::ILDialog::Define(domain);
    UI::ILMutexMgrUI::Define(domain);
    UI::DefineWindowClass<UI::ILMessageBoxUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILLoadingUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILLoadingMaskUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILHallUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILGuidanceUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILModuleUnlockUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILLoginUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILAgreementUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILAccountBindUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILAccountBindGetUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILDeleteAccountUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILNoticeMaintenanceUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILNoticeServerInfoUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILNoticePopupUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILPlayerRenameUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILBattleMultiResultUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILBattleRewardUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILBattleFailUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILMatchingUI, UI::ILMutexMgrUI>(domain);
    UI::DefineWindowClass<UI::ILBattleChestUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILBattleChestPreviewRewardUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILPlayerHeadCutUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILLanguageCutUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILPlayerInfoUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILCharacterUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILCharacterStarupUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILActiveSkillTipsUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILPowerupUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILPowerDetailsUI, UI::ILDialog>(domain);
    UI::ILUnlockCharacterUI::Define(domain);
    UI::ILHeroTrialUI::Define(domain);
    UI::ILHeroRewardUI::Define(domain);
    UI::DefineWindowClass<UI::ILPartUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILPartDetailsUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILPartResolveUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILTreasureUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILTreasureChooseUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILTreasureDetailUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILTreasureWearDetailUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILTreasureMenuUI, UI::ILDialog>(domain);
    UI::ILPartTipsUI::Define(domain);
    UI::ILTreasureTipsUI::Define(domain);
    UI::ILTreasureDebrisTipsUI::Define(domain);
    UI::DefineWindowClass<UI::ILTreasurePlanReNameUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILTreasureRaidUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILTreasureRaidResultUI, UI::ILDialog>(domain);
    UI::ILExchangeDescribeUI::Define(domain);
    UI::DefineWindowClass<UI::ILChallengeUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILChallengeBattleUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILChallengeSkillUI, UI::ILDialog>(domain);
    UI::ILChallengeResultUI::Define(domain);
    UI::DefineWindowClass<UI::ILChallengeResultDefeatUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILAdventureUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILAdventureChooseHeroUI, UI::ILDialog>(domain);
    UI::ILShopWindows::Define(domain);
    UI::DefineWindowClass<UI::ILBreakthroughResultUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILBreakthroughUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILBreakthroughLevelRewardUI, UI::ILDialog>(domain);
    UI::ILDrawLottoWindows::Define(domain);
    UI::ILLeagueWindows::Define(domain);
    UI::DefineWindowClass<UI::ILFirstTopUpUI, UI::ILDialog>(domain);
    UI::DefineWindowClass<UI::ILActivityUI, UI::ILMutexMgrUI>(domain);
    UI::DefineWindowClass<UI::ILTaskUI, UI::ILActivity>(domain);
    UI::DefineWindowClass<UI::ILMainTaskUI, UI::ILActivity>(domain);
#ifdef DM_GM_CONSOLE
    UI::DefineWindowClass<UI::ILGMUI, UI::ILDialog>(domain);
#endif
}

}  // namespace dm::lobby
