#pragma once

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/combat/powerups/PowerupsInstall.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleUtil.h"

#include "tests/battle/combat/support/CombatFixture.h"
#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace powerup_test
{

using namespace combat_test;
using dm::tables::TableDraft;
using dm::tables::TableValue;
using Ints = std::vector<std::int32_t>;

// A skill series and its level rows, as the tables hold them.
struct Series
{
    std::int32_t id = 0;
    Ints levels;
    std::string type;
    std::int32_t usingType = 0;
    std::int32_t color = 0;
    std::int32_t upgradeType = 1;
    Ints exclusion;
    std::int32_t replace = 0;
    Ints buildID;
    Ints buildType;
    std::vector<std::string> labels;
    bool enable = true;
};

struct Level
{
    std::int32_t id = 0;
    Ints fields;
    std::vector<Ints> ai;
    std::vector<Ints> attribute;
    std::int32_t range = 0;
    std::int32_t preparation = 0;
    std::int32_t casting = 0;
    std::int32_t recover = 0;
};

inline TableValue IntList(const Ints& v)
{
    return v.empty() ? TableValue{} : TableValue{dm::tables::IntArray(v)};
}

inline TableValue IntLists(const std::vector<Ints>& v)
{
    if (v.empty())
    {
        return TableValue{};
    }
    std::vector<dm::tables::IntArray> out;
    for (const Ints& e : v)
    {
        out.emplace_back(e);
    }
    return dm::tables::Int2Array(std::move(out));
}

inline TableValue Strings(const std::vector<std::string>& v)
{
    return v.empty() ? TableValue{} : TableValue{dm::tables::StringArray(v)};
}

// Loads the rows as the core blob, with the skill lists of the battle set up from them.
inline void LoadSkillTables(const std::vector<Series>& series, const std::vector<Level>& levels)
{
    constexpr int kInt = 1;
    constexpr int kString = 3;
    constexpr int kBool = 4;
    constexpr int kInts = 7;
    constexpr int kInts2 = 8;
    constexpr int kStrings = 10;
    TableDraft s{"SkillSeries",
                 {{"ID", kInt},
                  {"skillIDs", kInts},
                  {"upgradeType", kInt},
                  {"type", kString},
                  {"usingType", kInt},
                  {"skillColor", kInt},
                  {"randomPowerupLabel", kStrings},
                  {"buildID", kInts},
                  {"buildType", kInts},
                  {"enable", kBool},
                  {"exclusionIDs", kInts},
                  {"replaceID", kInt}},
                 0,
                 {}};
    for (const Series& r : series)
    {
        s.rows.push_back({r.id, IntList(r.levels), r.upgradeType, r.type, r.usingType, r.color,
                          Strings(r.labels), IntList(r.buildID), IntList(r.buildType), r.enable,
                          IntList(r.exclusion), r.replace});
    }
    TableDraft p{"Powerup",
                 {{"ID", kInt},
                  {"range", kInt},
                  {"preparation", kInt},
                  {"casting", kInt},
                  {"recover", kInt},
                  {"attribute", kInts2},
                  {"aiAttribute", kInts2},
                  {"fields", kInts}},
                 0,
                 {}};
    for (const Level& l : levels)
    {
        p.rows.push_back({l.id, l.range, l.preparation, l.casting, l.recover, IntLists(l.attribute),
                          IntLists(l.ai), IntList(l.fields)});
    }
    // Every statistic reads its table numbers as fractions.
    TableDraft properties{"Properties", {{"ID", kInt}, {"calculateType", kInt}, {"floatOrInt", kInt}}, 0, {}};
    for (std::int32_t id = 1; id <= 61; ++id)
    {
        properties.rows.push_back({id, std::int32_t{0}, std::int32_t{1}});
    }
    CfgMgrTestPeer::Clear();
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(dm::tables::BlobWriter::Write({s, p, properties}, blob).ok());
    ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
    GamePlay::BattleUtil::SetupSkillList();
}

// An arena whose heroes have skill managers, over tables loaded by the test.
class PowerupArena : public CombatArena
{
public:
    explicit PowerupArena(std::uint32_t seed = 1) : CombatArena(seed)
    {
        GamePlay::InstallPowerups(battle);
        GamePlay::BattleUtil::SetupSkillList();
    }
    ~PowerupArena()
    {
        DisposeAll();
        CfgMgrTestPeer::Clear();
    }

    Hero& AddHero(FixedVector2 at = {}, int hp = 100)
    {
        Hero& hero = Add<Hero>(at, hp);
        GamePlay::AddSkillMgr(hero);
        return hero;
    }
    static GamePlay::SkillMgr& Skills(Actor& hero)
    {
        return *dynamic_cast<GamePlay::SkillMgr*>(hero.skillMrg);
    }
};

}  // namespace powerup_test
