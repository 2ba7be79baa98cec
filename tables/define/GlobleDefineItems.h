#pragma once

#include "core/util/GlobleDefine.h"

#include <functional>
#include <string>

struct ItemCfg;
struct SkillSeriesCfg;

namespace Quillmere::Define
{

/// The item helpers of the global definitions, which read the configuration tables (so they live in the
/// tables layer, beside the core's GlobleDefine). A linked row that is missing counts as tier 0 and no
/// name. Main thread.
class GlobleDefineItems
{
public:
    /// The powerup description of a skill series at a level (the battle's; set by whoever starts the
    /// lobby). Unset: skill items show their own description.
    using PowerupDescriber = std::function<std::string(const SkillSeriesCfg& series, int level)>;
    static void SetPowerupDescriber(PowerupDescriber describer);

    /// The item's own tier when not 0; else the tier of its linked part or treasure row; else 0.
    static int GetItemTier(const ItemCfg& item);
    static std::string ItemIcon(const ItemCfg& item);
    /// GlobleDefine::GetItemRewardBG of GetItemTier.
    static std::string GetItemBG(const ItemCfg& item);
    /// The translated name (the name itself when it has no translation); a hero's fragments fill every
    /// placeholder with the translated hero name.
    static std::string ItemName(const ItemCfg& item);
    /// The translated description; a skill item whose series exists shows the series' level-1 powerup
    /// description instead.
    static std::string ItemDesc(const ItemCfg& item);
};

}  // namespace Quillmere::Define
