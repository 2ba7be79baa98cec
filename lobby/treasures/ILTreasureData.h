#pragma once

#include "lobby/parts/ILPartData.h"

#include "generated/lobby/enums/ILTreasureKinds.h"

#include <cstdint>
#include <string>
#include <vector>

struct ILTreasureCfg;
struct ILTreasureStarUpgradeCfg;

namespace Quillmere::UI
{

/// One owned treasure.
struct ILTreasureData
{
    std::int64_t treasureID = 0;
    std::int32_t modelID = 0;
    std::int32_t treasureStarLevel = 0;
    std::int32_t treasureIndex = 0;
    /// The next star's row (its consumption is the star-up cost); null when the table has none.
    const ILTreasureStarUpgradeCfg* iLTreasureStarUpgradeCfg = nullptr;
};

/// One record per "Treasure" row, owned or not.
struct ILTreasureCacheData
{
    ILTreasureData* treasureData = nullptr;
    const ILTreasureCfg* treasureCfg = nullptr;
    bool isTreasure = false;
    bool isWear = false;
    bool isCanlvUp = false;
    /// The highest star: the smaller of the row's `maxLevel` and twice its `maxStartDisp`.
    std::int32_t maxLevel = 0;

    bool IsTreasure() const { return isTreasure; }
    bool IsWear() const { return isWear; }
    bool IsCanlvUp() const { return isCanlvUp; }
    std::int32_t MaxLevel() const { return maxLevel; }
};

/// One slot of a plan: its index and the treasure model in it (0: empty).
struct ILTreasureSlot
{
    std::int32_t treasureIndex = 0;
    std::int32_t treasureModelId = 0;
    friend bool operator==(const ILTreasureSlot&, const ILTreasureSlot&) = default;
};

/// A plan as the server keeps it.
struct ILTreasurePlan
{
    std::int64_t treasurePlanID = 0;
    std::string treasureName;
    std::vector<ILTreasureSlot> roleTreasureInfos;
    std::int32_t treasurePlanModelId = 0;
};

/// One plan model id; locked until the server's plan of that model arrives.
struct ILPlanCacheData
{
    std::int32_t modelId = 0;
    bool isLock = true;
    const ILTreasurePlan* planInfo = nullptr;

    bool IsLock() const { return isLock; }
};

/// One line of the collection total.
struct IntIntFloat
{
    std::int32_t type = 0;
    std::int32_t proId = 0;
    float value = 0.0f;
    friend bool operator==(const IntIntFloat&, const IntIntFloat&) = default;
};

}  // namespace Quillmere::UI
