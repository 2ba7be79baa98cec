/*
 * Wires the activity, stamina and mission features into the log-in chain and the badge manager.
 * Install only hands over functions and factories: the steps send their requests when the chain
 * calls them, and their answers then fill the systems that the badges read.
 */
#include "lobby/activity/ILActivityRoads.h"

#include "lobby/activity/ILActivityBadges.h"
#include "lobby/activity/ILActivityMsg.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ILStrengthMsg.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILMissionBadges.h"
#include "lobby/missions/ILTaskMsg.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

void ILActivityRoads::Install()
{
    ILLoginSystem::BindStep(327, &ILStrengthMsg::SendRoleStrengthInfo);
    ILLoginSystem::BindStep(369, &ILTaskMsg::SendGetDailyMissionListRequest);
    ILLoginSystem::BindStep(350, &ILActivityMsg::SendGCxAllRoleActivityRequest);
    ILLoginSystem::BindStep(450, &ILActivityMsg::SendGCxGetRoleMonthCardInfoRequest);
    // The rule looks up the system each time it is called, so it reads the card's current state
    // and holds no pointer to it.
    ILActivityBadges::monthCardRule = [] { return ILActivitySystem::Instance()->MonthCardRewardOpen(); };
    ILLoginSystem::BindStep(363, &ILMainTaskMsg::SendGetGrowMissionListRequest);
    // A factory is handed over, and each call of it builds a new badge object.
    ILReddotManager::Provide(ILReddotManager::Slot::Activity,
                             [] { return std::make_shared<ILActivityBadges>(); });
    ILReddotManager::Provide(ILReddotManager::Slot::MainTask,
                             [] { return std::make_shared<ILMainTaskBadges>(); });
    ILReddotManager::Provide(ILReddotManager::Slot::Task, [] { return std::make_shared<ILTaskBadges>(); });
}

}  // namespace Quillmere::UI
