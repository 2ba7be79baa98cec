/*
 * Answers which chapters and levels are open, passed or collectable by setting the server's
 * furthest position against the chapter table. Init builds two indexes from the table, one from
 * chapter number to row and one from level id to position, and the queries lean on both. A
 * checkpoint record then flows through SetCheckPoint and FillData into one slot per model (0
 * normal, 1 hard), after which an event tells the badges and other listeners to ask again. Queries
 * read those slots without changing them, so a model without a record yet reads as standing at
 * chapter 0. The player's choice of chapter is stored apart from this progress.
 */
#include "lobby/breakthrough/ILBreakthroughSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/GlobleDefine.h"
#include "core/util/StringExt.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tables/ILListOrder.h"
#include "lobby/base/tool/ILMaybeLootMgr.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::ConditionFacts;
using Quillmere::Core::EventsManager;

namespace
{

// Counts a missing chapter or one without a level list as 0 levels, so a range check against this
// count also guards the access to mapGroup that follows it.
std::int32_t LevelCount(const ILChapterCfg* chapter)
{
    return chapter != nullptr && chapter->mapGroup.has_value()
               ? static_cast<std::int32_t>(chapter->mapGroup->size())
               : 0;
}

// The returned array may hold no value at all, so a caller has to test has_value before it looks
// inside.
const dm::tables::IntArray& RewardIds(const ILLevelCfg& level, bool isDiff)
{
    return isDiff ? level.hardRewardID : level.normalRewardID;
}

}  // namespace

void ILBreakthroughSystem::Init()
{
    ILModuleSystem::Init();
    ILBreakthroughMsg::Init();
    // The shared list in chapter order, for every later reader too (stable: two rows of one number keep
    // their table order).
    ILListOrder::SortChapterList();
    // Taken after the sort, because the member keeps the order it finds here, and the duplicate
    // check below lets the first row in that order win.
    chapterCfgList = ILCfgMgr::GetILChapterCfgList();
    levelIndexs.clear();
    chapterSortDic.clear();
    for (auto it = chapterCfgList.rbegin(); it != chapterCfgList.rend(); ++it)
    {
        const ILChapterCfg* chapter = *it;
        // A chapter without levels gets no entry in levelIndexs, so LevelNum answers -1 for
        // anything asked of it.
        if (!chapter->mapGroup.has_value() || chapter->mapGroup->empty())
        {
            continue;
        }
        auto& positions = levelIndexs[chapter->ID];
        for (std::size_t j = 0; j < chapter->mapGroup->size(); ++j)
        {
            const std::int32_t level = (*chapter->mapGroup)[j];
            // Positions count from 0, so the third level of a chapter is stored as 2. A level
            // listed twice in one chapter ends up with its later position.
            positions[level] = static_cast<std::int32_t>(j);
            // Such a level keeps its place but shows and grants nothing: every lookup of it finds no row.
            if (ILCfgMgr::GetILLevelCfg(level) == nullptr)
            {
                BDebug::LogError("breakthrough: chapter " + std::to_string(chapter->ID) + " lists level " +
                                 std::to_string(level) + ", which the table \"Level\" lacks");
            }
        }
    }
    for (const ILChapterCfg* chapter : chapterCfgList)
    {
        if (!chapterSortDic.emplace(chapter->sort, chapter).second)
        {
            BDebug::LogError("breakthrough: chapter " + std::to_string(chapter->ID) + " repeats number " +
                             std::to_string(chapter->sort) + "; the first row keeps it");
        }
    }
    // From here on SetCheckPoint accepts records. Until the first one arrives both models stand at
    // chapter number 0, so IsChapterUnlock reports chapter 1 and every later one as not yet
    // reached.
    maxChapterInfo[0].emplace();
    maxChapterInfo[1].emplace();
    PublishFacts();
}

void ILBreakthroughSystem::Destroy()
{
    ILBreakthroughMsg::Destroy();
    chapterSortDic.clear();
    levelIndexs.clear();
    chapterCfgList.clear();
    // With the slots empty, a record that still arrives is dropped by SetCheckPoint, and
    // GetChapterInfo returns null, which each query here treats as no progress.
    maxChapterInfo[0].reset();
    maxChapterInfo[1].reset();
    previewRewards = {};
    // Both functions capture this object, so they must be emptied here, or a condition checked
    // later would call into a module that has been taken down.
    ConditionFacts::breakthroughLevelUnlocked = {};
    ConditionFacts::breakthroughChapterPassed = {};
    ILModuleSystem::Destroy();
}

// Lets the condition checks ask about campaign progress without knowing this class. The level
// passed in is its number within the chapter, counted from 1, and is turned into an id before the
// unlock test.
void ILBreakthroughSystem::PublishFacts() const
{
    ConditionFacts::breakthroughLevelUnlocked = [this](int chapter, int level, bool hard)
    { return IsLevelUnlock(LevelNumToLevelId(chapter, level), hard); };
    ConditionFacts::breakthroughChapterPassed = [this](int chapter, bool hard)
    { return IsChapterPass(chapter, hard); };
}

const ILChapterCfg* ILBreakthroughSystem::GetChapterByNum(std::int32_t num) const
{
    const auto it = chapterSortDic.find(num);
    return it == chapterSortDic.end() ? nullptr : it->second;
}

std::int32_t ILBreakthroughSystem::LevelNum(std::int32_t chapterID, std::int32_t levelID) const
{
    const auto chapter = levelIndexs.find(chapterID);
    if (chapter == levelIndexs.end())
    {
        return -1;
    }
    const auto level = chapter->second.find(levelID);
    return level == chapter->second.end() ? -1 : level->second;
}

std::int32_t ILBreakthroughSystem::LevelNumToLevelId(std::int32_t chapterNum, std::int32_t levelNum) const
{
    const ILChapterCfg* chapter = GetChapterByNum(chapterNum);
    if (chapter == nullptr)
    {
        return -1;
    }
    // Level numbers start at 1 and the list at 0, so in a chapter of 10 levels number 1 reads
    // entry 0, number 10 reads entry 9, and 0 or 11 gives 0.
    return levelNum >= 1 && levelNum <= LevelCount(chapter) ? (*chapter->mapGroup)[levelNum - 1] : 0;
}

std::int32_t ILBreakthroughSystem::GetLevelIDByNum(std::int32_t chapterNum, std::int32_t levelNum) const
{
    const ILChapterCfg* chapter = GetChapterByNum(chapterNum);
    // An unknown chapter is null here, but LevelCount then gives 0, the range test fails and the
    // pointer is never followed. The result is 0 in that case, where LevelNumToLevelId gives -1.
    return levelNum >= 1 && levelNum <= LevelCount(chapter) ? (*chapter->mapGroup)[levelNum - 1] : 0;
}

// Writes one model's half of a record into its slot. The slot is updated in place rather than
// replaced, because chapterID and lcfg must keep their earlier values when the record names a
// chapter or level that cannot be found; ccfg, in contrast, becomes null for an unknown chapter.
void ILBreakthroughSystem::FillData(ILChapterInfo& info, std::int32_t chapterNum, std::int32_t levelNum,
                                    const std::vector<std::int32_t>& awardIds, bool isDiff) const
{
    info.levelNum = levelNum;
    info.chapterNum = chapterNum;
    info.receivedAwardIds = awardIds;
    info.ccfg = GetChapterByNum(chapterNum);
    if (info.ccfg != nullptr)
    {
        info.chapterID = info.ccfg->ID;
    }
    info.levelID = GetLevelIDByNum(chapterNum, levelNum);
    if (info.levelID >= 1)
    {
        if (const ILLevelCfg* level = ILCfgMgr::GetILLevelCfg(info.levelID))
        {
            info.lcfg = level;
        }
    }
    // Reaching a chapter means the one before it is broken through, but the last chapter has no
    // successor to show that. With 12 chapters numbered from 1 and 10 levels in the last, a record
    // of chapter 5 gives 4, chapter 12 level 9 gives 11, and chapter 12 level 10 gives 12.
    const bool lastLevelOfLastChapter =
        chapterNum == GetChpatersCount() && info.ccfg != nullptr && levelNum == LevelCount(info.ccfg);
    info.maxBreakChapterNum = lastLevelOfLastChapter ? chapterNum : chapterNum - 1;
    const ILChapterCfg* broken = GetChapterByNum(info.maxBreakChapterNum);
    const std::size_t column = isDiff ? 1 : 0;
    // progressIndex holds the normal value in column 0 and the hard one in column 1. A row with a
    // single column therefore gives 0 for the hard model, as does a chapter number of 0 that has
    // no row.
    info.maxProgressIndex =
        broken != nullptr && broken->progressIndex.has_value() && broken->progressIndex->size() > column
            ? (*broken->progressIndex)[column]
            : 0;
}

void ILBreakthroughSystem::SetCheckPoint(const Msg::SubRoleCheckPointInfo* res)
{
    // A record is ignored when it is null or comes outside the span between Init and Destroy; no
    // event goes out then and the slots stay as they were.
    if (res == nullptr || !maxChapterInfo[0] || !maxChapterInfo[1])
    {
        return;
    }
    FillData(*maxChapterInfo[0], res->MaxChapterNum(), res->MaxLevelNum(), res->ReceivedAwardIds(), false);
    FillData(*maxChapterInfo[1], res->MaxHardChapterNum(), res->MaxHardLevelNum(),
             res->ReceivedHardAwardIds(), true);
    // Published once, after both slots are filled, so a listener that compares the two models
    // never sees one of them from the older record.
    EventsManager::Publish(BreakthroughEvents::UPDATE_BREAKTHROUGH_LEVEL);
}

void ILBreakthroughSystem::ReciveLoginCheckPointResponse(const Msg::GCxGettCheckPointResponse& res)
{
    // Logging in also moves the player's choice to the furthest chapter of each model, replacing a
    // choice that outlived an earlier Destroy. Later records go through SetCheckPoint alone and
    // leave the choice as it is.
    SetCheckPoint(res.CheckPointInfo());
    if (maxChapterInfo[0] && maxChapterInfo[1])
    {
        curChapterInfo[1] = maxChapterInfo[1]->ccfg;
        curChapterInfo[0] = maxChapterInfo[0]->ccfg;
    }
}

const ILChapterInfo* ILBreakthroughSystem::GetChapterInfo(bool isDiff) const
{
    const auto& info = maxChapterInfo[Slot(isDiff)];
    return info ? &*info : nullptr;
}

std::string ILBreakthroughSystem::IsChapterUnlock(std::int32_t chapterID, bool isDiff) const
{
    const ILChapterCfg* chapter = ILCfgMgr::GetILChapterCfg(chapterID);
    const ILChapterInfo* info = GetChapterInfo(isDiff);
    if (chapter == nullptr || info == nullptr)
    {
        return std::string(kNoChapterTip);
    }
    // The hard condition is tested before the progress, so when both fail the player sees the
    // condition's own tip. The normal model has no such condition.
    if (isDiff)
    {
        if (auto tip = Quillmere::Core::ConditionMgr::Instance()->ParseConditions(chapter->hardUnlock);
            tip.has_value() && !tip->empty())
        {
            return *tip;
        }
    }
    // The furthest chapter itself counts as open: with chapterNum 5, chapter 5 returns an empty
    // string and chapter 6 the tip.
    return info->chapterNum < chapter->sort ? std::string(kLaterChapterTip) : std::string();
}

bool ILBreakthroughSystem::IsLevelUnlock(std::int32_t levelID, bool isDiff) const
{
    const ILLevelCfg* level = ILCfgMgr::GetILLevelCfg(levelID);
    if (level == nullptr)
    {
        BDebug::Log("数据为空.levelID:" + std::to_string(levelID));
        return false;
    }
    // An empty string means open. In the hard model this also applies the chapter's hardUnlock
    // condition to each of its levels.
    if (!IsChapterUnlock(level->mapGroup, isDiff).empty())
    {
        return false;
    }
    const ILChapterInfo* info = GetChapterInfo(isDiff);
    if (info == nullptr || info->lcfg == nullptr)
    {
        BDebug::Log(std::string("数据为空.isDisff:") + (isDiff ? "True" : "False") +
                    ",maxID:" + std::to_string(info != nullptr ? info->levelID : 0));
        return false;
    }
    // Chapters are ordered by their numbers, not by their ids: a table need not number ids in play order.
    const ILChapterCfg* own = ILCfgMgr::GetILChapterCfg(level->mapGroup);
    // The furthest chapter is taken from lcfg and not from chapterNum, and lcfg may stem from an
    // older record when the latest one named no known level.
    const ILChapterCfg* furthest = ILCfgMgr::GetILChapterCfg(info->lcfg->mapGroup);
    if (own == nullptr || furthest == nullptr)
    {
        return false;
    }
    // Different chapters are settled by order alone: with the furthest level in chapter 5, each
    // level of chapter 3 is open. Only within the same chapter does the position matter.
    if (own->sort != furthest->sort)
    {
        return own->sort < furthest->sort;
    }
    const std::int32_t position = LevelNum(own->ID, levelID);
    return position >= 0 && position <= info->levelNum;
}

bool ILBreakthroughSystem::IsLevelPass(std::int32_t chapterNum, std::int32_t levelNum, bool isDiff) const
{
    return IsLevelUnlock(LevelNumToLevelId(chapterNum, levelNum), isDiff);
}

bool ILBreakthroughSystem::IsChapterPass(std::int32_t chapterNum, bool isDiff) const
{
    const ILChapterCfg* chapter = GetChapterByNum(chapterNum);
    if (chapter == nullptr)
    {
        return false;
    }
    // An ordinary chapter is passed once the furthest chapter number lies beyond it. No number can
    // lie beyond the last one, so with 12 rows chapter 12 is judged by its own final level
    // instead. This relies on the numbers running up to the row count.
    if (chapter->sort >= static_cast<std::int32_t>(chapterCfgList.size()) && LevelCount(chapter) > 0)
    {
        return IsLevelUnlock(chapter->mapGroup->back(), isDiff);
    }
    const ILChapterInfo* info = GetChapterInfo(isDiff);
    return info != nullptr && chapter->sort < info->chapterNum;
}

namespace
{

std::string FirstPassTip(const ILChapterCfg& chapter, bool isDiff)
{
    // An id of 0 or less announces nothing, and an id without an item row is treated the same way,
    // so both give an empty tip.
    const std::int32_t itemId = isDiff ? chapter.firstPassDisplayHard : chapter.firstPassDisplay;
    const ILItemCfg* item = itemId > 0 ? ILCfgMgr::GetILItemCfg(itemId) : nullptr;
    if (item == nullptr)
    {
        return {};
    }
    const std::string name = StringExt::GetColorTag(
        Quillmere::Define::GlobleDefine::QualityHexColor(item->tier), ILItemSystem::ItemName(*item));
    return Util::FormatLocalizationWord(isDiff ? chapter.firstPassTextHard : chapter.firstPassText, name);
}

}  // namespace

std::string ILBreakthroughSystem::BreakthroughChapterReward() const
{
    const bool isDiff = CurModelIsHard();
    const ILChapterInfo* info = GetChapterInfo(isDiff);
    // The furthest chapter is never below its own number, so IsChapterPass can only be true here
    // for the last chapter; until then the tip stays visible.
    if (info == nullptr || info->ccfg == nullptr || IsChapterPass(info->chapterNum, isDiff))
    {
        return {};
    }
    return FirstPassTip(*info->ccfg, isDiff);
}

std::string ILBreakthroughSystem::BreakthroughChapterReward(std::int32_t chapterNum, bool isDiff) const
{
    const ILChapterCfg* chapter = GetChapterByNum(chapterNum);
    if (chapter == nullptr || chapter->ID <= 0 || IsChapterPass(chapterNum, isDiff))
    {
        return {};
    }
    return FirstPassTip(*chapter, isDiff);
}

ChapterLevelRewrdState ILBreakthroughSystem::LevelRewardState(std::int32_t levelID, bool isDiff) const
{
    const ILLevelCfg* level = ILCfgMgr::GetILLevelCfg(levelID);
    const ILChapterCfg* chapter = level != nullptr ? ILCfgMgr::GetILChapterCfg(level->mapGroup) : nullptr;
    const ILChapterInfo* info = GetChapterInfo(isDiff);
    // A non-null chapter implies a non-null level, which is why the chapter is tested before level
    // is dereferenced. IsChapterUnlock is not consulted, so a failing hardUnlock condition does
    // not hold a reward back.
    if (chapter == nullptr || !RewardIds(*level, isDiff).has_value() || RewardIds(*level, isDiff)->empty() ||
        info == nullptr || chapter->sort > info->chapterNum)
    {
        return ChapterLevelRewrdState::CantGet;
    }
    // The received list is checked before the progress, since a collected level would otherwise
    // still match the collectable cases below.
    if (std::find(info->receivedAwardIds.begin(), info->receivedAwardIds.end(), levelID) !=
        info->receivedAwardIds.end())
    {
        return ChapterLevelRewrdState::Got;
    }
    // In a chapter before the furthest one, each reward not yet received is collectable: with
    // chapterNum 5, those of chapter 4 are, while chapter 6 was already turned away above.
    if (chapter->sort < info->chapterNum)
    {
        return ChapterLevelRewrdState::Get;
    }
    const std::int32_t position = LevelNum(chapter->ID, levelID);
    return position >= 0 && position + 1 < info->levelNum ? ChapterLevelRewrdState::Get
                                                          : ChapterLevelRewrdState::CantGet;
}

std::int32_t ILBreakthroughSystem::maxProgressIndex() const
{
    const ILChapterInfo* normal = GetChapterInfo(false);
    const ILChapterInfo* hard = GetChapterInfo(true);
    return std::max(normal != nullptr ? normal->maxProgressIndex : 0,
                    hard != nullptr ? hard->maxProgressIndex : 0);
}

const std::vector<std::int32_t>& ILBreakthroughSystem::GetChapterMaybeReward(const ILChapterCfg* cfg,
                                                                             bool isDiff) const
{
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::vector<std::int32_t> none;
    if (cfg == nullptr || !cfg->mapGroup.has_value() || cfg->mapGroup->empty())
    {
        return none;
    }
    // The cache is mutable, so this const query can fill it on first use. It is keyed by chapter
    // id with one map per model, and Destroy empties it.
    auto& cache = previewRewards[Slot(isDiff)];
    if (const auto it = cache.find(cfg->ID); it != cache.end())
    {
        return it->second;
    }
    // Loot ids without repeats: every level's monster groups, each walked from its last entry.
    std::vector<std::int32_t> loots;
    for (const std::int32_t levelId : *cfg->mapGroup)
    {
        const ILLevelCfg* level = ILCfgMgr::GetILLevelCfg(levelId);
        // One branch makes a temporary, so the whole expression yields a temporary copy, whose
        // life the reference extends to the end of this pass. A level without a row becomes an
        // empty array and is skipped.
        const auto& groups = level == nullptr ? dm::tables::Int2Array{}
                                              : (isDiff ? level->hardModeMonsterGroup : level->monsterGroup);
        if (!groups.has_value())
        {
            continue;
        }
        // Groups are walked backwards as well, so the groups {1, 2} and {3} are visited as 3, 2,
        // 1. The first sight of a loot id fixes its place in the list.
        for (auto g = groups->rbegin(); g != groups->rend(); ++g)
        {
            if (!g->has_value())
            {
                continue;
            }
            for (auto m = (*g)->rbegin(); m != (*g)->rend(); ++m)
            {
                const ILMonsterMapCfg* map = ILCfgMgr::GetILMonsterMapCfg(*m);
                if (map == nullptr || !map->lootId.has_value())
                {
                    continue;
                }
                for (auto l = map->lootId->rbegin(); l != map->lootId->rend(); ++l)
                {
                    if (std::find(loots.begin(), loots.end(), *l) == loots.end())
                    {
                        loots.push_back(*l);
                    }
                }
            }
        }
    }
    auto items = Quillmere::Core::ILMaybeLootMgr::CalculateLootItemCfgs(loots);
    // The sort must be stable so that items with equal isShow keep the order they were calculated
    // in: a, b, c with 0, 1, 1 become b, c, a. That order decides which items fall within the
    // first three.
    std::stable_sort(items.begin(), items.end(),
                     [](const ILLootItemCfg* a, const ILLootItemCfg* b) { return a->isShow > b->isShow; });
    std::vector<std::int32_t> shown;
    for (std::size_t i = 0; i < items.size() && i < 3; ++i)
    {
        shown.push_back(items[i]->itemId);
    }
    // Map entries do not move when others are added, so the returned reference holds until Destroy
    // clears the cache.
    return cache.emplace(cfg->ID, std::move(shown)).first->second;
}

std::int32_t ILBreakthroughSystem::CountCollectableRewards(bool isDiff) const
{
    std::int32_t total = 0;
    for (const ILChapterCfg* chapter : chapterCfgList)
    {
        if (!chapter->mapGroup.has_value())
        {
            continue;
        }
        for (const std::int32_t level : *chapter->mapGroup)
        {
            // Each level is judged by the chapter named in its own row, not by the chapter whose
            // list is being walked. A level without a row is CantGet and adds nothing.
            if (LevelRewardState(level, isDiff) == ChapterLevelRewrdState::Get)
            {
                ++total;
            }
        }
    }
    return total;
}

// Choosing a chapter also switches the current model, which CheckStart and the hall's tip go by.
// The other model keeps its own choice, and the event follows once both fields are set.
void ILBreakthroughSystem::SetCurChapter(bool isDiff, const ILChapterCfg* cfg)
{
    curModel = isDiff ? BreakthroughModel::Hard : BreakthroughModel::Nomarl;
    curChapterInfo[Slot(isDiff)] = cfg;
    EventsManager::Publish(BreakthroughEvents::BREAKTHROUGH_CHAPTER_CHANGED_EVENT);
}

const ILChapterCfg* ILBreakthroughSystem::GetCurChapter(bool isDiff) const
{
    return curChapterInfo[Slot(isDiff)];
}

void ILBreakthroughSystem::SetNewSign(bool isDiff, std::int32_t id)
{
    newchapter[Slot(isDiff)] = id;
}

bool ILBreakthroughSystem::IsNewSign(bool isDiff, std::int32_t id) const
{
    // A model without a sign holds an empty optional, which equals no id, not even 0.
    return newchapter[Slot(isDiff)] == id;
}

void ILBreakthroughSystem::ClearNewSign(bool isDiff, std::int32_t id)
{
    // Only a matching sign is removed, so clearing an older chapter's id leaves a newer sign in
    // place.
    if (newchapter[Slot(isDiff)] == id)
    {
        newchapter[Slot(isDiff)].reset();
    }
}

ILBreakthroughStartCheck ILBreakthroughSystem::CheckStart(std::int64_t staminaHeld,
                                                          std::int64_t staminaCost) const
{
    const bool hard = CurModelIsHard();
    const ILChapterCfg* chapter = GetCurChapter(hard);
    if (chapter == nullptr)
    {
        // The default result is Refused with an empty tip, so pressing the button with nothing
        // chosen raises no alert.
        return {};
    }
    if (std::string tip = IsChapterUnlock(chapter->ID, hard); !tip.empty())
    {
        return {ILBreakthroughStartCheck::Outcome::Refused, std::move(tip)};
    }
    // Holding exactly the cost is enough: at a cost of 20, 20 held gives Start and 19 gives
    // Exchange.
    return {staminaHeld >= staminaCost ? ILBreakthroughStartCheck::Outcome::Start
                                       : ILBreakthroughStartCheck::Outcome::Exchange,
            {}};
}

bool ILBreakthroughSystem::LocateTo(const std::vector<int>& jumpParam,
                                    const std::vector<std::any>& /*extraParam*/)
{
    if (!jumpParam.empty() && jumpParam[0] == 4)
    {
        WindowManager::OpenDialog("Breakthrough/ILBreakthroughUI");
    }
    else if (!jumpParam.empty() && jumpParam[0] == 5)
    {
        // Parameters left out are passed on as -1, so the function that moves the window has to
        // cope with that value.
        const int chapterIndex = jumpParam.size() > 1 ? jumpParam[1] : -1;
        const int levelNumber = jumpParam.size() > 2 ? jumpParam[2] : -1;
        // The two numbers are captured by value, so the callback does not depend on jumpParam
        // still existing when the window opens.
        WindowManager::OpenDialog("Breakthrough/ILBreakthroughLevelRewardUI",
                                  [chapterIndex, levelNumber](BaseWindow& opened)
                                  {
                                      // Until the window's class has bound jumpToLevel it is
                                      // empty, and calling it would throw; the window then opens
                                      // without being moved.
                                      if (jumpToLevel)
                                      {
                                          jumpToLevel(opened, chapterIndex, levelNumber);
                                      }
                                  });
    }
    return true;
}

}  // namespace Quillmere::UI
