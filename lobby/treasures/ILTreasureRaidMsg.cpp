/*
 * Sends the five raid requests and routes each successful answer into the raid state and the item
 * side. Counters and damage go to ILTreasureRaidSystem, whose fight-count setter publishes an
 * event; reward lists go to ILHeroNeighbours. The handlers store the server's values as they come
 * and compute nothing. The fight answer alone changes no counter here: it is handed on to start
 * the battle.
 */
#include "lobby/treasures/ILTreasureRaidMsg.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

namespace
{

ILTreasureRaidSystem& Raid()
{
    return *ILTreasureRaidSystem::Instance();
}

// Null means the answer carried no rewards, and nothing is booked.
void ApplyRewards(const Msg::SubRewards* rewards)
{
    if (rewards != nullptr)
    {
        ILHeroNeighbours::Get().ReciveDropItem(*rewards);
    }
}

}  // namespace

void ILTreasureRaidMsg::SendTreasureZoneInfoRequest(Done callback, Fail fail)
{
    Send(
        Msg::GCxTreasureZoneInfoRequest{},
        [](const Msg::GCxTreasureZoneInfoResponse& answer) { Raid().ReciveRaidData(answer); },
        std::move(callback), std::move(fail));
}

void ILTreasureRaidMsg::SendTreasureZoneBuyRequest(Done callback)
{
    Send(
        Msg::GCxTreasureZoneBuyRequest{},
        [](const Msg::GCxTreasureZoneBuyResponse& answer)
        {
            Raid().ReciveRaidTimes(answer.FightTimes(), answer.BuyTimes(), answer.BuyDiamonds());
            // The purchase's diamond change travels as a reward list, so it is booked like any
            // drop.
            ApplyRewards(answer.DiamondChange());
        },
        std::move(callback));
}

void ILTreasureRaidMsg::GetTreasureZoneFightRequest(Done callback)
{
    // The caller's callback (the raid window closing) runs before the battle state takes over.
    Send(
        Msg::GCxTreasureZoneFightRequest{},
        [callback = std::move(callback)](const Msg::GCxTreasureZoneFightResponse& answer)
        {
            // Called here, with an empty Done passed to Send below, so it runs once and ahead of
            // StartFight.
            if (callback)
            {
                callback();
            }
            ILTreasureRaidSystem::StartFight(answer);
        },
        Done{});
}

void ILTreasureRaidMsg::SendTreasureZoneFinishRequest(const Msg::GCxTreasureZoneFinishRequest& request,
                                                      FinishCallback callback)
{
    Send(
        request,
        [](const Msg::GCxTreasureZoneFinishResponse& answer)
        {
            Raid().ReciveRaidFightTimes(answer.FightTimes());
            Raid().ReciveRaidDamage(answer.MaxDamage(), answer.LastFightDamage());
            ApplyRewards(answer.Rewards());
        },
        std::move(callback));
}

void ILTreasureRaidMsg::SendTreasureZoneMopUpRequest(Done callback)
{
    Send(
        Msg::GCxTreasureZoneMopUpRequest{},
        [](const Msg::GCxTreasureZoneMopUpResponse& answer)
        {
            Raid().ReciveRaidFightTimes(answer.FightTimes());
            ApplyRewards(answer.Rewards());
            // The drop window needs the list itself, so it has its own null check; the items are
            // booked before they are shown.
            if (answer.Rewards() != nullptr)
            {
                ILHeroNeighbours::Get().ShowDropUI(*answer.Rewards());
            }
        },
        std::move(callback));
}

}  // namespace Quillmere::UI
