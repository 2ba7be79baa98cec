/*
 * Checks the skill series and their powerup rows against the rules of the class that reads them,
 * and remembers which series a battle must do without. Check walks the series, puts each level's
 * row through RowProblem and hands a failure to Refuse, which files the reason under the series
 * id. Refused answers from that store and runs Check itself if it has not run yet. Table
 * exceptions are caught in the two small readers, AllSeries and Row, and turn into log lines.
 */
#include "battle/combat/powerups/PowerupCatalog.h"

#include "core/log/BDebug.h"

#include "tables/blob/TableError.h"

#include "battle/combat/powerups/SkillFactory.h"
#include "battle/entity/BattleContext.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>

namespace GamePlay
{

namespace
{

// A list that cannot be read comes back empty, and Check then has no series to judge.
std::vector<const SkillSeriesCfg*> AllSeries()
{
    try
    {
        return CfgMgr::GetSkillSeriesCfgList();
    }
    catch (const dm::tables::TableException& e)
    {
        BDebug::LogError(std::string("PowerupCatalog: skill series: ") + e.what());
        return {};
    }
}

// Null stands for a row that could not be read; Check reports it as missing.
const PowerupCfg* Row(std::int32_t id)
{
    try
    {
        return CfgMgr::GetPowerupCfg(id);
    }
    catch (const dm::tables::TableException& e)
    {
        BDebug::LogError(std::string("PowerupCatalog: powerup row: ") + e.what());
        return nullptr;
    }
}

std::string Named(const SkillSeriesCfg& s)
{
    return "skill series " + std::to_string(s.ID) + " (\"" + std::string(s.type) + "\")";
}

// The first problem of one level's row for its class, or empty.
std::string RowProblem(const PowerupCfg& row, const PowerupFieldRule& rule)
{
    // Spelt out only for a problem: almost every row has none.
    const auto name = [&] { return "powerup row " + std::to_string(row.ID); };
    // A row without a field list counts as zero fields, which passes only a rule whose minFields
    // is 0.
    const std::size_t count = row.fields ? row.fields->size() : 0;
    if (count < rule.minFields)
    {
        return name() + " has " + std::to_string(count) + " fields, its class reads " +
               std::to_string(rule.minFields);
    }
    // An index past the end of the row is skipped, since RowField reads such a field as 0. With 4
    // fields and indices 2 and 6, only field 2 is looked at.
    for (const std::size_t i : rule.notNegative)
    {
        if (i < count && (*row.fields)[i] < 0)
        {
            return name() + " field " + std::to_string(i) + " is negative (" +
                   std::to_string((*row.fields)[i]) + ")";
        }
    }
    if (rule.ultimate && (row.range < 0 || row.preparation < 0 || row.casting < 0 || row.recover < 0))
    {
        return name() + " has a negative range or phase length";
    }
    for (const dm::tables::Int2Array* list : {&row.attribute, &row.aiAttribute})
    {
        if (!*list)
        {
            continue;
        }
        for (const dm::tables::IntArray& entry : **list)
        {
            if (entry && entry->size() < 3)
            {
                return name() + " has an attribute entry of " + std::to_string(entry->size()) +
                       " numbers (property, value and calculation type are needed)";
            }
        }
    }
    return {};
}

}  // namespace

PowerupCatalog::PowerupCatalog(BattleContext&) {}

PowerupCatalog& PowerupCatalog::Current()
{
    return BattleContext::Current().Slot<PowerupCatalog>();
}

void PowerupCatalog::Refuse(std::int32_t seriesId, std::string why)
{
    BDebug::LogError("PowerupCatalog: " + why + "; the series is refused");
    // The text is copied here before it is moved into refused_. If a series id comes twice,
    // emplace keeps the first reason.
    problems_.push_back(why);
    refused_.emplace(seriesId, std::move(why));
}

void PowerupCatalog::Check()
{
    checked_ = true;
    // Emptying both stores lets a repeated Check replace the earlier findings.
    refused_.clear();
    problems_.clear();
    for (const SkillSeriesCfg* series : AllSeries())
    {
        if (series == nullptr)
        {
            continue;
        }
        if (!SkillFactory::Names(series->type))
        {
            std::string why = Named(*series) + " names no powerup class";
            // An ultimate without its class could never be cast; any other series still works as the
            // plain base powerup (its AI-layer statistics only).
            if (series->type.starts_with("Ultimate_"))
            {
                Refuse(series->ID, std::move(why));
                continue;
            }
            BDebug::LogWarning("PowerupCatalog: " + why + "; it acts as a plain powerup");
            problems_.push_back(std::move(why));
        }
        if (!series->skillIDs || series->skillIDs->empty())
        {
            Refuse(series->ID, Named(*series) + " has no levels");
            continue;
        }
        const PowerupFieldRule& rule = SkillFactory::GetType(series->type).rule;
        const std::vector<std::int32_t>& ids = *series->skillIDs;
        for (std::size_t level = 0; level < ids.size(); ++level)
        {
            const PowerupCfg* row = Row(ids[level]);
            std::string problem = row == nullptr ? "powerup row " + std::to_string(ids[level]) + " is missing"
                                                 : RowProblem(*row, rule);
            if (!problem.empty())
            {
                // Index 0 is reported as level 1. The first bad level refuses the whole series and
                // ends its check.
                Refuse(series->ID, Named(*series) + " level " + std::to_string(level + 1) + ": " + problem);
                break;
            }
        }
    }
}

const std::string* PowerupCatalog::Refused(std::int32_t seriesId)
{
    if (!checked_)
    {
        Check();
    }
    // The pointer returned aims into refused_, so it holds only until the next Check clears the
    // map.
    const auto it = refused_.find(seriesId);
    return it == refused_.end() ? nullptr : &it->second;
}

}  // namespace GamePlay
