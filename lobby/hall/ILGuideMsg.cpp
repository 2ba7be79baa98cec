/*
 * Reports one guide step to the server and feeds the next steps and completed groups of the reply
 * back into the guide engine.
 */
#include "lobby/hall/ILGuideMsg.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/hall/ILGuideSystem.h"

#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

void ILGuideMsg::SendNoviceGuideRequest(std::int32_t guideId, std::function<void()> success)
{
    Send(
        Msg::GCxNoviceGuideRequest({.GuideId = guideId}),
        [](const Msg::GCxNoviceGuideResponse& answer)
        {
            // The id ranges are copied into vectors, the form ResponseNoviceGuide shares with
            // other callers.
            ILGuideSystem::Instance()->ResponseNoviceGuide(
                std::vector<int>(answer.NextGuideIds().begin(), answer.NextGuideIds().end()),
                std::vector<int>(answer.CompleteGroupIds().begin(), answer.CompleteGroupIds().end()));
        },
        std::move(success));
}

}  // namespace Quillmere::UI
