#include "core/log/BDebug.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/BreakthroughMatch.h"
#include "battle/match/PveServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>

namespace GamePlay::World
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

// Records another holder (the lobby's copy of the result) still keeps are left to it.
void Release(std::shared_ptr<VerifyList>& list)
{
    if (list && list.use_count() == 1)
    {
        auto& pool = BattleContext::Current().Pool<VerifyInfo>();
        for (auto& record : *list)
        {
            if (record && record.use_count() == 1)
            {
                pool.Recycle(std::move(record));
            }
        }
        list->clear();
    }
    list.reset();
}

std::int32_t GoldOf(const VerifyList* list)
{
    std::int32_t gold = 0;
    if (list == nullptr)
    {
        return gold;
    }
    for (const auto& record : *list)
    {
        for (const auto& item : record->items)
        {
            gold += item->key == NumConst::GOLD_ITEM_ID ? item->value : 0;
        }
    }
    return gold;
}

std::int32_t At(const dm::tables::IntArray& values, std::int32_t index)
{
    return values && index >= 0 && static_cast<std::size_t>(index) < values->size()
               ? (*values)[static_cast<std::size_t>(index)]
               : 0;
}

std::vector<std::int32_t> Or(const dm::tables::IntArray& values)
{
    return values ? *values : std::vector<std::int32_t>{};
}

}  // namespace

// ---- Drop rule ----

void BreakthroughDropRule::Init(MatchRunner* runner)
{
    AbstractDropRule::Init(runner);
    dropCfg = CfgMgr::GetDropCfg(kItemDropId);
    if (dropCfg == nullptr)
    {
        throw MatchSetupError("the item look row " + std::to_string(kItemDropId) +
                              " of the table \"Drop\" is missing");
    }
    if (ILootRolls* rolls = PveServices::Current().loot)
    {
        const auto* chapter = GetRunner<BreakthroughRunner>();
        rolls->Initialize(chapter != nullptr ? chapter->randomSeed : 0);
    }
    monsterDropDatas = std::make_shared<VerifyList>();
    monsterDropVerifyDatas = std::make_shared<VerifyList>();
    eventDropVerifyDatas = std::make_shared<VerifyList>();
    turntableDropItems = std::make_shared<ItemList>();
    BattleContext& battle = BattleContext::Current();
    BattleBus& bus = BattleBus::Current();
    handlers_.emplace_back(
        battle, bus.Register<>(BattleConst::MAP_BREAKTHROUGH_DOOR_OPEN, [this] { HandlerOpenDoorEvent(); }));
    handlers_.emplace_back(
        battle, bus.Register<>(BattleConst::BREAKTHROUGH_MATCH_RUNNER_START, [this] { RefreshGold(); }));
    handlers_.emplace_back(battle, bus.Register<Actor*>(BattleConst::MONSTER_DEATH,
                                                        [this](Actor* m) { HandlerMonsterDeathEvent(m); }));
    handlers_.emplace_back(battle, bus.Register<std::int32_t, std::int32_t, std::int32_t>(
                                       BattleConst::MAP_ENCOUNT_REWARD,
                                       [this](std::int32_t table, std::int32_t item, std::int32_t count)
                                       { HandlerMapEventRewardEvent(table, item, count); }));
    handlers_.emplace_back(
        battle, bus.Register<IntKeyValue>(BattleConst::TURNABLE_ENCOUNT_REWARD,
                                          [this](IntKeyValue item) { HandlerTurnableRewardEvent(item); }));
}

Entity* BreakthroughDropRule::DropItem(FloatVector3 position, std::int32_t itemId, std::int32_t count)
{
    Entity* c = dropCfg != nullptr ? Drop(*dropCfg, position) : nullptr;
    if (ICollectables* maker = MatchServices::Current().collectables; c != nullptr && maker != nullptr)
    {
        maker->SetItem(*c, itemId, count);
    }
    KeepLying(c);
    return c;
}

std::size_t BreakthroughDropRule::LyingLoot() const
{
    return static_cast<std::size_t>(
        std::count_if(lyingLoot_.begin(), lyingLoot_.end(), [](const Entity* e) { return e->enable; }));
}

void BreakthroughDropRule::KeepLying(Entity* loot)
{
    if (loot == nullptr)
    {
        return;
    }
    lyingLoot_.push_back(loot);
    if (lyingLoot_.size() <= mostLyingLoot)
    {
        return;
    }
    // Pickups already gone (flown to the hero, recycled) leave first; items are never made again in
    // the same slot, so a listed one that is enabled is still the one dropped.
    std::erase_if(lyingLoot_, [](const Entity* e) { return !e->enable; });
    while (lyingLoot_.size() > mostLyingLoot)
    {
        Entity* oldest = lyingLoot_.front();
        lyingLoot_.pop_front();
        if (collectableds)
        {
            std::erase(*collectableds, oldest);
        }
        oldest->Dispose();
    }
}

void BreakthroughDropRule::HandlerMonsterDeathEvent(Actor* monster)
{
    if (monster == nullptr || !monsterDropDatas)
    {
        return;
    }
    MatchServices& services = MatchServices::Current();
    const MonsterMapCfg* row = services.monsterMapOf ? services.monsterMapOf(*monster) : nullptr;
    BattleContext& battle = BattleContext::Current();
    std::shared_ptr<VerifyInfo> record = battle.Pool<VerifyInfo>().GetObj();
    record->VerifyId = row != nullptr ? row->ID : 0;
    ILootRolls* rolls = PveServices::Current().loot;
    if (row != nullptr && row->lootId && rolls != nullptr)
    {
        const FloatVector3 at = monster->position();
        for (const std::int32_t lootId : *row->lootId)
        {
            const auto loot = rolls->GetLoot(lootId);
            // A roll of nothing ends this monster's loot.
            if (!loot)
            {
                break;
            }
            const auto n = static_cast<std::int32_t>(loot->size());
            for (const IntKeyValue& item : *loot)
            {
                auto pair = battle.Pool<Quillmere::Core::IntIntKeyValue>().GetObj();
                pair->key = item.key;
                pair->value = item.value;
                record->items.push_back(std::move(pair));
                Entity* c = dropCfg != nullptr
                                ? RandomDrop(FloatVector2{at.x, at.y}, *dropCfg, std::max(1, n / 2), n + 4)
                                : nullptr;
                if (ICollectables* maker = services.collectables; c != nullptr && maker != nullptr)
                {
                    maker->SetItem(*c, item.key, item.value);
                }
                KeepLying(c);
            }
        }
    }
    monsterDropDatas->push_back(std::move(record));
    collectabledItemExp += MonsterDropExp(monster);
}

void BreakthroughDropRule::HandlerOpenDoorEvent()
{
    if (match_ == nullptr || !monsterDropDatas)
    {
        return;
    }
    if (match_->mapRule != nullptr && !match_->mapRule->finallyLevel())
    {
        AllCollectablesFlyToMe();
    }
    if (!monsterDropDatas->empty())
    {
        MatchServices::Current().Dialogs().OpenDropParts(*monsterDropDatas);
    }
    for (auto& record : *monsterDropDatas)
    {
        monsterDropVerifyDatas->push_back(std::move(record));
    }
    monsterDropDatas->clear();
    RefreshGold();
    PickupItemExp();
}

void BreakthroughDropRule::HandlerMapEventRewardEvent(std::int32_t tableId, std::int32_t itemId,
                                                      std::int32_t count)
{
    if (!eventDropVerifyDatas)
    {
        return;
    }
    BattleContext& battle = BattleContext::Current();
    std::shared_ptr<VerifyInfo> record = battle.Pool<VerifyInfo>().GetObj();
    record->VerifyId = tableId;
    auto pair = battle.Pool<Quillmere::Core::IntIntKeyValue>().GetObj();
    pair->key = itemId;
    pair->value = count;
    record->items.push_back(std::move(pair));
    eventDropVerifyDatas->push_back(std::move(record));
    RefreshGold();
}

void BreakthroughDropRule::HandlerTurnableRewardEvent(IntKeyValue item)
{
    if (turntableDropItems)
    {
        turntableDropItems->push_back(item);
        RefreshGold();
    }
}

std::int32_t BreakthroughDropRule::CalculatePickupGoldCont() const
{
    std::int32_t gold = GoldOf(monsterDropVerifyDatas.get()) + GoldOf(eventDropVerifyDatas.get());
    if (turntableDropItems)
    {
        for (const IntKeyValue& item : *turntableDropItems)
        {
            gold += item.key == NumConst::GOLD_ITEM_ID ? item.value : 0;
        }
    }
    return gold;
}

void BreakthroughDropRule::RefreshGold()
{
    BattleBus::Current().Send<std::int32_t>(BattleConst::EVENT_PICKUP_GOLD_REFRESH,
                                            CalculatePickupGoldCont());
}

void BreakthroughDropRule::Dispose()
{
    handlers_.clear();
    Release(monsterDropDatas);
    Release(monsterDropVerifyDatas);
    Release(eventDropVerifyDatas);
    turntableDropItems.reset();
    if (ILootRolls* rolls = PveServices::Current().loot)
    {
        rolls->Dispose();
    }
    dropCfg = nullptr;
    lyingLoot_.clear();
    AbstractDropRule::Dispose();
}

// ---- Upgrade rule ----

void BreakthroughUpgradeRule::Init(MatchRunner* runner)
{
    PveUpgradeRule::Init(runner);
    showTurnNUm = 0;
}

void BreakthroughUpgradeRule::OnStart()
{
    AbstractUpgradeRule::OnStart();
    applyroundendturnable = false;
}

void BreakthroughUpgradeRule::OnUpgraded(Actor& player, std::int32_t jump, std::int32_t targetLevel)
{
    AbstractUpgradeRule::OnUpgraded(player, jump, targetLevel);
    if (jump <= 0)
    {
        roundComplete = false;
        CheckTurnable();
    }
}

void BreakthroughUpgradeRule::UpgradePowerup(std::int32_t count)
{
    upgradecount += count;
    if (upgradecount > 0)
    {
        roundComplete = false;
        BattleContext::Current().Slot<BattleScheduler>().StartTask(DelayCalculatePowerup());
    }
}

void BreakthroughUpgradeRule::OfferAt(std::int32_t index)
{
    if (!OfferPowerup(upgradeMapEvent, index))
    {
        // Without an offer nothing would complete and the hero would wait at the door for ever.
        BDebug::LogError("BreakthroughUpgradeRule: no MapEvent row offers the powerup of level index " +
                         std::to_string(index) + "; the offer is skipped");
        BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_WaitMapEventComlete());
    }
}

void BreakthroughUpgradeRule::HandlerMapEventCompleteEvent()
{
    BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_WaitMapEventComlete());
}

dm::engine::loop::Routine BreakthroughUpgradeRule::IE_WaitMapEventComlete()
{
    const auto alive = Alive();
    co_await dm::engine::loop::WaitFrame();
    if (!*alive || PveServices::Current().MapEvents().CurrentEvent() != nullptr)
    {
        co_return;
    }
    if (upgradecount > 0)
    {
        CalculatePowerup(upgradecount);
    }
    else if (!applyroundendturnable)
    {
        CheckTurnable();
    }
    else if (!roundComplete)
    {
        // The level's wheel was offered before this level-up: nothing is pending any more, and a hero
        // at the door must not wait there for ever.
        roundComplete = true;
        if (auto* map = match_ != nullptr ? dynamic_cast<BreakthroughMapRule*>(match_->mapRule) : nullptr)
        {
            map->HandlerMapEventComEvent();
        }
    }
}

void BreakthroughUpgradeRule::CheckTurnable()
{
    applyroundendturnable = true;
    const auto* chapter = GetRunner<BreakthroughRunner>();
    const ChapterCfg* row = chapter != nullptr ? chapter->chapterCfg : nullptr;
    if (row == nullptr || match_ == nullptr)
    {
        TurnableEndCall(false);
        return;
    }
    const std::int32_t p = match_->mapRule != nullptr ? match_->mapRule->currentLevelIndex - 1 : 0;
    const bool skip =
        BattleManager::instance()->IsState(BattleState::WaitEnd) || showTurnNUm >= row->turntableLimit;
    PveServices::Current().MapEvents().Turntable(skip, static_cast<float>(At(row->turntableProbability, p)),
                                                 static_cast<float>(At(row->bigTurntableProbability, p)),
                                                 Or(row->fillRewardID), Or(row->fillRewardNum),
                                                 Or(row->smallTurntableRight), Or(row->bigTurntableRight),
                                                 [this, alive = Alive()](bool shown)
                                                 {
                                                     if (*alive)
                                                     {
                                                         TurnableEndCall(shown);
                                                     }
                                                 });
}

void BreakthroughUpgradeRule::TurnableEndCall(bool shown)
{
    roundComplete = true;
    if (shown)
    {
        showTurnNUm += 1;
    }
}

}  // namespace GamePlay::World
