/*
 * Holds the player's trophies and works out from them the dan and the state of the trophy road.
 * Init sorts both tables and builds the lookups; after that, a changed trophy count or the
 * server's reward info runs the same chain: read the trophies, set the dan, find the first
 * claimable reward. A claim reply extends the claimed list and repeats just the last step. The
 * replies publish their event last, so listeners such as the badge read finished values.
 */
#include "lobby/league/ILLeagueSystem.h"

#include "core/events/EventsManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tables/ILLeagueLevels.h"
#include "lobby/base/unlock/ConditionFacts.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

constexpr std::string_view kResourceChange = "ItemResourceDataChange";

}  // namespace

void ILLeagueSystem::Init()
{
    ILModuleSystem::Init();
    llist = ILCfgMgr::GetILLeagueLevelCfgList();
    // Ascending order is a rule here: SetCurrentDan lets the last reached row win, and danIndexDic
    // stores positions in this order.
    std::sort(llist.begin(), llist.end(),
              [](const ILLeagueLevelCfg* a, const ILLeagueLevelCfg* b)
              { return a->beginMedal < b->beginMedal; });
    beginMedalDic.clear();
    danIndexDic.clear();
    // Filled from the top down, so if rows share a beginMedal the lowest position is written last
    // and stays in the map.
    for (int i = static_cast<int>(llist.size()) - 1; i >= 0; --i)
    {
        beginMedalDic[llist[static_cast<std::size_t>(i)]->beginMedal] = llist[static_cast<std::size_t>(i)];
        danIndexDic[llist[static_cast<std::size_t>(i)]->ID] = i;
    }
    rlist = ILCfgMgr::GetILTrophyRewardCfgList();
    // Neighbours in this order are the previous and next rewards, and the first claimable one is
    // found by walking it from the front.
    std::sort(rlist.begin(), rlist.end(),
              [](const ILTrophyRewardCfg* a, const ILTrophyRewardCfg* b) { return a->trophy < b->trophy; });
    trophyrewardIndexDic.clear();
    for (std::size_t i = 0; i < rlist.size(); ++i)
    {
        trophyrewardIndexDic[rlist[i]->ID] = static_cast<int>(i);
    }
    Subscribe(true);
    Quillmere::Core::ConditionFacts::leagueDan = [] { return ILLeagueSystem::Instance()->dan; };
    Quillmere::Core::ConditionFacts::leagueTrophy = [] { return ILLeagueSystem::Instance()->trophy; };
}

void ILLeagueSystem::OnSubscribe(bool on)
{
    const auto handler = EventsManager::EventHandler::Bind<&ILLeagueSystem::OnResources>(this);
    if (on)
    {
        EventsManager::Subscrib(kResourceChange, handler);
    }
    else
    {
        EventsManager::UnSubscrib(kResourceChange, handler);
    }
}

void ILLeagueSystem::Destroy()
{
    Subscribe(false);
    llist.clear();
    rlist.clear();
    beginMedalDic.clear();
    trophyrewardIndexDic.clear();
    gotrewards.clear();
    danIndexDic.clear();
    // The next account starts from nothing, not from this one's standing.
    dan = 1;
    trophy = 0;
    roleHistoryMaxTrophy = 0;
    fires_can_get_reward_id = fires_can_get_reward_index = last_reward_index = -1;
    ILModuleSystem::Destroy();
}

void ILLeagueSystem::ReadTrophy()
{
    const std::int64_t count = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::seasonMedalType());
    // Keeps the low 32 bits of the 64-bit count.
    trophy = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(count)));
}

void ILLeagueSystem::OnResources(Quillmere::Core::EventData& /*data*/)
{
    // The event also comes for other resources; an unchanged trophy count leaves the dan and the
    // road as they are.
    if (ILCurrencySystem::Instance()->GetResCount(ILConstCfg::seasonMedalType()) == trophy)
    {
        return;
    }
    // Trophies first: the two steps after it compare against the new value.
    ReadTrophy();
    SetCurrentDan();
    FirstCanGetTrophyReward();
}

void ILLeagueSystem::GetTrophyRewardInfoResponse(const Msg::GCxGetTrophyRewardInfoResponse& r)
{
    roleHistoryMaxTrophy = r.RoleHistoryMaxTrophy();
    gotrewards = r.TrophyRewardList();
    ReadTrophy();
    SetCurrentDan();
    FirstCanGetTrophyReward();
    EventsManager::Publish("RECEIVE_LEAGUE_TROPHY_REWARD_INFO");
}

void ILLeagueSystem::GetTrophyRewardResponse(const Msg::GCxGetTrophyRewardResponse& r)
{
    const auto& ids = r.RewardIds();
    // Ids already held are skipped, because GotAllRewards compares list sizes and a repeat would
    // count as one more reward.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        if (!IsGotTrophyReward(*it))
        {
            gotrewards.push_back(*it);
        }
    }
    ILItemSystem::Instance()->ApplyAndShowDrop(r.Rewards());
    // Recomputed before the event goes out: the badge starts counting at the index set here.
    FirstCanGetTrophyReward();
    EventsManager::Publish("RECEIVE_LEAGUE_TROPHY_REWARD");
}

void ILLeagueSystem::SetCurrentDan()
{
    // With rows starting at 0, 100 and 300, 150 trophies match the first two and the second stays.
    // Below the lowest start no row matches and dan keeps its value.
    for (const ILLeagueLevelCfg* row : llist)
    {
        if (trophy >= row->beginMedal)
        {
            dan = row->ID;
        }
    }
}

void ILLeagueSystem::FirstCanGetTrophyReward()
{
    fires_can_get_reward_id = fires_can_get_reward_index = last_reward_index = -1;
    // The two indexes differ while rewards wait: on a road of 100, 200 and 300 with 250 trophies
    // and nothing claimed, the first claimable index is 0 and the last reached is 1.
    for (std::size_t i = 0; i < rlist.size(); ++i)
    {
        if (fires_can_get_reward_index < 0 && CanGetTrophyReward(*rlist[i]))
        {
            fires_can_get_reward_id = rlist[i]->ID;
            fires_can_get_reward_index = static_cast<int>(i);
        }
        if (trophy >= rlist[i]->trophy)
        {
            last_reward_index = static_cast<int>(i);
        }
    }
}

bool ILLeagueSystem::CanGetTrophyReward(const ILTrophyRewardCfg& row) const
{
    return trophy >= row.trophy && !IsGotTrophyReward(row.ID);
}

bool ILLeagueSystem::IsGotTrophyReward(std::int32_t rewardId) const
{
    return std::find(gotrewards.begin(), gotrewards.end(), rewardId) != gotrewards.end();
}

bool ILLeagueSystem::GotAllRewards() const
{
    return gotrewards.size() >= rlist.size();
}

int ILLeagueSystem::GetTrophyRewardIndex(std::int32_t rewardId) const
{
    const auto it = trophyrewardIndexDic.find(rewardId);
    // An unknown id reads as position 0, the same as the first row.
    return it != trophyrewardIndexDic.end() ? it->second : 0;
}

const ILTrophyRewardCfg* ILLeagueSystem::GetPreTrophyRewardCfg(std::int32_t rewardId) const
{
    // The first row has no predecessor and gives null.
    const int at = GetTrophyRewardIndex(rewardId) - 1;
    if (at < 0 || rlist.empty())
    {
        return nullptr;
    }
    return rlist[std::min(static_cast<std::size_t>(at), rlist.size() - 1)];
}

const ILTrophyRewardCfg* ILLeagueSystem::GetSufTrophyRewardCfg(std::int32_t rewardId) const
{
    if (rlist.empty())
    {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(GetTrophyRewardIndex(rewardId) + 1);
    // The last row gives itself back, so callers tell the end of the road by comparing with their
    // own row.
    return rlist[std::min(at, rlist.size() - 1)];
}

const ILLeagueLevelCfg* ILLeagueSystem::GetLevelCfgByBeginMedal(std::int32_t trophyValue) const
{
    const auto it = beginMedalDic.find(trophyValue);
    return it != beginMedalDic.end() ? it->second : nullptr;
}

const ILLeagueLevelCfg* ILLeagueSystem::GetCurrentLevelCfg() const
{
    return ILCfgMgr::GetILLeagueLevelCfg(dan);
}

int ILLeagueSystem::GetCurLevelIndex() const
{
    const auto it = danIndexDic.find(dan);
    return it != danIndexDic.end() ? it->second : 0;
}

std::vector<std::int32_t> ILLeagueSystem::ClaimableIds() const
{
    std::vector<std::int32_t> ids;
    for (const ILTrophyRewardCfg* row : rlist)
    {
        if (CanGetTrophyReward(*row))
        {
            ids.push_back(row->ID);
        }
    }
    return ids;
}

std::int32_t ILLeagueSystem::GetCharacterTrophy(std::int64_t heroId)
{
    const ILCharacterData* hero = ILCharacterSystem::Instance()->GetCharacterData(heroId);
    return hero != nullptr ? hero->trophy() : 0;
}

const ILCharacterLeagueLevelCfg* ILLeagueSystem::GetCharacterLevelCfgByTrophy(std::int32_t trophies)
{
    const auto& rows = ILCfgMgr::GetILCharacterLeagueLevelCfgList();
    if (rows.empty())
    {
        return nullptr;
    }
    // Searched from the end, so the table order must be ascending. The unsigned index stops at 1,
    // and the first row serves as the fallback for lower values.
    for (std::size_t i = rows.size() - 1; i >= 1; --i)
    {
        if (trophies >= rows[i]->beginMedal)
        {
            return rows[i];
        }
    }
    return rows.front();
}

std::int32_t ILLeagueSystem::GetCharacterLevelByTrophy(std::int32_t trophies)
{
    return dm::lobby::tables::LeagueLevelOf(GetCharacterLevelCfgByTrophy(trophies));
}

float ILLeagueSystem::GetCharacterLevelProgress(std::int32_t trophies)
{
    return dm::lobby::tables::LeagueProgressOf(trophies, GetCharacterLevelCfgByTrophy(trophies));
}

bool ILLeagueSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>&)
{
    // {18, 500} opens the window at trophy value 500; without a second number 0 is passed.
    if (!jumpParam.empty() && jumpParam[0] == LEAGUE_JUMP && openWindow)
    {
        openWindow(jumpParam.size() > 1 ? jumpParam[1] : 0);
    }
    return true;
}

}  // namespace Quillmere::UI
