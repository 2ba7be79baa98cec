/*
 * Keeps one statistics record per round for a hero and adds them up on request. Binding the hero
 * selects round 1, and each round-start event then moves cur_record to the announced round,
 * creating its record if needed. The map finds a record by round and the list fixes the order for
 * summing, both pointing at the same pooled objects. Dispose returns those objects to the pool and
 * takes the handler off the bus.
 */
#include "battle/player/MatchRecordMgr.h"

#include "core/events/EventsManager.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/Player.h"
#include "battle/world/BattleEngine.h"

namespace GamePlay
{

// The hero; inside a hero component "Player" names the component's own lookup.
using Hero = ::GamePlay::Player;

namespace
{

// Subscribing and unsubscribing both build their handler here, so the two calls name the same
// method on the same object.
Quillmere::Core::EventsManager::EventHandler RoundStart(MatchRecordMgr* self)
{
    return Quillmere::Core::EventsManager::EventHandler::Bind<&MatchRecordMgr::HandlerMatchRoundStartEvent>(
        self);
}

}  // namespace

MatchRecordMgr::MatchRecordMgr()
{
    recordlist.reserve(3);
}

void MatchRecordMgr::Init(IGameobject* igo)
{
    PlayerComponent::Init(igo);
    // Only the battle that owns the process's core bus may subscribe to it; others are told by their
    // runner through HandlerMatchRoundStartEvent.
    World::BattleEngine* engine = BattleContext::Current().FindSlot<World::BattleEngine>();
    // The flag stops a repeated Init from subscribing twice and tells Dispose whether there is
    // anything to undo.
    if (engine != nullptr && engine->coreBus && !subscribed_)
    {
        Quillmere::Core::EventsManager::Subscrib(BattleConst::MATCH_ROUND_START, RoundStart(this));
        subscribed_ = true;
    }
}

void MatchRecordMgr::BindPlayer(Actor* player)
{
    PlayerComponent::BindPlayer(player);
    cur_record = GetRoundData(1);
}

std::int64_t MatchRecordMgr::RowId() const
{
    return m_player_ != nullptr ? m_player_->guid : 0;
}

MatchRecordMgr::Record MatchRecordMgr::CreatScore()
{
    Record record = BattleContext::Current().Pool<PlayerBattleRecordData>().GetObj();
    record->rowID(RowId());
    return record;
}

MatchRecordMgr::Record MatchRecordMgr::GetRoundData(std::int32_t round)
{
    if (const auto it = recorddic.find(round); it != recorddic.end())
    {
        return it->second;
    }
    Record record = CreatScore();
    // Map and list must grow together: a record missing from the list would be left out of the
    // total and never recycled.
    recorddic[round] = record;
    recordlist.push_back(record);
    return record;
}

void MatchRecordMgr::HandlerMatchRoundStartEvent(Quillmere::Core::EventData& data)
{
    cur_record = GetRoundData(data.intdata);
}

MatchRecordMgr::Record MatchRecordMgr::TotalData()
{
    if (!_totalData)
    {
        _totalData = CreatScore();
    }
    // Clearing first keeps repeated calls from piling up: rounds of 2 and 3 give 5 every time, not
    // 5 and then 10.
    _totalData->Cleanup();
    _totalData->rowID(RowId());
    for (const Record& r : recordlist)
    {
        _totalData->AddAll(*r);
    }
    return _totalData;
}

void MatchRecordMgr::SetKiller(Hero* player, DamegeSource type)
{
    killer = player;
    killerType_ = type;
}

void MatchRecordMgr::Dispose()
{
    auto& pool = BattleContext::Current().Pool<PlayerBattleRecordData>();
    // Only the list is walked, because the map shares its records and going through both would
    // recycle each one twice.
    for (Record& r : recordlist)
    {
        pool.Recycle(std::move(r));
    }
    recordlist.clear();
    recorddic.clear();
    if (_totalData)
    {
        pool.Recycle(std::move(_totalData));
    }
    _totalData = nullptr;
    cur_record = nullptr;
    killer = nullptr;
    if (subscribed_)
    {
        Quillmere::Core::EventsManager::UnSubscrib(BattleConst::MATCH_ROUND_START, RoundStart(this));
        subscribed_ = false;
    }
    PlayerComponent::Dispose();
}

}  // namespace GamePlay
