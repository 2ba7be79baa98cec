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
#include "lobby/player/ILPlayerNeighbours.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

// The player's neighbours bound before, with stamina's re-read kept by the stamina system.
class StrengthNeighbours : public ILPlayerNeighbours
{
public:
    ILPlayerNeighbours* inner = nullptr;

    void ReciveItemList(std::span<const Msg::SubItem> items) override { inner->ReciveItemList(items); }
    void ReciveSlotList(std::span<const Msg::SubRolePartSlotInfo> slots) override
    {
        inner->ReciveSlotList(slots);
    }
    void ReciveCurrency(std::span<const Msg::SubResource> list) override { inner->ReciveCurrency(list); }
    void SetTreasureWearState(std::int64_t planId) override { inner->SetTreasureWearState(planId); }
    void ReciveDropItem(const Msg::SubRewards& rewards) override { inner->ReciveDropItem(rewards); }
    void ShowDropUI(const Msg::SubRewards& rewards, std::int32_t moduleType) override
    {
        inner->ShowDropUI(rewards, moduleType);
    }
    void SendRoleStrengthInfo(std::function<void()> success) override
    {
        ILStrengthMsg::SendRoleStrengthInfo(std::move(success));
    }
};

}  // namespace

void ILActivityRoads::Install()
{
    static StrengthNeighbours neighbours;
    if (&ILPlayerNeighbours::Get() != &neighbours)
    {
        neighbours.inner = &ILPlayerNeighbours::Get();
    }
    ILPlayerNeighbours::Bind(&neighbours);
    ILLoginSystem::BindStep(327, &ILStrengthMsg::SendRoleStrengthInfo);
    ILLoginSystem::BindStep(369, &ILTaskMsg::SendGetDailyMissionListRequest);
    ILLoginSystem::BindStep(350, &ILActivityMsg::SendGCxAllRoleActivityRequest);
    ILLoginSystem::BindStep(450, &ILActivityMsg::SendGCxGetRoleMonthCardInfoRequest);
    ILActivityBadges::monthCardRule = [] { return ILActivitySystem::Instance()->MonthCardRewardOpen(); };
    ILLoginSystem::BindStep(363, &ILMainTaskMsg::SendGetGrowMissionListRequest);
    ILReddotManager::Provide(ILReddotManager::Slot::Activity,
                             [] { return std::make_shared<ILActivityBadges>(); });
    ILReddotManager::Provide(ILReddotManager::Slot::MainTask,
                             [] { return std::make_shared<ILMainTaskBadges>(); });
    ILReddotManager::Provide(ILReddotManager::Slot::Task, [] { return std::make_shared<ILTaskBadges>(); });
}

}  // namespace Quillmere::UI
