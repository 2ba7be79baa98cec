/*
 * Keeps the raid's last answered counters and asks for them again after the reset. An info answer
 * fills everything and arms one timer; when that fires, a new info request goes out and its answer
 * arms the next. The smaller setters serve the buy, finish and mop-up answers, which carry only
 * part of the state. Starting a battle is left to a starter function registered from outside.
 */
#include "lobby/treasures/ILTreasureRaidSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/treasures/ILTreasureRaidMsg.h"

#include "generated/protocol/progression.dm.h"

#include <limits>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

Quillmere::Core::Action RefreshAction(ILTreasureRaidSystem* system)
{
    return Quillmere::Core::Action::Bind<&ILTreasureRaidSystem::HandlerNextRefrshTime>(system);
}

}  // namespace

void ILTreasureRaidSystem::Init()
{
    ILModuleSystem::Init();
    raidData = {};
    received_ = false;
}

void ILTreasureRaidSystem::Destroy()
{
    // The ticker holds a binding to this object, so it is removed before teardown.
    TimeStampTicker::RemoveHandler(RefreshAction(this));
    raidData = {};
    received_ = false;
    ILModuleSystem::Destroy();
}

void ILTreasureRaidSystem::ReciveRaidData(
    const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneInfoResponse& answer)
{
    ReciveRaidTimes(answer.FightTimes(), answer.BuyTimes(), answer.BuyDiamonds());
    ReciveRaidDamage(answer.MaxDamage(), answer.LastFightDamage());
    raidData.nextRefreshTime = answer.NextResetTime();
    received_ = true;
    // Any earlier timer goes first, so repeated info answers leave one pending request, not
    // several.
    TimeStampTicker::RemoveHandler(RefreshAction(this));
    // Guards the sum below against overflow. A reset at 10000 arms the timer for 12000; when the
    // server clock is already there, no timer is armed and RefreshIfStale does the asking.
    if (answer.NextResetTime() <= std::numeric_limits<std::int64_t>::max() - kResetDelayMs)
    {
        const std::int64_t at = answer.NextResetTime() + kResetDelayMs;
        if (Drakmoor2::Tools::TimeTool::ServerMillisec() < at)
        {
            TimeStampTicker::AddHandler(at, RefreshAction(this));
        }
    }
    EventsManager::Publish(RaidEvents::UPDATE_TREASURE_RAID_DATA);
}

void ILTreasureRaidSystem::ReciveRaidTimes(std::int32_t fights, std::int32_t buyTimes,
                                           std::int32_t buyDiamonds)
{
    ReciveRaidFightTimes(fights);
    raidData.buyTimes = buyTimes;
    raidData.buyDiamonds = buyDiamonds;
}

void ILTreasureRaidSystem::ReciveRaidDamage(std::int64_t best, std::int64_t last)
{
    raidData.historyMaxDamage = best;
    raidData.lastDamage = last;
}

// Every answer that carries a fight count ends here, so the badge hears of each one.
void ILTreasureRaidSystem::ReciveRaidFightTimes(std::int32_t fights)
{
    raidData.fightTimes = fights;
    EventsManager::Publish(RaidEvents::UPDATE_TREASURE_ZONE_FIGHT_NUM);
}

void ILTreasureRaidSystem::HandlerNextRefrshTime()
{
    ILTreasureRaidMsg::SendTreasureZoneInfoRequest();
}

bool ILTreasureRaidSystem::RefreshIfStale()
{
    // Before the first answer nextRefreshTime is still 0 and would look long past, so received_ is
    // tested first.
    if (!received_ || raidData.nextRefreshTime > std::numeric_limits<std::int64_t>::max() - kResetDelayMs ||
        Drakmoor2::Tools::TimeTool::ServerMillisec() < raidData.nextRefreshTime + kResetDelayMs)
    {
        return false;
    }
    ILTreasureRaidMsg::SendTreasureZoneInfoRequest();
    return true;
}

void ILTreasureRaidSystem::StartFight(
    const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFightResponse& answer)
{
    if (!fightStarter_)
    {
        BDebug::LogError("treasure raid: a fight answer arrived with no battle road to start it");
        return;
    }
    fightStarter_(answer);
}

bool ILTreasureRaidSystem::LocateTo(const std::vector<int>& jumpParam,
                                    const std::vector<std::any>& /*extraParam*/)
{
    if (!jumpParam.empty() && jumpParam[0] == kModuleId)
    {
        WindowManager::OpenWindow("TreasureRaid/ILTreasureRaidUI", {}, -1, false, false);
    }
    return true;
}

}  // namespace Quillmere::UI
