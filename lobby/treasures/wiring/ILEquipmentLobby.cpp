#include "lobby/treasures/wiring/ILEquipmentLobby.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/parts/ILPartData.h"
#include "lobby/parts/ILPartReddot.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/player/ILPlayerNeighbours.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopHeroNeighbours.h"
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

/// The heroes' neighbours with the equipment there: items, rewards and purchases as the shop's, parts
/// and treasures from their systems.
class EquipmentHeroNeighbours : public ILShopHeroNeighbours
{
public:
    std::int64_t CharacterId() const override { return ILPlayerSystem::CharacterId(); }
    void SetCharacterId(std::int64_t id) override { ILPlayerSystem::SetCharacterId(id); }
    std::span<ILPartData* const> GetPartList() const override
    {
        return ILPartSystem::Instance()->GetAllPartDataList();
    }
    std::span<ILPartData* const> GetPartsDataBySeat(std::int32_t seat) const override
    {
        return ILPartSystem::Instance()->GetPartsDataBySeat(seat);
    }
    ILPartData* GetPartInfo(std::int64_t partId) const override
    {
        return ILPartSystem::Instance()->GetPartInfo(partId);
    }
    void CollectionPartProperties(ILPropertyEntries& entries) const override
    {
        ILPartSystem::Instance()->CollectionPartProperties(entries);
    }
    void CollectionSimplePartProperties(const ILPartData& part, ILPropertyEntries& entries,
                                        bool isContainRandomProperty) const override
    {
        ILPartSystem::Instance()->CollectionSimplePartProperties(part, entries, isContainRandomProperty);
    }
    std::int32_t CalculatePartExtraPower() const override
    {
        return ILPartSystem::Instance()->CalculatePartExtraPower();
    }
    std::int32_t SingleCalculatePartExtraPower(const ILPartData& part) const override
    {
        return ILPartSystem::SingleCalculatePartExtraPower(part);
    }
    void SetPartPower(ILPartData& part, std::int32_t power) const override { part.SetPower(power); }
    void CollectionTreasureProperties(ILPropertyEntries& entries) const override
    {
        ILTreasureSystem::Instance()->CollectionTreasureProperties(entries);
    }
    void CollectionTreasurePveProperties(ILPropertyEntries& entries) const override
    {
        ILTreasureSystem::Instance()->CollectionTreasurePveProperties(entries);
    }
};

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

EquipmentHeroNeighbours& Heroes()
{
    static EquipmentHeroNeighbours neighbours;
    return neighbours;
}

EquipmentPlayerNeighbours& Player()
{
    static EquipmentPlayerNeighbours neighbours;
    return neighbours;
}

}  // namespace

void ILEquipmentLobby::Install()
{
    ILHeroNeighbours::Bind(&Heroes());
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
    // The player system binds its own view of the player for the heroes when it starts; this one
    // answers the same for the player and adds the equipment and the inventory.
    ILHeroNeighbours::Bind(&Heroes());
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
    ILHeroNeighbours::Bind(nullptr);
}

}  // namespace Quillmere::UI
