#include "lobby/breakthrough/ILBreakthroughMsg.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/parts/ILExpectAnswer.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <set>
#include <utility>

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

std::set<std::pair<std::int32_t, std::int32_t>>& PendingAwards()
{
    static std::set<std::pair<std::int32_t, std::int32_t>> pending;
    return pending;
}

ILBreakthroughSystem& System()
{
    return *ILBreakthroughSystem::Instance();
}

}  // namespace

void ILBreakthroughMsg::Init()
{
    PendingAwards().clear();
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxRoleCheckPointChangeEvent,
        [](const Drakmoor2::Network::NetworkMessage& message)
        {
            if (const auto* push =
                    dynamic_cast<const Msg::GCxRoleCheckPointChangeEvent*>(message.MessageBody.get()))
            {
                System().SetCheckPoint(push->ChangeInfo());
            }
        });
    ILLoginSystem::BindStep(
        ILMessageID::GCxGettCheckPointRequest,
        [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
        {
            ILLoginMsg::SendExpecting(
                ILMessageID::GCxGettCheckPointRequest, Msg::GCxGettCheckPointRequest{},
                ILMessageID::GCxGettCheckPointResponse,
                [done = std::move(done)](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
                {
                    if (const auto* answer =
                            dynamic_cast<const Msg::GCxGettCheckPointResponse*>(message.get()))
                    {
                        System().ReciveLoginCheckPointResponse(*answer);
                    }
                    done();
                },
                std::move(fail));
        });
}

void ILBreakthroughMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRoleCheckPointChangeEvent);
    ILLoginSystem::BindStep(ILMessageID::GCxGettCheckPointRequest, {});
    PendingAwards().clear();
}

void ILBreakthroughMsg::RequestCheckPoint(Callback succedCallback)
{
    ILGameNetwork::SendMsg(
        ILMessageID::GCxGettCheckPointRequest, Msg::GCxGettCheckPointRequest{},
        ExpectAnswer<Msg::GCxGettCheckPointResponse>([](const Msg::GCxGettCheckPointResponse& answer)
                                                     { System().ReciveLoginCheckPointResponse(answer); },
                                                     std::move(succedCallback)));
}

bool ILBreakthroughMsg::IsLevelAwardPending(std::int32_t levelId, std::int32_t type)
{
    return PendingAwards().count({levelId, type}) != 0;
}

void ILBreakthroughMsg::RequestReceiveLevelAward(std::int32_t levelId, std::int32_t type,
                                                 Callback succedCallback)
{
    if (!PendingAwards().insert({levelId, type}).second)
    {
        return;
    }
    Msg::GCxReceiveCompletionAwardOfCheckPointRequest request;
    request.SetLevelId(levelId);
    request.SetCheckpointType(type);
    const auto key = std::make_pair(levelId, type);
    ILGameNetwork::SendMsg(
        ILMessageID::GCxReceiveCompletionAwardOfCheckPointRequest, request,
        [key, apply = ExpectAnswer<Msg::GCxReceiveCompletionAwardOfCheckPointResponse>(
                  [](const Msg::GCxReceiveCompletionAwardOfCheckPointResponse& answer)
                  {
                      if (answer.RewardUnit() != nullptr)
                      {
                          ILHeroNeighbours::Get().ReciveDropItem(*answer.RewardUnit());
                          ILHeroNeighbours::Get().ShowDropUI(*answer.RewardUnit());
                      }
                      System().SetCheckPoint(answer.ChangeInfo());
                  },
                  std::move(succedCallback))](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
        {
            PendingAwards().erase(key);
            apply(message);
        },
        [key](std::int32_t /*code*/, const Drakmoor2::Network::NetworkMessage& /*message*/)
        { PendingAwards().erase(key); });
}

}  // namespace Quillmere::UI
