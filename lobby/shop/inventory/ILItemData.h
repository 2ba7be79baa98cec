#pragma once

#include "lobby/base/define/ILItemPairs.h"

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

/// How a reward is shown: the common reward window, or the draw-lotto reveal.
enum class ILItemDropModuleType : std::int32_t
{
    General = 1,
    DrawLotto = 2,
};

}  // namespace Quillmere::UI
