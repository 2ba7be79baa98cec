#include "lobby/drawlotto/ILDrawLottoMsg.h"

#include "core/events/EventsManager.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

void Finish(const ILDrawLottoMsg::Done& success)
{
    if (success)
    {
        success();
    }
}

template <class Answer, class Apply>
void Send(std::int32_t requestId, const Quillmere::Protocol::IMessage& request, Apply apply,
          ILDrawLottoMsg::Done success, ILDrawLottoMsg::Fail fail)
{
    ILGameNetwork::SendMsg<Answer>(
        requestId, request,
        [apply = std::move(apply), success = std::move(success)](const Answer& answer)
        {
            apply(answer);
            Finish(success);
        },
        std::move(fail));
}

void HandleGCxRoleDrawLottoChangeEvent(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto* push = ILGameNetwork::PushBody<Msg::GCxRoleDrawLottoChangeEvent>(message);
    if (push == nullptr)
    {
        return;
    }
    if (const Msg::SubRoleDrawLottoInfo* info = push->NewRoleDrawLotto())
    {
        ILDrawLottoSystem::Instance()->SetDrawLottoData(info->LottoId(), ILDrawLottoInfo::From(*info));
    }
    ILItemSystem::Instance()->ApplyAndShowDrop(push->RewardUnit(), ILItemDropModuleType::DrawLotto);
    EventsManager::Publish(ILEventDefine::DRAELOTTO_STATE_CHANGE);
}

}  // namespace

void ILDrawLottoMsg::Init()
{
    ILGameNetwork::RegisterMsg(ILMessageID::GCxRoleDrawLottoChangeEvent, &HandleGCxRoleDrawLottoChangeEvent);
}

void ILDrawLottoMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRoleDrawLottoChangeEvent);
}

void ILDrawLottoMsg::SendDrawLottoDataRequest(Done success, Fail fail)
{
    Send<Msg::GCxGetRoleDrawLottoReponse>(
        ILMessageID::GCxGetRoleDrawLottoRequest, Msg::GCxGetRoleDrawLottoRequest{},
        [](const Msg::GCxGetRoleDrawLottoReponse& answer)
        {
            std::vector<ILDrawLottoInfo> list;
            list.reserve(answer.RoleDrawLottos().size());
            for (const Msg::SubRoleDrawLottoInfo& info : answer.RoleDrawLottos())
            {
                list.push_back(ILDrawLottoInfo::From(info));
            }
            ILDrawLottoSystem::Instance()->SetAllDrawLottoData(list);
            EventsManager::Publish(ILEventDefine::DRAELOTTO_FREETIEM_UPDATE);
        },
        std::move(success), std::move(fail));
}

void ILDrawLottoMsg::SendDrawLottoStageAwardRequest(std::int32_t lottoId, std::int32_t stageAwardId,
                                                    Done success, Fail fail)
{
    Msg::GCxReceivedDrawLottoStageAwardRequest request;
    request.SetLottoId(lottoId);
    request.SetStageAwardId(stageAwardId);
    Send<Msg::GCxReceivedDrawLottoStageAwardReponse>(
        ILMessageID::GCxReceivedDrawLottoStageAwardRequest, request,
        [lottoId](const Msg::GCxReceivedDrawLottoStageAwardReponse& answer)
        {
            if (const Msg::SubRoleDrawLottoInfo* info = answer.RoleDrawLottos())
            {
                ILDrawLottoSystem::Instance()->SetDrawLottoData(lottoId, ILDrawLottoInfo::From(*info));
            }
            ILItemSystem::Instance()->ApplyAndShowDrop(answer.RewardUnit());
            EventsManager::Publish(ILEventDefine::DRAELOTTO_AWARD_UPDATE);
        },
        std::move(success), std::move(fail));
}

void ILDrawLottoMsg::SendDrawLottoRequest(std::int32_t lottoId, std::int32_t lottoTimes, Done success,
                                          Fail fail)
{
    Msg::GCxRoleDrawLottoRequest request;
    request.SetLottoId(lottoId);
    request.SetLottoTimes(lottoTimes);
    Send<Msg::GCxRoleDrawLottoReponse>(
        ILMessageID::GCxRoleDrawLottoRequest, request,
        [lottoId](const Msg::GCxRoleDrawLottoReponse& answer)
        {
            if (const Msg::SubRoleDrawLottoInfo* info = answer.NewRoleDrawLotto())
            {
                ILDrawLottoSystem::Instance()->SetDrawLottoData(lottoId, ILDrawLottoInfo::From(*info));
            }
            // The tickets spent: applied, not shown.
            ILItemSystem::Instance()->ReciveDropItem(answer.RewardUnit());
            std::vector<const ILItemSystem::Rewards*> drops;
            for (const auto& result : answer.Results())
            {
                ILItemSystem::Instance()->ReciveDropItem(result.RewardUnit());
                if (result.RewardUnit() != nullptr)
                {
                    drops.push_back(result.RewardUnit());
                }
            }
            if (!drops.empty())
            {
                ILItemSystem::Instance()->ShowDropListUI(drops, ILItemDropModuleType::DrawLotto);
            }
            EventsManager::Publish(ILEventDefine::DRAELOTTO_STATE_CHANGE);
        },
        std::move(success), std::move(fail));
}

void ILDrawLottoMsg::SendBuyDrawLottoCardRequest(std::int32_t buyNum, Done success, Fail fail)
{
    Msg::GCxRoleBuyDrawLottoCardRequest request;
    request.SetBuyNum(buyNum);
    Send<Msg::GCxRoleBuyDrawLottoCardResponse>(
        ILMessageID::GCxRoleBuyDrawLottoCardRequest, request,
        [](const Msg::GCxRoleBuyDrawLottoCardResponse& answer)
        {
            ILItemSystem::Instance()->ApplyAndShowDrop(answer.RewardUnit());
            EventsManager::Publish(ILEventDefine::DRAWLOTTO_BUYCARDSUCCEED);
        },
        std::move(success), std::move(fail));
}

}  // namespace Quillmere::UI
