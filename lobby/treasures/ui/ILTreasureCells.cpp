#include "lobby/treasures/ui/ILTreasureCells.h"

#include "lobby/parts/ILTableArrays.h"
#include "lobby/parts/ui/ILEquipCells.h"
#include "lobby/treasures/ILTreasureSystem.h"
#include "lobby/base/unlock/ConditionMgr.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI::TreasureCells
{

std::vector<std::string> StarSprites(std::int32_t star, std::int32_t maxLevel, std::int32_t shown,
                                     std::int32_t initialStar)
{
    std::vector<std::string> sprites;
    if (star < initialStar || star <= 0)
    {
        return sprites;
    }
    // A row's count of icons is content; a screenful is plenty.
    const std::int32_t d = std::clamp(shown, 1, 20);
    const std::int32_t rounds = star / d;
    const std::int32_t rest = star % d;
    for (std::int32_t j = 0; j < d; ++j)
    {
        if (star == maxLevel)
        {
            sprites.emplace_back(star > d ? "stars03" : "stars02");
        }
        else if (j < rest)
        {
            sprites.emplace_back(rounds > 0 ? "stars03" : "stars02");
        }
        else
        {
            sprites.emplace_back(rounds > 0 ? "stars02" : "stars01");
        }
    }
    return sprites;
}

std::string StarsText(const std::vector<std::string>& sprites)
{
    std::string text;
    for (const std::string& sprite : sprites)
    {
        text += sprite == "stars03"   ? "<color=#FF6A4D>★</color>"
                : sprite == "stars02" ? "★"
                                      : "<color=#8A8B87>☆</color>";
    }
    return text;
}

std::string Stars(const ILTreasureCacheData& record)
{
    if (record.treasureData == nullptr || record.treasureCfg == nullptr)
    {
        return {};
    }
    const ILTreasureCfg& cfg = *record.treasureCfg;
    return StarsText(
        StarSprites(record.treasureData->treasureStarLevel, cfg.maxLevel, cfg.maxStartDisp, cfg.initialStar));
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
        EquipCells::SetLabel(cell, "stars", Stars(record));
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
