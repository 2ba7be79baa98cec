#pragma once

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

/// One row of a reward window: a resource, a part, a treasure or (drop type 0) an item.
struct ILDropData
{
    std::int32_t dropType = 0;
    std::int32_t itemId = 0;
    std::int64_t itemNum = 0;
    friend bool operator==(const ILDropData&, const ILDropData&) = default;
};

}  // namespace Quillmere::UI
