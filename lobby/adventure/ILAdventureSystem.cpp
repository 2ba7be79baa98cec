/*
 * Keeps the adventure's server records in memory and works out prices, counts and states from
 * them. InitAllInfo stores a full answer and opens the gate isOpen, after which SecondUpdate
 * watches the refresh time and the selected event's finish time. The tick closes that gate when it
 * asks for a new full read, and the next InitAllInfo opens it again. Hero lists are shared
 * pointers, so an edit of the current selection also reaches the map it was taken from.
 */
#include "lobby/adventure/ILAdventureSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/adventure/ILAdventureMsg.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILGlobleDefine.h"
#include "lobby/base/define/ILRequest.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;
using Quillmere::Define::ILGlobleDefine;

// The selection starts as an empty list rather than null because RemoveOneNowCharacterId
// dereferences it unchecked; Destroy and SetNowCharacterIds keep it non-null too.
ILAdventureSystem::ILAdventureSystem()
    : nowCharacterIds(std::make_shared<std::vector<std::int64_t>>()),
      tick_(Quillmere::Core::Action::Bind<&ILAdventureSystem::SecondUpdate>(this))
{
}

void ILAdventureSystem::Init()
{
    ILModuleSystem::Init();
    dailyMaxCount = ILConstCfg::dailyMaxAdventureNum();
    useMaxFreeCount = ILConstCfg::dailyFreeAdventureNum();
    singleCharacterBuf = ILConstCfg::charaterStarAwardRate();
    updateEventCost = ILConstCfg::diamondCostForOnceRefreshAdventure();
    buyAdventureCountCost =
        ILConstCfg::diamondCostForBuyFreeAdventure().value_or(std::vector<std::int32_t>{});
    ILAdventureMsg::Init();
    SecondTicker::AddHandler(tick_);
    const ILItemCfg* diamond = ILCfgMgr::GetILItemCfg(ILGlobleDefine::DIAMOND_ITEM_ID);
    costImage = diamond != nullptr ? diamond->icon : std::string();
    InitTimeCost();
    isOpen = false;
    requested_ = false;
    lastFullRequest_ = 0;
    resendMs_ = kMinResendMs;
}

void ILAdventureSystem::InitTimeCost()
{
    timeCosts.clear();
    const auto& table = ILConstCfg::diamondCostListForAdventureCompleteImmediately();
    if (!table)
    {
        return;
    }
    // Read from the last row to the first because GetNeedDiamondForTime takes the highest
    // threshold first; the table's rows therefore have to rise. A row {60, 120} becomes a
    // threshold of 3,600,000 ms and a step of 120,000 ms.
    for (auto it = table->rbegin(); it != table->rend(); ++it)
    {
        if (!it->has_value() || (*it)->size() < 2 || (**it)[1] <= 0)
        {
            // A step of 0 would divide by zero: the bracket is left out, named.
            BDebug::LogError("adventure: a finish-now bracket needs a threshold and a positive step");
            continue;
        }
        TimeCost cost;
        cost.minute = static_cast<std::int64_t>(static_cast<float>((**it)[0]) * 60000.0F);
        cost.second = static_cast<std::int64_t>(static_cast<float>((**it)[1]) * 1000.0F);
        timeCosts.push_back(cost);
    }
}

void ILAdventureSystem::Destroy()
{
    SecondTicker::RemoveHandler(tick_);
    adventureEventInfoDic.clear();
    adventureEventInfoList.clear();
    characterIdsInMapDList.clear();
    timeCosts.clear();
    // A new list instead of clear(): a holder of the old shared pointer keeps its heroes, and the
    // selection is still not null.
    nowCharacterIds = std::make_shared<std::vector<std::int64_t>>();
    adventureInfo.reset();
    ILAdventureMsg::Destroy();
    buyAdventureCountCost.clear();
    isOpen = false;
    requested_ = false;
    nowSelectMapTime = 0;
    nextRefreshTime = 0;
    useBuyCount = 0;
    useFreeCount = 0;
    ILModuleSystem::Destroy();
}

bool ILAdventureSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& /*extra*/)
{
    if (jumpParam.size() > 1 && jumpParam[1] == 0)
    {
        WindowManager::OpenWindow(std::string(UINAME));
    }
    return true;
}

void ILAdventureSystem::InitAllInfo(const AccountRecord* res, const std::vector<EventRecord>& dataList)
{
    InitAdventure(res);
    InitAdventureEvent(dataList);
    isOpen = true;
    requested_ = false;
    // InitAdventure must have run, as the time comes from its record; a null res leaves the
    // earlier record in use. Without a record the sum is 1000, which lies in the past and
    // lengthens the wait below: 5 s becomes 10, 20, 40, then 60 s.
    nextRefreshTime = (adventureInfo ? adventureInfo->NextRefreshTime() : 0) + 1000;
    // A refresh time that is already past again keeps the re-reads apart, longer each time.
    if (nextRefreshTime <= TimeTool::ServerMillisec())
    {
        resendMs_ = std::min(resendMs_ * 2, kMaxResendMs);
    }
    else
    {
        resendMs_ = kMinResendMs;
    }
}

void ILAdventureSystem::InitAdventure(const AccountRecord* res)
{
    if (res == nullptr)
    {
        return;
    }
    adventureInfo = CopyRecord(*res);
    // With 3 free tries and 1 remaining this gives 2 used, so useFreeCount stays below
    // useMaxFreeCount exactly while the server reports a remaining count above 0.
    useFreeCount = useMaxFreeCount - res->RemainAdventureNum();
    useBuyCount = res->PurchasedAdventureNum();
}

void ILAdventureSystem::InitSingleAdventureEvent(const EventRecord* data)
{
    if (data == nullptr)
    {
        return;
    }
    const std::int32_t mapId = data->AdventureMapId();
    // Creates the slot for a map seen for the first time; adding the id to adventureEventInfoList
    // below keeps each listed id present here, which the at() in GetAllCharacterIds needs.
    MapEvent& slot = adventureEventInfoDic[mapId];
    slot.record = CopyRecord(*data);
    // A fresh list is made, so a selection taken from the earlier record is cut loose from the map
    // and has to be fetched again.
    slot.heroes =
        std::make_shared<std::vector<std::int64_t>>(data->CharaterIds().begin(), data->CharaterIds().end());
    if (std::find(adventureEventInfoList.begin(), adventureEventInfoList.end(), mapId) ==
        adventureEventInfoList.end())
    {
        adventureEventInfoList.push_back(mapId);
    }
}

void ILAdventureSystem::InitAdventureEvent(const std::vector<EventRecord>& dataList)
{
    for (const auto& record : dataList)
    {
        InitSingleAdventureEvent(&record);
    }
}

const ILAdventureSystem::EventRecord* ILAdventureSystem::GetRoleAdventureEventInfoByMapId(
    std::int32_t mapId) const
{
    const auto it = adventureEventInfoDic.find(mapId);
    return it == adventureEventInfoDic.end() ? nullptr : &it->second.record;
}

ILAdventureSystem::HeroList ILAdventureSystem::GetCharacterIdsInMap(std::int32_t mapId) const
{
    const auto it = adventureEventInfoDic.find(mapId);
    return it == adventureEventInfoDic.end() ? nullptr : it->second.heroes;
}

void ILAdventureSystem::SetCharacterIdsInMap(std::int32_t mapId, std::vector<std::int64_t> ids)
{
    if (const auto it = adventureEventInfoDic.find(mapId); it != adventureEventInfoDic.end())
    {
        it->second.heroes = std::make_shared<std::vector<std::int64_t>>(std::move(ids));
    }
}

const std::vector<std::int64_t>& ILAdventureSystem::GetAllCharacterIds()
{
    // The returned reference points at this member, which the next call refills; a caller that
    // keeps the ids must copy them.
    characterIdsInMapDList.clear();
    for (const std::int32_t mapId : adventureEventInfoList)
    {
        const MapEvent& slot = adventureEventInfoDic.at(mapId);
        if (slot.record.FinishTime() != 0 && slot.heroes)
        {
            characterIdsInMapDList.insert(characterIdsInMapDList.end(), slot.heroes->begin(),
                                          slot.heroes->end());
        }
    }
    return characterIdsInMapDList;
}

std::int32_t ILAdventureSystem::GetMapUnlockCharacterNum(std::int32_t mapId) const
{
    if (!adventureInfo)
    {
        return 0;
    }
    const auto& maps = adventureInfo->UnlockMapIds();
    const auto& nums = adventureInfo->UnlockDispatchCharacterNums();
    const auto it = std::find(maps.begin(), maps.end(), mapId);
    if (it == maps.end())
    {
        return 0;
    }
    // The two lists are parallel. With maps {1, 2} and numbers {3}, map 2 sits at index 1, past
    // the end, and gets 0.
    const auto index = static_cast<std::size_t>(it - maps.begin());
    return index < nums.size() ? nums[index] : 0;
}

ILAdventureSystem::HeroList ILAdventureSystem::RemoveOneNowCharacterId(std::int64_t characterId)
{
    if (const auto it = std::find(nowCharacterIds->begin(), nowCharacterIds->end(), characterId);
        it != nowCharacterIds->end())
    {
        nowCharacterIds->erase(it);
    }
    return nowCharacterIds;
}

std::int32_t ILAdventureSystem::GetBuyAdventureCountCost() const
{
    // 0 tells the window that an event can be started without buying a try. Otherwise the price
    // follows the purchases made and stays at the last entry: with {10, 20, 30} and 5 purchases
    // the index is clamped to 2, giving 30.
    if (useFreeCount < useMaxFreeCount || buyAdventureCountCost.empty())
    {
        return 0;
    }
    const auto last = static_cast<std::int32_t>(buyAdventureCountCost.size()) - 1;
    return buyAdventureCountCost[static_cast<std::size_t>(std::clamp(useBuyCount, 0, last))];
}

bool ILAdventureSystem::IsCanBuyCount() const
{
    return useFreeCount + useBuyCount < dailyMaxCount;
}

std::int32_t ILAdventureSystem::GetNeedDiamondForTime(std::int64_t eventFinishTime) const
{
    std::int64_t remaining = eventFinishTime + 1000 - TimeTool::ServerMillisec();
    std::int32_t sum = 0;
    for (const TimeCost& cost : timeCosts)
    {
        // Brackets come highest first, and each charges for the time above its threshold, rounded
        // up, then passes the rest down. With thresholds of 60 and 0 minutes and steps of 120 and
        // 60 seconds, 90 minutes cost 15 for the upper 30 minutes plus 60 for the rest, 75 in
        // total.
        if (remaining >= cost.minute && cost.second > 0)
        {
            const std::int64_t span = remaining - cost.minute;
            sum += static_cast<std::int32_t>((span + cost.second - 1) / cost.second);
            remaining = cost.minute;
        }
    }
    return sum;
}

AdventureState ILAdventureSystem::StateOf(const EventRecord& record, std::int64_t now)
{
    if (record.FinishTime() == 0)
    {
        return AdventureState::NotStart;
    }
    // A finish time equal to now already counts as Complete.
    return record.FinishTime() > now ? AdventureState::Ing : AdventureState::Complete;
}

bool ILAdventureSystem::IsHaveRedPoint() const
{
    const std::int64_t now = TimeTool::ServerMillisec();
    return std::any_of(adventureEventInfoDic.begin(), adventureEventInfoDic.end(),
                       [now](const auto& entry)
                       { return StateOf(entry.second.record, now) == AdventureState::Complete; });
}

void ILAdventureSystem::SecondUpdate()
{
    const std::int64_t now = TimeTool::ServerMillisec();
    if (!isOpen)
    {
        // A re-read whose answer never came is asked again, no sooner than the back-off allows.
        if (requested_ && (now < lastFullRequest_ || now - lastFullRequest_ >= kMaxResendMs))
        {
            isOpen = true;
        }
        else
        {
            return;
        }
    }
    refreshTime = nextRefreshTime - now;
    if (refreshTime <= 0)
    {
        // The test now < lastFullRequest_ covers a server clock that stepped back, which would
        // otherwise hold the request until the clock caught up.
        const bool due =
            lastFullRequest_ == 0 || now < lastFullRequest_ || now - lastFullRequest_ >= resendMs_;
        if (due)
        {
            if (lastFullRequest_ != 0 && resendMs_ > kMinResendMs)
            {
                BDebug::LogWarning(
                    "adventure: the server's refresh time lies in the past; asking again after " +
                    std::to_string(resendMs_ / 1000) + " s");
            }
            isOpen = false;
            requested_ = true;
            lastFullRequest_ = now;
            ILAdventureMsg::SendRoleAllAdventureRequest();
        }
    }
    if (nowSelectMapTime != 0)
    {
        selectMapTime = nowSelectMapTime - now;
        if (selectMapTime <= 0)
        {
            EventsManager::Publish(ILEventDefine::ADVENTURE_UPDATE);
            // Cleared after the event, not before: a redraw of ILAdventureUI sets nowSelectMapTime
            // to the passed finish time again, and clearing it first would announce the same
            // finish on each following tick.
            nowSelectMapTime = 0;
        }
    }
}

}  // namespace Quillmere::UI
