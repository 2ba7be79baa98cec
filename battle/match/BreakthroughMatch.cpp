#include "battle/match/BreakthroughMatch.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/level/LevelFile.h"
#include "battle/level/LevelManager.h"
#include "battle/match/PveConditions.h"
#include "battle/match/PveServices.h"
#include "battle/match/PveStaticInfo.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <cmath>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

constexpr float kDeathEndDelay = 1.5f;
constexpr float kRefusedEndDelay = 0.25f;

bool ListsChapter(std::int32_t chapterID)
{
    const auto& again = ConstCfg::autoAttackTipAgain();
    return again && std::find(again->begin(), again->end(), chapterID) != again->end();
}

// The level's scene file, read to see that it can be left (it has a door).
void CheckLevelFile(const LevelCfg& level, bool hard)
{
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr)
    {
        return;
    }
    std::string fileName;
    if (!LevelFileName(level.sceneID, fileName))
    {
        throw MatchSetupError("the Level row " + std::to_string(level.ID) + " names the scene \"" +
                              dm::engine::text::Printable(level.sceneID) + "\", which is not a level name");
    }
    LevelError error;
    const auto file = levels->ReadLevel(fileName, error);
    if (!file)
    {
        throw MatchSetupError("the Level row " + std::to_string(level.ID) + ": " + error.ToString());
    }
    const bool hasDoor = std::any_of(file->mapElements.begin(), file->mapElements.end(),
                                     [](const MapElementDef& e) { return e.type == MapElementType::Door; });
    if (!hasDoor)
    {
        throw MatchSetupError("the Level row " + std::to_string(level.ID) + ": its scene \"" +
                              dm::engine::text::Printable(level.sceneID) + "\" has no door to leave it by");
    }
    // The scene's map events take their rows by their index into the level's list: one missing would
    // be a shrine that shows nothing.
    const auto& ids = hard ? level.hardEventID : level.eventID;
    const char* field = hard ? "hardEventID" : "eventID";
    for (const MapElementDef& e : file->mapElements)
    {
        if (e.type != MapElementType::MapEvent || !e.eventStr.empty())
        {
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(e.event_index);
        if (!ids || index >= ids->size())
        {
            throw MatchSetupError("the Level row " + std::to_string(level.ID) + " lists " +
                                  std::to_string(ids ? ids->size() : 0) + " " + field +
                                  " for its scene's map event " + std::to_string(index) +
                                  ": it has no MapEvent row");
        }
        if (CfgMgr::GetMapEventCfg((*ids)[index]) == nullptr)
        {
            throw MatchSetupError("the Level row " + std::to_string(level.ID) + ": " + field + " " +
                                  std::to_string((*ids)[index]) + " names no row of the table \"MapEvent\"");
        }
    }
}

}  // namespace

// ---- Runner ----

void BreakthroughRunner::CheckChapter(const ChapterCfg& chapter, bool hard)
{
    const std::string which = "the Chapter row " + std::to_string(chapter.ID);
    if (!chapter.mapGroup || chapter.mapGroup->empty())
    {
        throw MatchSetupError(which + " has no levels (its mapGroup is empty)");
    }
    for (const std::int32_t id : *chapter.mapGroup)
    {
        const LevelCfg* level = CfgMgr::GetLevelCfg(id);
        if (level == nullptr)
        {
            throw MatchSetupError(which + " names the row " + std::to_string(id) +
                                  " of the table \"Level\", which is missing");
        }
        if (level->sceneID.empty())
        {
            throw MatchSetupError("the Level row " + std::to_string(id) + " names no scene");
        }
        const std::string_view door = hard ? level->hardDoorOpenCondition : level->doorOpenCondition;
        if (door.empty())
        {
            throw MatchSetupError("the Level row " + std::to_string(id) + " has no " +
                                  (hard ? "hardDoorOpenCondition" : "doorOpenCondition") +
                                  ": its door would never open");
        }
        if (const auto problem = MapConfig::ConditionGroup::CheckText(door))
        {
            throw MatchSetupError("the Level row " + std::to_string(id) + ": " + *problem);
        }
        CheckLevelFile(*level, hard);
    }
}

void BreakthroughRunner::InitStatic()
{
    MatchRunner::InitStatic();
    const auto info = BreakthroughStaticInfo::Read(static_cast<std::int32_t>(BattleDefine::match()));
    chapterID = info.chapterID;
    isDifficulty = info.isDifficulty;
    maxChapterId = info.maxChapterId;
    randomSeed = info.randomSeed;
    winTotal = info.winTotal;
    chapterCfg = CfgMgr::GetChapterCfg(chapterID);
    if (chapterCfg == nullptr)
    {
        throw MatchSetupError("the row " + std::to_string(chapterID) +
                              " of the table \"Chapter\" is missing");
    }
    CheckChapter(*chapterCfg, isDifficulty);
}

void BreakthroughRunner::InitSettings()
{
    MatchRunner::InitSettings();
    game_type = "main";
}

void BreakthroughRunner::InitRunner()
{
    // A player whose highest cleared chapter names no row has cleared nothing yet.
    const ChapterCfg* cleared = CfgMgr::GetChapterCfg(maxChapterId);
    const std::int32_t clearedSort = cleared != nullptr ? cleared->sort : 0;
    BattleDefine::rookiePeriod(!isDifficulty && clearedSort < ConstCfg::RookiePeriod());
    InitRules();
    if (mapRule != nullptr)
    {
        mapRule->LoadLevel();
    }
}

void BreakthroughRunner::InitRules()
{
    roundOverRule = AddRule<BreakthroughOverRule>();
    dropRule = AddRule<BreakthroughDropRule>();
    mapRule = AddRule<BreakthroughMapRule>();
    respawnRule = AddRule<BreakthroughRespawnRule>();
    upgradeRule = AddRule<BreakthroughUpgradeRule>();
}

void BreakthroughRunner::Start()
{
    MatchRunner::Start();
    BattleBus::Current().Send<>(BattleConst::BREAKTHROUGH_MATCH_RUNNER_START);
    if (!isDifficulty && BattleDefine::rookiePeriod())
    {
        auto ev = Events().Make(BattleConst::MATCH_RUNNER_START_HOLD_TIP);
        ev->booldata = HoldTipDismissed();
        Events().Publish(std::move(ev));
    }
}

bool BreakthroughRunner::HoldTipDismissed() const
{
    if (!_localData)
    {
        return false;
    }
    if (ListsChapter(chapterID))
    {
        const auto& map = _localData->chapterTriggerAutoThrow;
        const auto it = map ? map->find(chapterID) : std::map<std::int32_t, bool>::const_iterator{};
        return map && it != map->end() && it->second;
    }
    return _localData->triggerAutoThrow;
}

void BreakthroughRunner::WriteHoldThrow()
{
    if (ListsChapter(chapterID))
    {
        if (!_localData)
        {
            _localData = MatchLocalData{};
        }
        if (!_localData->chapterTriggerAutoThrow)
        {
            _localData->chapterTriggerAutoThrow.emplace();
        }
        (*_localData->chapterTriggerAutoThrow)[chapterID] = true;
    }
    MatchRunner::WriteHoldThrow();
}

void BreakthroughRunner::TrackParams(AnalyticsParams& params)
{
    params["chapter_id"] = std::int64_t{chapterCfg != nullptr ? chapterCfg->sort : 0};
    params["chapter_level"] = std::int64_t{mapRule != nullptr ? mapRule->currentLevelIndex : 0};
    params["chapter_type"] = std::string(isDifficulty ? "hard" : "normal");
    params["chapter_win_total"] = std::int64_t{winTotal};
    MatchRunner::TrackParams(params);
}

void BreakthroughRunner::TrackAdEvent(AnalyticsParams& params)
{
    params["chapter_id"] = std::int64_t{chapterCfg != nullptr ? chapterCfg->sort : 0};
    params["chapter_level"] = std::int64_t{mapRule != nullptr ? mapRule->currentLevelIndex : 0};
    MatchRunner::TrackAdEvent(params);
}

std::int32_t BreakthroughRunner::LevelCount() const
{
    return mapRule != nullptr && mapRule->matchPlaylist
               ? static_cast<std::int32_t>(mapRule->matchPlaylist->size())
               : 0;
}

void BreakthroughRunner::RoundEnd()
{
    MatchRunner::RoundEnd();
    auto* levels = dynamic_cast<BreakthroughMapRule*>(mapRule);
    // CheckLevel may end or leave the match (which disposes this runner): nothing is touched after it.
    if (levels != nullptr && levels->CheckLevel())
    {
        levels->LoadLevel();
    }
}

std::shared_ptr<MatchResult> BreakthroughRunner::CreateLocalResult()
{
    auto result = std::make_shared<MatchResult>();
    Actor* me = LocalPlayer();
    result->rowID = me != nullptr ? PlayerControl::GetRowID(*me) : 0;
    result->resultType =
        me != nullptr && me->isAlive() ? MatchResultType::Victory : MatchResultType::Defeated;
    if (GmMatchEndResult != kNoGmResult)
    {
        result->resultType = static_cast<MatchResultType>(GmMatchEndResult);
    }
    return result;
}

void BreakthroughRunner::MatchEnd()
{
    const bool forced = GmMatchEndResult != kNoGmResult;
    mMatchResult = CreateLocalResult();
    BattleManager::battleResult() = mMatchResult;
    const bool defeated = mMatchResult->resultType == MatchResultType::Defeated;
    const std::int32_t passed = forced ? LevelCount() : std::max(0, defeated ? roundNumber - 1 : roundNumber);
    mMatchResult->roundNum = passed;
    mMatchResult->totalRoundNum = LevelCount();

    auto ev = Events().Make(BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT);
    ev->intdata = passed;
    AddPveLog(*ev);
    auto* drops = dynamic_cast<BreakthroughDropRule*>(dropRule);
    ev->datas = std::vector<std::any>{
        drops != nullptr ? drops->eventDropVerifyDatas : std::shared_ptr<VerifyList>(),
        drops != nullptr ? drops->monsterDropVerifyDatas : std::shared_ptr<VerifyList>(),
        drops != nullptr ? drops->turntableDropItems : std::shared_ptr<ItemList>(), LocalPlayer()};
    Events().Publish(std::move(ev));
    MatchRunner::MatchEnd();
}

void BreakthroughRunner::MatchQuitParams(Quillmere::Core::EventData& ev)
{
    ev.longdatas = {isDifficulty ? 2 : 1, chapterCfg != nullptr ? chapterCfg->sort : 0};
}

void BreakthroughRunner::Dispose()
{
    MatchRunner::Dispose();
    chapterCfg = nullptr;
    isDifficulty = false;
    chapterID = 0;
    maxChapterId = 0;
    randomSeed = 0;
    winTotal = 0;
}

// ---- Over rule ----

void BreakthroughOverRule::Init(MatchRunner* runner)
{
    AbstractOverRule::Init(runner);
    doorOpen_ = BusSubscription(BattleContext::Current(),
                                BattleBus::Current().Register<>(BattleConst::MAP_BREAKTHROUGH_DOOR_OPEN,
                                                                [this] { HandlerDoorOpenEvent(); }));
    freezeFrame = 0.25f;
    slowMoEffect = 4.0f;
    slowMoSecond = 3.0f;
    if (const auto* chapter = GetRunner<BreakthroughRunner>())
    {
        isDifficulty = chapter->isDifficulty;
        maxChapterId = chapter->maxChapterId;
        chapterCfg = chapter->chapterCfg;
    }
}

void BreakthroughOverRule::HandlerDoorOpenEvent()
{
    CheckRoundEnd();
    if (Actor* me = BattleManager::mPlayer(); me != nullptr && me->isAlive())
    {
        me->Send("AbilityTriggerType.OnBreakthrough");
    }
}

bool BreakthroughOverRule::FirstClearDue() const
{
    if (chapterCfg == nullptr)
    {
        return false;
    }
    const std::int32_t loot =
        isDifficulty ? chapterCfg->firstPassLootIdHard : chapterCfg->firstPassLootIdNormal;
    const ChapterCfg* cleared = CfgMgr::GetChapterCfg(maxChapterId);
    return loot >= 1 && (cleared == nullptr || chapterCfg->sort > cleared->sort);
}

bool BreakthroughOverRule::EndCondition()
{
    if (match_ == nullptr || match_->mapRule == nullptr || !match_->mapRule->finallyLevel())
    {
        return false;
    }
    if (FirstClearDue())
    {
        ILootRolls* rolls = PveServices::Current().loot;
        const std::int32_t lootId =
            isDifficulty ? chapterCfg->firstPassLootIdHard : chapterCfg->firstPassLootIdNormal;
        const auto loot = rolls != nullptr ? rolls->GetLoot(lootId) : std::nullopt;
        if (!loot || loot->empty())
        {
            return true;
        }
        Actor* me = BattleManager::mPlayer();
        auto* drops = dynamic_cast<BreakthroughDropRule*>(match_->dropRule);
        auto& random = BattleContext::Current().Stream(BreakthroughDropRule::kLootScatterStream);
        for (const IntKeyValue& item : *loot)
        {
            FloatVector2 d = random.InsideUnitCircle();
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            d = length > 0.0f ? FloatVector2{d.x / length, d.y / length} : FloatVector2{1.0f, 0.0f};
            const auto distance = static_cast<float>(random.Range(1, 4));
            if (me != nullptr && drops != nullptr)
            {
                const FloatVector3 at = me->position();
                drops->DropItem({at.x + d.x * distance, at.y + d.y * distance, at.z}, item.key, item.value);
            }
        }
    }
    MatchServices::Current().View().PlayVictoryFlourish();
    return true;
}

void BreakthroughOverRule::Dispose()
{
    doorOpen_.Reset();
    chapterCfg = nullptr;
    isDifficulty = false;
    maxChapterId = 0;
    AbstractOverRule::Dispose();
}

// ---- Respawn rule ----

void BreakthroughRespawnRule::Init(MatchRunner* runner)
{
    AbstractRespawnRule::Init(runner);
    hasSpawn = false;
}

void BreakthroughRespawnRule::OnPlayerDeath(Actor& dead)
{
    AbstractRespawnRule::OnPlayerDeath(dead);
    if (&dead != BattleManager::mPlayer() || match_ == nullptr)
    {
        return;
    }
    if (hasSpawn)
    {
        if (match_->roundOverRule != nullptr)
        {
            match_->roundOverRule->DelayedEndRound(kDeathEndDelay);
        }
        return;
    }
    oldPropertys[dead.guid] = {Fixed::FromInt(HeroLevel(dead)), HeroExp(dead)};
    auto& scheduler = BattleContext::Current().Slot<BattleScheduler>();
    scheduler.Cancel(offer_);
    // The battle's scheduler ends this with the battle; the rule's flag covers a rule disposed earlier.
    offer_ = scheduler.DelayedCall(kOfferDelay,
                                   [this, alive = Alive()]
                                   {
                                       if (!*alive || BattleManager::world() == nullptr)
                                       {
                                           return;
                                       }
                                       BattleManager::instance()->Pause(false);
                                       MatchServices::Current().Dialogs().OpenRespawn(
                                           kCountDown,
                                           [this, alive](bool accepted)
                                           {
                                               if (*alive)
                                               {
                                                   RespawnUICallBack(accepted);
                                               }
                                           });
                                   });
}

void BreakthroughRespawnRule::RespawnUICallBack(bool accepted)
{
    if (BattleManager::world() == nullptr)
    {
        return;
    }
    BattleManager::instance()->Unpause();
    Actor* me = BattleManager::mPlayer();
    if (accepted && me != nullptr)
    {
        Respawn(*me);
    }
    else if (match_ != nullptr && match_->roundOverRule != nullptr)
    {
        match_->roundOverRule->DelayedEndRound(kRefusedEndDelay);
    }
}

FloatVector3 BreakthroughRespawnRule::GetPlayerSpawnPoint(const Actor& dead)
{
    return dead.position();
}

void BreakthroughRespawnRule::OnPlayerRespawn(Actor& player)
{
    AbstractRespawnRule::OnPlayerRespawn(player);
    if (const auto it = oldPropertys.find(player.guid); it != oldPropertys.end() && it->second.size() >= 2)
    {
        HeroLevel(player, it->second[0].ToInt());
        HeroFinalExp(player, it->second[1]);
    }
    MatchServices::Current().Heroes().ShowHeadBar(player, true);
    hasSpawn = true;
}

void BreakthroughRespawnRule::Dispose()
{
    if (BattleContext* battle = BattleContext::Bound())
    {
        battle->Slot<BattleScheduler>().Cancel(offer_);
    }
    offer_ = {};
    hasSpawn = false;
    AbstractRespawnRule::Dispose();
}

}  // namespace GamePlay::World
