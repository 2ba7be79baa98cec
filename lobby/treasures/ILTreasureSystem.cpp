/*
 * Holds the player's treasures, the plans that say which are worn, and the property values both
 * give. all_cache owns one record per table row and allcacheList points into it; treasureDatas
 * owns the treasures held and allPlanData the plans, with the records pointing at both. The table
 * rows must be set up before treasures are added, and treasures and plans before
 * SetTreasureWearState marks the worn ones. Afterwards rewards, upgrades and plan answers change
 * these stores in place, and the affordability flags are recomputed from the held items.
 */
#include "lobby/treasures/ILTreasureSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/StringExt.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureEvents.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <string>

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

namespace
{

// The id array sets the length; amounts are read at the same index. Ids {7, 8} with amounts {5,
// 20} give the pairs 7:5 and 8:20.
std::vector<IntIntKeyValue> Pairs(const dm::tables::IntArray& ids, const dm::tables::IntArray& amounts)
{
    std::vector<IntIntKeyValue> pairs;
    for (std::size_t i = 0; i < ArraySize(ids); ++i)
    {
        pairs.push_back({ArrayAt(ids, i), ArrayAt(amounts, i)});
    }
    return pairs;
}

// Keyed by array index, not by property id, so two entries with one id stay apart. The id itself
// is not kept: a caller that needs it reads the id array at the same index, as TreasureAllBasePro
// does.
ILTreasureProperty Triples(const dm::tables::IntArray& ids, const dm::tables::IntArray& types,
                           const dm::tables::IntArray& values)
{
    ILTreasureProperty map;
    for (std::size_t i = 0; i < ArraySize(ids); ++i)
    {
        map[static_cast<std::int32_t>(i)] = {ArrayAt(types, i), ArrayAt(values, i)};
    }
    return map;
}

void AppendTriples(ILPropertyEntries& entries, const dm::tables::IntArray& ids,
                   const dm::tables::IntArray& types, const dm::tables::IntArray& values)
{
    for (std::size_t i = 0; i < ArraySize(ids); ++i)
    {
        entries.push_back({ArrayAt(ids, i), ArrayAt(types, i), ArrayAt(values, i)});
    }
}

/// The star rows a treasure has reached, in table order.
void StarRows(const ILTreasureData& treasure, std::vector<const ILTreasureStarUpgradeCfg*>& rows)
{
    // Callers reuse one vector across treasures, so the rows of the previous one must go.
    rows.clear();
    for (const ILTreasureStarUpgradeCfg* row : ILCfgMgr::GetILTreasureStarUpgradeCfgList())
    {
        if (row->treasureID == treasure.modelID && row->starlevel <= treasure.treasureStarLevel)
        {
            rows.push_back(row);
        }
    }
}

/// One of a star row's two property sets: the base one or the one that counts in PVE battles.
struct StarColumns
{
    dm::tables::IntArray ILTreasureStarUpgradeCfg::*ids;
    dm::tables::IntArray ILTreasureStarUpgradeCfg::*types;
    dm::tables::IntArray ILTreasureStarUpgradeCfg::*values;
};

/// Adds a star row's values at the indexes whose type matches the treasure's own.
void AddStarRow(ILTreasureProperty& map, const dm::tables::IntArray& ids, const dm::tables::IntArray& types,
                const dm::tables::IntArray& values, const dm::tables::IntArray& ownTypes)
{
    for (std::size_t i = 0; i < ArraySize(ids); ++i)
    {
        const std::int32_t type = ArrayAt(types, i);
        // A value of another type must not be summed into this index. With own types {1, 2} and a
        // star row of types {1, 1} and values {10, 5}, index 0 gains 10 and index 1 is skipped.
        if (type != ArrayAt(ownTypes, i))
        {
            continue;
        }
        const auto [entry, made] =
            map.try_emplace(static_cast<std::int32_t>(i), ILPropertyTypeValue{type, ArrayAt(values, i)});
        if (!made)
        {
            entry->second.value += ArrayAt(values, i);
        }
    }
}

/// A treasure's own property set with the same set of every star row it has reached added.
ILTreasureProperty WithStars(const ILTreasureCacheData& record,
                             ILTreasureProperty (*own)(const ILTreasureCfg&), const StarColumns& star,
                             dm::tables::IntArray ILTreasureCfg::*ownTypes)
{
    // A treasure not held has no star level, so the set is empty, not the table's own values.
    if (record.treasureData == nullptr)
    {
        return {};
    }
    const ILTreasureCfg& cfg = *record.treasureCfg;
    ILTreasureProperty map = own(cfg);
    std::vector<const ILTreasureStarUpgradeCfg*> rows;
    StarRows(*record.treasureData, rows);
    for (const ILTreasureStarUpgradeCfg* row : rows)
    {
        AddStarRow(map, row->*star.ids, row->*star.types, row->*star.values, cfg.*ownTypes);
    }
    return map;
}

}  // namespace

void ILTreasureSystem::Init()
{
    ILModuleSystem::Init();
    // Plan records come from a constant and can be built now; treasure records wait for
    // InitTreasureList.
    SetUpCacheDataPlan();
    // A second Init must not add a second handler, or each item change would recompute twice.
    if (!subscribed_)
    {
        EventsManager::Subscrib(
            HeroEvents::ItemDataChange,
            EventsManager::EventHandler::Bind<&ILTreasureSystem::HandleItemDataChange>(this));
        subscribed_ = true;
    }
}

void ILTreasureSystem::Destroy()
{
    treasureDatas.clear();
    all_cache.clear();
    allcacheList.clear();
    allPlanData.clear();
    allPlanList.clear();
    allTreasureDatas.clear();
    nowUseScheme = 0;
    if (subscribed_)
    {
        EventsManager::UnSubscrib(
            HeroEvents::ItemDataChange,
            EventsManager::EventHandler::Bind<&ILTreasureSystem::HandleItemDataChange>(this));
        subscribed_ = false;
    }
    ILModuleSystem::Destroy();
}

void ILTreasureSystem::HandleItemDataChange(EventData& /*data*/)
{
    SetTreasureLvUpState();
}

// Starts from empty stores, so a repeated list replaces the old one. The records are new, and wear
// marks have to be set again with SetTreasureWearState.
void ILTreasureSystem::InitTreasureList(std::span<const SubTreasureInfo> treasures)
{
    SetUpCacheDataTreasure();
    for (const SubTreasureInfo& entry : treasures)
    {
        AddTreasure(entry);
    }
}

void ILTreasureSystem::SetUpCacheDataTreasure()
{
    SetUpCacheDataTreasure(ILCfgMgr::GetILTreasureCfgList());
}

void ILTreasureSystem::SetUpCacheDataTreasure(std::span<const ILTreasureCfg* const> rows)
{
    // The records point at the treasures and the list at the records, so all three are cleared
    // together.
    all_cache.clear();
    allcacheList.clear();
    treasureDatas.clear();
    for (const ILTreasureCfg* row : rows)
    {
        // A second row of one id is refused: replacing the record would leave the list pointing at it.
        if (all_cache.contains(row->ID))
        {
            BDebug::LogError("ILTreasureSystem: treasure " + std::to_string(row->ID) +
                             " listed twice; the first is kept");
            continue;
        }
        auto record = std::make_unique<ILTreasureCacheData>();
        record->treasureCfg = row;
        // The level cap is the smaller of the row's maximum and twice maxStartDisp: 12 and 5 give
        // 10.
        record->maxLevel = std::min(row->maxLevel, 2 * row->maxStartDisp);
        allcacheList.push_back(record.get());
        all_cache[row->ID] = std::move(record);
    }
}

void ILTreasureSystem::AddTreasure(const SubTreasureInfo& entry)
{
    ILTreasureCacheData* record = GetTreasureCacheInfo(entry.TreasureModelID());
    if (record == nullptr)
    {
        BDebug::LogError("treasure refused: model " + std::to_string(entry.TreasureModelID()) +
                         " has no row");
        return;
    }
    if (record->treasureData != nullptr)
    {
        // One record per model: a second copy would leave two star levels for one treasure.
        if (entry.TreasureStarLevel() > record->treasureData->treasureStarLevel)
        {
            // Only a higher star gets here, so it is above 0 and is never read as a plus-one step.
            TreasureUpStartUpdate(entry.TreasureModelID(), entry.TreasureStarLevel());
        }
        return;
    }
    auto treasure = std::make_unique<ILTreasureData>();
    treasure->treasureID = entry.TreasureID();
    treasure->modelID = entry.TreasureModelID();
    // Out-of-range stars are clamped: with maxLevel 10, 12 becomes 10 and -1 becomes 0. The inner
    // max keeps the upper bound from falling below the lower, which std::clamp does not allow.
    treasure->treasureStarLevel = std::clamp(entry.TreasureStarLevel(), 0, std::max(record->maxLevel, 0));
    // The row of the next star is kept because it holds the price of the next upgrade;
    // TreasureUpStartCost tests it for null.
    treasure->iLTreasureStarUpgradeCfg =
        ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(treasure->modelID, treasure->treasureStarLevel + 1);
    record->treasureData = treasure.get();
    record->isTreasure = true;
    treasureDatas.push_back(std::move(treasure));
}

// A treasure already held is raised instead of added; a reward with star 0 then counts as one star
// more.
void ILTreasureSystem::ReciveRewardTreasure(const SubTreasureInfo& entry)
{
    if (IsHave(entry.TreasureModelID()) != nullptr)
    {
        TreasureUpStartUpdate(entry.TreasureModelID(), entry.TreasureStarLevel());
    }
    else
    {
        AddTreasure(entry);
    }
}

ILTreasureData* ILTreasureSystem::IsHave(std::int32_t modelId) const
{
    for (auto it = treasureDatas.rbegin(); it != treasureDatas.rend(); ++it)
    {
        if ((*it)->modelID == modelId)
        {
            return it->get();
        }
    }
    return nullptr;
}

ILTreasureCacheData* ILTreasureSystem::GetTreasureCacheInfo(std::int32_t modelId) const
{
    const auto it = all_cache.find(modelId);
    return it == all_cache.end() ? nullptr : it->second.get();
}

void ILTreasureSystem::TreasureUpStartUpdate(std::int32_t modelId, std::int32_t serverStar)
{
    ILTreasureCacheData* record = GetTreasureCacheInfo(modelId);
    if (record == nullptr)
    {
        return;
    }
    if (ILTreasureData* treasure = record->treasureData)
    {
        const std::int32_t current = treasure->treasureStarLevel;
        // A serverStar of 0 takes one step up; any other value can raise the level but not lower
        // it. At 3, an answer of 0 gives 4, 5 gives 5 and 2 leaves 3.
        std::int32_t next = serverStar == 0 ? current + 1 : std::max(current, serverStar);
        // The cap applies last: at star 3 with maxLevel 4, an answer of 6 ends at 4. Taking the
        // larger of cap and current keeps the cap from lowering a star.
        next = std::min(next, std::max(record->maxLevel, current));
        treasure->treasureStarLevel = next;
        treasure->iLTreasureStarUpgradeCfg =
            ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(modelId, next + 1);
    }
    SetTreasureLvUpState();
}

// Answers nullopt when there is no next step: unknown model, star cap reached or no row for the
// next star. For a treasure not held the next step is synthesis, priced from its own row.
std::optional<std::vector<IntIntKeyValue>> ILTreasureSystem::TreasureUpStartCost(std::int32_t modelId) const
{
    const ILTreasureCacheData* record = GetTreasureCacheInfo(modelId);
    if (record == nullptr)
    {
        return std::nullopt;
    }
    const ILTreasureData* treasure = record->treasureData;
    if (treasure == nullptr)
    {
        return Pairs(record->treasureCfg->synthesisItemID, record->treasureCfg->synthesisItemValue);
    }
    if (treasure->treasureStarLevel >= record->maxLevel)
    {
        return std::nullopt;
    }
    if (treasure->iLTreasureStarUpgradeCfg == nullptr)
    {
        // No row for the next star: there is nothing to pay for.
        return std::nullopt;
    }
    return Pairs(treasure->iLTreasureStarUpgradeCfg->starUpdateConsumptionItemID,
                 treasure->iLTreasureStarUpgradeCfg->starUpdateConsumptionItemValue);
}

bool ILTreasureSystem::TreasureIsCanlvUp(std::int32_t modelId) const
{
    const auto cost = TreasureUpStartCost(modelId);
    if (!cost)
    {
        return false;
    }
    const ILHeroNeighbours& held = ILHeroNeighbours::Get();
    // Every item must be held in full. all_of is true for an empty list, so a step that lists no
    // items counts as affordable.
    return std::all_of(cost->begin(), cost->end(),
                       [&held](const IntIntKeyValue& pair)
                       { return held.GetItemCountByItemID(pair.key) >= pair.value; });
}

void ILTreasureSystem::SetTreasureLvUpState()
{
    // All flags are refreshed before the single event, so a listener reads no mix of old and new
    // ones.
    for (auto it = allcacheList.rbegin(); it != allcacheList.rend(); ++it)
    {
        (*it)->isCanlvUp = TreasureIsCanlvUp((*it)->treasureCfg->ID);
    }
    EventsManager::Publish(TreasureEvents::TreasureLvUpStateChange);
}

std::int32_t ILTreasureSystem::GetTreasureModelIdByDebris(std::int32_t itemId) const
{
    // The first row in table order wins when several share an item; 0 means none.
    for (const ILTreasureCacheData* record : allcacheList)
    {
        const auto& items = record->treasureCfg->synthesisItemID;
        if (items && std::find(items->begin(), items->end(), itemId) != items->end())
        {
            return record->treasureCfg->ID;
        }
    }
    return 0;
}

std::vector<ILTreasureCacheData*> ILTreasureSystem::GetAllTreasureCacheInfoListByType(std::int32_t kind) const
{
    // Kind 0 returns the whole list in table order; a given kind comes back in reverse, so rows 1,
    // 2, 3 come out as 3, 2, 1.
    if (kind == 0)
    {
        return allcacheList;
    }
    std::vector<ILTreasureCacheData*> list;
    for (auto it = allcacheList.rbegin(); it != allcacheList.rend(); ++it)
    {
        if ((*it)->treasureCfg->position == kind)
        {
            list.push_back(*it);
        }
    }
    return list;
}

// A treasure counts when it is held and carries no wear mark, so the answer is right only after
// SetTreasureWearState or ChangePlanInfo has set the marks.
std::vector<ILTreasureCacheData*> ILTreasureSystem::GetAllCanWearTreasureCacheListInfoByType(
    std::int32_t kind) const
{
    std::vector<ILTreasureCacheData*> list;
    for (auto it = allcacheList.rbegin(); it != allcacheList.rend(); ++it)
    {
        if ((*it)->treasureCfg->position == kind && (*it)->isTreasure && !(*it)->isWear)
        {
            list.push_back(*it);
        }
    }
    return list;
}

// Kind 0 is not a wildcard here, unlike in GetAllTreasureListInfoByType.
std::int32_t ILTreasureSystem::GetAllTreasureCacheCountInfoByType(std::int32_t kind) const
{
    return static_cast<std::int32_t>(std::count_if(allcacheList.begin(), allcacheList.end(),
                                                   [kind](const ILTreasureCacheData* record) {
                                                       return record->isTreasure &&
                                                              record->treasureCfg->position == kind;
                                                   }));
}

// Fills and returns one shared member: the next call overwrites the list an earlier caller still
// refers to, so copy it to keep it.
const std::vector<ILTreasureData*>& ILTreasureSystem::GetAllTreasureListInfoByType(std::int32_t kind)
{
    allTreasureDatas.clear();
    for (auto it = allcacheList.rbegin(); it != allcacheList.rend(); ++it)
    {
        if ((*it)->isTreasure && (kind == 0 || (*it)->treasureCfg->position == kind))
        {
            allTreasureDatas.push_back((*it)->treasureData);
        }
    }
    return allTreasureDatas;
}

void ILTreasureSystem::SetUpCacheDataPlan()
{
    allPlanList.clear();
    const std::int32_t count = std::max(ILConstCfg::maxTreasurePlanNum(), 0);
    allPlanList.reserve(static_cast<std::size_t>(count));
    for (std::int32_t id = 1; id <= count; ++id)
    {
        // Ids run from 1, and each plan starts locked with no data until AddPlan finds its model
        // id.
        allPlanList.push_back(ILPlanCacheData{id, true, nullptr});
    }
}

void ILTreasureSystem::InitPlanInfoList(std::span<const SubTreasurePlanInfo> plans)
{
    for (const SubTreasurePlanInfo& plan : plans)
    {
        AddPlan(plan);
    }
}

ILTreasurePlan ILTreasureSystem::FromWire(const SubTreasurePlanInfo& plan)
{
    ILTreasurePlan made;
    made.treasurePlanID = plan.TreasurePlanID();
    made.treasureName = plan.TreasureName();
    made.treasurePlanModelId = plan.TreasurePlanModelId();
    for (const auto& slot : plan.RoleTreasureInfos())
    {
        made.roleTreasureInfos.push_back({slot.TreasureIndex(), slot.TreasureModelId()});
    }
    return made;
}

// Stores the plan under its plan id and points the matching records at it by model id. It does not
// unlock them, which is AddPlan's part.
void ILTreasureSystem::KeepPlan(std::int64_t planId, ILTreasurePlan plan)
{
    auto& kept = allPlanData[planId];
    if (kept == nullptr)
    {
        kept = std::make_unique<ILTreasurePlan>(std::move(plan));
    }
    else
    {
        // In place, so the plan records that point at it stay right.
        *kept = std::move(plan);
    }
    for (ILPlanCacheData& record : allPlanList)
    {
        if (record.modelId == kept->treasurePlanModelId)
        {
            record.planInfo = kept.get();
        }
    }
}

void ILTreasureSystem::AddPlan(const SubTreasurePlanInfo& plan)
{
    KeepPlan(plan.TreasurePlanID(), FromWire(plan));
    for (ILPlanCacheData& record : allPlanList)
    {
        if (record.modelId == plan.TreasurePlanModelId())
        {
            record.isLock = false;
        }
    }
}

const ILTreasurePlan* ILTreasureSystem::GetPlanData(std::int64_t planId) const
{
    const auto it = allPlanData.find(planId);
    return it == allPlanData.end() ? nullptr : it->second.get();
}

void ILTreasureSystem::SetPlanWear(const ILTreasurePlan* plan, bool wear)
{
    if (plan == nullptr)
    {
        return;
    }
    for (const ILTreasureSlot& slot : plan->roleTreasureInfos)
    {
        // Ids below 1 mark an empty slot.
        if (slot.treasureModelId >= 1)
        {
            if (ILTreasureCacheData* record = GetTreasureCacheInfo(slot.treasureModelId))
            {
                record->isWear = wear;
            }
        }
    }
}

// Only sets marks; those of a plan worn before stay. A change from one plan to another goes
// through ChangePlanInfo, which takes the old marks off first.
void ILTreasureSystem::SetTreasureWearState(std::int64_t planId)
{
    nowUseScheme = planId;
    SetPlanWear(GetPlanData(planId), true);
    SetTreasureLvUpState();
}

// Applies a plan answer and moves the wear marks along. Old marks come off before new ones go on,
// so a treasure in both plans ends up worn. From slots 101, 102 to 102, 103, the first step clears
// 101 and 102 and the second marks 102 and 103. A refused answer returns early and leaves
// nowUseScheme unchanged.
void ILTreasureSystem::ChangePlanInfo(ILOperationType operation, std::int64_t planId,
                                      const SubTreasurePlanInfo* plan, const std::optional<std::string>& name)
{
    const ILTreasurePlan* old = GetPlanData(nowUseScheme);
    std::int64_t current = planId;
    switch (operation)
    {
        case ILOperationType::Add:
            if (plan == nullptr)
            {
                return;
            }
            {
                // Copy the old slots first: the new plan may replace the record the old pointer names.
                const ILTreasurePlan before = old != nullptr ? *old : ILTreasurePlan{};
                AddPlan(*plan);
                // The id of the new plan comes from the answer, not from planId, and becomes the
                // one in use.
                current = plan->TreasurePlanID();
                SetPlanWear(&before, false);
                SetPlanWear(GetPlanData(current), true);
            }
            break;
        case ILOperationType::Amend:
        case ILOperationType::AkeyToEmpty:
            if (plan == nullptr)
            {
                return;
            }
            {
                const bool rename = operation == ILOperationType::Amend && name.has_value();
                // A rename leaves the wear marks alone. Otherwise they come off before KeepPlan,
                // because it may overwrite the very plan that old points to and its former slots
                // would be lost.
                if (!rename)
                {
                    SetPlanWear(old, false);
                }
                KeepPlan(current, FromWire(*plan));
                if (operation == ILOperationType::Amend && !rename)
                {
                    SetPlanWear(GetPlanData(current), true);
                }
            }
            break;
        case ILOperationType::Cut:
        {
            const ILTreasurePlan* next = GetPlanData(planId);
            // Checked before any mark is touched, so a refused switch leaves the old plan worn.
            if (next == nullptr)
            {
                BDebug::LogError("plan switch refused: plan " + std::to_string(planId) + " is not stored");
                return;
            }
            SetPlanWear(old, false);
            SetPlanWear(next, true);
            break;
        }
        default:
            BDebug::LogError("plan answer refused: operation " +
                             std::to_string(static_cast<std::int32_t>(operation)));
            return;
    }
    nowUseScheme = current;
}

// Publishes after ChangePlanInfo has run, so listeners read the updated stores. A rename sends
// both events, an added or emptied plan neither.
void ILTreasureSystem::ApplyPlanAnswer(ILOperationType operation, std::int64_t planId,
                                       const SubTreasurePlanInfo* plan,
                                       const std::optional<std::string>& name, std::int32_t sentModelId)
{
    ChangePlanInfo(operation, planId, plan, name);
    if (operation == ILOperationType::Cut || operation == ILOperationType::Amend)
    {
        EventsManager::Publish(sentModelId, TreasureEvents::TreasureWearInfoChange);
        if (name.has_value())
        {
            EventsManager::Publish(TreasureEvents::TreasurePlanNameChange);
        }
    }
}

// The checks run in order and the first that applies answers. An unchanged name is reported before
// its content is looked at. Lengths 2 to 12 pass; 1 and 13 both give the last key.
std::string_view ILTreasureSystem::CheckPlanName(std::string_view name, std::string_view beforeName)
{
    if (name == beforeName)
    {
        return "same";
    }
    if (name.empty())
    {
        return "PROFILE_NAME_IS_EMPTY";
    }
    if (name.find(' ') != std::string_view::npos)
    {
        return "PROFILE_NAME_HAS_SPACE_ERROR";
    }
    const std::uint32_t length = StringExt::GetLength(name);
    if (length < 2 || length > 12)
    {
        return "PROFILE_NAME_CANNOT_TOO_LONG";
    }
    return "";
}

ILTreasureProperty ILTreasureSystem::GetBaseProperty(const ILTreasureCfg& row)
{
    return Triples(row.baseicPropertyID, row.propertyCalculateType, row.propertyValue);
}

ILTreasureProperty ILTreasureSystem::GetPVEProperty(const ILTreasureCfg& row)
{
    return Triples(row.pvebasicPropertyID, row.pvePropertyCalculateType, row.pvePropertyValue);
}

ILTreasureProperty ILTreasureSystem::GetAllBaseProperty(const ILTreasureCacheData& record)
{
    using Star = ILTreasureStarUpgradeCfg;
    return WithStars(record, &ILTreasureSystem::GetBaseProperty,
                     {&Star::baseicPropertyID, &Star::propertyCalculateType, &Star::propertyValue},
                     &ILTreasureCfg::propertyCalculateType);
}

ILTreasureProperty ILTreasureSystem::GetAllPVEProperty(const ILTreasureCacheData& record)
{
    using Star = ILTreasureStarUpgradeCfg;
    return WithStars(record, &ILTreasureSystem::GetPVEProperty,
                     {&Star::pveBasicPropertyID, &Star::pvePropertyCalculateType, &Star::pvePropertyValue},
                     &ILTreasureCfg::pvePropertyCalculateType);
}

// Gives the gain of the next star alone, not the total, and is empty when the treasure is not held
// or no further row exists.
ILTreasureProperty ILTreasureSystem::GetUpStarProperty(const ILTreasureCacheData& record)
{
    if (record.treasureData == nullptr)
    {
        return {};
    }
    const ILTreasureStarUpgradeCfg* row = ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(
        record.treasureCfg->ID, record.treasureData->treasureStarLevel + 1);
    if (row == nullptr)
    {
        return {};
    }
    return Triples(row->baseicPropertyID, row->propertyCalculateType, row->propertyValue);
}

// Sums the base set with stars over all held treasures, one line per type and property id. Two
// treasures giving 10 and 20 of type 1, id 5 make one line of 30.
std::vector<IntIntFloat> ILTreasureSystem::TreasureAllBasePro() const
{
    std::vector<IntIntFloat> lines;
    for (const ILTreasureCacheData* record : allcacheList)
    {
        if (!record->isTreasure)
        {
            continue;
        }
        for (const auto& [index, base] : GetAllBaseProperty(*record))
        {
            const auto& entry = base;  // clang 14 cannot capture a structured binding
            const std::int32_t proId =
                ArrayAt(record->treasureCfg->baseicPropertyID, static_cast<std::size_t>(index));
            auto line =
                std::find_if(lines.begin(), lines.end(),
                             [&](const IntIntFloat& l) { return l.type == entry.type && l.proId == proId; });
            if (line == lines.end())
            {
                line = lines.insert(lines.end(), IntIntFloat{entry.type, proId, 0.0f});
            }
            line->value += static_cast<float>(entry.value);
        }
    }
    return lines;
}

// Both values come from the table row, so the pair does not follow the treasure's current star.
IntIntKeyValue ILTreasureSystem::WearProperty(const ILTreasureCacheData& record)
{
    return {record.treasureCfg->skillID, record.treasureCfg->initialStar};
}

std::vector<IntIntKeyValue> ILTreasureSystem::PlanAllWearProterty() const
{
    std::vector<IntIntKeyValue> list;
    if (const ILTreasurePlan* plan = GetPlanData(nowUseScheme))
    {
        for (const ILTreasureSlot& slot : plan->roleTreasureInfos)
        {
            const ILTreasureCacheData* record =
                slot.treasureModelId >= 1 ? GetTreasureCacheInfo(slot.treasureModelId) : nullptr;
            if (record != nullptr)
            {
                list.push_back(WearProperty(*record));
            }
        }
    }
    return list;
}

// Every held treasure adds its values, worn or not. Star rows go in whole, without the type match
// that GetAllBaseProperty applies.
void ILTreasureSystem::CollectionTreasureProperties(ILPropertyEntries& entries) const
{
    std::vector<const ILTreasureStarUpgradeCfg*> rows;
    for (const ILTreasureCacheData* record : allcacheList)
    {
        if (!record->isTreasure)
        {
            continue;
        }
        const ILTreasureCfg& cfg = *record->treasureCfg;
        AppendTriples(entries, cfg.baseicPropertyID, cfg.propertyCalculateType, cfg.propertyValue);
        // isTreasure is set together with treasureData, so the pointer is valid here. Below star 2
        // only the treasure's own values count; at star 3 every row up to star 3 is appended.
        if (record->treasureData->treasureStarLevel >= 2)
        {
            StarRows(*record->treasureData, rows);
            for (const ILTreasureStarUpgradeCfg* row : rows)
            {
                AppendTriples(entries, row->baseicPropertyID, row->propertyCalculateType, row->propertyValue);
            }
        }
    }
}

// Here only the treasures in the plan in use count, not the whole collection; without such a plan
// nothing is added.
void ILTreasureSystem::CollectionTreasurePveProperties(ILPropertyEntries& entries) const
{
    const ILTreasurePlan* plan = GetPlanData(nowUseScheme);
    if (plan == nullptr)
    {
        return;
    }
    std::vector<const ILTreasureStarUpgradeCfg*> rows;
    for (const ILTreasureSlot& slot : plan->roleTreasureInfos)
    {
        const ILTreasureCacheData* record =
            slot.treasureModelId >= 1 ? GetTreasureCacheInfo(slot.treasureModelId) : nullptr;
        if (record == nullptr)
        {
            continue;
        }
        const ILTreasureCfg& cfg = *record->treasureCfg;
        AppendTriples(entries, cfg.pvebasicPropertyID, cfg.pvePropertyCalculateType, cfg.pvePropertyValue);
        // treasureData is tested apart from the record because a record exists for every table
        // row, held or not.
        if (record->treasureData != nullptr && record->treasureData->treasureStarLevel >= 2)
        {
            StarRows(*record->treasureData, rows);
            for (const ILTreasureStarUpgradeCfg* row : rows)
            {
                AppendTriples(entries, row->pveBasicPropertyID, row->pvePropertyCalculateType,
                              row->pvePropertyValue);
            }
        }
    }
}

bool ILTreasureSystem::LocateTo(const std::vector<int>& jumpParam,
                                const std::vector<std::any>& /*extraParam*/)
{
    // A list too short to name a sub-target opens nothing.
    if (jumpParam.size() < 2 || jumpParam[1] != 0)
    {
        return true;
    }
    if (jumpParam[0] == kJumpWindow)
    {
        WindowManager::OpenWindow("Treasure/ILTreasureUI", {}, -1, false, false);
    }
    else if (jumpParam[0] == kJumpMenu)
    {
        // The collection counts both kinds itself when it opens.
        WindowManager::OpenDialog("Treasure/ILTreasureMenuUI", {}, false, false);
    }
    return true;
}

}  // namespace Quillmere::UI
