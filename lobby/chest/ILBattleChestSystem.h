#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/define/ILRequests.h"
#include "lobby/base/unlock/ILocateTo.h"

#include "generated/lobby/enums/ILBattleChestKinds.h"
#include "generated/protocol/commerce.dm.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILBattleChestCfg;

namespace Quillmere::UI
{

/// One slot's state as the screens draw it.
struct BattleChestData
{
    std::int32_t chestId = 0;
    BattleChestState state = BattleChestState::empty;
};

/// The server's last battle-chest record and what the screens derive from it: the four slots' states,
/// the hall's status text and the red dot. Every change comes as the answer to one of its four
/// requests. Main thread.
class ILBattleChestSystem : public Quillmere::Core::ILModuleSystem<ILBattleChestSystem>,
                            public Quillmere::Core::ILocateTo
{
public:
    using BattleChestInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::BattleChestInfo;

    static constexpr std::int32_t SHOWCHESTCOUNT = 4;
    static constexpr std::int32_t CHESTITEMID = 446;
    static constexpr std::int32_t TOTALCHESTSCOUINT = 2;
    static constexpr std::string_view BattleChestUpdate = "BattleChestUpdate";
    static constexpr std::string_view UINAME = "BattleChest/ILBattleChestUI";

    void Init() override;
    void Destroy() override;
    /// Jump 19: a sub-target of 0 opens the chest screen.
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    void SetBattleChestInfo(std::shared_ptr<BattleChestInfo> info);
    const BattleChestInfo* GetBattleChestInfo() const { return battleChestInfo.get(); }
    std::int32_t GetShowIntegralItemNum(std::int32_t index) const;
    const BattleChestData& GetBattleChestState(std::int32_t index);
    bool GetBattleChestRedPointState();
    std::string GetFirstChestShowStatus() const;
    bool TotalChestIsOpen(std::int32_t index) const;
    bool GetResidueItemIsCanUse() const;
    std::int32_t GetResidueItemCount() const;
    const ILBattleChestCfg* Cfg(std::int32_t chestId) const;
    /// The opened-count thresholds of the cumulative chests, in cumulative-chest order.
    const std::vector<std::int32_t>& Thresholds() const { return battleChestCumulativeChestNeedOpenBoxNums; }
    std::int32_t RemoveCdItemId() const { return battleChestRemoveCDItemId; }
    /// The sprite of the cooldown-skip item, shown on the cost buttons.
    const std::string& RemoveCdItemIcon() const { return battleChestRemoveCDItemName; }
    /// Free slot `i` with `n` chests held, `k` opened and a cap of `m` openings a cycle: held chests
    /// count through their slot position toward the cap.
    static BattleChestState FreeSlotState(std::int32_t i, std::int32_t n, std::int32_t k, std::int32_t m);

    /// The chest score, from the inventory (the count of item CHESTITEMID); replaceable by tests.
    static inline std::function<std::int32_t()> chestScore;

    bool isUpdate = false;

private:
    void SetBatteChestState();
    void AddBattleChestInfoRefreshTime();
    void RemoveBattleChestInfoRefreshTime();
    void BattleChestInfoRefreshTimeHandle();
    void BatteChestStateHandler(Quillmere::Core::EventData& ev);
    std::int32_t Score() const;

    std::shared_ptr<BattleChestInfo> battleChestInfo;
    std::int32_t openBattleChestNeedScoreNum = 0;
    std::vector<std::int32_t> battleChestCumulativeChestNeedOpenBoxNums;
    std::int32_t battleChestRemoveCDItemId = 0;
    std::string battleChestRemoveCDItemName;
    std::int32_t battleChestRemoveCDLimitForOnceCycle = 0;
    std::array<BattleChestData, SHOWCHESTCOUNT> datas{};
    bool subscribed_ = false;
};

/// The four chest requests; each success callback runs after the answer has been applied.
class ILBattleChestMsg : public ILRequests
{
public:
    /// `fail` hears a refusal's result code (the log-in chain's step stops on it).
    static void SendGetAllBattleChestInfoRequest(Done success = {}, Fail fail = {});
    static void SendOpenBattleChestRequest(Done success = {});
    static void SendOpenCumulativeBattleChestRequest(std::int32_t openIndex, Done success = {});
    static void SendRemoveCDForGetNextBattleChestRequest(Done success = {});
};

}  // namespace Quillmere::UI
