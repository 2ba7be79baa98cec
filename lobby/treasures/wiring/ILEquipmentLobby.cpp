#include "lobby/treasures/wiring/ILEquipmentLobby.h"

#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/parts/ILPartMsg.h"
#include "lobby/parts/ILPartReddot.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/treasures/ILTreasureMsg.h"
#include "lobby/treasures/ILTreasureRaidMsg.h"
#include "lobby/treasures/ILTreasureRaidReddot.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"
#include "lobby/treasures/ILTreasureReddot.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"

#include "generated/lobby/tables/ILRecords.h"

#include <memory>

namespace Quillmere::UI
{

void ILEquipmentLobby::Install()
{
    // The log-in chain's equipment steps are the refresh requests themselves.
    ILLoginSystem::BindStep(255, &ILPartMsg::SendPartInfoRequest);
    ILLoginSystem::BindStep(272, &ILTreasureMsg::SendTreasureInfoRequest);
    ILLoginSystem::BindStep(279, &ILTreasureMsg::SendTreasureAllPlanRequest);
    ILLoginSystem::BindStep(470, &ILTreasureRaidMsg::SendTreasureZoneInfoRequest);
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
}

}  // namespace Quillmere::UI
