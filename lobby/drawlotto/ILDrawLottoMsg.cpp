/*
 * Sends the lotto requests and turns their answers, and the one server push, into changes of the
 * game state. The handlers store any lotto record in ILDrawLottoSystem, hand rewards to
 * ILItemSystem, and publish an event last, so listeners already find the new state. Nothing is
 * stored here: the system keeps the records, and its Init and Destroy switch the push handler on
 * and off.
 */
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

// A lotto's new state, when the answer brings one.
void Keep(std::int32_t lottoId, const Msg::SubRoleDrawLottoInfo* info)
{
    if (info != nullptr)
    {
        // This replaces the state of a lotto already listed; an id the system does not know is
        // dropped, so a full list has to arrive first.
        ILDrawLottoSystem::Instance()->SetDrawLottoData(lottoId, ILDrawLottoInfo::From(*info));
    }
}

// No request stands behind a push, so the lotto id comes from the record itself. Rewards and the
// event go ahead even when the push carries no record.
void ApplyChange(const Msg::GCxRoleDrawLottoChangeEvent& push)
{
    if (const Msg::SubRoleDrawLottoInfo* info = push.NewRoleDrawLotto())
    {
        Keep(info->LottoId(), info);
    }
    ILItemSystem::Instance()->ApplyAndShowDrop(push.RewardUnit(), ILItemDropModuleType::DrawLotto);
    EventsManager::Publish(ILEventDefine::DRAELOTTO_STATE_CHANGE);
}

}  // namespace

// Call once per Destroy; the lotto system guards this with its registered_ flag, so a repeated
// start does not register the handler twice.
void ILDrawLottoMsg::Init()
{
    ILGameNetwork::RegisterMsg(ILMessageID::GCxRoleDrawLottoChangeEvent,
                               OnPush<Msg::GCxRoleDrawLottoChangeEvent>(&ApplyChange));
}

void ILDrawLottoMsg::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxRoleDrawLottoChangeEvent);
}

void ILDrawLottoMsg::SendDrawLottoDataRequest(Done success, Fail fail)
{
    Send(
        Msg::GCxGetRoleDrawLottoRequest{},
        [](const Msg::GCxGetRoleDrawLottoReponse& answer)
        {
            std::vector<ILDrawLottoInfo> list;
            list.reserve(answer.RoleDrawLottos().size());
            for (const Msg::SubRoleDrawLottoInfo& info : answer.RoleDrawLottos())
            {
                list.push_back(ILDrawLottoInfo::From(info));
            }
            // The whole list is handed over at once, even when empty, because the system also
            // works out from it when to ask again. The event follows, so listeners see the new
            // lottos.
            ILDrawLottoSystem::Instance()->SetAllDrawLottoData(list);
            EventsManager::Publish(ILEventDefine::DRAELOTTO_FREETIEM_UPDATE);
        },
        std::move(success), std::move(fail));
}

void ILDrawLottoMsg::SendDrawLottoStageAwardRequest(std::int32_t lottoId, std::int32_t stageAwardId,
                                                    Done success, Fail fail)
{
    // The id is captured by value because the answer is handled after this function has returned;
    // the record is then filed under the id that was asked for.
    Send(
        Msg::GCxReceivedDrawLottoStageAwardRequest({.LottoId = lottoId, .StageAwardId = stageAwardId}),
        [lottoId](const Msg::GCxReceivedDrawLottoStageAwardReponse& answer)
        {
            Keep(lottoId, answer.RoleDrawLottos());
            ILItemSystem::Instance()->ApplyAndShowDrop(answer.RewardUnit());
            EventsManager::Publish(ILEventDefine::DRAELOTTO_AWARD_UPDATE);
        },
        std::move(success), std::move(fail));
}

void ILDrawLottoMsg::SendDrawLottoRequest(std::int32_t lottoId, std::int32_t lottoTimes, Done success,
                                          Fail fail)
{
    Send(
        Msg::GCxRoleDrawLottoRequest({.LottoId = lottoId, .LottoTimes = lottoTimes}),
        [lottoId](const Msg::GCxRoleDrawLottoReponse& answer)
        {
            Keep(lottoId, answer.NewRoleDrawLotto());
            // The tickets spent: applied, not shown.
            ILItemSystem::Instance()->ReciveDropItem(answer.RewardUnit());
            std::vector<const ILItemSystem::Rewards*> drops;
            // Each result's reward is applied on its own, but the reveal gets them in one list, so
            // ten draws open one display instead of ten.
            for (const auto& result : answer.Results())
            {
                ILItemSystem::Instance()->ReciveDropItem(result.RewardUnit());
                // A result without a reward is left out of the reveal, so ShowDropListUI gets no
                // null entries. The list borrows pointers from the answer and should not be kept
                // beyond this handler.
                if (result.RewardUnit() != nullptr)
                {
                    drops.push_back(result.RewardUnit());
                }
            }
            if (!drops.empty())
            {
                ILItemSystem::Instance()->ShowDropListUI(drops, ILItemDropModuleType::DrawLotto);
            }
            // Published even when no draw brought a reward, since the lotto's own state may still
            // have changed.
            EventsManager::Publish(ILEventDefine::DRAELOTTO_STATE_CHANGE);
        },
        std::move(success), std::move(fail));
}

// Buying cards changes no lotto record, so this answer only applies and shows its reward before
// announcing the purchase.
void ILDrawLottoMsg::SendBuyDrawLottoCardRequest(std::int32_t buyNum, Done success, Fail fail)
{
    Send(
        Msg::GCxRoleBuyDrawLottoCardRequest({.BuyNum = buyNum}),
        [](const Msg::GCxRoleBuyDrawLottoCardResponse& answer)
        {
            ILItemSystem::Instance()->ApplyAndShowDrop(answer.RewardUnit());
            EventsManager::Publish(ILEventDefine::DRAWLOTTO_BUYCARDSUCCEED);
        },
        std::move(success), std::move(fail));
}

}  // namespace Quillmere::UI
