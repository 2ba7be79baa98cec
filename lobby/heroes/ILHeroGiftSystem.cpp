/*
 * Keeps the current hero-trial offers and opens the dialogs that present them. A list arrives as a
 * push through HandlerHeroGiftMsg or as the answer to ILHeroGiftMsg; both end in ReciveHeroGift,
 * which rebuilds the offers, publishes the change and schedules the next request. Offer records
 * are pooled, so a pointer from GetHeroGift describes its offer only until the next list arrives.
 * The skill records come from the table alone and last from Init to Destroy.
 */
#include "lobby/heroes/ILHeroGiftSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "net/connection/ILGameNetwork.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tables/ILMapFind.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroGiftMsg.h"
#include "lobby/heroes/ILHeroNeighbours.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>
#include <limits>

namespace Quillmere::UI
{

namespace
{

// Adding and removing the timer both build their action here, from the same method and object, so
// no handle to the pending timer has to be stored.
Quillmere::Core::Action RefreshAction(ILHeroGiftSystem* system)
{
    return Quillmere::Core::Action::Bind<&ILHeroGiftSystem::HandlerNextRefrshTime>(system);
}

}  // namespace

ILHeroGiftSystem::ILHeroGiftSystem()
{
    heroTrials.reserve(4);
}

void ILHeroGiftSystem::Init()
{
    ILModuleSystem::Init();
    // The handler captures this, so it must not outlive the system; RemoveEvent, called first in
    // Destroy, unregisters it.
    ILGameNetwork::RegisterMsg(ILMessageID::GCxGetAllRoleHeroTrialResponse,
                               [this](const Drakmoor2::Network::NetworkMessage& message)
                               { HandlerHeroGiftMsg(message); });
    for (const ILHeroTrialCfg* row : ILCfgMgr::GetILHeroTrialCfgList())
    {
        ILHeroTrilaSkill& skill = heroTrialSkills[row->ID];
        skill.SetContent(*row);
    }
}

void ILHeroGiftSystem::Destroy()
{
    RemoveEvent();
    heroTrialSkills.clear();
    // The records go back to the free list while records_ goes on owning them, so offers received
    // after another Init can reuse them.
    RecycleDatas();
    ILModuleSystem::Destroy();
}

bool ILHeroGiftSystem::LocateTo(const std::vector<int>& jumpParam,
                                const std::vector<std::any>& /*extraParam*/)
{
    BDebug::LogError("ILHeroGiftSystem: no jump leads here (jump " +
                     std::to_string(jumpParam.empty() ? 0 : jumpParam.front()) + ")");
    return false;
}

void ILHeroGiftSystem::HandlerHeroGiftMsg(const Drakmoor2::Network::NetworkMessage& message)
{
    if (const auto* reply = ILGameNetwork::PushBody<Msg::GCxGetAllRoleHeroTrialResponse>(message))
    {
        ReciveHeroGift(*reply);
    }
}

ILHeroGiftlData* ILHeroGiftSystem::TakeRecord()
{
    // The record freed last is handed out first, and a new one is made only when none is free.
    // records_ holds pointers, so its growth never moves a record that heroTrials or free_ refers
    // to.
    if (!free_.empty())
    {
        ILHeroGiftlData* record = free_.back();
        free_.pop_back();
        return record;
    }
    return records_.emplace_back(std::make_unique<ILHeroGiftlData>()).get();
}

void ILHeroGiftSystem::RecycleDatas()
{
    for (ILHeroGiftlData* record : heroTrials)
    {
        record->Cleanup();
        free_.push_back(record);
    }
    heroTrials.clear();
}

void ILHeroGiftSystem::ReciveHeroGift(const GCxGetAllRoleHeroTrialResponse& reply)
{
    // Recycling comes first so that the new list can draw on the records of the old one.
    RecycleDatas();
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    for (const Msg::SubRoleHeroTrial& offer : reply.SubRoleHeroTrialList())
    {
        ILHeroGiftlData* record = TakeRecord();
        record->HeroTrialId = offer.HeroTrialId();
        record->FinishTimeStamp = offer.FinishTimeStamp();
        record->CommodityId = offer.CommodityId();
        // Init looks up the rows by HeroTrialId, so the id has to be set before this call.
        record->Init();
        heroTrials.push_back(record);
        earliest = std::min(earliest, offer.FinishTimeStamp());
    }
    // Published once the list is complete, and for an empty list too, so listeners also learn that
    // the offers are gone.
    Quillmere::Core::EventsManager::Publish(HeroEvents::UPDATE_HERO_TRIAL);
    // The old timer goes before the early return below, so a list without offers leaves no refresh
    // pending from the previous one.
    TimeStampTicker::RemoveHandler(RefreshAction(this));
    // Subtracting the delay from the maximum tests the sum without computing it, since a signed
    // overflow would be undefined.
    if (heroTrials.empty() || earliest > std::numeric_limits<std::int64_t>::max() - kRefreshDelayMs)
    {
        return;  // nothing ends, or it ends past any clock
    }
    const std::int64_t refreshAt = earliest + kRefreshDelayMs;
    // With an earliest end of 50000 the refresh is due at 52000; if the server clock already reads
    // 52000 or more, no timer is set.
    if (Drakmoor2::Tools::TimeTool::ServerMillisec() < refreshAt)
    {
        TimeStampTicker::AddHandler(refreshAt, RefreshAction(this));
    }
}

ILHeroGiftlData* ILHeroGiftSystem::GetHeroGift(std::int32_t id) const
{
    const auto it = std::find_if(heroTrials.begin(), heroTrials.end(),
                                 [id](const ILHeroGiftlData* offer) { return offer->HeroTrialId == id; });
    return it == heroTrials.end() ? nullptr : *it;
}

const ILHeroTrilaSkill* ILHeroGiftSystem::GetHeroSkill(std::int32_t id) const
{
    return FindIn(heroTrialSkills, id);
}

void ILHeroGiftSystem::OpenCommodityDialog(std::int32_t id)
{
    WindowManager::OpenDialog(
        "HeroTrial/ILHeroTrialUI",
        [id](BaseWindow& opened)
        {
            if (fillCommodityDialog)
            {
                fillCommodityDialog(opened, id);
            }
        },
        false, false, false);
}

void ILHeroGiftSystem::OpenTrialUI(std::int32_t htid, std::function<void(bool)> callback)
{
    const ILHeroTrialCfg* row = ILCfgMgr::GetILHeroTrialCfg(htid);
    // For an unknown trial no dialog opens and the callback is not called.
    if (row == nullptr)
    {
        BDebug::LogError("ILHeroGiftSystem: no hero trial " + std::to_string(htid));
        return;
    }
    WindowManager::OpenDialog(
        "Common/ILHeroRewardUI",
        [hero = row->true_character_id, title = row->tittle,
         callback = std::move(callback)](BaseWindow& opened)
        {
            if (fillTrialDialog)
            {
                fillTrialDialog(opened, hero, title, callback);
            }
        },
        false, false, false);
}

void ILHeroGiftSystem::BattleEndShow()
{
    const ILHeroNeighbours& neighbours = ILHeroNeighbours::Get();
    const std::int32_t id = neighbours.HeroTrialBattleId();
    // Leaving here during a guide keeps the battle's trial id, so BattleEndShowGuide can still
    // show the offer afterwards.
    if (id < 1 || neighbours.IsGuiding())
    {
        return;
    }
    const ILHeroTrialCfg* row = ILCfgMgr::GetILHeroTrialCfg(id);
    if (row == nullptr || row->character_id < 1)
    {
        return;
    }
    ShowBattleCommodity(id);
}

void ILHeroGiftSystem::BattleEndShowGuide()
{
    const std::int32_t id = ILHeroNeighbours::Get().HeroTrialBattleId();
    if (id > 0)
    {
        ShowBattleCommodity(id);
    }
}

void ILHeroGiftSystem::ShowBattleCommodity(std::int32_t htid)
{
    const ILHeroTrialCfg* row = ILCfgMgr::GetILHeroTrialCfg(htid);
    if (row != nullptr && row->commodity_id >= 1)
    {
        OpenCommodityDialog(htid);
    }
    // With the id back at 0, a further call of BattleEndShow or BattleEndShowGuide finds nothing
    // to show for the same battle.
    ILHeroNeighbours::Get().SetHeroTrialBattleId(0);
}

void ILHeroGiftSystem::HandlerNextRefrshTime()
{
    ILHeroGiftMsg::SendGetHeroGiftRequest();
}

void ILHeroGiftSystem::RemoveEvent()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxGetAllRoleHeroTrialResponse);
}

}  // namespace Quillmere::UI
