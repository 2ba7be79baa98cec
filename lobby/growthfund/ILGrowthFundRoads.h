#pragma once

namespace Quillmere::UI
{

/// Where the log-in chain and the activity badges reach the growth funds: the chain's fund step (428,
/// every type) stores its answer, and the fund tab's badge counts the claimable rows of the growth fund.
class ILGrowthFundRoads
{
public:
    ILGrowthFundRoads() = delete;
    static void Install();
};

}  // namespace Quillmere::UI
