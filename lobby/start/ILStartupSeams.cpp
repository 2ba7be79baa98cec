/*
 * Reports which of the connections made during start-up are in place. Check asks each one whether
 * it is bound and pairs the answer with a readable name; LogUnset turns the unfilled ones into
 * error lines and a count. Nothing is filled here, so the result is only meaningful after the
 * installers, ILStartupEffects::Install and ILTierHooks::Bind among them, have run. An empty seam
 * is reported but does not stop anything here.
 */
#include "lobby/start/ILStartupSeams.h"

#include "core/log/BDebug.h"

#include "platform/core/PlatformManager.h"
#include "ui/effects/UIShaders.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/unlock/LocationToMgr.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/chest/ILBattleChestPreviewRewardUI.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/match/ILBattleState.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/ui/ILDrawLottoRewardUI.h"
#include "lobby/shop/ui/ILExchangeDrawlottoItemUI.h"

#ifdef DM_GM_CONSOLE
#include "lobby/gm/GMCommand.h"
#endif

namespace Quillmere::Core
{

// The ids have gaps (10 and 12 are absent, for instance), so they are listed one by one and not
// looped as a range. An id left out of this list is not checked, even if a link uses it.
const std::vector<int>& ILStartupSeams::JumpIds()
{
    static const std::vector<int> ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 18, 19, 24, 26, 31, 32, 35};
    return ids;
}

// The list is built afresh on each call, so it shows the state at that moment and a later call can
// differ. With the current entries it holds 41 seams: 9 in the opening block, 18 jumps, 7 guide
// hooks and 7 single links; a console build adds 5 more.
std::vector<ILStartupSeams::Seam> ILStartupSeams::Check()
{
    using Quillmere::Tool::GraphicsUtil;
    // The static_cast<bool> entries test whether a callable is held; the hook itself is not run,
    // so the check has none of its effects.
    std::vector<Seam> seams{
        // The platform task ran before the lobby: the store, log-in and advert calls need its channel.
        {"platform channel core", Quillmere::Platform::PlatformManager::instance()->ChannelCore() != nullptr},
        {"material UI/UIGray", GraphicsUtil::uiImageGrayMat != nullptr},
        {"material UI/UIDefault", GraphicsUtil::uiDefaultMat != nullptr},
        {"material UI/TextOutlineMat", GraphicsUtil::uiTextOutlineMat != nullptr},
        // The host gives the window layer its effect source when it starts it.
        {"window effect source", static_cast<bool>(Quillmere::UI::WindowManager::Services().effects.load)},
        {"UI shader lookup", Quillmere::Tool::UIShaders::Installed()},
        // The shared views read the models through these; the models bind them as their systems start.
        {"view reads heroes", Quillmere::UI::ILHeroReads::IsBound()},
        {"view reads items", Quillmere::UI::ILItemReads::IsBound()},
        {"view reads parts", Quillmere::UI::ILPartReads::IsBound()},
    };
    const auto jumps = LocationToMgr::Instance();
    for (const int id : JumpIds())
    {
        // The id goes into the name, so a missing jump 11 is logged as "jump 11" and can be found
        // without a debugger.
        seams.push_back({"jump " + std::to_string(id), jumps->IsRegistered(id)});
    }
    const auto& hooks = Quillmere::UI::ILGuideSystem::hooks;
    // One line per hook, written by hand: a hook added to the guide needs its own line here or its
    // absence goes unreported.
    seams.push_back({"guide hook startTutorialBattle", static_cast<bool>(hooks.startTutorialBattle)});
    seams.push_back({"guide hook requestDrawLottoData", static_cast<bool>(hooks.requestDrawLottoData)});
    seams.push_back({"guide hook lastBattleHeroTrial", static_cast<bool>(hooks.lastBattleHeroTrial)});
    seams.push_back({"guide hook showHeroTrialOffer", static_cast<bool>(hooks.showHeroTrialOffer)});
    seams.push_back({"guide hook breakthroughLockText", static_cast<bool>(hooks.breakthroughLockText)});
    seams.push_back({"guide hook chapterPassed", static_cast<bool>(hooks.chapterPassed)});
    seams.push_back({"guide hook windowKnown", static_cast<bool>(hooks.windowKnown)});
    seams.push_back(
        {"log-in answer to the guide", static_cast<bool>(Quillmere::UI::ILLoginSystem::loggedIn)});
    seams.push_back(
        {"battle reads the guide", static_cast<bool>(Quillmere::UI::ILBattleState::settings().guiding)});
    seams.push_back({"heroes' neighbours", Quillmere::UI::ILHeroNeighbours::IsBound()});
    // A lower target reads or asks one ranked above it through these (ILTierHooks).
    seams.push_back({"chest preview reads the chapter progress",
                     static_cast<bool>(Quillmere::UI::ILBattleChestPreviewRewardUI::progressIndex)});
    // This seam, the chest preview's and the two lotto ones below are filled by ILTierHooks::Bind,
    // so all four show as unset if that call is skipped.
    seams.push_back({"battle results set the chapter checkpoint",
                     static_cast<bool>(Quillmere::UI::ILBattleSystem::checkPointChanged)});
    seams.push_back(
        {"lotto reveal reads the draw", static_cast<bool>(Quillmere::UI::ILDrawLottoRewardUI::lastDraw)});
    seams.push_back({"ticket exchange buys through the lotto",
                     static_cast<bool>(Quillmere::UI::ILExchangeDrawlottoItemUI::buyCards)});
#ifdef DM_GM_CONSOLE
    using Quillmere::Tool::GMBattleCheats;
    // The cheats exist only where DM_GM_CONSOLE is defined; the header's include is under the same
    // condition, and the two must stay together for other builds to compile.
    seams.push_back({"console cheat matchEnd", static_cast<bool>(GMBattleCheats::matchEnd)});
    seams.push_back({"console cheat killAllEnemy", static_cast<bool>(GMBattleCheats::killAllEnemy)});
    seams.push_back({"console cheat addSkill", static_cast<bool>(GMBattleCheats::addSkill)});
    seams.push_back({"console cheat addExp", static_cast<bool>(GMBattleCheats::addExp)});
    seams.push_back({"console cheat aiCount", static_cast<bool>(GMBattleCheats::aiCount)});
#endif
    return seams;
}

int ILStartupSeams::LogUnset()
{
    // Counts on past the first failure so that one run names every gap: with jump 13 and one guide
    // hook empty, two errors are logged and 2 is returned. 0 means all are filled.
    int unset = 0;
    for (const Seam& seam : Check())
    {
        if (!seam.set)
        {
            BDebug::LogError("start-up: seam left unset: " + seam.name);
            ++unset;
        }
    }
    return unset;
}

}  // namespace Quillmere::Core
