#pragma once

#include "core/pools/ILModuleSystem.h"

#include "generated/lobby/enums/ILGrowthFundKinds.h"
#include "generated/protocol/commerce.dm.fwd.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

struct ILFundCfg;

namespace Quillmere::UI
{

/// A row the server counts as reached, with its claim state.
struct ILFundStatus
{
    std::int32_t fundId = 0;
    std::int32_t rewardStatus = 0;
};

/// The server's view of one fund type: the stages open to the player (each once, ascending), the
/// stages bought, and the reached rows.
struct ILFundInfo
{
    std::int32_t type = 0;
    std::vector<std::int32_t> canShowIds;
    std::vector<std::int32_t> buyStageIds;
    std::vector<ILFundStatus> infoList;
};

/// One fund row of the table with what the server said of it.
struct ILFundCommodityCacheInfo
{
    bool IsConditions = false;
    bool commonRewardIsGet = false;
    bool advancedRewardIsGet = false;
    const ILFundCfg* cfg = nullptr;

    /// Takes the two flags from a claim state; a code outside 0 to 3 leaves both as they were.
    void SetState(std::int32_t rewardStatus);
    /// Reached, and the common reward or (in a bought stage) the advanced one still waits.
    bool Claimable(bool stageBought) const
    {
        return IsConditions && (!commonRewardIsGet || (stageBought && !advancedRewardIsGet));
    }
};

/// One stage of one fund type: bought or not, and its rows in table order.
struct ILFundCacheInfo
{
    bool isBuyFund = false;
    std::vector<ILFundCommodityCacheInfo*> cacheList;
    std::map<std::int32_t, ILFundCommodityCacheInfo*> cacheDic;
};

/// The growth funds: the table's rows by type and stage (built once at start) and the server's word on
/// them from the fund list (429), the change push (432) and claim answers (431). The client never judges
/// a row's condition; the server's reached rows are the only ones claimable. Rows, stages and types the
/// table lacks are logged and left out; a stage or row named twice counts once. Main thread.
class ILGrowthFundSystem : public Quillmere::Core::ILModuleSystem<ILGrowthFundSystem>
{
public:
    using StageMap = std::map<std::int32_t, ILFundCacheInfo>;

    void Init() override;
    void Destroy() override;

    /// Answer 429: the whole state of each type listed (what a type had before is replaced).
    void ReceiveAllFundInfo(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleFundInfo> list);
    /// Push 432: stages opened or bought, rows reached; then "GrowthFundUpdate".
    void ReceiveFundStateInfo(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxSyncFundChangeEvent& change);
    /// Answer 431: the row's new claim state, the rewards applied and shown; then
    /// "GrowthFundRewardGetUpdate".
    void ReceiveFundCommodityInfo(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetFundRewardResponse& answer);

    /// The open stages of a type that the table knows (0 for a type not received).
    int GetStageNum(std::int32_t type) const;
    /// The open stage numbers, ascending: tab i shows the i-th.
    std::vector<std::int32_t> OpenStages(std::int32_t type) const;
    /// The number of stages the table holds for a type.
    int GetCacheStageNum(std::int32_t type) const;
    /// A stage of a type, or null (logged when the table has no such type).
    const ILFundCacheInfo* GetLocalFundInfoByStageNum(std::int32_t type, std::int32_t stage) const;
    /// The stages of a type, or null (logged).
    const StageMap* GetLocalFundInfoByStageNum(std::int32_t type) const;
    /// A row by its fund id, or null (logged).
    const ILFundCommodityCacheInfo* GetLocalFundInfoByFundId(std::int32_t fundId) const;
    bool StageIsBuy(std::int32_t type, std::int32_t stage) const;
    bool IsHaveCanGetGrowthFundRewardInStage(std::int32_t stage, std::int32_t type) const;
    /// Some open stage of the type has a claimable row (the fund tab's badge).
    bool IsHaveCanGetGrowthFundReward(std::int32_t type) const;
    void LocalUnlockNewFundId(std::int32_t fundId);
    void LocalBuyNewFund(std::int32_t type, std::int32_t stage);

    const ILFundInfo* FundInfo(std::int32_t type) const;

private:
    void SetGrowFundData();
    ILFundCommodityCacheInfo* Row(std::int32_t fundId);
    ILFundCacheInfo* Stage(std::int32_t type, std::int32_t stage);
    const ILFundCacheInfo* Stage(std::int32_t type, std::int32_t stage) const;
    /// The stages of `ids` the table has for `type`, each once, ascending (the others logged).
    std::vector<std::int32_t> KnownStages(std::int32_t type, std::span<const std::int32_t> ids) const;
    void Clear();

    std::map<std::int32_t, ILFundInfo> allFundInfo_;
    std::map<std::int32_t, StageMap> allCacheFundInfo_;
    std::map<std::int32_t, ILFundCommodityCacheInfo> rows_;
    bool registered_ = false;
};

}  // namespace Quillmere::UI
