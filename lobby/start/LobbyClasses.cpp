/*
 * Registers the start object and the lobby's windows with the module domain, in one fixed sequence
 * of calls. The shared base windows go first because later definitions name them, and the feature
 * windows follow, some through the DefineWindowClasses template and some through their own static
 * Define. The function keeps no state; everything it produces goes into the domain passed in. A
 * window added to the lobby needs its header included above and a place in this sequence after its
 * base.
 */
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
#include "lobby/result/ILBattleSingleResultUI.h"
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
    // The start object stands outside the window hierarchy's base-first rule below, so its place
    // ahead of the windows does not depend on them.
    Quillmere::Core::ILGameStart::Define(domain);
    // Bases first: each window class names its base when it is defined.
    UI::ILWindow::Define(domain);
    // The three definitions from here to ILMutexMgrUI belong to the base group. Keep them ahead of
    // the first DefineWindowClasses call, since a window defined earlier than its base would name
    // a class the domain does not have yet.
    UI::ILActivity::Define(domain);
    UI::ILDialog::Define(domain);
    UI::ILMutexMgrUI::Define(domain);
    // The template takes the classes as type arguments and the domain once, so adding a window to
    // a group means adding its type to the list. A window derived from another listed window must
    // come after it.
    UI::DefineWindowClasses<
        UI::ILMessageBoxUI, UI::ILLoadingUI, UI::ILLoadingMaskUI, UI::ILHallUI, UI::ILGuidanceUI,
        UI::ILModuleUnlockUI, UI::ILLoginUI, UI::ILAgreementUI, UI::ILAccountBindUI, UI::ILAccountBindGetUI,
        UI::ILDeleteAccountUI, UI::ILNoticeMaintenanceUI, UI::ILNoticeServerInfoUI, UI::ILNoticePopupUI,
        UI::ILPlayerRenameUI, UI::ILBattleMultiResultUI, UI::ILBattleRewardUI, UI::ILBattleFailUI,
        UI::ILBattleSingleResultUI, UI::ILMatchingUI, UI::ILBattleChestUI, UI::ILBattleChestPreviewRewardUI,
        UI::ILPlayerHeadCutUI, UI::ILLanguageCutUI, UI::ILPlayerInfoUI, UI::ILCharacterUI,
        UI::ILCharacterStarupUI, UI::ILActiveSkillTipsUI, UI::ILPowerupUI, UI::ILPowerDetailsUI>(domain);
    // This class and the two after it are registered through their own Define, which is why they
    // interrupt the template lists; the same goes for the other single calls further down.
    UI::ILUnlockCharacterUI::Define(domain);
    UI::ILHeroTrialUI::Define(domain);
    UI::ILHeroRewardUI::Define(domain);
    // A class belongs in just one of these lists or single calls; check the whole function before
    // adding a name, as the groups only roughly follow the features.
    UI::DefineWindowClasses<UI::ILPartUI, UI::ILPartDetailsUI, UI::ILPartResolveUI, UI::ILTreasureUI,
                            UI::ILTreasureChooseUI, UI::ILTreasureDetailUI, UI::ILTreasureWearDetailUI,
                            UI::ILTreasureMenuUI>(domain);
    UI::ILPartTipsUI::Define(domain);
    UI::ILTreasureTipsUI::Define(domain);
    UI::ILTreasureDebrisTipsUI::Define(domain);
    UI::DefineWindowClasses<UI::ILTreasurePlanReNameUI, UI::ILTreasureRaidUI, UI::ILTreasureRaidResultUI>(
        domain);
    UI::ILExchangeDescribeUI::Define(domain);
    UI::DefineWindowClasses<UI::ILChallengeUI, UI::ILChallengeBattleUI, UI::ILChallengeSkillUI>(domain);
    UI::ILChallengeResultUI::Define(domain);
    UI::DefineWindowClasses<UI::ILChallengeResultDefeatUI, UI::ILAdventureUI, UI::ILAdventureChooseHeroUI>(
        domain);
    // ILShopWindows is also the base of ILLobbyInventory. This call deals with the domain; the
    // lobby instance behind it is bound separately by ILLobbyInventory::Install.
    UI::ILShopWindows::Define(domain);
    UI::DefineWindowClasses<UI::ILBreakthroughResultUI, UI::ILBreakthroughUI,
                            UI::ILBreakthroughLevelRewardUI>(domain);
    UI::ILDrawLottoWindows::Define(domain);
    UI::ILLeagueWindows::Define(domain);
    UI::DefineWindowClasses<UI::ILFirstTopUpUI, UI::ILActivityUI, UI::ILTaskUI, UI::ILMainTaskUI>(domain);
#ifdef DM_GM_CONSOLE
    // Built only with the console; the include of its header carries the same condition, so the
    // two must change together.
    UI::DefineWindowClasses<UI::ILGMUI>(domain);
#endif
}

}  // namespace dm::lobby
