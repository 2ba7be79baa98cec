#include "lobby/treasures/ui/ILTreasureCells.h"

#include "lobby/parts/ILTableArrays.h"
#include "lobby/parts/ui/ILEquipCells.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/unlock/ConditionMgr.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI::TreasureCells
{

std::string Stars(std::int32_t star, std::int32_t maxStar)
{
    std::string stars;
    for (std::int32_t i = 1; i <= maxStar && i <= 20; ++i)
    {
        stars += i <= star ? "★" : "☆";
    }
    return stars;
}

std::string PieceProgress(const ILTreasureCacheData& record)
{
    if (record.treasureCfg == nullptr || ArraySize(record.treasureCfg->synthesisItemID) == 0)
    {
        return {};
    }
    const std::int32_t item = ArrayAt(record.treasureCfg->synthesisItemID, 0);
    return std::to_string(EquipCells::Held(item)) + "/" +
           std::to_string(ArrayAt(record.treasureCfg->synthesisItemValue, 0));
}

void Show(dm::engine::scene::GameObject& cell, const ILTreasureCacheData& record)
{
    if (record.treasureCfg == nullptr)
    {
        return;
    }
    EquipCells::SetTerm(cell, "name", record.treasureCfg->treasureName);
    const bool owned = record.IsTreasure() && record.treasureData != nullptr;
    EquipCells::ShowChild(cell, "stars", owned);
    EquipCells::ShowChild(cell, "piece", !owned);
    if (owned)
    {
        EquipCells::SetLabel(cell, "stars", Stars(record.treasureData->treasureStarLevel, record.MaxLevel()));
    }
    else
    {
        EquipCells::SetLabel(cell, "piece", PieceProgress(record));
    }
    EquipCells::ShowChild(cell, "worn", record.IsWear());
    EquipCells::ShowChild(cell, "selectFrame", false);
    EquipCells::ShowChild(cell, "redPoint", record.IsCanlvUp());
}

std::int32_t KindOfSlot(std::int32_t slot)
{
    return slot == ILConstCfg::mainTreasureType() ? ILConstCfg::mainTreasureType()
                                                  : ILConstCfg::viceTreasureType();
}

bool SlotUnlocked(std::int32_t slot, std::string* why)
{
    auto conditions = Quillmere::Core::ConditionMgr::Instance();
    std::optional<std::string> failed;
    if (slot == ILConstCfg::mainTreasureType())
    {
        failed = conditions->ParseSingleConditions(ILConstCfg::mainTreasurePositionsUnlockCondition());
    }
    else
    {
        const auto& vice = ILConstCfg::viceTreasurePositionsUnlockCondition();
        const std::size_t index = slot >= 2 ? static_cast<std::size_t>(slot - 2) : 0;
        if (vice && index < vice->size())
        {
            failed = conditions->ParseSingleConditions((*vice)[index]);
        }
    }
    if (failed && why != nullptr)
    {
        *why = *failed;
    }
    return !failed.has_value();
}

}  // namespace Quillmere::UI::TreasureCells
