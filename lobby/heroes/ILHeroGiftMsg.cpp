/*
 * Asks the server for the hero-trial offers. The answer goes to ILHeroGiftSystem::ReciveHeroGift,
 * the method that pushed lists also reach, so both routes replace the offers in the same way.
 */
#include "lobby/heroes/ILHeroGiftMsg.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILHeroGiftSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <memory>
#include <utility>

namespace Quillmere::UI
{

void ILHeroGiftMsg::SendGetHeroGiftRequest(std::function<void()> succedCallback,
                                           Quillmere::Protocol::ILGameNetwork::Fail fail)
{
    Send(Msg::GCxGetAllRoleHeroTrialRequest{}, ToSystem<&ILHeroGiftSystem::ReciveHeroGift>,
         std::move(succedCallback), std::move(fail));
}

}  // namespace Quillmere::UI
