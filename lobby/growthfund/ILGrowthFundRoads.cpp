/*
 * Plugs the growth funds into the log-in chain and the activity badges by handing each a function.
 * The chain's own callbacks travel on with the fund request, and the badge rule asks the system
 * for its current state at each call.
 */
#include "lobby/growthfund/ILGrowthFundRoads.h"

#include "lobby/activity/ILActivityBadges.h"
#include "lobby/growthfund/ILGrowthFundMsg.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"
#include "lobby/login/ILLoginSystem.h"

#include "generated/protocol/ILMessageID.h"

namespace Quillmere::UI
{

void ILGrowthFundRoads::Install()
{
    ILLoginSystem::BindStep(Quillmere::Protocol::ILMessageID::GCxGetAllFundInfoRequest,
                            [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                            {
                                ILGrowthFundMsg::SendGCxGetAllFundInfoRequest(
                                    static_cast<std::int32_t>(ILFundType::allfund), std::move(done),
                                    std::move(fail));
                            });
    // Only the GrowthFund type feeds this badge, although the log-in step fetches every type.
    ILActivityBadges::growthFundRule = []
    {
        return ILGrowthFundSystem::Instance()->IsHaveCanGetGrowthFundReward(
            static_cast<std::int32_t>(ILFundType::GrowthFund));
    };
}

}  // namespace Quillmere::UI
