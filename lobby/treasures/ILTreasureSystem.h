#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"
#include "lobby/heroes/ILPropertySet.h"
#include "lobby/treasures/ILTreasureData.h"

#include "generated/protocol/progression.dm.fwd.h"
#include "generated/protocol/session.dm.fwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// Index into a treasure's property arrays to its calculation type and value; empty stands for none.
using ILTreasureProperty = std::map<std::int32_t, ILPropertyTypeValue>;

/// The treasures (one cache record per "Treasure" row, bound to the owned record of its model), the
/// plans (model ids 1..max, one in use) and their wear flags, the next step's cost and the property
/// folds the hero formula and the windows read. Rebuilt from the server at every log-in.
/// Main thread only.
class ILTreasureSystem : public Quillmere::Core::ILModuleSystem<ILTreasureSystem>,
                         public Quillmere::Core::ILocateTo
{
public:
    using SubTreasureInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo;
    using SubTreasurePlanInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasurePlanInfo;

    /// The treasures' module id, and the jump ids of the treasure window and the collection.
    static constexpr std::int32_t kModuleId = 13;
    static constexpr std::int32_t kJumpWindow = 13;
    static constexpr std::int32_t kJumpMenu = 14;

    void Init() override;
    void Destroy() override;
    /// Jump 13 with 0 after it opens the treasure window, 14 with 0 the collection with the owned
    /// counts of both kinds; anything else does nothing. Always true.
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    // Treasures.
    void InitTreasureList(std::span<const SubTreasureInfo> treasures);
    void SetUpCacheDataTreasure();
    /// The cache records of `rows`, one per model: a second row of an id is refused (logged).
    void SetUpCacheDataTreasure(std::span<const ILTreasureCfg* const> rows);
    /// Owns a treasure. A model without a row is refused (logged); a model already owned keeps its one
    /// record and takes the entry's star when that is higher.
    void AddTreasure(const SubTreasureInfo& entry);
    /// A reward for a treasure: raises an owned one (to the server's star), else adds it.
    void ReciveRewardTreasure(const SubTreasureInfo& entry);
    ILTreasureData* IsHave(std::int32_t modelId) const;
    ILTreasureCacheData* GetTreasureCacheInfo(std::int32_t modelId) const;
    /// Raises an owned treasure to `serverStar` when that is higher, by one star when the server named
    /// none (0); never past the highest star. Then refreshes the can-level-up flags.
    void TreasureUpStartUpdate(std::int32_t modelId, std::int32_t serverStar = 0);
    /// The next step's cost: the synthesis while not owned, the next star once owned; none (nullopt)
    /// at the highest star or for a model without a row.
    std::optional<std::vector<IntIntKeyValue>> TreasureUpStartCost(std::int32_t modelId) const;
    bool TreasureIsCanlvUp(std::int32_t modelId) const;
    void SetTreasureLvUpState();
    std::int32_t GetTreasureModelIdByDebris(std::int32_t itemId) const;

    // Queries by kind (the row's `position`).
    const std::vector<ILTreasureCacheData*>& GetAllTreasureCacheInfoList() const { return allcacheList; }
    std::vector<ILTreasureCacheData*> GetAllTreasureCacheInfoListByType(std::int32_t kind) const;
    std::vector<ILTreasureCacheData*> GetAllCanWearTreasureCacheListInfoByType(std::int32_t kind) const;
    std::int32_t GetAllTreasureCacheCountInfoByType(std::int32_t kind) const;
    const std::vector<ILTreasureData*>& GetAllTreasureListInfoByType(std::int32_t kind);

    // Plans.
    void SetUpCacheDataPlan();
    void InitPlanInfoList(std::span<const SubTreasurePlanInfo> plans);
    void AddPlan(const SubTreasurePlanInfo& plan);
    const ILTreasurePlan* GetPlanData(std::int64_t planId) const;
    const std::vector<ILPlanCacheData>& GetAllPlanData() const { return allPlanList; }
    std::int64_t NowUseScheme() const { return nowUseScheme; }
    /// The player info's plan in use: its treasures are worn.
    void SetTreasureWearState(std::int64_t planId);
    /// Applies a plan answer (`plan` null for a switch); see the wear table of the plan operations.
    void ChangePlanInfo(ILOperationType operation, std::int64_t planId, const SubTreasurePlanInfo* plan,
                        const std::optional<std::string>& name);
    /// `ChangePlanInfo`, then the events a plan answer announces: a switch and a slot change or rename
    /// publish "TreasureWearInfoChange" with the model sent (0 for none), a rename then
    /// "TreasurePlanNameChange"; an unlock and an emptying publish nothing.
    void ApplyPlanAnswer(ILOperationType operation, std::int64_t planId, const SubTreasurePlanInfo* plan,
                         const std::optional<std::string>& name, std::int32_t sentModelId);

    /// The rename dialog's checks, in order: "" to send; "same" for the stored name (close, send
    /// nothing); else the alert key (empty, a blank, a weighted length outside 2..12).
    static std::string_view CheckPlanName(std::string_view name, std::string_view beforeName);

    // Property folds.
    static ILTreasureProperty GetBaseProperty(const ILTreasureCfg& row);
    static ILTreasureProperty GetPVEProperty(const ILTreasureCfg& row);
    static ILTreasureProperty GetAllBaseProperty(const ILTreasureCacheData& record);
    static ILTreasureProperty GetAllPVEProperty(const ILTreasureCacheData& record);
    static ILTreasureProperty GetUpStarProperty(const ILTreasureCacheData& record);
    std::vector<IntIntFloat> TreasureAllBasePro() const;
    static IntIntKeyValue WearProperty(const ILTreasureCacheData& record);
    std::vector<IntIntKeyValue> PlanAllWearProterty() const;
    void CollectionTreasureProperties(ILPropertyEntries& entries) const;
    void CollectionTreasurePveProperties(ILPropertyEntries& entries) const;

private:
    void SetPlanWear(const ILTreasurePlan* plan, bool wear);
    void KeepPlan(std::int64_t planId, ILTreasurePlan plan);
    static ILTreasurePlan FromWire(const SubTreasurePlanInfo& plan);
    void HandleItemDataChange(Quillmere::Core::EventData& data);

    std::int64_t nowUseScheme = 0;
    std::vector<std::unique_ptr<ILTreasureData>> treasureDatas;
    std::map<std::int32_t, std::unique_ptr<ILTreasureCacheData>> all_cache;
    std::vector<ILTreasureCacheData*> allcacheList;
    std::map<std::int64_t, std::unique_ptr<ILTreasurePlan>> allPlanData;
    std::vector<ILPlanCacheData> allPlanList;
    std::vector<ILTreasureData*> allTreasureDatas;
    bool subscribed_ = false;
};

}  // namespace Quillmere::UI
