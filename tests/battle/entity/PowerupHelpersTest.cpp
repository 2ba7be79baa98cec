#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/entity/PowerupType.h"

#include <gtest/gtest.h>

#include "BattleFakes.h"

using namespace dm::engine::physics;

namespace
{

using namespace battle_entity_test;
using dm::tables::Int2Array;
using dm::tables::IntArray;
using dm::tables::TableDraft;
using dm::tables::TableValue;
using GamePlay::BattleExtension;
using GamePlay::BattleUtil;
using Ints = std::vector<std::int32_t>;

constexpr int kInt = 1;
constexpr int kString = 3;
constexpr int kBool = 4;
constexpr int kFloat = 5;
constexpr int kInts = 7;
constexpr int kInts2 = 8;

// Property 2 is a whole number, property 4 a fraction that counts as a share.
constexpr std::int32_t kWholeProperty = 2;
constexpr std::int32_t kShareProperty = 4;
constexpr std::int32_t kNoRowProperty = 60;

TableValue Row(Ints ids)
{
    return ids.empty() ? TableValue{} : TableValue{IntArray(std::move(ids))};
}

TableValue Entries(std::vector<Ints> entries)
{
    std::vector<IntArray> out;
    for (Ints& e : entries)
    {
        out.emplace_back(std::move(e));
    }
    return Int2Array(std::move(out));
}

class PowerupTables : public HelperState
{
protected:
    void SetUp() override
    {
        HelperState::SetUp();
        TableDraft series{"SkillSeries",
                          {{"ID", kInt},
                           {"skillIDs", kInts},
                           {"nameKey", kString},
                           {"describeKey", kString},
                           {"type", kString},
                           {"usingType", kInt},
                           {"enable", kBool}},
                          0,
                          {}};
        const auto add = [&series](std::int32_t id, Ints ids, std::string name, std::string des,
                                   std::string type, bool enable)
        {
            series.rows.push_back({id, Row(std::move(ids)), std::move(name), std::move(des), std::move(type),
                                   std::int32_t{0}, enable});
        };
        add(1001, {101, 102}, "S_MOVE", "null", "MoveFaster", true);
        add(1002, {201, 202, 203}, "S_FIRE", "S_FIRE_DES", "FireDisc", true);
        add(1003, {301}, "S_TYPO", "", "MoveFastr", true);
        add(1004, {401, 402}, "S_FIRE_B", "NULL", "FireDisc", true);
        add(1005, {501}, "S_TOXIC", "", "Toxic", false);
        add(1006, {}, "S_STUN", "", "Stun", true);
        add(1007, {202}, "S_SHARED", "", "Leech", true);

        TableDraft powerups{"Powerup",
                            {{"ID", kInt},
                             {"describeKey", kString},
                             {"casting", kInt},
                             {"attribute", kInts2},
                             {"fields", kInts},
                             {"fieldsType", kInts}},
                            0,
                            {}};
        const auto level = [&powerups](std::int32_t id, std::string des, std::int32_t casting)
        {
            powerups.rows.push_back({id, std::move(des), casting, Entries({{kShareProperty, 1500, 1, 0}}),
                                     TableValue{}, TableValue{}});
        };
        level(101, "P101 {[casting]}", 5000);
        level(201, "P201", 10000);
        level(202, "P202", 20000);
        level(203, "P203", 30000);
        level(401, "P401 {[casting]} {[v_0]}", 5000);
        level(402, "P402", 5000);

        TableDraft properties{
            "Properties", {{"ID", kInt}, {"calculateType", kInt}, {"floatOrInt", kInt}}, 0, {}};
        properties.rows = {{kWholeProperty, std::int32_t{0}, std::int32_t{0}},
                           {kShareProperty, std::int32_t{1}, std::int32_t{1}}};

        TableDraft reluctance{"AISetStateChangeReluctance",
                              {{"ID", kInt}, {"state", kString}, {"stateChangeReluctance", kFloat}},
                              0,
                              {}};
        reluctance.rows = {{std::int32_t{1}, std::string("AiIdle"), 0.5f},
                           {std::int32_t{2}, std::string("AiFleeing"), 0.2f},
                           {std::int32_t{3}, std::string("AiIdle"), 0.9f}};
        LoadTables({series, powerups, properties, reluctance});
        BattleUtil::Setup();
    }

    static std::vector<std::int32_t> EnabledIds()
    {
        std::vector<std::int32_t> ids;
        for (const SkillSeriesCfg* s : BattleUtil::enableSkillSeriesCfgs())
        {
            ids.push_back(s->ID);
        }
        return ids;
    }
};

TEST_F(PowerupTables, SeriesTypesAndLevelsComeFromTheSkillSeriesTable)
{
    const std::vector<std::pair<int, PowerupType>> types = {
        {1001, PowerupType::MoveFaster}, {1003, PowerupType::None},  // misspelt
        {1005, PowerupType::Toxic},      {1006, PowerupType::Stun}, {4242, PowerupType::None},
    };
    for (const auto& [id, type] : types)
    {
        EXPECT_EQ(BattleUtil::GetPowerupType(id), type) << id;
    }
    EXPECT_EQ(BattleUtil::GetPowerupType(nullptr), PowerupType::None);
    EXPECT_EQ(BattleUtil::GetPowerupType(CfgMgr::GetSkillSeriesCfg(1004)), PowerupType::FireDisc);
    // Disabled series are left out; the misspelt one stays.
    EXPECT_EQ(EnabledIds(), (Ints{1001, 1002, 1003, 1004, 1006, 1007}));

    struct Case
    {
        int powerup;
        int series;
        int index;
    };
    const std::vector<Case> groups = {
        {203, 1002, 3}, {101, 1001, 1}, {102, 1001, 2}, {202, 1007, 1},  // the later series wins
        {501, 1005, 1},                                                  // disabled series count too
        {999, -1, 0},
    };
    for (const Case& c : groups)
    {
        int index = -7;
        EXPECT_EQ(BattleUtil::GetPowerupGroup(c.powerup, index), c.series) << c.powerup;
        EXPECT_EQ(index, c.index) << c.powerup;
    }
}

TEST_F(PowerupTables, SecondSetupWithoutDisposeListsEachSeriesOnce)
{
    BattleUtil::Setup();
    BattleUtil::SetupSkillList();
    EXPECT_EQ(EnabledIds(), (Ints{1001, 1002, 1003, 1004, 1006, 1007}));

    BattleUtil::Dispose();
    int index = 5;
    EXPECT_EQ(BattleUtil::GetPowerupType(1001), PowerupType::None);
    EXPECT_EQ(BattleUtil::GetPowerupGroup(203, index), -1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(BattleUtil::FindFirstPowerupCfg(PowerupType::MoveFaster), nullptr);
    EXPECT_EQ(BattleUtil::GetAIStateChangeReluctance("AiIdle"), nullptr);
}

TEST_F(PowerupTables, FirstLevelRowOfATypeComesFromTheLatestEnabledSeries)
{
    const std::vector<std::pair<PowerupType, int>> cases = {
        {PowerupType::FireDisc, 401},    // two enabled series: the later one
        {PowerupType::MoveFaster, 101},  //
        {PowerupType::Toxic, 0},         // disabled
        {PowerupType::Stun, 0},          // no levels
        {PowerupType::ThrowDamage, 0},   // no series
    };
    for (const auto& [type, id] : cases)
    {
        const PowerupCfg* row = BattleUtil::FindFirstPowerupCfg(type);
        EXPECT_EQ(row != nullptr ? row->ID : 0, id) << PowerupTypeName(type);
    }
    EXPECT_EQ(PowerupTypeFromName("CounterDamage"), PowerupType::ThrowDamage);
    EXPECT_EQ(PowerupTypeFromName("firedisc"), PowerupType::None);
    // Every name of the list reads back as its own kind, and nothing near one does.
    for (int value = 0; value < 128; ++value)
    {
        const auto type = static_cast<PowerupType>(value);
        const std::string name = PowerupTypeName(type);
        if (name != std::to_string(value))
        {
            EXPECT_EQ(PowerupTypeFromName(name), type) << name;
            EXPECT_EQ(PowerupTypeFromName(name + " "), PowerupType::None) << name;
            EXPECT_EQ(PowerupTypeFromName(name.substr(1)), PowerupType::None) << name;
        }
    }
    for (const std::string_view odd : {"", "A", "None ", "ZZZZ", "Zz"})
    {
        EXPECT_EQ(PowerupTypeFromName(odd), PowerupType::None) << odd;
    }
    EXPECT_EQ(PowerupTypeName(PowerupType::ThrowDamage), "ThrowDamage");
    EXPECT_EQ(PowerupTypeName(static_cast<PowerupType>(5)), "5");
}

TEST_F(PowerupTables, StoredValuesCarryFourDecimalsUnlessTheyAreWholeStatistics)
{
    struct Case
    {
        int property;
        int value;
        int ctype;
        std::int64_t raw;
    };
    const std::vector<Case> cases = {
        {kShareProperty, 1500, 1, 644245094},             // 0.15
        {kWholeProperty, 1500, 1, 644245094},             // a share whatever the row says
        {kWholeProperty, 30, 0, std::int64_t{30} << 32},  // whole
        {kNoRowProperty, 30, 0, 12884901},                // 0.003
        {kShareProperty, 30, 0, 12884901},                // a fractional statistic
        {kShareProperty, -15, 1, -6442450},               // -0.0015
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BattleUtil::GetProValue(c.property, c.value, c.ctype).Raw(), c.raw)
            << c.property << " " << c.value << " " << c.ctype;
    }
    EXPECT_EQ(BattleUtil::GetProCalculateType(kShareProperty), 1);
    EXPECT_EQ(BattleUtil::GetProCalculateType(kWholeProperty), 0);
    EXPECT_EQ(BattleUtil::GetProCalculateType(kNoRowProperty), 0);
}

TEST_F(PowerupTables, PropertyEntryGivesAShareOfBaseAndUpgradeRoundedAsAsked)
{
    dm::tests::LogCapture capture;
    capture.Expect(dm::engine::platform::LogType::Warning, "an entry needs");
    Arena arena;
    TestActor& hero = arena.AddActor({});
    auto store = std::make_unique<GamePlay::PlayerProperty>();
    const auto key = static_cast<PropertyType>(kShareProperty);
    store->Set(key, Fixed::FromInt(5));
    store->upgrade_propertys[key] = Fixed::One();
    hero.property = std::move(store);
    TestActor& monster = arena.AddActor({Fixed::FromInt(5), Fixed::Zero()});
    monster.property->Set(key, Fixed::FromInt(5));

    struct Case
    {
        const GamePlay::Actor* who;
        Ints entry;
        std::int64_t raw;
    };
    const std::vector<Case> cases = {
        {&hero, {kShareProperty, 1000, 1, 0}, 0},                          // floor of 0.6
        {&hero, {kShareProperty, 1000, 1, 1}, std::int64_t{1} << 32},      // up to 1
        {&hero, {kShareProperty, 1000, 1, 2}, 2576980374},                 // 0.6 as it is
        {&hero, {kShareProperty, 1000, 1}, 2576980374},                    // no rounding given
        {&hero, {kShareProperty, -1000, 1, 0}, -(std::int64_t{1} << 32)},  // floor of -0.6
        {&monster, {kShareProperty, 1000, 1, 2}, 2147483645},              // 0.1 × 5, no upgrades
        {&hero, {kWholeProperty, 7, 0, 0}, std::int64_t{7} << 32},         // the value itself
        {&hero, {kNoRowProperty, 1000, 1, 2}, 0},                          // no statistic: nothing
        {&hero, {kWholeProperty, 7}, 0},                                   // malformed entry
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BattleUtil::CalculateProperty(*c.who, c.entry).Raw(), c.raw)
            << ::testing::PrintToString(c.entry);
    }
}

TEST_F(PowerupTables, DescriptionFillsCastingAttributesAndFields)
{
    screen.terms["DES"] = "Deals {[v_0]} more";
    struct Case
    {
        std::string key;
        std::vector<Ints> attribute;
        Ints fields;
        int casting;
        Ints fieldTypes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"{[casting]}s", {}, {}, 15000, {}, "1.5s"},
        {"DES", {{kShareProperty, 1500, 1, 0}}, {}, 0, {}, "Deals 15 more"},
        {"+{[v_0]}", {{kShareProperty, 30, 0, 0}}, {}, 0, {}, "+0.3"},  // a share shows as percent
        {"{[v_0]}", {{kWholeProperty, -30, 0, 0}}, {}, 0, {}, "30"},    // shown without its sign
        // Past the attributes the field index adds the attribute count.
        {"{[v_2]}",
         {{kWholeProperty, 3, 0}, {kWholeProperty, 4, 0}},
         {10000, 20000, 30000, 40000, 50000},
         0,
         {},
         "5"},
        {"{[a_1]}", {{kWholeProperty, 3, 0}}, {0, 0, 2500}, 0, {0, 0, 1}, "25"},
        {"{[v_9]}", {}, {1}, 0, {}, "0"},
        {"[{[v_x]}|{[name]}|{[v_-1]}|{[v_]}]", {}, {10000}, 0, {}, "[|||]"},
        {"no term {[casting]}", {}, {}, 2500, {}, "no term 0.25"},
        {"open {[casting", {}, {}, 2500, {}, "open {[casting"},
    };
    for (const Case& c : cases)
    {
        std::vector<IntArray> attribute(c.attribute.begin(), c.attribute.end());
        const Int2Array attributes = c.attribute.empty() ? Int2Array{} : Int2Array(attribute);
        const IntArray fields = c.fields.empty() ? IntArray{} : IntArray(c.fields);
        const IntArray types = c.fieldTypes.empty() ? IntArray{} : IntArray(c.fieldTypes);
        EXPECT_EQ(BattleUtil::PowerupDesc(c.key, attributes, fields, c.casting, types), c.text) << c.key;
    }
}

TEST_F(PowerupTables, SeriesDescriptionUsesTheRowOfTheLevel)
{
    dm::tests::LogCapture capture;
    capture.Expect(dm::engine::platform::LogType::Warning, "no powerup row 102");
    screen.terms["S_FIRE_DES"] = "fire {[casting]}";
    struct Case
    {
        int series;
        int level;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1002, 0, "fire 1"},
        {1002, 1, "fire 1"},
        {1002, 3, "fire 3"},
        {1002, 9, "fire 3"},       // past the end: the last level
        {1004, 1, "P401 0.5 15"},  // "NULL": the level's own key
        {1001, 2, ""},             // no row 102: nothing to say
        {1006, 1, ""},             // no levels
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BattleExtension::PowerupDesc(CfgMgr::GetSkillSeriesCfg(c.series), c.level), c.text)
            << c.series << " " << c.level;
    }
    SkillSeriesCfg empty;
    empty.skillIDs = Ints{};
    EXPECT_EQ(BattleExtension::PowerupDesc(&empty, 1), "");
    EXPECT_EQ(BattleExtension::PowerupDesc(nullptr, 1), "");
}

TEST_F(PowerupTables, GainedSkillIsAnnouncedOnlyToTheLocalHero)
{
    Arena arena;
    FakeWorld world;
    arena.context.services = &world;
    screen.terms["S_FIRE"] = "Fire disc";
    screen.terms["S_FIRE_DES"] = "burns {[casting]}";
    TestActor& me = arena.AddActor({});
    me.guid = 7;
    world.role = 7;
    TestActor& bot = arena.AddActor({Fixed::FromInt(4), Fixed::Zero()});
    bot.guid = 8;
    FakeSkills mine;
    FakeSkills bots;
    me.skillMrg = &mine;
    bot.skillMrg = &bots;

    BattleUtil::GainSkill(me, 1002);
    EXPECT_EQ(mine.chosen, (std::vector<int>{1002}));
    EXPECT_EQ(screen.log, (std::vector<std::string>{"alert 1 <color=#5294BF>Fire disc</color>: burns 1",
                                                    "event CHOOSE_POWERUP_SUCCESS_EVENT"}));

    screen.log.clear();
    BattleUtil::GainSkill(bot, 1001);
    BattleUtil::GainSkill(me, 4242);  // no such series
    mine.refuse = true;
    BattleUtil::GainSkill(me, 1001);
    EXPECT_EQ(bots.added, (std::vector<int>{1001}));
    EXPECT_EQ(mine.added, (std::vector<int>{1002, 1001}));
    EXPECT_EQ(mine.chosen, (std::vector<int>{1002}));
    EXPECT_TRUE(screen.log.empty());
}

TEST_F(PowerupTables, ReluctanceRowsAreFoundByStateAndTheLaterRowWins)
{
    const AISetStateChangeReluctanceCfg* idle = BattleUtil::GetAIStateChangeReluctance("AiIdle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->ID, 3);
    EXPECT_FLOAT_EQ(idle->stateChangeReluctance, 0.9f);
    EXPECT_EQ(BattleUtil::GetAIStateChangeReluctance("AiFleeing")->ID, 2);
    EXPECT_EQ(BattleUtil::GetAIStateChangeReluctance("AiWandering"), nullptr);
}

TEST_F(PowerupTables, MissingTablesGiveEmptyLookupsAndALogLine)
{
    dm::tests::LogCapture capture;
    capture.SilenceAll();
    LoadTables({TableDraft{"Match", {{"ID", kInt}}, 0, {}}});
    BattleUtil::Setup();
    EXPECT_TRUE(BattleUtil::enableSkillSeriesCfgs().empty());
    EXPECT_EQ(BattleUtil::GetAIStateChangeReluctance("AiIdle"), nullptr);
    EXPECT_EQ(BattleUtil::GetProValue(kWholeProperty, 30, 0).Raw(), 12884901);
    EXPECT_GE(capture.Count(dm::engine::platform::LogType::Error), 3u);
}

}  // namespace
