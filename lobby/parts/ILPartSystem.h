#pragma once

#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"
#include "lobby/heroes/ILPropertySet.h"
#include "lobby/parts/ILPartData.h"

#include "generated/protocol/session.dm.fwd.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

struct ILSlotsLevelCfg;

namespace Quillmere::UI
{

/// A slot bonus or a difference: base-property index to its calculation type and value. Empty stands
/// for "none".
using ILSlotBonus = std::map<std::int32_t, ILPropertyTypeValue>;

/// The owned parts and the six seats' slots, rebuilt from the server at every log-in. Answers which
/// parts are worn or better than the worn one, what a slot level adds, what a level-up costs and whether
/// it is affordable, what a resolve yields, and what the worn parts give the hero formula.
/// The query lists (`GetAllNoWearPartData`, `GetAllWearPartDataList`, `GetPartsDataBySeat`,
/// `GetAllPartByQua`) are the system's own, refilled by the next call of the same query.
/// Main thread only.
class ILPartSystem : public Quillmere::Core::ILModuleSystem<ILPartSystem>, public Quillmere::Core::ILocateTo
{
public:
    using SubPartInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo;
    using SubRolePartSlotInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubRolePartSlotInfo;

    static constexpr std::int32_t kSeatCount = 6;
    /// The parts' module and jump id.
    static constexpr std::int32_t kModuleId = 11;

    ILPartSystem();

    void Init() override;
    void Destroy() override;
    /// Jump 11 with 0 after it opens the part window; anything else does nothing. Always true.
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    // Parts.
    void InitPartList(std::span<const SubPartInfo> parts);
    /// Adds a part unless its id is known or its model has no "Part" row (logged); publishes
    /// "PartlistAddDataChange" when `isCalculatePower`. Answers whether it was added.
    bool AddPart(const SubPartInfo& partInfo, bool isCalculatePower);
    void DeletePart(std::int64_t id);
    void DeleteParts(std::span<const std::int64_t> ids);
    ILPartData* GetPartInfo(std::int64_t id) const;
    const std::vector<ILPartData*>& GetAllPartDataList() const { return _partdatalist; }
    const std::vector<ILPartData*>& GetAllNoWearPartData();
    const std::vector<ILPartData*>& GetAllWearPartDataList();
    const std::vector<ILPartData*>& GetPartsDataBySeat(std::int32_t seat);
    const std::vector<std::int64_t>& GetAllPartByQua(std::int32_t qua);
    bool GetPartIsWear(std::int64_t id) const;
    void SetPartIsWear(std::int64_t id, bool isWear);

    // Slots.
    void InitSlotTable();
    /// Creates or updates slot records and the wear flags; an entry whose seat is not 1..6 is refused.
    void ReciveSlotList(std::span<const SubRolePartSlotInfo> slots);
    const std::vector<ILSlotData*>& GetAllSlotDataList() const { return _slotDataList; }
    ILSlotData* GetSlotDataBySeatId(std::int32_t seatId) const;
    void UpLvTrench(std::int32_t seatId, std::int32_t lvNum);
    /// The seat's "SlotsLevel" rows in table order, or null for an id that is no seat.
    const std::vector<const ILSlotsLevelCfg*>* GetSlotLevelById(std::int32_t slotId) const;
    /// The bonus of every row of the part's seat, quality and level up to `level`, summed per index.
    ILSlotBonus GetSlotPropertyBySeatNew(std::int32_t level, const ILPartCfg& partCfg) const;
    /// The bonus of the one row that applies at `level`.
    ILSlotBonus GetSlotPropertyBySeat(std::int32_t seatId, std::int32_t partLv, std::int32_t tier,
                                      std::int32_t level) const;
    /// Base plus slot bonus of the unworn model minus that of the worn one (0: the seat is empty).
    ILSlotBonus GetSlotPropertDif(std::int32_t wearPartCfgId, std::int32_t noWearPartCfgId,
                                  std::int32_t slotLevel) const;
    bool SlotIsHighest(std::int32_t seatId) const;
    /// What raising the seat from `slotsLevel` costs; empty at the last level.
    std::vector<IntIntKeyValue> UpLvTrenchCost(std::int32_t seatId, std::int32_t slotsLevel) const;
    /// Whether the items held cover the next level-up of the part's seat (false for an empty seat).
    bool ItemNumIsEnough(const ILPartData* part) const;

    // Comparison, resolve and the hero formula.
    bool IsHaveHigherPower(const ILPartData& partData) const;
    bool IsHaveHigherPower();
    bool IsHaveRedPoint();
    static IntIntKeyValue& addComm(std::vector<IntIntKeyValue>& costList, std::int32_t key);
    /// The summed yield of resolving the parts, one entry per item in order of first appearance.
    std::vector<IntIntKeyValue> SetResolveCost(std::span<const std::int64_t> partIDList) const;
    void CollectionSimplePartProperties(const ILPartData& partData, ILPropertyEntries& entries,
                                        bool isContainRandomProperty) const;
    void CollectionPartProperties(ILPropertyEntries& entries);
    std::int32_t CalculatePartExtraPower();
    static std::int32_t SingleCalculatePartExtraPower(const ILPartData& data);

    /// Whether the six seat constants hold 1..6 (every seat's window cell and red dot rely on it).
    static bool SeatConstantsValid();
    static bool IsSeat(std::int32_t seat) { return seat >= 1 && seat <= kSeatCount; }

private:
    std::map<std::int64_t, std::unique_ptr<ILPartData>> _data;
    std::vector<ILPartData*> _partdatalist;
    std::vector<ILPartData*> noWearPart;
    std::vector<ILPartData*> wearPart;
    std::vector<ILPartData*> sameSeatPart;
    std::vector<std::int64_t> sameQuaPart;
    std::map<std::int32_t, std::unique_ptr<ILSlotData>> _slotDataDic;
    std::vector<ILSlotData*> _slotDataList;
    std::array<std::vector<const ILSlotsLevelCfg*>, kSeatCount> _slots;
};

}  // namespace Quillmere::UI
