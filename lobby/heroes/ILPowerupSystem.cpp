/*
 * Builds the powerup catalogue from the config tables and answers lookups by powerup id, series
 * and level, plus description texts. Init fills the entries first, then the series index, then the
 * levels, each step reading what the one before it made. The lists and the id map hold pointers
 * into `_store`, which owns the entries, so unlock and new flags set through one are seen through
 * the others. The static description methods read the tables directly and need no Init.
 */
#include "lobby/heroes/ILPowerupSystem.h"

#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "battle/entity/BattleUtil.h"

#include "lobby/heroes/ILHeroModelReads.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Quillmere::UI
{

namespace
{

// True for an empty key or the word "null" in any letter case. The cast to unsigned char is
// required, as std::tolower is undefined for negative char values.
bool IsNullKey(std::string_view key)
{
    if (key.empty())
    {
        return true;
    }
    constexpr std::string_view kNull = "null";
    return key.size() == kNull.size() &&
           std::equal(key.begin(), key.end(), kNull.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

ILPowerupSystem::ILPowerupSystem()
{
    InstallHeroReads();
    _poweruplist.reserve(32);
    _selectionPowerupList.reserve(32);
}

void ILPowerupSystem::Init()
{
    ILModuleSystem::Init();
    const auto& rows = ILCfgMgr::GetILPowerupCfgList();
    // Scanned from the end, so of two rows with the same id the one nearer the end of the table is
    // kept.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        const ILPowerupCfg* row = *it;
        if (_powerupdic.contains(row->ID))
        {
            BDebug::LogError("ILPowerupSystem: powerup " + std::to_string(row->ID) +
                             " listed twice; one kept");
            continue;
        }
        // A deque does not move its elements when it grows at the end, so the pointers stored
        // below stay valid.
        ILPowerupData& data = _store.emplace_back();
        data.cfg = row;
        _powerupdic.emplace(row->ID, &data);
        _poweruplist.push_back(&data);
    }
    const auto& series = ILCfgMgr::GetILSkillSeriesCfgList();
    for (auto it = series.rbegin(); it != series.rend(); ++it)
    {
        const ILSkillSeriesCfg* row = *it;
        // Every series that gets indexed has `skillIDs`, which is why the lookups below
        // dereference it without a check.
        if (!row->enable || !row->skillIDs)
        {
            continue;
        }
        const std::vector<std::int32_t>& ids = *row->skillIDs;
        for (std::size_t j = 0; j < ids.size(); ++j)
        {
            // emplace never replaces an existing entry: on a clash `at` is the series already
            // stored, and the message can name both.
            if (const auto [at, fresh] = _powerSeries.emplace(ids[j], row); !fresh)
            {
                BDebug::LogError("ILPowerupSystem: powerup " + std::to_string(ids[j]) + " is in series " +
                                 std::to_string(at->second->ID) + " and " + std::to_string(row->ID) +
                                 "; the first is kept");
            }
            // The selection offers the first powerup of a series, and only where `usingType` is 0;
            // later levels are indexed but not offered.
            if (j != 0 || row->usingType != 0)
            {
                continue;
            }
            if (ILPowerupData* data = GetPowerupDataByID(ids[j]))
            {
                _selectionPowerupList.push_back(data);
            }
            else
            {
                BDebug::LogError("技能数据错误-序列ID：" + std::to_string(row->ID) + "，找不到技能ID：" +
                                 std::to_string(ids[j]));
            }
        }
    }
    // Levels need the finished series index. For a series of 7, 8, 9, powerup 8 has index 1 and so
    // level 2; a powerup in no series has index 0 and level 1.
    for (auto it = _poweruplist.rbegin(); it != _poweruplist.rend(); ++it)
    {
        (*it)->level = GetPowerupSeriesIndex((*it)->cfg->ID) + 1;
    }
}

void ILPowerupSystem::Destroy()
{
    // The pointer containers are emptied before `_store`, so none of them is left pointing at a
    // destroyed entry.
    _powerupdic.clear();
    _poweruplist.clear();
    _selectionPowerupList.clear();
    _powerSeries.clear();
    _store.clear();
    ILModuleSystem::Destroy();
}

void ILPowerupSystem::AddSkill(std::int32_t powerupId, bool isNew)
{
    // Calling again for an owned powerup rewrites its new flag, so passing false also marks it as
    // seen.
    if (ILPowerupData* data = GetPowerupDataByID(powerupId))
    {
        data->unlock = true;
        data->isNew = isNew;
    }
}

ILPowerupData* ILPowerupSystem::GetPowerupDataByID(std::int32_t powerupId)
{
    const auto it = _powerupdic.find(powerupId);
    return it == _powerupdic.end() ? nullptr : it->second;
}

bool ILPowerupSystem::HasNewPowerupData() const
{
    return std::any_of(_poweruplist.begin(), _poweruplist.end(),
                       [](const ILPowerupData* d) { return d->isNew; });
}

ILPowerupData* ILPowerupSystem::GetPowerupDataByLevel(std::int32_t powerupId, std::int32_t level)
{
    const ILSkillSeriesCfg* series = GetSkillSeriesCfg(powerupId);
    // `level < 1` is tested before the cast, because a negative number turned into size_t would
    // become huge. A series of three accepts levels 1 to 3.
    if (series == nullptr || level < 1 || static_cast<std::size_t>(level - 1) >= series->skillIDs->size())
    {
        return nullptr;
    }
    return GetPowerupDataByID((*series->skillIDs)[static_cast<std::size_t>(level - 1)]);
}

const ILSkillSeriesCfg* ILPowerupSystem::GetSkillSeriesCfg(std::int32_t powerupId) const
{
    const auto it = _powerSeries.find(powerupId);
    return it == _powerSeries.end() ? nullptr : it->second;
}

std::int32_t ILPowerupSystem::GetPowerupSeriesIndex(std::int32_t powerupId) const
{
    const ILSkillSeriesCfg* series = GetSkillSeriesCfg(powerupId);
    if (series == nullptr)
    {
        return 0;
    }
    const std::vector<std::int32_t>& ids = *series->skillIDs;
    // The test comes before the decrement, so the unsigned index visits 2, 1, 0 for three ids and
    // stops without wrapping. An id listed twice yields its last position.
    for (std::size_t i = ids.size(); i-- > 0;)
    {
        if (ids[i] == powerupId)
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

namespace
{

// Outside a battle no battle presentation translates the key: the lobby's terms do, and the fields are
// filled into the translation.
std::string Describe(const std::string& key, const ILPowerupCfg& cfg)
{
    // The key is translated before the fields go in, since the placeholders to fill are in the
    // translated text.
    return GamePlay::BattleUtil::PowerupDesc(Util::FormatLocalizationWord(key), cfg.attribute, cfg.fields,
                                             cfg.casting, cfg.fieldsType);
}

}  // namespace

std::string ILPowerupSystem::PowerupDescribe(const ILPowerupCfg& cfg)
{
    return Describe(cfg.describeKey, cfg);
}

std::string ILPowerupSystem::PowerupDescribe(const ILSkillSeriesCfg& series, std::int32_t level)
{
    // Levels 0 and 1, and negative ones, all map to the first powerup; the upper bound is checked
    // next.
    const std::int32_t index = std::max(0, level - 1);
    if (!series.skillIDs || static_cast<std::size_t>(index) >= series.skillIDs->size())
    {
        return {};
    }
    const ILPowerupCfg* cfg = ILCfgMgr::GetILPowerupCfg((*series.skillIDs)[static_cast<std::size_t>(index)]);
    if (cfg == nullptr)
    {
        return {};
    }
    // Only the wording may come from the series; the numbers filled in are still those of this
    // level's powerup, so one series text can serve all its levels.
    const std::string& key = IsNullKey(series.describeKey) ? cfg->describeKey : series.describeKey;
    return Describe(key, *cfg);
}

}  // namespace Quillmere::UI
