/*
 * Turns the skill, property and AI tables into what a battle looks up: powerup types and groups,
 * property amounts, description texts and state change rows. SetupSkillList fills three shared
 * containers that the type, group and first-powerup lookups read, so it has to run before them;
 * InitAIStateChangeReluctance does the same for the reluctance lookup. Property entries pass
 * through GetProValue both when an amount is calculated and when a description is written, so the
 * two agree on how a stored integer is read. Table reads go through one wrapper that logs a table
 * error and carries on with an empty result.
 */
#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "tables/blob/TableError.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/PlayerProperty.h"

#include "generated/tables/CfgMgr.h"

#include <array>
#include <charconv>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

namespace
{

// A table the blob lacks reads as no rows: the battle goes on without powerups rather than stopping.
template <typename F>
auto ReadTable(const char* what, F&& read) -> decltype(read())
{
    // The return type is that of the callable, so the empty result is null for a row and an empty
    // vector for a list. Callers must be ready for both. Exceptions other than TableException pass
    // through.
    try
    {
        return read();
    }
    catch (const dm::tables::TableException& e)
    {
        BDebug::LogError(std::string("BattleUtil: ") + what + ": " + e.what());
        return {};
    }
}

const PropertiesCfg* PropertyRow(int pid)
{
    return ReadTable("property row",
                     [pid]() -> const PropertiesCfg* { return CfgMgr::GetPropertiesCfg(pid); });
}

Fixed FloorWhole(Fixed v)
{
    // Clearing the fraction bits of the raw value rounds towards negative infinity, not towards
    // zero: 1.5 becomes 1 and -1.5 becomes -2. The mask relies on kOneRaw being a power of two.
    return Fixed::FromRaw(v.Raw() & ~(Fixed::kOneRaw - 1));
}

Fixed CeilWhole(Fixed v)
{
    // Rounding up is rounding down mirrored: 1.2 is negated to -1.2, floored to -2 and negated
    // back to 2.
    return -FloorWhole(-v);
}

// General number format, whatever the locale: 7 significant digits for a float, 15 for a double.
template <typename T>
std::string NumberText(T x, int digits)
{
    std::array<char, 48> buffer{};
    // to_chars writes no terminating zero, so the text's length comes from the returned end
    // pointer.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::general, digits);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

void BattleUtil::SetupSkillList()
{
    // Emptied first so that a repeated setup leaves no rows of an earlier one. If the table cannot
    // be read, all three stay empty and the lookups report nothing found.
    skillTypes().clear();
    enableSkillSeriesCfgs().clear();
    powerupGroup().clear();
    const std::vector<const SkillSeriesCfg*> rows =
        ReadTable("skill series",
                  []() -> std::vector<const SkillSeriesCfg*> { return CfgMgr::GetSkillSeriesCfgList(); });
    for (const SkillSeriesCfg* row : rows)
    {
        // The type is recorded for disabled series as well; only the list used by
        // FindFirstPowerupCfg is limited to enabled ones.
        skillTypes()[row->ID] = PowerupTypeFromName(row->type);
        if (row->enable)
        {
            // The list holds pointers to the table's rows, not copies, so the rows must outlive
            // it.
            enableSkillSeriesCfgs().push_back(row);
        }
        if (row->skillIDs)
        {
            const std::vector<std::int32_t>& ids = *row->skillIDs;
            for (std::size_t i = 0; i < ids.size(); ++i)
            {
                // Positions count from 1, because GetPowerupGroup uses 0 for not found. Series 7
                // with skills {70, 71} stores 71 as (7, 2). A skill listed in two series keeps the
                // one read last.
                powerupGroup()[ids[i]] = IntKeyValue(row->ID, static_cast<std::int32_t>(i + 1));
            }
        }
    }
}

// The id is that of a skill series, not of a powerup inside it; GetPowerupGroup leads from a
// powerup to its series.
PowerupType BattleUtil::GetPowerupType(int id)
{
    const auto it = skillTypes().find(id);
    return it == skillTypes().end() ? PowerupType::None : it->second;
}

PowerupType BattleUtil::GetPowerupType(const SkillSeriesCfg* table)
{
    return table == nullptr ? PowerupType::None : GetPowerupType(table->ID);
}

int BattleUtil::GetPowerupGroup(int powerupID, int& index)
{
    const auto it = powerupGroup().find(powerupID);
    if (it == powerupGroup().end())
    {
        index = 0;
        return -1;
    }
    index = it->second.value;
    return it->second.key;
}

const PowerupCfg* BattleUtil::FindFirstPowerupCfg(PowerupType type)
{
    const std::string name = PowerupTypeName(type);
    // Walking backwards makes the last enabled series of the type win. The search ends at that
    // series even when it has no skills, and then gives null.
    for (auto it = enableSkillSeriesCfgs().rbegin(); it != enableSkillSeriesCfgs().rend(); ++it)
    {
        const SkillSeriesCfg* series = *it;
        if (series->type != name)
        {
            continue;
        }
        if (!series->skillIDs || series->skillIDs->empty())
        {
            return nullptr;
        }
        const std::int32_t first = series->skillIDs->front();
        return ReadTable("powerup row",
                         [first]() -> const PowerupCfg* { return CfgMgr::GetPowerupCfg(first); });
    }
    return nullptr;
}

void BattleUtil::GainSkill(Actor& player, int skillid)
{
    // A failed table read arrives as null, which the other overload ignores.
    GainSkill(player,
              ReadTable("skill series row",
                        [skillid]() -> const SkillSeriesCfg* { return CfgMgr::GetSkillSeriesCfg(skillid); }));
}

void BattleUtil::GainSkill(Actor& player, const SkillSeriesCfg* cfg)
{
    if (cfg == nullptr || player.skillMrg == nullptr)
    {
        return;
    }
    const Skill* skill = player.skillMrg->AddSkill(*cfg);
    // The skill is added for whichever player gained it, but the log entry, alert and event are
    // for the local player alone.
    if (skill == nullptr || !BattleExtension::IsMe(&player))
    {
        return;
    }
    player.skillMrg->LogChooseSkill(skill->ID);
    if (presentation() != nullptr)
    {
        std::string name = presentation()->Translate(cfg->nameKey);
        presentation()->ShowAlert("<color=#5294BF>" + (name.empty() ? std::string(cfg->nameKey) : name) +
                                      "</color>: " + BattleExtension::PowerupDesc(cfg, skill->level),
                                  1);
        presentation()->SendEvent("CHOOSE_POWERUP_SUCCESS_EVENT");
    }
}

Fixed BattleUtil::GetProValue(int type, int value, int ctype)
{
    // With ctype 1 the property row is not consulted and the value goes through RoundClip4.
    // Otherwise it is taken as a whole number, unless the row is missing or its floatOrInt is 1.
    if (ctype != 1)
    {
        const PropertiesCfg* row = PropertyRow(type);
        if (row != nullptr && row->floatOrInt != 1)
        {
            return Fixed::FromInt(value);
        }
    }
    return Fixed::FromDouble(Util::RoundClip4(value));
}

int BattleUtil::GetProCalculateType(int pid)
{
    const PropertiesCfg* row = PropertyRow(pid);
    return row == nullptr ? 0 : row->calculateType;
}

Fixed BattleUtil::CalculateProperty(const Actor& player, const std::vector<std::int32_t>& pro)
{
    // An entry reads as property, value, ctype and an optional rounding mode. The first three are
    // indexed unconditionally below, so shorter entries stop here.
    if (pro.size() < 3)
    {
        BDebug::LogWarning("BattleUtil::CalculateProperty: an entry needs a property, a value and a type");
        return Fixed::Zero();
    }
    const auto key = static_cast<PropertyType>(pro[0]);
    const int ctype = pro[2];
    Fixed amount = GetProValue(pro[0], pro[1], ctype);
    if (ctype == 1)
    {
        // With ctype 1 the value is a share of the player's own property: 0.1 with a base of 200
        // and an upgrade of 50 gives 25. A part that is not found keeps its default, and upgrades
        // exist only on a PlayerProperty.
        Fixed base;
        Fixed upgrade;
        if (player.property)
        {
            const auto& stored = player.property->propertiesMap();
            if (const auto it = stored.find(key); it != stored.end())
            {
                base = it->second;
            }
            if (const auto* hero = dynamic_cast<const PlayerProperty*>(player.property.get()))
            {
                if (const auto it = hero->upgrade_propertys.find(key); it != hero->upgrade_propertys.end())
                {
                    upgrade = it->second;
                }
            }
        }
        amount = amount * (base + upgrade);
    }
    // Rounding comes after scaling, so it acts on the final amount: 24.6 becomes 24 with mode 0
    // and 25 with mode 1. Other modes, or none, keep the fraction.
    if (pro.size() > 3)
    {
        if (pro[3] == 0)
        {
            amount = FloorWhole(amount);
        }
        else if (pro[3] == 1)
        {
            amount = CeilWhole(amount);
        }
    }
    return amount;
}

std::string BattleUtil::PowerupDesc(std::string_view describeKey, const dm::tables::Int2Array& attribute,
                                    const dm::tables::IntArray& fields, int casting,
                                    const dm::tables::IntArray& fieldtypes)
{
    const std::size_t attributes = attribute ? attribute->size() : 0;
    const auto resolve = [&](std::string_view p) -> std::string
    {
        if (p == "casting")
        {
            return NumberText(Util::RoundClip4(casting), 15);
        }
        const std::size_t cut = p.find('_');
        if (cut == std::string_view::npos)
        {
            return {};
        }
        // The number sits between the first underscore and the next one or the end: "value_1_x"
        // yields 1. The whole piece must be digits, so "value_1x" resolves to an empty text.
        std::string_view piece = p.substr(cut + 1);
        piece = piece.substr(0, piece.find('_'));
        int n = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // A negative number would index before the lists: unreadable like any other bad name.
        if (piece.empty() || ec != std::errc{} || end != piece.data() + piece.size() || n < 0)
        {
            return {};
        }
        const auto index = static_cast<std::size_t>(n);
        float x = 0.0f;
        if (index < attributes)
        {
            const dm::tables::IntArray& entry = (*attribute)[index];
            if (entry && entry->size() >= 3)
            {
                const std::vector<std::int32_t>& e = *entry;
                x = GetProValue(e[0], e[1], e[2]).ToFloat();
                // Shares are shown as percentages: 0.25 becomes 25. Any percent sign has to come
                // from the text.
                if (e[2] == 1 || GetProCalculateType(e[0]) == 1)
                {
                    x *= 100.0f;
                }
            }
        }
        else if (const std::size_t k = index + attributes; fields && k < fields->size())
        {
            x = static_cast<float>(Util::RoundClip4((*fields)[k]));
            if (fieldtypes && k < fieldtypes->size() && (*fieldtypes)[k] == 1)
            {
                x *= 100.0f;
            }
        }
        // The sign is dropped, so -30 prints as 30 and the surrounding wording has to tell an
        // increase from a decrease.
        return NumberText(std::fabs(x), 7);
    };

    std::string text = presentation() != nullptr ? presentation()->Translate(describeKey) : std::string();
    if (text.empty())
    {
        text = std::string(describeKey);
    }
    std::string out;
    std::size_t at = 0;
    while (true)
    {
        const std::size_t open = text.find("{[", at);
        // An opening mark without a closing one ends the search, and the rest of the text is
        // copied unchanged.
        const std::size_t close = open == std::string::npos ? open : text.find("]}", open + 2);
        if (close == std::string::npos)
        {
            out.append(text, at, std::string::npos);
            return out;
        }
        out.append(text, at, open - at);
        // In "Deals {[a_0]}!" the resolver receives "a_0" and the scan resumes at "!". Inserted
        // text goes straight to the output and is not searched for further marks.
        out += resolve(std::string_view(text).substr(open + 2, close - open - 2));
        at = close + 2;
    }
}

void BattleUtil::InitAIStateChangeReluctance()
{
    // The map is optional and must exist before it is cleared and filled. Once created it stays
    // engaged, even if the table gives no rows.
    if (!stateChangeReluctance())
    {
        stateChangeReluctance().emplace();
    }
    stateChangeReluctance()->clear();
    const std::vector<const AISetStateChangeReluctanceCfg*> rows =
        ReadTable("reluctance",
                  []() -> std::vector<const AISetStateChangeReluctanceCfg*>
                  { return CfgMgr::GetAISetStateChangeReluctanceCfgList(); });
    for (const AISetStateChangeReluctanceCfg* row : rows)
    {
        (*stateChangeReluctance())[std::string(row->state)] = row;
    }
}

const AISetStateChangeReluctanceCfg* BattleUtil::GetAIStateChangeReluctance(std::string_view state)
{
    // Asking before the map is set up gives null, the same answer as for an unknown state.
    if (!stateChangeReluctance())
    {
        return nullptr;
    }
    const auto it = stateChangeReluctance()->find(state);
    return it == stateChangeReluctance()->end() ? nullptr : it->second;
}

}  // namespace GamePlay
