#include "lobby/treasures/ILTreasureRaidMsg.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ExpectAnswer;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

ILTreasureRaidSystem& Raid()
{
    return *ILTreasureRaidSystem::Instance();
}

void ApplyRewards(const Msg::SubRewards* rewards)
{
    if (rewards != nullptr)
    {
        ILHeroNeighbours::Get().ReciveDropItem(*rewards);
    }
}

}  // namespace

void ILTreasureRaidMsg::SendTreasureZoneInfoRequest(Callback callback)
{
    ILGameNetwork::SendMsg<Msg::GCxTreasureZoneInfoResponse>(
        ILMessageID::GCxTreasureZoneInfoRequest, Msg::GCxTreasureZoneInfoRequest{},
        ExpectAnswer<Msg::GCxTreasureZoneInfoResponse>([](const Msg::GCxTreasureZoneInfoResponse& answer)
                                                       { Raid().ReciveRaidData(answer); },
                                                       std::move(callback)));
}

void ILTreasureRaidMsg::SendTreasureZoneBuyRequest(Callback callback)
{
    ILGameNetwork::SendMsg<Msg::GCxTreasureZoneBuyResponse>(
        ILMessageID::GCxTreasureZoneBuyRequest, Msg::GCxTreasureZoneBuyRequest{},
        ExpectAnswer<Msg::GCxTreasureZoneBuyResponse>(
            [](const Msg::GCxTreasureZoneBuyResponse& answer)
            {
                Raid().ReciveRaidTimes(answer.FightTimes(), answer.BuyTimes(), answer.BuyDiamonds());
                ApplyRewards(answer.DiamondChange());
            },
            std::move(callback)));
}

void ILTreasureRaidMsg::GetTreasureZoneFightRequest(Callback callback)
{
    // The caller's callback (the raid window closing) runs before the battle state takes over.
    ILGameNetwork::SendMsg<Msg::GCxTreasureZoneFightResponse>(
        ILMessageID::GCxTreasureZoneFightRequest, Msg::GCxTreasureZoneFightRequest{},
        ExpectAnswer<Msg::GCxTreasureZoneFightResponse>(
            [callback = std::move(callback)](const Msg::GCxTreasureZoneFightResponse& answer)
            {
                if (callback)
                {
                    callback();
                }
                ILTreasureRaidSystem::StartFight(answer);
            },
            Callback{}));
}

void ILTreasureRaidMsg::SendTreasureZoneFinishRequest(const Msg::GCxTreasureZoneFinishRequest& request,
                                                      FinishCallback callback)
{
    ILGameNetwork::SendMsg<Msg::GCxTreasureZoneFinishResponse>(
        ILMessageID::GCxTreasureZoneFinishRequest, request,
        ExpectAnswer<Msg::GCxTreasureZoneFinishResponse>(
            [](const Msg::GCxTreasureZoneFinishResponse& answer)
            {
                Raid().ReciveRaidFightTimes(answer.FightTimes());
                Raid().ReciveRaidDamage(answer.MaxDamage(), answer.LastFightDamage());
                ApplyRewards(answer.Rewards());
            },
            std::move(callback)));
}

void ILTreasureRaidMsg::SendTreasureZoneMopUpRequest(Callback callback)
{
    ILGameNetwork::SendMsg<Msg::GCxTreasureZoneMopUpResponse>(
        ILMessageID::GCxTreasureZoneMopUpRequest, Msg::GCxTreasureZoneMopUpRequest{},
        ExpectAnswer<Msg::GCxTreasureZoneMopUpResponse>(
            [](const Msg::GCxTreasureZoneMopUpResponse& answer)
            {
                Raid().ReciveRaidFightTimes(answer.FightTimes());
                ApplyRewards(answer.Rewards());
                if (answer.Rewards() != nullptr)
                {
                    ILHeroNeighbours::Get().ShowDropUI(*answer.Rewards());
                }
            },
            std::move(callback)));
}

}  // namespace Quillmere::UI
