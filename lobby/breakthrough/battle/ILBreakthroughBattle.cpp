/*
 * Carries a chapter from the battle button into a running battle and picks up the result
 * afterwards. The press is checked against the stamina held, a start request goes out, and its
 * answer becomes a player entry, with a trial hero offered first where the answer names one.
 * JointBattle then fills the shared battle entry and asks for the battle state. Before leaving, it
 * stores the furthest chapter in lastBreakthroughMaxChapter, which RefreshBattleVictoryJump later
 * compares with the new progress and resets to 0.
 */
#include "lobby/breakthrough/battle/ILBreakthroughBattle.h"

#include "core/log/BDebug.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "net/connection/ILGameNetwork.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/base/window/WindowCalls.h"
#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>
#include <any>
#include <memory>

namespace Quillmere::UI
{

namespace
{

ILBreakthroughSystem& System()
{
    return *ILBreakthroughSystem::Instance();
}

// Runs as a coroutine so that the wait does not hold up the caller: RefreshBattleVictoryJump
// starts it and finishes its own resets long before the gift is offered.
dm::engine::loop::Routine OfferTrialLater()
{
    // Real time: the hall may come back under a paused clock.
    co_await dm::engine::loop::WaitRealSeconds(0.55);
    ILHeroGiftSystem::Instance()->BattleEndShow();
}

// Builds the entry from the start answer (the trial hero when chosen) and enters the battle.
void Enter(const std::shared_ptr<const Msg::GCxStartCheckPointResponse>& res, bool isTutorial, bool trial,
           const ILBreakthroughBattle::Callback& successCallback)
{
    PlayerStaticData entry;
    // Used when the answer has no role record, so the code below reads default values instead of
    // testing for null. It is a named local because info may refer to it until the function ends.
    const Msg::SubMemberBattleInfo empty;
    const Msg::SubMemberBattleInfo& info = res->RoleBattleInfo() != nullptr ? *res->RoleBattleInfo() : empty;
    const std::vector<Msg::SubPartInfo>* parts = nullptr;
    // With a trial hero, parts stays null and the property log is built without the player's own
    // parts. Otherwise it points into the answer, which res keeps alive during the call.
    if (trial)
    {
        Quillmere::Core::ILPlayerStaticDataMgr::GenerateStaticInfo(res->HeroTrialId(), info, entry);
    }
    else
    {
        Quillmere::Core::ILPlayerStaticDataMgr::GenerateStaticInfo(info, entry, true);
        parts = &info.PartInfos();
    }
    const auto propertylog = Quillmere::Core::ILPlayerStaticDataMgr::GenerateSubPros(entry.CharacterModeID,
                                                                                     entry.propertys, parts);
    ILBreakthroughBattle::JointBattle(info.BattleRoomId(), entry, *res, isTutorial, propertylog,
                                      successCallback);
}

}  // namespace

// Start hands over to the overload below and ends here. Exchange opens the dialog for more
// stamina, and any other outcome shows its tip if it has one; after either of these failedcallback
// runs. successcallback is passed along and runs once JointBattle has filled the entry.
void ILBreakthroughBattle::StartBattle(Callback successcallback, Callback failedcallback)
{
    const auto held = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::strengthType());
    const ILBreakthroughStartCheck check = System().CheckStart(held, ILConstCfg::pveStrengthNum());
    if (check.outcome == ILBreakthroughStartCheck::Outcome::Start)
    {
        const bool hard = System().CurModelIsHard();
        StartBattle(hard, System().GetCurChapter(hard)->sort, false, std::move(successcallback));
        return;
    }
    if (check.outcome == ILBreakthroughStartCheck::Outcome::Exchange)
    {
        WindowCalls::OpenDialog(kExchangeUI, "SetUI", {std::any(kExchangeStamina)});
    }
    else if (!check.tip.empty())
    {
        Util::ShowAlert(check.tip, Quillmere::Define::AlertType::Top);
    }
    if (failedcallback)
    {
        failedcallback();
    }
}

void ILBreakthroughBattle::StartBattle(bool isDiff, std::int32_t chapterNum, bool isTutorial,
                                       Callback successCallback)
{
    const std::int32_t type =
        isDiff ? ILBreakthroughSystem::DIFF_CHAPTER : ILBreakthroughSystem::NORMAL_CHAPTER;
    // The new mark goes when the start is requested, not when it is answered. A number the table
    // lacks skips this step, but the request is still sent.
    if (const ILChapterCfg* chapter = System().GetChapterByNum(chapterNum))
    {
        System().ClearNewSign(isDiff, chapter->ID);
    }
    ILBreakthroughMsg::RequestStartCheckPoint(
        type, chapterNum,
        [isTutorial, successCallback = std::move(successCallback)](
            const std::shared_ptr<const Msg::GCxStartCheckPointResponse>& res)
        {
            // Checkpoint and match type are set before the trial choice, so they are in place
            // whichever hero the player picks.
            System().SetCheckPoint(res->ChangeInfo());
            ILBattleSystem::Instance()->SetMatchType(isTutorial ? kBreakthroughTutorial : kBreakthrough);
            // An id of 0 or less means no trial and spares the lookup. A missing row, or one whose
            // character_id is 0 or less, counts the same: the player's own hero enters without a
            // dialog.
            const ILHeroTrialCfg* trial =
                res->HeroTrialId() >= 1 ? ILCfgMgr::GetILHeroTrialCfg(res->HeroTrialId()) : nullptr;
            if (trial == nullptr || trial->character_id <= 0)
            {
                Enter(res, isTutorial, false, successCallback);
                return;
            }
            // The choice may come after this callback has returned, so the lambda shares ownership
            // of res and keeps its own successCallback. Declining still enters the battle, with
            // the player's own hero.
            ILHeroGiftSystem::Instance()->OpenTrialUI(res->HeroTrialId(),
                                                      [res, isTutorial, successCallback](bool chosen)
                                                      { Enter(res, isTutorial, chosen, successCallback); });
        });
}

// Gives either exactly five numbers or none, so a caller may treat empty as failure and otherwise
// index 0 to 4.
std::vector<std::int32_t> ILBreakthroughBattle::WorldStaticInfo(const Msg::GCxStartCheckPointResponse& res,
                                                                std::string& error)
{
    const Msg::SubCurCheckPointBattleInfo* b =
        res.ChangeInfo() != nullptr ? res.ChangeInfo()->CurBattleInfo() : nullptr;
    if (b == nullptr)
    {
        error = "the start answer carries no battle record";
        return {};
    }
    const ILChapterCfg* chapter = System().GetChapterByNum(b->BattleChapterNum());
    if (chapter == nullptr)
    {
        error = "the start answer names chapter " + std::to_string(b->BattleChapterNum()) +
                ", which the table \"Chapter\" lacks";
        return {};
    }
    // The model comes from the answer's record, not from the tab chosen in the hall. A hard battle
    // of chapter ID 12, with furthest hard ID 15, seed 77 and 3 wins, gives {12, 1, 15, 77, 3}.
    const bool hard = b->CheckpointType() == ILBreakthroughSystem::DIFF_CHAPTER;
    const ILChapterInfo* furthest = System().GetChapterInfo(hard);
    return {chapter->ID, hard ? 1 : 0, furthest != nullptr ? furthest->chapterID : 0, b->SeedNum(),
            res.WinTotal()};
}

void ILBreakthroughBattle::JointBattle(const std::string& roomid, const PlayerStaticData& staticInfo,
                                       const Msg::GCxStartCheckPointResponse& res, bool isTutorial,
                                       const ILBattleEntry::PropertyLog& propertylog,
                                       const Callback& successCallback)
{
    std::string error;
    std::vector<std::int32_t> info = WorldStaticInfo(res, error);
    // This test comes before any shared state is touched: on failure the battle entry, the
    // property log and the stored chapter number keep their values, and successCallback is not
    // called.
    if (info.empty())
    {
        // Nothing is entered: a battle of a chapter the client cannot name would only fail later.
        BDebug::LogError("breakthrough: " + error + "; the battle is not entered");
        Util::ShowAlert(Util::FormatLocalizationWord("BATTLE_START_FAILED"),
                        Quillmere::Define::AlertType::Top);
        return;
    }
    const std::int32_t matchType = isTutorial ? kBreakthroughTutorial : kBreakthrough;
    PlayerStaticData entry = staticInfo;
    FiltrationSkills(info[0], entry);
    ILBattleEntry& battle = ILBattleEntry::Current();
    battle.Clear();
    battle.AddMatcher(entry.PlayerID, entry);
    // Needs no null check: WorldStaticInfo gives numbers only when both ChangeInfo and
    // CurBattleInfo exist.
    const auto* b = res.ChangeInfo()->CurBattleInfo();
    battle.SetWorldStaticInfo(matchType, roomid, propertylog, {});
    // The positions follow the vector built in WorldStaticInfo, so a change of order there must be
    // matched here.
    battle.pve = GamePlay::World::BreakthroughStaticInfo{info[0], info[1] != 0, info[2], info[3], info[4]};
    ILBattleSystem::Instance()->SavePropertyLog(propertylog);
    // Taken before the battle can move progress on, as the "before" value for
    // RefreshBattleVictoryJump. 0 stands for no progress record.
    const ILChapterInfo* furthest = System().GetChapterInfo(System().CurModelIsHard());
    System().lastBreakthroughMaxChapter = furthest != nullptr ? furthest->chapterNum : 0;
    ILBattleSystem::SendCombatBeginLogRequest(ILBreakthroughBattle::kPveLogType, propertylog,
                                              b->CheckpointType(), b->BattleChapterNum());
    if (successCallback)
    {
        successCallback();
    }
    if (ILBattleEntry::changeGameState)
    {
        ILBattleEntry::changeGameState(Quillmere::Core::ILGameState::Battle);
    }
}

void ILBreakthroughBattle::FiltrationSkills(std::int32_t chapterID, PlayerStaticData& sdata)
{
    const ILChapterCfg* chapter = ILCfgMgr::GetILChapterCfg(chapterID);
    // An absent list means no restriction. A list that is present but empty allows nothing and
    // removes every series.
    if (chapter == nullptr || !chapter->usableSkills.has_value())
    {
        return;
    }
    const auto& usable = *chapter->usableSkills;
    // Walks backwards because erasing shifts the later elements down. With series {11, 12, 13} and
    // usable {11, 13}, index 2 stays, index 1 is erased, and index 0 is still 11.
    for (auto i = sdata.skillSeries.size(); i-- > 0;)
    {
        if (std::find(usable.begin(), usable.end(), sdata.skillSeries[i]) == usable.end())
        {
            sdata.skillSeries.erase(sdata.skillSeries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ILBreakthroughBattle::RefreshBattleVictoryJump()
{
    ILBattleSystem& battle = *ILBattleSystem::Instance();
    if (!battle.breakthroughResult)
    {
        return;
    }
    ILBreakthroughSystem& campaign = System();
    const bool hard = campaign.CurModelIsHard();
    const ILChapterInfo* reached = campaign.GetChapterInfo(hard);
    if (reached == nullptr)
    {
        return;
    }
    const ILChapterCfg* current = campaign.GetCurChapter(hard);
    // Both tests must hold. Entering chapter 4 with 4 as the furthest and coming back with 5 gives
    // 5 == 4 + 1 twice, so 5 becomes current. Replaying chapter 2 leaves the furthest at 4, the
    // first test fails, and the choice stays.
    if (current != nullptr && reached->ccfg != nullptr &&
        reached->chapterNum == campaign.lastBreakthroughMaxChapter + 1 &&
        reached->chapterNum == current->sort + 1)
    {
        campaign.SetNewSign(hard, reached->ccfg->ID);
        campaign.SetCurChapter(hard, reached->ccfg);
    }
    MonoUtils::StartMonoCoroutine(OfferTrialLater());
    // Clearing the flag makes this run once per result; later checks return at the top until a new
    // result sets it.
    battle.breakthroughResult = false;
    campaign.lastBreakthroughMaxChapter = 0;
}

}  // namespace Quillmere::UI
