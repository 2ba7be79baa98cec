/*
 * Keeps the league badge's number in step with the trophy road. Init and Destroy switch four event
 * subscriptions on and off, and each event leads to Recount, which asks Count and hands the result
 * to ReddotManager.
 */
#include "lobby/league/ILLeagueReddot.h"

#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/league/ILLeagueSystem.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Handler = Quillmere::Core::Delegate<Quillmere::Core::EventData&>;

void ILLeagueBadge::Init()
{
    Subscribe(true);
}

void ILLeagueBadge::Destroy()
{
    Subscribe(false);
}

void ILLeagueBadge::OnSubscribe(bool on)
{
    for (const std::string_view name : {"ReciveAllPreData", "ItemResourceDataChange",
                                        "RECEIVE_LEAGUE_TROPHY_REWARD", "RECEIVE_LEAGUE_TROPHY_REWARD_INFO"})
    {
        if (on)
        {
            EventsManager::Subscrib(name, Handler::Bind<&ILLeagueBadge::Recount>(this));
        }
        else
        {
            EventsManager::UnSubscrib(name, Handler::Bind<&ILLeagueBadge::Recount>(this));
        }
    }
}

int ILLeagueBadge::Count()
{
    const ILLeagueSystem& league = *ILLeagueSystem::Instance();
    int count = 0;
    // The index is -1 when nothing can be claimed, and max turns that into 0, since -1 cast to
    // size_t would be huge. Rows past the first claimable one may already be claimed, so each is
    // still tested.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, league.fires_can_get_reward_index));
         i < league.rlist.size(); ++i)
    {
        count += league.CanGetTrophyReward(*league.rlist[i]) ? 1 : 0;
    }
    return count;
}

void ILLeagueBadge::Recount(Quillmere::Core::EventData& /*data*/)
{
    if (!IsAbled(kLeagueModule))
    {
        return;
    }
    ReddotManager::UpdateReddot(kLeague, Count());
}

}  // namespace Quillmere::UI
