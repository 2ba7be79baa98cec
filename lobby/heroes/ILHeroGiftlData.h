#pragma once

#include "core/pools/ILObject.h"

#include <cstdint>
#include <vector>

struct ILHeroTrialCfg;
struct ILFakeCharacterCfg;
struct ILCharacterCfg;

namespace Quillmere::UI
{

/// One hero-trial offer of the server, with its rows and the fake hero's unlocked skills.
class ILHeroGiftlData : public Quillmere::Core::ILObject
{
public:
    std::int32_t HeroTrialId = 0;
    /// The end of the offer, server time in ms.
    std::int64_t FinishTimeStamp = 0;
    /// The gift commodity, as the server sent it.
    std::int32_t CommodityId = 0;
    const ILHeroTrialCfg* cfg = nullptr;
    const ILFakeCharacterCfg* fcfg = nullptr;
    const ILCharacterCfg* ccfg = nullptr;
    /// Series ids of the fake hero's unlocked skills, one per series.
    std::vector<std::int32_t> skills;
    /// The powerup chosen for each series (its unlocked member with the highest index), parallel to `skills`.
    std::vector<std::int32_t> powerups;

    /// Fills the rows and skills from `HeroTrialId`; it stops at the first missing row.
    void Init();
    void Cleanup() override;
};

}  // namespace Quillmere::UI
