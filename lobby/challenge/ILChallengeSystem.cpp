/*
 * Builds a tree of chapters, stages and star chests from the tables and derives their states from
 * stars and received chests. Star counts arrive through RefreshChapters or the
 * applyChallengeChapter hook, which store them, recompute all states in list order and only then
 * publish. States are stored, so readers such as CountOpenStarChests and GetCurLevel see the last
 * recompute. Init has to run first, as it builds the list and installs the hooks that Destroy
 * empties. JoinBattle takes the open stage and fills the battle entry from it.
 */
#include "lobby/challenge/ILChallengeSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "battle/match/PveStaticInfo.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tables/ILListOrder.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/challenge/ILChallengeMsg.h"
#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>
#include <string>

namespace Quillmere::UI
{

using Quillmere::Core::ConditionFacts;
using Quillmere::Core::EventsManager;
using Quillmere::Core::ILPlayerStaticDataMgr;

// `start` is the number of levels in the chapter's earlier stages, which is the star count at
// which this stage begins. The row is kept by address, so the table has to outlive the stage.
void ILChallengeStage::Init(ILChallengeChapter* owner, const ILChallengeStageCfg& row, std::int32_t start,
                            std::int32_t stageNumber)
{
    chapter = owner;
    LevelNum = stageNumber;
    target_level_index = 0;
    startStar = start;
    ID = row.ID;
    cfg = &row;
    levels.clear();
    for (const std::int32_t id : ArrayItems(row.levelIdGroup))
    {
        // A level without a row stays in the list with a null cfg. Dropping it would shorten the
        // stage and shift startStar for all the stages after it.
        levels.push_back({id, ILCfgMgr::GetILChallengeLevelCfg(id)});
    }
}

// One star stands for one finished level, so the stage covers the stars from startStar up to, but
// not including, startStar + n. With startStar 3 and 4 levels, Star 2 gives Lock, Star 5 gives
// Open at index 2, and Star 7 gives Pass. A stage without levels can't be Open: it goes straight
// from Lock to Pass.
void ILChallengeStage::RefreshState()
{
    const std::int32_t n = LevelCount();
    const std::int32_t s = chapter->Star;
    target_level_index = 0;
    const bool playable = chapter->State != ILChallengeState::Lock;
    if (playable && startStar <= s && s < startStar + n)
    {
        State = ILChallengeState::Open;
        target_level_index = s - startStar;
    }
    else if (playable && s >= startStar + n)
    {
        State = ILChallengeState::Pass;
        // One past the last level, so it must not be used as an index into `levels`; GetCurLevel
        // returns none for a passed stage.
        target_level_index = n;
    }
    else
    {
        State = ILChallengeState::Lock;
    }
}

const ILChallengeLevel* ILChallengeStage::GetCurLevel() const
{
    if (State != ILChallengeState::Open || target_level_index < 0 || target_level_index >= LevelCount())
    {
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(target_level_index)];
}

void ILChallengeStar::RefreshState()
{
    // Tested before the threshold, because a received chest still meets it. With a threshold of 6
    // and Star 7 the chest is Open until its ID is in the received list, then Pass.
    if (ILChallengeSystem::Instance()->IsGotStarReward(ID))
    {
        State = ILChallengeState::Pass;
    }
    else if (cfg != nullptr && Chapter->Star >= cfg->star)
    {
        State = ILChallengeState::Open;
    }
    else
    {
        State = ILChallengeState::Lock;
    }
}

// Stages and chests store `this`, so the chapter must stay at its address afterwards; the system
// holds it by unique_ptr for that reason. On false the chapter is only partly built and has to be
// dropped.
bool ILChallengeChapter::Init(const ILChallengeChapterCfg& row, std::int32_t index)
{
    cfg = &row;
    ID = row.ID;
    Index = index;
    Star = 0;
    totalStar = 0;
    State = ILChallengeState::Lock;
    stages.clear();
    stars.clear();
    std::int32_t number = 0;
    for (const std::int32_t stageId : ArrayItems(row.stageIdGroup))
    {
        const ILChallengeStageCfg* stageRow = ILCfgMgr::GetILChallengeStageCfg(stageId);
        if (stageRow == nullptr)
        {
            BDebug::LogError("challenge: chapter " + std::to_string(ID) + " names stage " +
                             std::to_string(stageId) + ", which the table \"ChallengeStage\" lacks");
            return false;
        }
        auto stage = std::make_unique<ILChallengeStage>();
        // totalStar is passed before this stage's levels are added, so it is the stage's first
        // star. Stages of 3 and 4 levels start at 0 and 3 and leave totalStar at 7. Stage numbers
        // count from 1.
        stage->Init(this, *stageRow, totalStar, ++number);
        totalStar += stage->LevelCount();
        stages.push_back(std::move(stage));
    }
    for (const ILChallengeStarRewardCfg* chest : ILCfgMgr::GetILChallengeStarRewardCfgList())
    {
        // Null rows are skipped here, which lets the sort below read cfg->star without a test.
        if (chest != nullptr && chest->chapterId == ID)
        {
            stars.push_back({chest->ID, chest, this, ILChallengeState::Lock});
        }
    }
    // Stable, so chests of equal thresholds keep the table's order.
    std::stable_sort(stars.begin(), stars.end(),
                     [](const ILChallengeStar& a, const ILChallengeStar& b)
                     { return a.cfg->star < b.cfg->star; });
    return true;
}

// Chapters must be refreshed in list order, since each reads the state just computed for the one
// before. If the first has 7 of 7 stars and the second 0 of 9, one pass gives Pass, Open, and
// leaves a third at Lock.
void ILChallengeChapter::RefreshState(const ILChallengeChapter* previous)
{
    // This only unlocks: while the previous chapter is not Pass, State keeps its value. A chapter
    // already at Pass becomes Open here and is judged again by the next test.
    if (previous == nullptr || previous->State == ILChallengeState::Pass)
    {
        State = ILChallengeState::Open;
    }
    if (State == ILChallengeState::Open && Star >= totalStar)
    {
        State = ILChallengeState::Pass;
    }
    // Stages read the chapter's State and Star, so this comes after State is settled. Done
    // earlier, a chapter unlocked in this pass would keep its stages locked until the next one.
    for (auto& stage : stages)
    {
        stage->RefreshState();
    }
    RefreshStarState();
}

void ILChallengeChapter::RefreshStarState()
{
    for (auto& star : stars)
    {
        star.RefreshState();
    }
}

void ILChallengeSystem::Init()
{
    ILModuleSystem::Init();
    chapterList.clear();
    gotStarRewards.clear();
    // Sorted before the loop, because the list order decides which chapter unlocks which.
    ILListOrder::SortChallengeChapterList();
    for (const ILChallengeChapterCfg* row : ILCfgMgr::GetILChallengeChapterCfgList())
    {
        if (row == nullptr)
        {
            continue;
        }
        auto chapter = std::make_unique<ILChallengeChapter>();
        // The index is the count of chapters kept so far, so a rejected row leaves no gap, and the
        // chapter after it unlocks from the last one kept.
        if (chapter->Init(*row, static_cast<std::int32_t>(chapterList.size())))
        {
            chapterList.push_back(std::move(chapter));
        }
    }
    ILChallengeMsg::Init();
    EventsManager::Subscrib(ChallengeEvents::CHALLENGE_MATCH_START_EVENT,
                            &ILChallengeSystem::HandlerChallengeStartEvent);
    // An unknown chapter gives nullopt, which the caller can tell apart from a chapter that is
    // locked.
    ConditionFacts::challengeChapterState = [](int id) -> std::optional<int>
    {
        const ILChallengeChapter* chapter = Instance()->GetChapter(id);
        if (chapter == nullptr)
        {
            return std::nullopt;
        }
        return static_cast<int>(chapter->State);
    };
    ConditionFacts::challengeStageStates = [](int id) -> std::optional<std::vector<int>>
    {
        const ILChallengeChapter* chapter = Instance()->GetChapter(id);
        if (chapter == nullptr)
        {
            return std::nullopt;
        }
        std::vector<int> states;
        for (const auto& stage : chapter->stages)
        {
            states.push_back(static_cast<int>(stage->State));
        }
        return states;
    };
    ILBattleSystem::applyChallengeChapter = [](const Msg::SubChallengeCapter& record)
    {
        ILChallengeSystem& self = *Instance();
        // One record can pass its chapter and so unlock the next, hence the recompute over the
        // whole list.
        self.RefreshChapter(record);
        self.RefreshChaptersState();
        EventsManager::Publish(ChallengeEvents::UPDATE_CHALLENGE_DATA);
    };
}

void ILChallengeSystem::Destroy()
{
    chapterList.clear();
    gotStarRewards.clear();
    skills.clear();
    battleLevel = 0;
    freeRefreshSkillNum = 0;
    refreshPlamentDiamonds = 0;
    freeRefreshSkillTime = 0;
    ILChallengeMsg::Destroy();
    EventsManager::UnSubscrib(ChallengeEvents::CHALLENGE_MATCH_START_EVENT,
                              &ILChallengeSystem::HandlerChallengeStartEvent);
    // Emptied so that condition checks and battle results no longer reach the cleared chapters
    // through these hooks.
    ConditionFacts::challengeChapterState = {};
    ConditionFacts::challengeStageStates = {};
    ILBattleSystem::applyChallengeChapter = {};
    ILModuleSystem::Destroy();
}

bool ILChallengeSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& /*extra*/)
{
    // The empty test has to come first, as jumpParam[0] on an empty vector is undefined.
    if (!jumpParam.empty() && jumpParam[0] == kJumpId)
    {
        WindowManager::OpenWindow(std::string(kTowerUI), {}, -1);
    }
    return true;
}

ILChallengeChapter* ILChallengeSystem::GetChapter(std::int32_t chapterId) const
{
    for (const auto& chapter : chapterList)
    {
        if (chapter->ID == chapterId)
        {
            return chapter.get();
        }
    }
    return nullptr;
}

// Goes from the level's row to its chapter and then searches that chapter's stages. None when the
// row is missing, the chapter was left out, or it has no such stage.
ILChallengeStage* ILChallengeSystem::GetStageByLevel(std::int32_t levelId) const
{
    const ILChallengeLevelCfg* row = ILCfgMgr::GetILChallengeLevelCfg(levelId);
    if (row == nullptr)
    {
        return nullptr;
    }
    ILChallengeChapter* chapter = GetChapter(row->chapterId);
    if (chapter == nullptr)
    {
        return nullptr;
    }
    for (const auto& stage : chapter->stages)
    {
        if (stage->ID == row->stageId)
        {
            return stage.get();
        }
    }
    return nullptr;
}

ILChallengeStage* ILChallengeSystem::GetStage(std::int32_t stageId) const
{
    for (const auto& chapter : chapterList)
    {
        for (const auto& stage : chapter->stages)
        {
            if (stage->ID == stageId)
            {
                return stage.get();
            }
        }
    }
    return nullptr;
}

const ILChallengeStar* ILChallengeSystem::GetStarChest(std::int32_t chestId) const
{
    for (const auto& chapter : chapterList)
    {
        for (const ILChallengeStar& star : chapter->stars)
        {
            if (star.ID == chestId)
            {
                return &star;
            }
        }
    }
    return nullptr;
}

bool ILChallengeSystem::IsGotStarReward(std::int32_t chestId) const
{
    return std::find(gotStarRewards.begin(), gotStarRewards.end(), chestId) != gotStarRewards.end();
}

// Only stores the star count; states are stale until RefreshChaptersState runs. A record for a
// chapter not in the list is ignored.
void ILChallengeSystem::RefreshChapter(const Msg::SubChallengeCapter& record)
{
    if (ILChallengeChapter* chapter = GetChapter(record.CapterId()))
    {
        chapter->SetChapterStar(record.Stars());
    }
}

void ILChallengeSystem::RefreshChapters(const std::vector<Msg::SubChallengeCapter>& records)
{
    for (const auto& record : records)
    {
        RefreshChapter(record);
    }
    RefreshChaptersState();
    EventsManager::Publish(ChallengeEvents::UPDATE_CHALLENGE_DATA);
}

void ILChallengeSystem::RefreshChaptersState()
{
    const ILChallengeChapter* previous = nullptr;
    for (const auto& chapter : chapterList)
    {
        chapter->RefreshState(previous);
        previous = chapter.get();
    }
}

// Replaces the whole list and leaves chest states alone, so a chapter refresh has to follow.
void ILChallengeSystem::RefreshGotStarRewards(std::vector<std::int32_t> ids)
{
    gotStarRewards = std::move(ids);
}

// Adds one chest and recomputes only its own chapter's chests, since stars have not changed. The
// event comes last, so a recount sees the chest as Pass.
void ILChallengeSystem::RefreshGotStarReward(std::int32_t chestId)
{
    gotStarRewards.push_back(chestId);
    if (const ILChallengeStarRewardCfg* row = ILCfgMgr::GetILChallengeStarRewardCfg(chestId))
    {
        if (ILChallengeChapter* chapter = GetChapter(row->chapterId))
        {
            chapter->RefreshStarState();
        }
    }
    EventsManager::Publish(ChallengeEvents::UPDATE_RE_CHALLENGE_STAR_REWARD);
}

void ILChallengeSystem::RefreshSkillInfo(std::int32_t freeTimes, std::int32_t price, std::int64_t freeTime,
                                         std::vector<std::int32_t> skillIds)
{
    freeRefreshSkillNum = freeTimes;
    refreshPlamentDiamonds = price;
    freeRefreshSkillTime = freeTime;
    skills = std::move(skillIds);
}

std::int32_t ILChallengeSystem::CountOpenStarChests() const
{
    std::int32_t count = 0;
    for (const auto& chapter : chapterList)
    {
        count += static_cast<std::int32_t>(std::count_if(chapter->stars.begin(), chapter->stars.end(),
                                                         [](const ILChallengeStar& star)
                                                         { return star.State == ILChallengeState::Open; }));
    }
    return count;
}

bool ILChallengeSystem::JoinBattle(const Msg::GCxChallengeEntgerResponse& answer,
                                   const std::function<void()>& callback)
{
    const std::int32_t levelId = answer.CurLevel();
    const ILChallengeLevelCfg* level = ILCfgMgr::GetILChallengeLevelCfg(levelId);
    if (level == nullptr)
    {
        BDebug::LogError("challenge: the entry names level " + std::to_string(levelId) +
                         ", which the table \"ChallengeLevel\" lacks");
        return false;
    }
    // The six world entries come from the stage as the star count places it: without an open stage
    // holding a current level there is nothing to enter.
    ILChallengeStage* stage = GetStageByLevel(levelId);
    const ILChallengeLevel* current = stage != nullptr ? stage->GetCurLevel() : nullptr;
    if (current == nullptr)
    {
        BDebug::LogError("challenge: level " + std::to_string(levelId) +
                         " lies in no open stage of the tower");
        return false;
    }
    // Runs after both checks, so a rejected entry leaves the skill offer and battleLevel as they
    // were.
    RefreshSkillInfo(answer.FreeTimes(), answer.PlamentDiamonds(), answer.FreeRefreshTime(), answer.Skills());
    battleLevel = levelId;
    ILBattleSystem& battle = *ILBattleSystem::Instance();
    battle.SetMatchType(kMatchType);

    // Static, so the reference below stays valid when the answer carries no battle record; default
    // values are used then.
    static const Msg::SubMemberBattleInfo kNoRecord;
    const Msg::SubMemberBattleInfo& info =
        answer.RoleBattleInfo() != nullptr ? *answer.RoleBattleInfo() : kNoRecord;
    PlayerStaticData entry;
    ILPlayerStaticDataMgr::GenerateStaticInfo(info, entry, true);
    // Set after GenerateStaticInfo so that the local role's id wins, and before AddMatcher, which
    // uses it as the key.
    entry.PlayerID = ILPlayerSystem::RoleID();
    ILBattleEntry& battleEntry = ILBattleEntry::Current();
    battleEntry.Clear();
    battleEntry.AddMatcher(entry.PlayerID, entry);
    ILPlayerStaticDataMgr::PropertyLog propertyLog =
        ILPlayerStaticDataMgr::GenerateSubPros(entry.CharacterModeID, entry.propertys, &info.PartInfos());

    GamePlay::World::ChallengeStaticInfo world;
    world.timeLimit = level->time;
    for (const auto& group : ArrayItems(level->monsterGroup))
    {
        world.monsterGroup.push_back(ArrayItems(group));
    }
    world.scene = level->scene;
    world.chapterId = stage->chapter->ID;
    world.levelId = current->ID;
    // Counts from zero within the stage: with startStar 3 and Star 5 it is 2, the third level.
    world.levelIndex = stage->target_level_index;
    battleEntry.SetWorldStaticInfo(kMatchType, info.BattleRoomId(), propertyLog, {});
    battleEntry.pve = world;

    battle.SavePropertyLog(propertyLog);
    ILBattleSystem::SendCombatBeginLogRequest(kPveLogType, propertyLog, 0, 0);
    // Runs before the switch to the Battle state is requested, so the caller's work comes first.
    if (callback)
    {
        callback();
    }
    if (ILBattleEntry::changeGameState)
    {
        ILBattleEntry::changeGameState(Quillmere::Core::ILGameState::Battle);
    }
    return true;
}

void ILChallengeSystem::HandlerChallengeStartEvent(Quillmere::Core::EventData& /*data*/)
{
    WindowManager::OpenDialog(std::string(kSkillUI), {}, false, false);
}

}  // namespace Quillmere::UI
