#include "lobby/hall/ILGuideMsg.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/hall/ILGuideSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

void ILGuideMsg::SendNoviceGuideRequest(std::int32_t guideId, std::function<void()> success)
{
    Msg::GCxNoviceGuideRequest request;
    request.SetGuideId(guideId);
    Quillmere::Protocol::ILGameNetwork::SendMsg<Msg::GCxNoviceGuideResponse>(
        Quillmere::Protocol::ILMessageID::GCxNoviceGuideRequest, request,
        Quillmere::Protocol::ExpectAnswer<Msg::GCxNoviceGuideResponse>(
            [](const Msg::GCxNoviceGuideResponse& answer)
            {
                ILGuideSystem::Instance()->ResponseNoviceGuide(
                    std::vector<int>(answer.NextGuideIds().begin(), answer.NextGuideIds().end()),
                    std::vector<int>(answer.CompleteGroupIds().begin(), answer.CompleteGroupIds().end()));
            },
            std::move(success)));
}

}  // namespace Quillmere::UI
