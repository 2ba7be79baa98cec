#pragma once

#include "lobby/base/define/ILItemPairs.h"

#include "generated/lobby/enums/ILInventoryKinds.h"

#include <cstdint>

struct ILItemCfg;

namespace Quillmere::UI
{

/// One owned item id.
struct ILItemData
{
    std::int32_t itemID = 0;
    /// Not clamped: a spending record may take it to 0 or below, as the server counts it.
    std::int32_t count = 0;
    bool isNew = false;
    const ILItemCfg* cfg = nullptr;
};

}  // namespace Quillmere::UI
