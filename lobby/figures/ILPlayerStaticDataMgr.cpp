/*
 * Turns a member's battle info, or a trial hero's table row, into a PlayerStaticData with final
 * property values, and scores such values as a power number. A property run puts the hero's base
 * values in the map, lets skills, parts, slots, sets and treasures append triples and powerup ids
 * to member lists, then folds the triples into the map in Combine. Those lists are shared by the
 * single instance, so one run must end before the next begins. The GenerateBattleInfo functions
 * work at the other end: they collect the local player's info from the lobby systems as input for
 * a run.
 */
#include "lobby/figures/ILPlayerStaticDataMgr.h"

#include "battle/entity/BattleUtil.h"

#include "lobby/base/tables/ILMapFind.h"
#include "lobby/base/tables/ILRounding.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/heroes/ILHeroTrilaSkill.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ILPropertySet.h"
#include "lobby/parts/ILPartData.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/treasures/ILTreasureData.h"
#include "lobby/treasures/ILTreasureSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillmere::Core
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ArrayItems;
using Quillmere::UI::CeilToInt;
using Quillmere::UI::FindIn;
using Quillmere::UI::FloorToInt;
using Quillmere::UI::ILBattleSystem;
using Quillmere::UI::ILCharacterSystem;
using Quillmere::UI::ILPowerupSystem;
using Quillmere::UI::ToInt32;
namespace PropertyType = Quillmere::UI::PropertyType;

namespace
{

// A property the map doesn't hold reads as 0, and the lookup adds no entry for it.
float Get(const std::map<std::int32_t, float>& map, std::int32_t id)
{
    const float* value = FindIn(map, id);
    return value != nullptr ? *value : 0.0F;
}

// The accumulator slot of a table calculation type; -1 for none of the three.
int Slot(std::int32_t type)
{
    if (type == ILConstCfg::property_cal_abs())
    {
        return 0;
    }
    if (type == ILConstCfg::property_cal_ini_percent())
    {
        return 1;
    }
    if (type == ILConstCfg::property_cal_final_percent())
    {
        return 2;
    }
    return -1;
}

}  // namespace

ILPlayerStaticDataMgr& ILPlayerStaticDataMgr::Instance()
{
    static ILPlayerStaticDataMgr instance;
    return instance;
}

ILPlayerStaticDataMgr::ILPlayerStaticDataMgr()
{
    _powerups.reserve(32);
    _triples.reserve(128);
    replacelist.reserve(4);
}

// The slot index holds raw pointers to table rows, so it must not outlive them. Clearing the flag
// together with the index makes the next GetSlotLevelCfgList build it again; clearing the index
// alone would leave it empty for good.
void ILPlayerStaticDataMgr::Reset()
{
    slotIndexBuilt_ = false;
    slotsLevelDic.clear();
    CleanupCache();
    cacheparts.clear();
    cachetreasures.clear();
}

// Files the table rows by slot, component tier, component level and slot level. The work is done
// once, at the first lookup after start or Reset.
void ILPlayerStaticDataMgr::BuildSlotIndex()
{
    if (slotIndexBuilt_)
    {
        return;
    }
    slotIndexBuilt_ = true;
    for (const ILSlotsLevelCfg* row : ILCfgMgr::GetILSlotsLevelCfgList())
    {
        // A row filed twice under the same keys keeps the first.
        slotsLevelDic[row->slotstID][row->componentTier][row->componentLevel].emplace(row->level, row);
    }
}

// Null if any of the three keys is unknown. The result points into the index itself, so it is good
// only until Reset.
const std::map<std::int32_t, const ILSlotsLevelCfg*>* ILPlayerStaticDataMgr::GetSlotLevelCfgList(
    std::int32_t slotId, std::int32_t tier, std::int32_t level)
{
    BuildSlotIndex();
    const auto* tiers = FindIn(slotsLevelDic, slotId);
    const auto* levels = tiers != nullptr ? FindIn(*tiers, tier) : nullptr;
    return levels != nullptr ? FindIn(*levels, level) : nullptr;
}

// Drops what one property run has gathered. It runs before a run, so nothing left over is counted,
// and after it, once the results have been copied out. The part and treasure lookups are not
// touched here; the steps that fill them clear them first.
void ILPlayerStaticDataMgr::CleanupCache()
{
    _powerups.clear();
    _triples.clear();
    _partSetCountDic.clear();
}

// A series passes only if its table row lists the current match type; a row with no list passes in
// no match. The type is read from the battle system at each call, so it has to be set before an
// entry is built.
bool ILPlayerStaticDataMgr::SkillUsableMatch(std::int32_t seriesId)
{
    const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(seriesId);
    if (series == nullptr || !series->usableMatch)
    {
        return false;
    }
    const std::int32_t match = ILBattleSystem::Instance()->battleMatchType;
    const auto& list = *series->usableMatch;
    return std::find(list.begin(), list.end(), match) != list.end();
}

void ILPlayerStaticDataMgr::SetBasePlayerInfo(PlayerStaticData& entry)
{
    entry.PlayerID = Quillmere::UI::ILPlayerSystem::RoleID();
    entry.PlayerName = Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleName;
    entry.Team = 0;
    entry.PlayerType = 0;
}

// The builders append to these lists, so a reused entry would otherwise keep the previous member's
// skills and treasures. The ids, level and player fields stay as they are, which lets callers set
// them first.
void ILPlayerStaticDataMgr::ClearStaticInfo(PlayerStaticData& entry)
{
    entry.skills.clear();
    entry.skillSeries.clear();
    entry.characters.clear();
    entry.equipSkills.clear();
    entry.equipSkills.reserve(32);
    entry.propertys.clear();
    entry.equipTreasure.clear();
}

void ILPlayerStaticDataMgr::AddOwnerCharacterList(PlayerStaticData& entry)
{
    const auto& owned = ILCharacterSystem::Instance()->GetOwnerCharacterList();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    {
        entry.characters.push_back((*it)->modelID);
    }
}

void ILPlayerStaticDataMgr::AddSkillSeries(const std::vector<std::int32_t>& series, PlayerStaticData& entry)
{
    for (std::int32_t id : series)
    {
        if (SkillUsableMatch(id))
        {
            entry.skillSeries.push_back(id);
        }
    }
}

void ILPlayerStaticDataMgr::GenerateStaticInfo(const SubMemberBattleInfo& info, PlayerStaticData& entry,
                                               bool setBase)
{
    // With setBase false the entry keeps the player id, name, team and type its caller gave it.
    if (setBase)
    {
        SetBasePlayerInfo(entry);
    }
    const Msg::SubBattleCharacterInfo* hero = info.CharacterInfo();
    entry.CharacterID = hero != nullptr ? hero->CharacterID() : 0;
    entry.CharacterLevelID = hero != nullptr ? hero->CharacterLevelNum() : 0;
    entry.CharacterModeID = hero != nullptr ? hero->CharacterModeID() : 0;
    // These fallbacks to 1 touch the entry's own fields only. MemberProperty reads model and level
    // from the info again, so a 0 there remains 0 for the property sums.
    if (entry.CharacterModeID == 0)
    {
        entry.CharacterModeID = 1;
    }
    if (entry.CharacterLevelID == 0)
    {
        entry.CharacterLevelID = 1;
    }
    ClearStaticInfo(entry);
    if (hero != nullptr)
    {
        entry.skills.insert(entry.skills.end(), hero->SkillIds().begin(), hero->SkillIds().end());
    }
    AddSkillSeries(info.SkillSeriesIds(), entry);
    AddOwnerCharacterList(entry);
    Instance().MemberProperty(info, entry);
}

// Builds the entry for a trial hero. Model, level and properties come from the tables, and the
// info supplies nothing but its skill series.
void ILPlayerStaticDataMgr::GenerateStaticInfo(std::int32_t heroTrialId, const SubMemberBattleInfo& info,
                                               PlayerStaticData& entry)
{
    const ILHeroTrialCfg* trial = ILCfgMgr::GetILHeroTrialCfg(heroTrialId);
    const ILFakeCharacterCfg* fake =
        trial != nullptr ? ILCfgMgr::GetILFakeCharacterCfg(trial->character_id) : nullptr;
    // An unknown trial, or a trial whose character row is missing, returns before the first write,
    // so the entry keeps its former content.
    if (fake == nullptr)
    {
        return;
    }
    entry.CharacterID = 0;
    entry.CharacterLevelID = fake->character_level;
    entry.CharacterModeID = fake->character_id;
    SetBasePlayerInfo(entry);
    ClearStaticInfo(entry);
    AddSkillSeries(info.SkillSeriesIds(), entry);
    const Quillmere::UI::ILHeroTrilaSkill* skills =
        Quillmere::UI::ILHeroGiftSystem::Instance()->GetHeroSkill(heroTrialId);
    if (skills != nullptr)
    {
        for (const auto& [series, powerup] : skills->powerups)
        {
            entry.skills.push_back(powerup);
        }
    }
    AddOwnerCharacterList(entry);
    Instance().FakeHeroProperty(*fake, skills, entry);
}

// The order matters: BaseProperty clears the map and so goes first, the skills, parts and
// treasures then only append to the shared lists, and Combine needs all their triples at once
// because percentages apply to sums. The powerups are copied out before the last CleanupCache
// empties them.
void ILPlayerStaticDataMgr::MemberProperty(const SubMemberBattleInfo& info, PlayerStaticData& entry)
{
    CleanupCache();
    const Msg::SubBattleCharacterInfo* hero = info.CharacterInfo();
    BaseProperty(hero != nullptr ? hero->CharacterModeID() : 0,
                 hero != nullptr ? hero->CharacterLevelNum() : 0, entry.propertys);
    if (hero != nullptr)
    {
        SkillProperties(hero->SkillIds());
    }
    PartsProperty(info);
    TreasuresProperty(info, entry);
    Combine(entry.propertys);
    entry.equipSkills.insert(entry.equipSkills.end(), _powerups.begin(), _powerups.end());
    CleanupCache();
}

// Adds the hero's own properties and the gains of the levels reached. The map is cleared even for
// an unknown model, which therefore ends with no base values.
void ILPlayerStaticDataMgr::BaseProperty(std::int32_t modelId, std::int32_t level, PropertyMap& map)
{
    map.clear();
    const ILCharacterCfg* cfg = ILCfgMgr::GetILCharacterCfg(modelId);
    if (cfg == nullptr)
    {
        return;
    }
    for (const auto& pair : ArrayItems(cfg->properties))
    {
        map[ToInt32(static_cast<double>(pair.x))] += pair.y;
    }
    const std::vector<const ILCharacterLvCfg*>* levels =
        ILCharacterSystem::Instance()->GetCharacterLvListById(modelId);
    if (levels == nullptr)
    {
        return;
    }
    // The roster keeps the rows last table row first; the sum walks them from the last to the first.
    for (auto it = levels->rbegin(); it != levels->rend(); ++it)
    {
        const ILCharacterLvCfg& row = **it;
        // Level rows are increments, not totals: a level 3 hero gets the rows of levels 1, 2 and 3
        // added together.
        if (row.lv > level)
        {
            continue;
        }
        const auto& pairs = ArrayItems(row.properties);
        // The pairs are taken from the last as well. Float addition depends on its order, so
        // another walk could change the final digits of a sum.
        for (auto p = pairs.rbegin(); p != pairs.rend(); ++p)
        {
            map[ToInt32(static_cast<double>(p->x))] += p->y;
        }
    }
}

// Walks the skills from the last to the first, so a later skill can suppress an earlier one but
// not the reverse. If the last skill's series has replaceID 7, a skill with id 7 further up the
// list is skipped.
void ILPlayerStaticDataMgr::SkillProperties(const std::vector<std::int32_t>& skillIds)
{
    replacelist.clear();
    ILPowerupSystem& catalogue = *ILPowerupSystem::Instance();
    for (auto it = skillIds.rbegin(); it != skillIds.rend(); ++it)
    {
        const ILSkillSeriesCfg* series = catalogue.GetSkillSeriesCfg(*it);
        if (series == nullptr)
        {
            continue;  // a skill of no series brings nothing
        }
        if (std::find(replacelist.begin(), replacelist.end(), *it) != replacelist.end())
        {
            continue;
        }
        replacelist.push_back(series->replaceID);
        PowerupPro(*series, catalogue.GetPowerupSeriesIndex(*it));
    }
}

// Adds the attributes of every step of the series up to and including index: index 2 takes
// skillIDs 0, 1 and 2. An index past the end stops at the last step, and a negative one adds
// nothing.
void ILPlayerStaticDataMgr::PowerupPro(const ILSkillSeriesCfg& series, std::int32_t index)
{
    const auto& ids = ArrayItems(series.skillIDs);
    for (std::int32_t i = 0; i <= index && i < static_cast<std::int32_t>(ids.size()); ++i)
    {
        const ILPowerupCfg* powerup = ILCfgMgr::GetILPowerupCfg(ids[static_cast<std::size_t>(i)]);
        if (powerup == nullptr || !powerup->attribute)
        {
            continue;
        }
        const auto& rows = *powerup->attribute;
        for (auto cell = rows.rbegin(); cell != rows.rend(); ++cell)
        {
            const auto& row = ArrayItems(*cell);
            if (row.size() < 3)
            {
                continue;  // an empty row
            }
            const std::int32_t kind = row[2];
            // A kind other than 0 or 1 would leave the triple without a type: skipped whole.
            if (kind != 0 && kind != 1)
            {
                continue;
            }
            // The table row is ordered property, value, kind, while a triple is property, type,
            // value. A row {5, 200, 1} becomes a final percentage of 200 on property 5, which
            // Combine applies as +2%.
            _triples.push_back(
                {row[0],
                 kind == 0 ? ILConstCfg::property_cal_abs() : ILConstCfg::property_cal_final_percent(),
                 row[1]});
        }
    }
}

// The three lists are parallel columns, matched by position. The shortest one sets the count, so
// three ids with two values give two triples and no read runs past an end.
void ILPlayerStaticDataMgr::AddTriples(const std::optional<std::vector<std::int32_t>>& ids,
                                       const std::optional<std::vector<std::int32_t>>& types,
                                       const std::optional<std::vector<std::int32_t>>& values)
{
    const auto& a = ArrayItems(ids);
    const auto& b = ArrayItems(types);
    const auto& c = ArrayItems(values);
    const std::size_t n = std::min({a.size(), b.size(), c.size()});
    for (std::size_t i = 0; i < n; ++i)
    {
        _triples.push_back({a[i], b[i], c[i]});
    }
}

// Parts go first because a slot's bonus depends on the part in it, found here by its id; a slot
// whose part is not in the info adds nothing. The sets come last, when every part has been
// counted.
void ILPlayerStaticDataMgr::PartsProperty(const SubMemberBattleInfo& info)
{
    cacheparts.clear();
    for (const SubPartInfo& part : info.PartInfos())
    {
        // Points at the info's own part object, so the entry is valid only while the info lives.
        cacheparts[part.PartID()] = &part;
        PartPro(part);
    }
    for (const auto& slot : info.SubRolePartSlotInfos())
    {
        if (const auto it = cacheparts.find(slot.PartID()); it != cacheparts.end())
        {
            SlotPro(slot, *it->second);
        }
    }
    PartSet();
}

void ILPlayerStaticDataMgr::PartPro(const SubPartInfo& part)
{
    const ILPartCfg* cfg = ILCfgMgr::GetILPartCfg(part.ModelID());
    if (cfg == nullptr)
    {
        return;
    }
    AddTriples(cfg->baseicPropertyID, cfg->propertyCalculateType, cfg->propertyValue);
    for (std::int32_t id : part.PartPropertyId())
    {
        const ILPartRandomPropertyCfg* random = ILCfgMgr::GetILPartRandomPropertyCfg(id);
        if (random == nullptr)
        {
            continue;
        }
        // The entry type decides what relatedID means: the id of a powerup, or the id of the
        // property that the value changes.
        if (random->entryType == entry_powerup)
        {
            _powerups.push_back(random->relatedID);
        }
        else
        {
            _triples.push_back({random->relatedID, random->propertyCalculateType, random->value});
        }
    }
    CountPartSet(cfg->partSetID);
}

// The counts sit in a list of pairs searched from the front, which keeps the sets in the order
// they were first met. PartSet walks them in that order, so it also fixes the order of the
// powerups they bring.
void ILPlayerStaticDataMgr::CountPartSet(std::int32_t setId)
{
    const auto it = std::find_if(_partSetCountDic.begin(), _partSetCountDic.end(),
                                 [setId](const auto& e) { return e.first == setId; });
    if (it == _partSetCountDic.end())
    {
        _partSetCountDic.emplace_back(setId, 1);
    }
    else
    {
        ++it->second;
    }
}

void ILPlayerStaticDataMgr::SlotTriples(std::int32_t slotId, std::int32_t tier, std::int32_t level,
                                        std::int32_t slotLevel)
{
    const auto* rows = GetSlotLevelCfgList(slotId, tier, level);
    if (rows == nullptr)
    {
        return;
    }
    // Slot levels add up like hero levels: slot level 3 takes rows 1, 2 and 3. A level without a
    // row is passed over rather than ending the walk, and slot level 0 adds nothing.
    for (std::int32_t k = 1; k <= slotLevel; ++k)
    {
        const auto it = rows->find(k);
        if (it == rows->end())
        {
            continue;
        }
        const ILSlotsLevelCfg& row = *it->second;
        const auto& ids = ArrayItems(row.propertyID);
        const auto& types = ArrayItems(row.propertyCalculateType);
        const auto& values = ArrayItems(row.propertyValue);
        const std::size_t n = std::min({ids.size(), types.size(), values.size()});
        for (std::size_t i = 0; i < n; ++i)
        {
            _triples.push_back({ids[i], types[i], ToInt32(static_cast<double>(values[i]))});
        }
    }
}

// The bonus table is chosen by the slot together with the tier and level of the part in it, so
// changing the part can change what the same slot level gives.
void ILPlayerStaticDataMgr::SlotPro(const Msg::SubRolePartSlotInfo& slot, const SubPartInfo& part)
{
    const ILPartCfg* cfg = ILCfgMgr::GetILPartCfg(part.ModelID());
    if (cfg == nullptr)
    {
        return;
    }
    SlotTriples(slot.SlotModelID(), cfg->tier, cfg->level, slot.SlotLevel());
}

void ILPlayerStaticDataMgr::PartSet()
{
    // A set counts once when enough of its parts are present, however many there are: with an
    // activationCondition of 2, four parts bring the same single bonus as two.
    for (const auto& [setId, count] : _partSetCountDic)
    {
        const ILPartSetCfg* set = ILCfgMgr::GetILPartSetCfg(setId);
        if (set == nullptr || count < set->activationCondition)
        {
            continue;
        }
        if (set->entryType == entry_powerup)
        {
            if (SkillUsableMatch(set->relatedID))
            {
                _powerups.push_back(set->relatedID);
            }
        }
        else if (set->entryType == entry_property)
        {
            _triples.push_back({set->relatedID, set->propertyCalculateType, set->value});
        }
    }
    // The counts are used up here, so a later PartSet can't activate the same sets again.
    _partSetCountDic.clear();
}

// Two passes: every treasure in the info gives its basic and star properties, worn or not, and
// then the worn ones add their skill and, in a PvE match, their PvE properties. The second pass
// finds star levels through the cache the first one fills.
void ILPlayerStaticDataMgr::TreasuresProperty(const SubMemberBattleInfo& info, PlayerStaticData& entry)
{
    cachetreasures.clear();
    for (const Msg::SubTreasureInfo& treasure : info.AllTreasureInfos())
    {
        const ILTreasureCfg* cfg = ILCfgMgr::GetILTreasureCfg(treasure.TreasureModelID());
        if (cfg == nullptr)
        {
            continue;
        }
        AddTriples(cfg->baseicPropertyID, cfg->propertyCalculateType, cfg->propertyValue);
        // A treasure with one star gives only its basic properties. From two stars on, the rows
        // are added from star 1 upwards, so three stars bring rows 1, 2 and 3.
        if (treasure.TreasureStarLevel() >= 2)
        {
            for (std::int32_t s = 1; s <= treasure.TreasureStarLevel(); ++s)
            {
                if (const ILTreasureStarUpgradeCfg* star =
                        ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(cfg->ID, s))
                {
                    AddTriples(star->baseicPropertyID, star->propertyCalculateType, star->propertyValue);
                }
            }
        }
        cachetreasures[treasure.TreasureModelID()] = &treasure;
    }
    const bool pve = GamePlay::BattleUtil::IsPve(ILBattleSystem::Instance()->battleMatchType);
    for (const Msg::SubRoleTreasureInfo& worn : info.WearTreasureInfos())
    {
        const std::int32_t id = worn.TreasureModelId();
        const auto cached = cachetreasures.find(id);
        const ILTreasureCfg* cfg = ILCfgMgr::GetILTreasureCfg(id);
        // A worn treasure counts only if it is also among the info's treasures, since its star
        // level is known from there alone.
        if (cached == cachetreasures.end() || cfg == nullptr)
        {
            continue;
        }
        if (pve)
        {
            AddTriples(cfg->pvebasicPropertyID, cfg->pvePropertyCalculateType, cfg->pvePropertyValue);
        }
        const std::int32_t stars = cached->second->TreasureStarLevel();
        // The skill id is pushed once per star, so a usable skill at three stars stands three
        // times in equipSkills. With no stars, neither the skill nor a PvE star row is added.
        for (std::int32_t j = 1; j <= stars; ++j)
        {
            if (SkillUsableMatch(cfg->skillID))
            {
                _powerups.push_back(cfg->skillID);
            }
            if (pve)
            {
                if (const ILTreasureStarUpgradeCfg* star =
                        ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(id, j))
                {
                    AddTriples(star->pveBasicPropertyID, star->pvePropertyCalculateType,
                               star->pvePropertyValue);
                }
            }
        }
        // The treasure is listed whether or not its skill is usable in this match; a skillID below
        // 1 is stored as 0.
        entry.equipTreasure.push_back({id, stars, cfg->skillID >= 1 ? cfg->skillID : 0});
    }
}

// Folds the triples into the map as (base * (1 + initial) + flat) * (1 + final), with percentages
// in ten-thousandths. Base 100 with initial 1000, flat 50 and final 2000 gives 110, then 160, then
// 192. Sources of the same type are summed first, so two bonuses of 10% make 20%, not 21%.
void ILPlayerStaticDataMgr::Combine(PropertyMap& map)
{
    std::map<std::int32_t, std::array<float, 3>> acc;
    for (auto it = _triples.rbegin(); it != _triples.rend(); ++it)
    {
        const int slot = Slot(it->type);
        if (slot < 0)
        {
            continue;  // a calculation type of none of the three adds nothing
        }
        acc[it->id][static_cast<std::size_t>(slot)] += static_cast<float>(it->value);
    }
    // Lists each property once, so the steps below apply its sums a single time however many
    // triples it had.
    std::vector<std::int32_t> distinct;
    distinct.reserve(32);
    for (auto it = _triples.rbegin(); it != _triples.rend(); ++it)
    {
        if (Slot(it->type) >= 0 && std::find(distinct.begin(), distinct.end(), it->id) == distinct.end())
        {
            distinct.push_back(it->id);
        }
    }
    for (auto it = distinct.rbegin(); it != distinct.rend(); ++it)
    {
        // The initial percentage works on base values alone. A property with no base yet is left
        // out here and enters the map with its flat amount in the next loop.
        if (const auto found = map.find(*it); found != map.end())
        {
            found->second = (acc[*it][1] * 0.0001F + 1.0F) * found->second;
        }
    }
    for (auto it = distinct.rbegin(); it != distinct.rend(); ++it)
    {
        const ILPropertiesCfg* cfg = ILCfgMgr::GetILPropertiesCfg(*it);
        // A property with a nonzero calculateType has its flat amounts in ten-thousandths too, so
        // 500 adds 0.05. One without a table row takes them as they are.
        const float f = cfg != nullptr && cfg->calculateType != 0 ? 0.0001F : 1.0F;
        const float a = acc[*it][0] * f;
        if (const auto found = map.find(*it); found != map.end())
        {
            found->second = found->second + a;
        }
        else
        {
            map[*it] = a;
        }
    }
    for (auto it = distinct.rbegin(); it != distinct.rend(); ++it)
    {
        // The loop before has put every listed property in the map, so this finds an entry and
        // creates none.
        float& v = map[*it];
        v = (acc[*it][2] * 0.0001F + 1.0F) * v;
    }
}

// The same run as MemberProperty, fed from a trial hero's table row instead of a member's info,
// and ending in the same Combine.
void ILPlayerStaticDataMgr::FakeHeroProperty(const ILFakeCharacterCfg& fake,
                                             const Quillmere::UI::ILHeroTrilaSkill* skills,
                                             PlayerStaticData& entry)
{
    CleanupCache();
    BaseProperty(fake.character_id, fake.character_level, entry.propertys);
    replacelist.clear();
    if (skills != nullptr)
    {
        for (const auto& [seriesId, count] : skills->skills)
        {
            const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(seriesId);
            if (series == nullptr ||
                std::find(replacelist.begin(), replacelist.end(), series->ID) != replacelist.end())
            {
                continue;
            }
            replacelist.push_back(series->replaceID);
            // PowerupPro wants the last index to include, so a count of 3 becomes index 2, and a
            // count of 0 becomes -1 and adds nothing.
            PowerupPro(*series, count - 1);
        }
    }
    const auto& parts = ArrayItems(fake.part_list);
    const auto& slotLevels = ArrayItems(fake.trial_slot_level);
    if (!parts.empty())
    {
        for (std::size_t p = 0; p < parts.size(); ++p)
        {
            const ILPartCfg* cfg = ILCfgMgr::GetILPartCfg(parts[p]);
            // A part skipped here doesn't count towards its set either. The position still moves
            // on, so the parts after it keep their own slots.
            if (cfg == nullptr || ArrayItems(cfg->baseicPropertyID).empty())
            {
                continue;
            }
            AddTriples(cfg->baseicPropertyID, cfg->propertyCalculateType, cfg->propertyValue);
            CountPartSet(cfg->partSetID);
            // The part at position p sits in slot p + 1.
            const std::int32_t level = p < slotLevels.size() ? slotLevels[p] : 0;
            SlotTriples(static_cast<std::int32_t>(p) + 1, cfg->tier, cfg->level, level);
        }
        PartSet();
    }
    for (const auto& cell : ArrayItems(fake.treasure_list))
    {
        const auto& row = ArrayItems(cell);
        if (row.size() < 2)
        {
            continue;
        }
        const ILTreasureCfg* cfg = ILCfgMgr::GetILTreasureCfg(row[0]);
        if (cfg == nullptr)
        {
            continue;
        }
        AddTriples(cfg->baseicPropertyID, cfg->propertyCalculateType, cfg->propertyValue);
        // The row holds the treasure and its star level. Star rows count from the first star here,
        // and the skills come from those star rows, each checked against the match type.
        for (std::int32_t s = 1; s <= row[1]; ++s)
        {
            if (const ILTreasureStarUpgradeCfg* star =
                    ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(row[0], s))
            {
                AddTriples(star->baseicPropertyID, star->propertyCalculateType, star->propertyValue);
                if (star->skillID >= 1 && SkillUsableMatch(star->skillID))
                {
                    _powerups.push_back(star->skillID);
                }
            }
        }
    }
    for (const auto& cell : ArrayItems(fake.extra_property))
    {
        // The row is already in triple order: property, calculation type, value. Combine drops a
        // type it doesn't know.
        const auto& row = ArrayItems(cell);
        if (row.size() >= 3)
        {
            _triples.push_back({row[0], row[1], row[2]});
        }
    }
    Combine(entry.propertys);
    // The trial's extra skills come ahead of the gathered powerups in equipSkills.
    const auto& extra = ArrayItems(fake.extra_skill);
    entry.equipSkills.insert(entry.equipSkills.end(), extra.begin(), extra.end());
    entry.equipSkills.insert(entry.equipSkills.end(), _powerups.begin(), _powerups.end());
    CleanupCache();
}

namespace
{

// Fills the part that all the generated infos share: the series of the unlocked powerups, the
// treasures worn in the scheme now in use, and the owned treasures with their stars. The worn list
// carries no stars, so TreasuresProperty needs both lists.
void FillCommon(Msg::SubMemberBattleInfo& info)
{
    for (const auto* powerup : ILPowerupSystem::Instance()->GetAllSelectionPowerupList())
    {
        if (powerup->unlock)
        {
            if (const ILSkillSeriesCfg* series =
                    ILPowerupSystem::Instance()->GetSkillSeriesCfg(powerup->cfg->ID))
            {
                info.SkillSeriesIds().push_back(series->ID);
            }
        }
    }
    // The list is kept in the reverse of the table's order already; the builder walks it from the last.
    std::reverse(info.SkillSeriesIds().begin(), info.SkillSeriesIds().end());
    auto& treasures = *Quillmere::UI::ILTreasureSystem::Instance();
    // Without a plan for the current scheme, the worn list stays empty.
    if (const auto* plan = treasures.GetPlanData(treasures.NowUseScheme()))
    {
        for (auto it = plan->roleTreasureInfos.rbegin(); it != plan->roleTreasureInfos.rend(); ++it)
        {
            Msg::SubRoleTreasureInfo worn;
            worn.SetTreasureIndex(it->treasureIndex);
            worn.SetTreasureModelId(it->treasureModelId);
            info.WearTreasureInfos().push_back(std::move(worn));
        }
    }
    const auto& owned = treasures.GetAllTreasureListInfoByType(0);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    {
        Msg::SubTreasureInfo t;
        t.SetTreasureID((*it)->treasureID);
        t.SetTreasureModelID((*it)->modelID);
        t.SetTreasureStarLevel((*it)->treasureStarLevel);
        info.AllTreasureInfos().push_back(std::move(t));
    }
}

void FillHero(Msg::SubMemberBattleInfo& info, std::int64_t id, std::int32_t model, std::int32_t level,
              const std::vector<std::int32_t>& skills)
{
    auto& hero = info.MutableCharacterInfo();
    hero.SetCharacterID(id);
    hero.SetCharacterModeID(model);
    hero.SetCharacterLevelNum(level);
    hero.SkillIds() = skills;
}

}  // namespace

// Sets no hero, slots or parts. That is enough for the trial overload of GenerateStaticInfo, which
// reads only the skill series.
ILPlayerStaticDataMgr::SubMemberBattleInfo ILPlayerStaticDataMgr::GenerateBattleInfoNotPart()
{
    SubMemberBattleInfo info;
    FillCommon(info);
    return info;
}

// Takes the current hero at its real level but leaves out slots and parts, so a run on this info
// gets no part, slot or set bonuses. With no current hero, the hero's fields are not filled.
ILPlayerStaticDataMgr::SubMemberBattleInfo ILPlayerStaticDataMgr::GenerateBattleInfoPVP()
{
    SubMemberBattleInfo info;
    FillCommon(info);
    ILCharacterSystem& roster = *ILCharacterSystem::Instance();
    if (const auto* hero = roster.CurrentCharacter())
    {
        FillHero(info, hero->id, hero->modelID, hero->Level(), hero->unlockSkillList);
    }
    return info;
}

// The level comes from the caller, not from the roster, so properties can be worked out for a
// level the hero doesn't have. The cid serves as both hero id and model id, and a hero without a
// roster record gets an empty skill list.
ILPlayerStaticDataMgr::SubMemberBattleInfo ILPlayerStaticDataMgr::GenerateBattleInfo(std::int32_t cid,
                                                                                     std::int32_t level)
{
    SubMemberBattleInfo info;
    FillCommon(info);
    const auto* hero = ILCharacterSystem::Instance()->GetCharacterData(cid);
    FillHero(info, cid, cid, level, hero != nullptr ? hero->unlockSkillList : std::vector<std::int32_t>{});
    auto& parts = *Quillmere::UI::ILPartSystem::Instance();
    for (const auto* slot : parts.GetAllSlotDataList())
    {
        Msg::SubRolePartSlotInfo s;
        s.SetSlotModelID(slot->slotID);
        s.SetSlotLevel(slot->slotLevel);
        s.SetPartID(slot->partId);
        info.SubRolePartSlotInfos().push_back(std::move(s));
    }
    const auto& list = parts.GetAllPartDataList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        // PartsProperty counts every part it is given and doesn't ask whether it is worn, so
        // unworn parts have to be left out here or they would add properties and complete sets.
        if (!(*it)->IsWear())
        {
            continue;
        }
        SubPartInfo p;
        p.SetPartID((*it)->partID);
        p.SetModelID((*it)->modelID);
        p.PartPropertyId() = (*it)->partPropertyId;
        info.PartInfos().push_back(std::move(p));
    }
    return info;
}

// Weighs the better attack and the hp with the hero's own factors and adds the power of the parts'
// random entries. With factors 2 and 0.5, attack 120.7, hp 999.2 and entries worth 30, the result
// is 2 * 120 + 0.5 * 1000 + 30 = 770. No hero row means 0, and null parts add nothing.
std::int32_t ILPlayerStaticDataMgr::CalculatePower(const ILCharacterCfg* cfg, const PropertyMap& map,
                                                   const std::vector<SubPartInfo>* parts)
{
    if (cfg == nullptr)
    {
        return 0;
    }
    // The choice picks the attack value and both factors together; equal attacks count as range.
    const bool range = Get(map, PropertyType::throwDamage) >= Get(map, PropertyType::meleeDamage);
    const std::int32_t key = range ? PropertyType::throwDamage : PropertyType::meleeDamage;
    const float atk = range ? cfg->power_atk_range_arg : cfg->power_atk_melee_arg;
    const float hp = range ? cfg->power_hp_range_arg : cfg->power_hp_melee_arg;
    std::int32_t extra = 0;
    if (parts != nullptr)
    {
        for (const SubPartInfo& part : *parts)
        {
            for (std::int32_t id : part.PartPropertyId())
            {
                if (const ILPartRandomPropertyCfg* random = ILCfgMgr::GetILPartRandomPropertyCfg(id))
                {
                    extra += random->power;
                }
            }
        }
    }
    const float sum = atk * static_cast<float>(FloorToInt(Get(map, key))) +
                      hp * static_cast<float>(CeilToInt(Get(map, PropertyType::hp))) +
                      static_cast<float>(extra);
    return CeilToInt(sum);
}

// Rounds hp up and the attacks down just as CalculatePower does, so the logged values match those
// behind the power. For an unknown model the power is 0, but the other entries still come from the
// map.
ILPlayerStaticDataMgr::PropertyLog ILPlayerStaticDataMgr::GenerateSubPros(
    std::int32_t modelId, const PropertyMap& map, const std::vector<SubPartInfo>* parts)
{
    return {{"power", static_cast<float>(CalculatePower(ILCfgMgr::GetILCharacterCfg(modelId), map, parts))},
            {"hp", static_cast<float>(CeilToInt(Get(map, PropertyType::hp)))},
            {"melee_attack", static_cast<float>(FloorToInt(Get(map, PropertyType::meleeDamage)))},
            {"throw_attack", static_cast<float>(FloorToInt(Get(map, PropertyType::throwDamage)))},
            {"speed", static_cast<float>(FloorToInt(Get(map, PropertyType::walkSpeed)))}};
}

}  // namespace Quillmere::Core
