#include "lobby/treasures/wiring/ILEquipmentLobby.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/parts/ILPartReddot.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/player/ILPlayerNeighbours.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureRaidReddot.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"
#include "lobby/treasures/ILTreasureReddot.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <memory>

namespace Quillmere::UI
{

namespace
{

/// What the role-info answer carries for the other features.
class EquipmentPlayerNeighbours : public ILPlayerNeighbours
{
public:
    void ReciveItemList(std::span<const Msg::SubItem> items) override
    {
        ILItemSystem::Instance()->ReciveItemList(items);
    }
    void ReciveSlotList(std::span<const Msg::SubRolePartSlotInfo> slots) override
    {
        ILPartSystem::Instance()->ReciveSlotList(slots);
    }
    void ReciveCurrency(std::span<const Msg::SubResource> list) override
    {
        ILCurrencySystem::Instance()->ReciveCurrency(list);
    }
    void SetTreasureWearState(std::int64_t planId) override
    {
        ILTreasureSystem::Instance()->SetTreasureWearState(planId);
    }
};

EquipmentPlayerNeighbours& Player()
{
    static EquipmentPlayerNeighbours neighbours;
    return neighbours;
}

}  // namespace

void ILEquipmentLobby::Install()
{
    ILPlayerNeighbours::Bind(&Player());
    ILLoginSystem::BindStep(
        255, ILLoginSystem::AnswerStep<Msg::GCxGetRolePartRequest, Msg::GCxGetRolePartResponse>(
                 255, [](const Msg::GCxGetRolePartResponse& answer)
                 { ILPartSystem::Instance()->InitPartList(answer.PartInfos()); }));
    ILLoginSystem::BindStep(
        272, ILLoginSystem::AnswerStep<Msg::GCxGetRoleTreasureRequest, Msg::GCxGetRoleTreasureResponse>(
                 272, [](const Msg::GCxGetRoleTreasureResponse& answer)
                 { ILTreasureSystem::Instance()->InitTreasureList(answer.TreasureInfos()); }));
    ILLoginSystem::BindStep(
        279,
        ILLoginSystem::AnswerStep<Msg::GCxGetRoleTreasurePlanRequest, Msg::GCxGetRoleTreasurePlanReponse>(
            279, [](const Msg::GCxGetRoleTreasurePlanReponse& answer)
            { ILTreasureSystem::Instance()->InitPlanInfoList(answer.TreasurePlans()); }));
    ILLoginSystem::BindStep(
        470, ILLoginSystem::AnswerStep<Msg::GCxTreasureZoneInfoRequest, Msg::GCxTreasureZoneInfoResponse>(
                 470, [](const Msg::GCxTreasureZoneInfoResponse& answer)
                 { ILTreasureRaidSystem::Instance()->ReciveRaidData(answer); }));
    ILReddotManager::Provide(ILReddotManager::Slot::Treasure,
                             [] { return std::make_shared<ILTreasureReddot>(); });
    ILReddotManager::Provide(ILReddotManager::Slot::Part, [] { return std::make_shared<ILPartReddot>(); });
    ILReddotManager::Provide(ILReddotManager::Slot::TreasureRaid,
                             [] { return std::make_shared<ILTreasureRaidReddot>(); });
    ILTreasureRaidBattle::Install();
}

void ILEquipmentLobby::InitSystems()
{
    ILPartSystem::Instance()->Init();
    ILTreasureSystem::Instance()->Init();
    ILTreasureMsg::Init();
}

void ILEquipmentLobby::InitRaid()
{
    ILTreasureRaidSystem::Instance()->Init();
}

std::vector<Quillmere::Core::LocationToMgr::Entry> ILEquipmentLobby::Jumps()
{
    return {
        {ILTreasureSystem::kJumpWindow, ILTreasureSystem::Instance()},
        {ILPartSystem::kModuleId, ILPartSystem::Instance()},
        {ILTreasureRaidSystem::kModuleId, ILTreasureRaidSystem::Instance()},
    };
}

void ILEquipmentLobby::Uninstall()
{
    ILTreasureRaidBattle::Uninstall();
    for (std::int32_t step : {255, 272, 279, 470})
    {
        ILLoginSystem::BindStep(step, {});
    }
    ILPlayerNeighbours::Bind(nullptr);
}

}  // namespace Quillmere::UI
