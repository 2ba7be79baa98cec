#pragma once

#include "lobby/base/define/ILItemPairs.h"

#include <cstdint>
#include <vector>

struct ILPartCfg;

namespace Quillmere::UI
{

/// One owned part. Made only by `ILPartSystem::AddPart`, which refuses a model without a "Part" row, so
/// `partCfg` is never null.
class ILPartData
{
public:
    std::int64_t partID = 0;
    std::int32_t modelID = 0;
    /// "PartRandomProperty" rows, in the server's order.
    std::vector<std::int32_t> partPropertyId;
    const ILPartCfg* partCfg = nullptr;

    bool IsWear() const { return isWear; }
    void SetIsWear(bool value) { isWear = value; }
    /// The combat power for the current hero; written only by the hero formula, 0 until then.
    std::int32_t power() const { return _power; }
    void SetPower(std::int32_t value) { _power = value; }

private:
    bool isWear = false;
    std::int32_t _power = 0;
};

/// One seat's slot: its level and the worn part (0: empty).
struct ILSlotData
{
    std::int32_t slotID = 0;
    std::int32_t slotLevel = 0;
    std::int64_t partId = 0;
};

/// A property bonus at one base-property index.
struct ILPropertyTypeValue
{
    std::int32_t type = 0;
    std::int32_t value = 0;
    friend bool operator==(const ILPropertyTypeValue&, const ILPropertyTypeValue&) = default;
};

}  // namespace Quillmere::UI
