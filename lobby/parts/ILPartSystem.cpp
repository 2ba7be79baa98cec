/*
 * Keeps the owned parts and the six seats' slots, and answers what the part windows, the badge and
 * the power formula ask of them. `_data` and `_slotDataDic` own the objects; the other lists hold
 * plain pointers or ids and must be kept in step. `Init` sorts the slot level rows by seat before
 * bonuses can be read. Parts must be added before the slots that wear them arrive, because the
 * worn flag is set on the part object and `AddPart` does not look at slots.
 */
#include "lobby/parts/ILPartSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartEvents.h"
#include "lobby/parts/ILPartModelReads.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

/// A float bonus as the tables mean it: truncated toward zero, saturated, NaN as 0.
std::int32_t Truncate(float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // Widened to double because a float cannot hold 2147483647: it would round up to 2147483648,
    // and casting that is undefined. So 2.9 gives 2, -2.9 gives -2, and 3e9 gives 2147483647.
    const double t = std::trunc(static_cast<double>(value));
    return static_cast<std::int32_t>(std::clamp(t, -2147483648.0, 2147483647.0));
}

// The order here decides which `_slots` entry belongs to which seat. Filling and lookup both
// search this array, so they agree even if the ids are not in rising order.
std::array<std::int32_t, ILPartSystem::kSeatCount> SeatConstants()
{
    return {ILConstCfg::clothesSlotModelId(),  ILConstCfg::pantsSlotModelId(),
            ILConstCfg::hatSlotModelId(),      ILConstCfg::shoesSlotModelId(),
            ILConstCfg::necklaceSlotModelId(), ILConstCfg::wristbandSlotModelId()};
}

}  // namespace

ILPartSystem::ILPartSystem()
{
    // Only binds the reader; it asks for the system's instance later, when a count is wanted, so
    // it does not re-enter this constructor.
    InstallPartReads();
    _partdatalist.reserve(32);
    for (auto& rows : _slots)
    {
        rows.reserve(4096);
    }
}

void ILPartSystem::Init()
{
    ILModuleSystem::Init();
    // A bad set of constants is logged and set-up goes on; rows are still filed under whatever ids
    // the constants hold.
    if (!SeatConstantsValid())
    {
        BDebug::LogError("part seats: the six seat constants must be the ids 1 to 6");
    }
    InitSlotTable();
}

void ILPartSystem::Destroy()
{
    // The owners and the lists that point into them are emptied together, so no stale pointer
    // stays behind. The level rows in `_slots` are kept; `InitSlotTable` clears them before it
    // fills them again.
    _data.clear();
    _partdatalist.clear();
    _slotDataDic.clear();
    _slotDataList.clear();
    noWearPart.clear();
    wearPart.clear();
    sameSeatPart.clear();
    sameQuaPart.clear();
    ILModuleSystem::Destroy();
}

bool ILPartSystem::SeatConstantsValid()
{
    // Sorting a copy makes the test independent of order: 3, 1, 2, 6, 5, 4 passes, while 1, 1, 2,
    // 3, 4, 5 fails at index 1, where 2 is expected.
    auto seats = SeatConstants();
    std::sort(seats.begin(), seats.end());
    for (std::int32_t i = 0; i < kSeatCount; ++i)
    {
        if (seats[static_cast<std::size_t>(i)] != i + 1)
        {
            return false;
        }
    }
    return true;
}

void ILPartSystem::InitPartList(std::span<const SubPartInfo> parts)
{
    for (const SubPartInfo& part : parts)
    {
        // No event goes out for these parts. Ids already held are left as they are, so receiving
        // the list again adds just the new ones.
        AddPart(part, false);
    }
}

bool ILPartSystem::AddPart(const SubPartInfo& partInfo, bool isCalculatePower)
{
    if (_data.contains(partInfo.PartID()))
    {
        return false;
    }
    const ILPartCfg* cfg = ILCfgMgr::GetILPartCfg(partInfo.ModelID());
    // Id 0 is refused as well, because a slot uses 0 for "empty"; looking up an empty slot's part
    // therefore finds nothing.
    if (cfg == nullptr || partInfo.PartID() == 0)
    {
        // Every query reads the row; a part without one could only be shown wrong.
        BDebug::LogError("part refused: id " + std::to_string(partInfo.PartID()) + ", model " +
                         std::to_string(partInfo.ModelID()) + " has no row");
        return false;
    }
    auto part = std::make_unique<ILPartData>();
    part->partID = partInfo.PartID();
    part->modelID = partInfo.ModelID();
    part->partPropertyId = partInfo.PartPropertyId();
    part->partCfg = cfg;
    // The plain pointer is taken while `part` still owns the object. After the move `part` is
    // null, which is why the event below reads the id from `partInfo`.
    _partdatalist.push_back(part.get());
    _data.emplace(part->partID, std::move(part));
    // The flag only decides whether the event is published; the power itself is not worked out
    // here and stays 0 until `SetPower` is called.
    if (isCalculatePower)
    {
        EventsManager::Publish(partInfo.PartID(), PartEvents::PartlistAddDataChange);
    }
    return true;
}

void ILPartSystem::DeletePart(std::int64_t id)
{
    const auto it = _data.find(id);
    if (it == _data.end())
    {
        return;
    }
    // The pointer has to leave every list before `_data.erase` frees the part. `sameQuaPart` holds
    // ids and needs no such care. A slot that still names this id finds null from then on.
    std::erase(_partdatalist, it->second.get());
    std::erase(noWearPart, it->second.get());
    std::erase(wearPart, it->second.get());
    std::erase(sameSeatPart, it->second.get());
    _data.erase(it);
}

void ILPartSystem::DeleteParts(std::span<const std::int64_t> ids)
{
    for (std::int64_t id : ids)
    {
        DeletePart(id);
    }
}

ILPartData* ILPartSystem::GetPartInfo(std::int64_t id) const
{
    const auto it = _data.find(id);
    return it == _data.end() ? nullptr : it->second.get();
}

// Refills one shared vector, last added first: parts added as 5, 7, 9 with 7 worn give 9, 5. The
// returned reference shows the new content after the next call, and the badge count makes such a
// call too, so do not hold iterators across it.
const std::vector<ILPartData*>& ILPartSystem::GetAllNoWearPartData()
{
    noWearPart.clear();
    for (auto it = _partdatalist.rbegin(); it != _partdatalist.rend(); ++it)
    {
        if (!(*it)->IsWear())
        {
            noWearPart.push_back(*it);
        }
    }
    return noWearPart;
}

const std::vector<ILPartData*>& ILPartSystem::GetAllWearPartDataList()
{
    wearPart.clear();
    for (auto it = _partdatalist.rbegin(); it != _partdatalist.rend(); ++it)
    {
        if ((*it)->IsWear())
        {
            wearPart.push_back(*it);
        }
    }
    return wearPart;
}

// Unlike the two lists above, this one runs in the order of adding and includes the worn part. The
// shared vector is refilled on each call.
const std::vector<ILPartData*>& ILPartSystem::GetPartsDataBySeat(std::int32_t seat)
{
    sameSeatPart.clear();
    for (ILPartData* part : _partdatalist)
    {
        if (part->partCfg->position == seat)
        {
            sameSeatPart.push_back(part);
        }
    }
    return sameSeatPart;
}

// Gives the ids of unworn parts of one tier, last added first. Being ids, they do not dangle when
// the parts are deleted.
const std::vector<std::int64_t>& ILPartSystem::GetAllPartByQua(std::int32_t qua)
{
    sameQuaPart.clear();
    for (auto it = _partdatalist.rbegin(); it != _partdatalist.rend(); ++it)
    {
        if (!(*it)->IsWear() && (*it)->partCfg->tier == qua)
        {
            sameQuaPart.push_back((*it)->partID);
        }
    }
    return sameQuaPart;
}

bool ILPartSystem::GetPartIsWear(std::int64_t id) const
{
    const ILPartData* part = GetPartInfo(id);
    return part != nullptr && part->IsWear();
}

void ILPartSystem::SetPartIsWear(std::int64_t id, bool isWear)
{
    // An id that is not held is ignored, so `ReciveSlotList` can pass a slot's part id without
    // testing for 0.
    if (ILPartData* part = GetPartInfo(id))
    {
        part->SetIsWear(isWear);
    }
}

void ILPartSystem::InitSlotTable()
{
    for (auto& rows : _slots)
    {
        rows.clear();
    }
    const auto seats = SeatConstants();
    for (const ILSlotsLevelCfg* row : ILCfgMgr::GetILSlotsLevelCfgList())
    {
        // Rows keep their table order within a seat, and later code leans on it: `SlotIsHighest`
        // takes the last row as the top level, and `GetSlotPropertyBySeat` keeps the last match.
        // Rows of other slots are dropped.
        const auto seat = std::find(seats.begin(), seats.end(), row->slotstID);
        if (seat != seats.end())
        {
            _slots[static_cast<std::size_t>(seat - seats.begin())].push_back(row);
        }
    }
}

void ILPartSystem::ReciveSlotList(std::span<const SubRolePartSlotInfo> slots)
{
    for (const SubRolePartSlotInfo& entry : slots)
    {
        const std::int32_t key = entry.SlotModelID();
        if (!IsSeat(key))
        {
            BDebug::LogError("slot refused: seat " + std::to_string(key) + " is not 1 to 6");
            continue;
        }
        ILSlotData* slot = GetSlotDataBySeatId(key);
        if (slot != nullptr)
        {
            // The old part's flag must be cleared before `partId` is overwritten, or its id would
            // be lost and it would stay marked as worn. Going from part 10 to part 12 clears 10
            // here and sets 12 below.
            SetPartIsWear(slot->partId, false);
        }
        else
        {
            auto made = std::make_unique<ILSlotData>();
            slot = made.get();
            // The map owns the slot through a pointer, so the address put in `_slotDataList` stays
            // good when the map grows.
            _slotDataDic.emplace(key, std::move(made));
            _slotDataList.push_back(slot);
        }
        slot->slotID = key;
        slot->slotLevel = entry.SlotLevel();
        slot->partId = entry.PartID();
        SetPartIsWear(slot->partId, true);
    }
}

ILSlotData* ILPartSystem::GetSlotDataBySeatId(std::int32_t seatId) const
{
    const auto it = _slotDataDic.find(seatId);
    return it == _slotDataDic.end() ? nullptr : it->second.get();
}

void ILPartSystem::UpLvTrench(std::int32_t seatId, std::int32_t lvNum)
{
    // A seat whose slot has not arrived yet is ignored; no slot is made for it.
    if (ILSlotData* slot = GetSlotDataBySeatId(seatId))
    {
        slot->slotLevel = lvNum;
    }
}

const std::vector<const ILSlotsLevelCfg*>* ILPartSystem::GetSlotLevelById(std::int32_t slotId) const
{
    const auto seats = SeatConstants();
    const auto seat = std::find(seats.begin(), seats.end(), slotId);
    // Null means an unknown seat. A known seat without rows gives an empty vector, so callers must
    // handle both.
    return seat == seats.end() ? nullptr : &_slots[static_cast<std::size_t>(seat - seats.begin())];
}

// Adds up the rows of all levels up to `level` that fit the part's level and tier, keyed by
// base-property index. With values 10, 12, 15 for levels 1 to 3, level 2 gives 22.
ILSlotBonus ILPartSystem::GetSlotPropertyBySeatNew(std::int32_t level, const ILPartCfg& partCfg) const
{
    ILSlotBonus bonus;
    const auto* rows = GetSlotLevelById(partCfg.position);
    if (rows == nullptr)
    {
        return bonus;
    }
    const std::size_t baseCount = ArraySize(partCfg.baseicPropertyID);
    for (auto it = rows->rbegin(); it != rows->rend(); ++it)
    {
        const ILSlotsLevelCfg& row = **it;
        if (row.componentLevel != partCfg.level || row.componentTier != partCfg.tier || row.level > level)
        {
            continue;
        }
        // Capping at the part's own base properties keeps each key usable as an index into
        // `baseicPropertyID`, which `CollectionSimplePartProperties` relies on.
        const std::size_t count = std::min(ArraySize(row.propertyID), baseCount);
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::int32_t type = ArrayAt(row.propertyCalculateType, i);
            if (ArrayAt(partCfg.propertyCalculateType, i) != type)
            {
                continue;
            }
            // Each row is truncated before adding, so 1.5 and 1.5 make 2, not 3.
            const std::int32_t v = Truncate(ArrayAt(row.propertyValue, i));
            const auto [entry, made] =
                bonus.try_emplace(static_cast<std::int32_t>(i), ILPropertyTypeValue{type, v});
            if (!made)
            {
                entry->second.value += v;
            }
        }
    }
    return bonus;
}

// Takes one row instead of a sum: the last in table order that fits the part level and tier and is
// not above `level`. With values 10, 12, 15 for levels 1 to 3, level 2 gives 12. Calculation types
// are not compared with a part's.
ILSlotBonus ILPartSystem::GetSlotPropertyBySeat(std::int32_t seatId, std::int32_t partLv, std::int32_t tier,
                                                std::int32_t level) const
{
    ILSlotBonus bonus;
    const auto* rows = GetSlotLevelById(seatId);
    if (rows == nullptr)
    {
        return bonus;
    }
    const ILSlotsLevelCfg* found = nullptr;
    for (const ILSlotsLevelCfg* row : *rows)
    {
        if (row->componentLevel == partLv && row->level <= level && row->componentTier == tier)
        {
            found = row;
        }
    }
    if (found == nullptr)
    {
        return bonus;
    }
    for (std::size_t i = 0; i < ArraySize(found->propertyID); ++i)
    {
        bonus[static_cast<std::int32_t>(i)] = {ArrayAt(found->propertyCalculateType, i),
                                               Truncate(ArrayAt(found->propertyValue, i))};
    }
    return bonus;
}

ILSlotBonus ILPartSystem::GetSlotPropertDif(std::int32_t wearPartCfgId, std::int32_t noWearPartCfgId,
                                            std::int32_t slotLevel) const
{
    ILSlotBonus dif;
    const ILPartCfg* b = ILCfgMgr::GetILPartCfg(noWearPartCfgId);
    // With 0 as the worn model the other model stands on both sides, so the indexes and types are
    // filled in and the values come out as 0.
    const ILPartCfg* a = wearPartCfgId == 0 ? b : ILCfgMgr::GetILPartCfg(wearPartCfgId);
    if (a == nullptr || b == nullptr)
    {
        return dif;
    }
    const ILSlotBonus bonusA = GetSlotPropertyBySeatNew(slotLevel, *a);
    const ILSlotBonus bonusB = GetSlotPropertyBySeatNew(slotLevel, *b);
    const auto valueAt = [](const ILSlotBonus& bonus, std::int32_t i)
    {
        const auto it = bonus.find(i);
        return it == bonus.end() ? 0 : it->second.value;
    };
    // A model with fewer base properties counts 0 where it has none.
    for (std::size_t i = 0; i < ArraySize(a->baseicPropertyID); ++i)
    {
        const auto index = static_cast<std::int32_t>(i);
        // The unworn model minus the worn one, both at the same slot level: 130 plus bonus 25
        // against 100 plus bonus 20 gives 35. The loop follows the worn model, so further
        // properties of the other are not listed.
        dif[index] = {ArrayAt(a->propertyCalculateType, i),
                      ArrayAt(b->propertyValue, i) + valueAt(bonusB, index) - ArrayAt(a->propertyValue, i) -
                          valueAt(bonusA, index)};
    }
    return dif;
}

bool ILPartSystem::SlotIsHighest(std::int32_t seatId) const
{
    const ILSlotData* slot = GetSlotDataBySeatId(seatId);
    const auto* rows = GetSlotLevelById(seatId);
    if (slot == nullptr || rows == nullptr || rows->empty())
    {
        // A seat without rows has nothing to level up to.
        return slot != nullptr;
    }
    // Relies on the seat's last row having the highest level.
    return slot->slotLevel >= rows->back()->level;
}

std::vector<IntIntKeyValue> ILPartSystem::UpLvTrenchCost(std::int32_t seatId, std::int32_t slotsLevel) const
{
    std::vector<IntIntKeyValue> cost;
    // Costs are stored under the level to be reached: a slot at level 4 reads the row for 5. The
    // result is empty when there is no such row.
    const ILSlotsLevelCostCfg* row = ILCfgMgr::GetILSlotsLevelCostCfgByUnionKey(seatId, slotsLevel + 1);
    if (row == nullptr)
    {
        return cost;
    }
    for (std::size_t i = 0; i < ArraySize(row->costItemID); ++i)
    {
        cost.push_back({ArrayAt(row->costItemID, i), ArrayAt(row->costItemQuantity, i)});
    }
    return cost;
}

bool ILPartSystem::ItemNumIsEnough(const ILPartData* part) const
{
    if (part == nullptr)
    {
        return false;
    }
    const ILSlotData* slot = GetSlotDataBySeatId(part->partCfg->position);
    if (slot == nullptr || slot->partId == 0)
    {
        return false;
    }
    // An empty cost list would pass the loop below, so the missing next row, meaning no further
    // level, has to be caught here.
    if (ILCfgMgr::GetILSlotsLevelCostCfgByUnionKey(slot->slotID, slot->slotLevel + 1) == nullptr)
    {
        return false;
    }
    const ILHeroNeighbours& held = ILHeroNeighbours::Get();
    for (const IntIntKeyValue& entry : UpLvTrenchCost(slot->slotID, slot->slotLevel))
    {
        if (held.GetItemCountByItemID(entry.key) < entry.value)
        {
            return false;
        }
    }
    return true;
}

bool ILPartSystem::IsHaveHigherPower(const ILPartData& partData) const
{
    const ILSlotData* slot = GetSlotDataBySeatId(partData.partCfg->position);
    if (slot == nullptr)
    {
        return false;
    }
    const ILPartData* worn = GetPartInfo(slot->partId);
    // No worn part counts as beaten, so any part may fill an empty seat. Equal power is not
    // higher. A seat whose slot has not arrived was already answered with false above.
    return worn == nullptr || worn->power() < partData.power();
}

bool ILPartSystem::IsHaveHigherPower()
{
    for (const ILPartData* part : GetAllNoWearPartData())
    {
        if (IsHaveHigherPower(*part))
        {
            return true;
        }
    }
    return false;
}

bool ILPartSystem::IsHaveRedPoint()
{
    for (std::int32_t seat = 1; seat <= kSeatCount; ++seat)
    {
        const ILSlotData* slot = GetSlotDataBySeatId(seat);
        // An empty slot has part id 0, which gives a null part, and `ItemNumIsEnough` answers
        // false for it.
        if (slot != nullptr && ItemNumIsEnough(GetPartInfo(slot->partId)))
        {
            return true;
        }
    }
    return IsHaveHigherPower();
}

// Finds the entry for `key` or appends one with value 0. The reference points into the vector and
// may be invalid after the next append, so use it at once.
IntIntKeyValue& ILPartSystem::addComm(std::vector<IntIntKeyValue>& costList, std::int32_t key)
{
    for (auto it = costList.rbegin(); it != costList.rend(); ++it)
    {
        if (it->key == key)
        {
            return *it;
        }
    }
    return costList.emplace_back(IntIntKeyValue{key, 0});
}

std::vector<IntIntKeyValue> ILPartSystem::SetResolveCost(std::span<const std::int64_t> partIDList) const
{
    std::vector<IntIntKeyValue> total;
    for (std::int64_t id : partIDList)
    {
        const ILPartData* part = GetPartInfo(id);
        if (part == nullptr)
        {
            continue;
        }
        const ILPartCfg& cfg = *part->partCfg;
        for (std::size_t j = 0; j < ArraySize(cfg.disintegrationItemID); ++j)
        {
            // Yields of the same item are merged: parts giving 3 and 2 of one item make a single
            // entry of 5. Ids not held were skipped above.
            addComm(total, ArrayAt(cfg.disintegrationItemID, j)).value +=
                ArrayAt(cfg.disintegrationItemValue, j);
        }
    }
    return total;
}

void ILPartSystem::CollectionSimplePartProperties(const ILPartData& partData, ILPropertyEntries& entries,
                                                  bool isContainRandomProperty) const
{
    const ILPartCfg& cfg = *partData.partCfg;
    for (std::size_t i = 0; i < ArraySize(cfg.baseicPropertyID); ++i)
    {
        entries.push_back({ArrayAt(cfg.baseicPropertyID, i), ArrayAt(cfg.propertyCalculateType, i),
                           ArrayAt(cfg.propertyValue, i)});
    }
    if (isContainRandomProperty)
    {
        for (std::int32_t id : partData.partPropertyId)
        {
            const ILPartRandomPropertyCfg* row = ILCfgMgr::GetILPartRandomPropertyCfg(id);
            // Rows with `entryType` 1 add no property entry here, though
            // `SingleCalculatePartExtraPower` still counts their power.
            if (row != nullptr && row->entryType != 1)
            {
                entries.push_back({row->relatedID, row->propertyCalculateType, row->value});
            }
        }
    }
    if (const ILSlotData* slot = GetSlotDataBySeatId(cfg.position))
    {
        for (const auto& [index, bonus] : GetSlotPropertyBySeatNew(slot->slotLevel, cfg))
        {
            // The bonus is keyed by index, so the property id is looked up in the part's own row.
            // It is appended as a separate entry beside the base value, not added to it.
            entries.push_back(
                {ArrayAt(cfg.baseicPropertyID, static_cast<std::size_t>(index)), bonus.type, bonus.value});
        }
    }
}

void ILPartSystem::CollectionPartProperties(ILPropertyEntries& entries)
{
    for (const ILPartData* part : GetAllWearPartDataList())
    {
        // Entries are appended and `entries` is not cleared first, so the caller decides what it
        // already holds.
        CollectionSimplePartProperties(*part, entries, true);
    }
}

std::int32_t ILPartSystem::SingleCalculatePartExtraPower(const ILPartData& data)
{
    std::int32_t power = 0;
    for (std::int32_t id : data.partPropertyId)
    {
        // Ids without a row add nothing to the sum.
        if (const ILPartRandomPropertyCfg* row = ILCfgMgr::GetILPartRandomPropertyCfg(id))
        {
            power += row->power;
        }
    }
    return power;
}

std::int32_t ILPartSystem::CalculatePartExtraPower()
{
    std::int32_t power = 0;
    for (const ILPartData* part : GetAllWearPartDataList())
    {
        power += SingleCalculatePartExtraPower(*part);
    }
    return power;
}

bool ILPartSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& /*extraParam*/)
{
    // The window opens only when a second parameter exists and is 0: {3, 0} opens it, {3} and {3,
    // 1} do not. The result is true in all three cases.
    if (jumpParam.size() > 1 && jumpParam[1] == 0)
    {
        WindowManager::OpenWindow("Part/ILPartUI", {}, -1, false, false);
    }
    return true;
}

}  // namespace Quillmere::UI
