#include "lobby/heroes/ILHeroGiftMsg.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/heroes/ILHeroGiftSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <memory>
#include <utility>

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

void ILHeroGiftMsg::SendGetHeroGiftRequest(std::function<void()> succedCallback,
                                           Quillmere::Protocol::ILGameNetwork::Fail fail)
{
    Msg::GCxGetAllRoleHeroTrialRequest request;
    Quillmere::Protocol::ILGameNetwork::SendMsg<Msg::GCxGetAllRoleHeroTrialResponse>(
        Quillmere::Protocol::ILMessageID::GCxGetAllRoleHeroTrialRequest, request,
        [succedCallback = std::move(succedCallback)](const Msg::GCxGetAllRoleHeroTrialResponse& answer)
        {
            ILHeroGiftSystem::Instance()->ReciveHeroGift(answer);
            if (succedCallback)
            {
                succedCallback();
            }
        },
        std::move(fail));
}

}  // namespace Quillmere::UI
