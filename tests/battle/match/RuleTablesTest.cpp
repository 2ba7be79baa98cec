/*
 * Checks the rules of a match against small hand-made tables: how experience is split into orbs
 * and dropped, how experience turns into levels and powerup choices, and how a battle record
 * becomes the integer arrays of the result. The drop tests build a rule and its rows on the stack
 * and bind a battle context where the rule needs match services. The level tests share a fixture
 * that starts a whole match, feeds events to a recording rule and reads back the local hero's
 * level, experience and announced gains. The statistics tests write arrays from a filled source
 * and check them by index, then as printed lines.
 */
#include "tables/content/BlobWriter.h"

#include "battle/match/MatchStatistics.h"
#include "battle/match/RuleBases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::EEventData;
using GamePlay::World::AbstractDropRule;
using GamePlay::World::AbstractUpgradeRule;
using GamePlay::World::MatchSetupError;
using GamePlay::World::MatchStatsSource;

DropCfg Orb(std::int32_t id, std::int32_t value)
{
    // Builds an experience row in memory, so a test can pick its denominations without loading a
    // table. The rule keeps pointers to such rows, so they have to outlive it.
    DropCfg d;
    d.ID = id;
    d.type = 3;
    d.param = value;
    return d;
}

// The greedy split of an amount into orbs: larger denominations first, the remainder as one smallest orb
// of the table's value.
TEST(DropRule, ExperienceSplitsGreedilyIntoOrbs)
{
    // The rows are listed from the largest value down, the order the greedy split walks them in.
    // 275 gives 2 x 100, 1 x 50 and 2 x 10, which leaves 5.
    const DropCfg d17 = Orb(17, 100);
    const DropCfg d16 = Orb(16, 50);
    const DropCfg d15 = Orb(15, 10);
    const DropCfg d14 = Orb(14, 5);
    AbstractDropRule rule;
    rule.expdroptemps = {&d17, &d16, &d15};
    rule.dropexpCfg = &d14;
    const struct
    {
        std::int32_t amount;
        // Each listed denomination has an entry even when its count is zero, so 9 gives three
        // zeros and then one orb of row 14. The last entry is absent when nothing is left over, as
        // with 100.
        std::vector<std::int32_t> counts;  // 17, 16, 15, then 14 when a remainder is left
    } cases[] = {{275, {2, 1, 2, 1}}, {260, {2, 1, 1}}, {9, {0, 0, 0, 1}}, {100, {1, 0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amount);
        const auto orbs = rule.SplitExp(c.amount);
        ASSERT_EQ(orbs.size(), c.counts.size());
        for (std::size_t i = 0; i < orbs.size(); ++i)
        {
            EXPECT_EQ(orbs[i].second, c.counts[i]);
        }
    }
    // With no denominations to walk, the whole amount is a remainder and comes out as a single
    // entry on row 14.
    rule.expdroptemps.clear();
    const auto lone = rule.SplitExp(40);
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(lone[0].first, &d14);
}

// A killed monster drops its orbs around it: count 6 for 275 scatters them 3 to 9 away, 4 for 260 puts
// them 2 to 7 away; each orb carries its row's value.
TEST(DropRule, AMonsterDropsItsOrbsInTheRingOfItsCount)
{
    // Records what the rule asks for in place of the real collectables. It owns the entities in
    // made, and Create hands out plain pointers that stay valid because the vector moves only the
    // unique_ptrs when it grows.
    struct Maker : GamePlay::World::ICollectables
    {
        std::vector<std::unique_ptr<GamePlay::Entity>> made;
        std::vector<FloatVector3> at;
        std::vector<std::int32_t> values;
        GamePlay::Entity* Create(const DropCfg&, FloatVector3 position) override
        {
            made.push_back(std::make_unique<GamePlay::Entity>());
            at.push_back(position);
            return made.back().get();
        }
        void SetExpValue(GamePlay::Entity&, std::int32_t value) override { values.push_back(value); }
        void SetFly(GamePlay::Entity&, Actor&) override {}
        const DropCfg* RespawnRowOf(const GamePlay::Entity&) const override { return nullptr; }
        void SetItem(GamePlay::Entity&, std::int32_t, std::int32_t) override {}
    };
    const DropCfg d17 = Orb(17, 100);
    const DropCfg d16 = Orb(16, 50);
    const DropCfg d15 = Orb(15, 10);
    const DropCfg d14 = Orb(14, 5);
    const struct
    {
        // A range of one number is a fixed amount, so the orb count is known: 275 splits into 2 +
        // 1 + 2 + 1 = 6 orbs and 260 into 2 + 1 + 1 = 4.
        std::vector<std::int32_t> range;
        std::int32_t amount;
        float minR;
        float maxR;
        // The orbs are made in the order of the split, largest first. The closing 5 of the first
        // case is the value of row 14.
        std::vector<std::int32_t> values;
    } cases[] = {{{275}, 275, 3.0f, 9.0f, {100, 100, 50, 10, 10, 5}},
                 {{260}, 260, 2.0f, 7.0f, {100, 100, 50, 10}}};
    for (const auto& c : cases)
    {
        // Each case gets its own battle, maker and rule, so no random state or recorded orb
        // carries over from the case before.
        BattleContext battle{3};
        BattleContextScope bound(battle);
        Maker maker;
        MonsterMapCfg map;
        map.exp = c.range;
        auto& services = GamePlay::InstallSlot<GamePlay::World::MatchServices>(battle);
        services.collectables = &maker;
        services.monsterMapOf = [&map](const Actor&) { return &map; };
        AbstractDropRule rule;
        rule.expdroptemps = {&d17, &d16, &d15};
        rule.dropexpCfg = &d14;
        Actor monster;
        // The monster stands away from the origin, so a scatter that ignored its position would
        // fail the distance check below.
        monster.position({10.0f, -4.0f, 0.0f});
        EXPECT_EQ(rule.MonsterDropExp(&monster), c.amount);
        EXPECT_EQ(maker.values, c.values);
        for (const FloatVector3& p : maker.at)
        {
            // The distance is taken in the x and y plane from the monster at (10, -4).
            const float d = std::hypot(p.x - 10.0f, p.y + 4.0f);
            // Either in the ring, or at the centre when the spot was not clear.
            EXPECT_TRUE(d < 1e-4f || (d >= c.minR - 1e-4f && d <= c.maxR + 1e-4f)) << d;
        }
        // The rule keeps one entry for each orb made. The entities belong to this case's maker, so
        // the list is emptied before the maker goes.
        EXPECT_EQ(rule.collectableds->size(), c.values.size());
        rule.collectableds->clear();
    }
}

// A range of two numbers is half open: {3, 6} can give 3, 4 or 5. Comparing the whole set catches
// both a value that never comes and one outside the range, and 200 draws make a missed value
// practically impossible.
TEST(DropRule, AnExperienceRangeDrawsFromItsLowerEndToBelowItsUpperEnd)
{
    BattleContext battle{11};
    BattleContextScope bound(battle);
    MonsterMapCfg map;
    map.exp = std::vector<std::int32_t>{3, 6};
    GamePlay::InstallSlot<GamePlay::World::MatchServices>(battle).monsterMapOf = [&map](const Actor&)
    { return &map; };
    AbstractDropRule rule;
    Actor monster;
    std::set<std::int32_t> seen;
    for (int i = 0; i < 200; ++i)
    {
        seen.insert(rule.MonsterDropExp(&monster));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{3, 4, 5}));
    // A monster row without a range and a missing monster both drop nothing, and neither raises an
    // error.
    map.exp.reset();
    EXPECT_EQ(rule.MonsterDropExp(&monster), 0);
    EXPECT_EQ(rule.MonsterDropExp(nullptr), 0);
}

// The level-up walks of the upgrade rule against a table, with the local hero's level and experience.
class UpgradeFixture : public ::testing::Test
{
protected:
    // The runner factory is set before Make, and the rule is initialised from the runner that
    // exists after it. If Make fails, the assertion leaves before Init; gtest then skips the test
    // body but still calls TearDown.
    void SetUp() override
    {
        h.makeRunner = [] { return std::make_shared<Bare>(); };
        h.Join(MatchHarness::kLocal);
        ASSERT_TRUE(h.Make());
        rule.Init(&h.Runner<MatchRunner>());
        GamePlay::BattleBus::Current().Register<std::int32_t>(
            GamePlay::BattleConst::PLAYER_EXP_CHANGED, [this](std::int32_t gain) { gains.push_back(gain); });
    }
    void TearDown() override { rule.Dispose(); }

    struct Bare : MatchRunner
    {
    };
    // Overrides only the powerup step, so the level arithmetic under test stays that of the base
    // class and each request for choices is recorded with its count.
    struct Rule : AbstractUpgradeRule
    {
        std::vector<std::int32_t> upgrades;
        void UpgradePowerup(std::int32_t count) override { upgrades.push_back(count); }
    };
    TestHero& me() { return h.Hero(MatchHarness::kLocal); }
    // Calls the level walk directly instead of going through the announced event, so a test
    // chooses the finite or infinite variant itself.
    void Event(std::int32_t value, bool infinite)
    {
        EEventData ev;
        ev.fpdata = Fixed::FromInt(value);
        infinite ? rule.Infinite(&ev) : rule.Finite(&ev);
    }

    MatchHarness h;
    Rule rule;
    std::vector<std::int32_t> gains;
};

TEST_F(UpgradeFixture, FiniteAndInfiniteLevelsFromTheTable)
{
    // Two thresholds give three levels: 100 leads from level 1 to 2 and 200 from 2 to 3, which
    // makes level 3 the cap of the finite walk.
    rule.InitExps({100, 200});
    const struct
    {
        bool infinite;
        std::int32_t level;
        // The hero's new experience total, not an amount to add. The loop never resets the
        // experience: the third case starts with 200 left from the second and still ends at 99.
        std::int32_t value;
        std::int32_t newLevel;
        // What remains after the thresholds are paid: 350 - 100 - 200 = 50. Beyond the table the
        // last threshold is charged again, but once per event, so 450 - 200 = 250 is then held at
        // 200.
        std::int32_t exp;
    } cases[] = {
        {false, 1, 350, 3, 50},   // two levels in one event
        {false, 3, 250, 3, 200},  // at the cap the experience stops at the last threshold
        {false, 1, 99, 1, 99},   {true, 3, 250, 4, 50},  // one level beyond the table per event
        {true, 3, 450, 4, 200},  {true, 1, 350, 3, 50},  // a gain inside the table is not capped
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.level) + " + " + std::to_string(c.value) +
                     (c.infinite ? " infinite" : ""));
        me().Props().Level = c.level;
        gains.clear();
        rule.upgrades.clear();
        Event(c.value, c.infinite);
        EXPECT_EQ(me().Props().Level, c.newLevel);
        EXPECT_EQ(me().Props().exp, Fixed::FromInt(c.exp));
        // One announcement follows each event, even when no level was gained. Its payload is the
        // number of levels gained, so it is 0 for the case of 99.
        ASSERT_EQ(gains.size(), 1u);
        EXPECT_EQ(gains[0], c.newLevel - c.level);
        // A level-up turns into powerup choices; no gain, no choice.
        EXPECT_EQ(rule.upgrades, c.newLevel > c.level ? std::vector<std::int32_t>{c.newLevel - c.level}
                                                      : std::vector<std::int32_t>{});
    }
}

TEST_F(UpgradeFixture, TheHeroAnnouncesItsExperienceAndTheRuleStoresIt)
{
    // Routes the announced event into the finite walk, so this test covers the path from
    // HeroAddExp through the listener to the hero's properties: 25 passes the threshold of 20 and
    // leaves 5.
    struct FiniteRule : AbstractUpgradeRule
    {
        void HanlerExpChangedEvent(EEventData* ev) override { AbstractUpgradeRule::Finite(ev); }
    } finite;
    finite.Init(&h.Runner<MatchRunner>());
    finite.InitExps({20, 40});
    GamePlay::World::HeroAddExp(me(), Fixed::FromInt(25));
    EXPECT_EQ(me().Props().Level, 2);
    EXPECT_EQ(me().Props().exp, Fixed::FromInt(5));
    finite.Dispose();
    // Not listening once disposed.
    GamePlay::World::HeroAddExp(me(), Fixed::FromInt(40));
    // Had the rule still listened, 5 + 40 = 45 would have passed the threshold of 40 and reached
    // level 3.
    EXPECT_EQ(me().Props().Level, 2);
}

TEST_F(UpgradeFixture, TheTablesAnswersAndAnEmptyTableIsRefused)
{
    rule.InitExps({100, 200, 300});
    // A dead actor is worth the thresholds it has passed plus what it holds: at level 3 that is
    // 100 + 200 + 40 = 340. At level 1 no threshold has been passed, so just the 7 counts.
    EXPECT_EQ(rule.ActorDeathDropExp(Fixed::FromInt(3), Fixed::FromInt(40)), Fixed::FromInt(340));
    EXPECT_EQ(rule.ActorDeathDropExp(Fixed::FromInt(1), Fixed::FromInt(7)), Fixed::FromInt(7));
    // Levels start at 1, and one outside the table is clamped to its nearest end: 0 reads the
    // first threshold and 9 the last.
    EXPECT_EQ(rule.GetNextExp(0), 100);
    EXPECT_EQ(rule.GetNextExp(1), 100);
    EXPECT_EQ(rule.GetNextExp(3), 300);
    EXPECT_EQ(rule.GetNextExp(9), 300);
    EXPECT_THROW(rule.InitExps({}), MatchSetupError);
    me().Props().Level = 2;
    rule.OnUpgraded(me(), 0, 2);
    EXPECT_TRUE(rule.upgrades.empty());
}

// The experience orb rows are checked when a drop rule is made.
TEST(DropRule, AMatchWithoutItsOrbRowsIsRefusedWithTheRowNamed)
{
    // Rows 14, 15 and 16 are present and 17 is left out, so the error has exactly one row to name.
    dm::tables::TableDraft drops{"Drop", {{"ID", 1}, {"type", 1}, {"param", 1}}, 0, {}};
    drops.rows = {{std::int32_t{14}, std::int32_t{3}, std::int32_t{10}},
                  {std::int32_t{15}, std::int32_t{3}, std::int32_t{20}},
                  {std::int32_t{16}, std::int32_t{3}, std::int32_t{50}}};
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(dm::tables::BlobWriter::Write({drops}, blob).ok());
    ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
    CfgMgrTestPeer::Clear();
    AbstractDropRule rule;
    try
    {
        // The rows are checked before a runner is needed, which is why null will do here. The
        // error is caught by hand because its text is examined as well as its type.
        rule.Init(nullptr);
        ADD_FAILURE() << "no error";
    }
    catch (const MatchSetupError& e)
    {
        EXPECT_NE(std::string(e.what()).find("17"), std::string::npos) << e.what();
    }
    // The Drop table was replaced outside this test's own objects, so the sample content is loaded
    // again for the tests that run later.
    LoadSampleTables();
}

// The statistics arrays of the result and quit events.
TEST(Statistics, ThePveArrayHoldsTheRecordTheHeroAndItsSkills)
{
    PlayerBattleRecordData record;
    record.killNumber(4);
    record.damage(95.9f);
    record.sprints(3);
    record.ultimate_damage(12.7f);
    MatchStatsSource s;
    s.record = &record;
    s.matchTimer = 95.9f;
    s.pauseCount = 2;
    // Just the low 32 bits reach the array, so 2^32 + 7 arrives as 7.
    s.pauseDuration = (std::int64_t{1} << 32) + 7;
    // Fixed values are floored while floats are cut toward zero: -0.5 becomes -1 here, and 22.5 of
    // experience becomes 22.
    s.hp = Fixed::FromRatio(-1, 2);
    s.exp = Fixed::FromRatio(45, 2);
    s.level = 3;
    s.skills = {11, 22, 33};
    const auto a = GamePlay::World::PveStatistics(s);
    // Seventeen fixed entries, the last of them the skill count, then the skills and one closing
    // zero: 17 + 3 + 1 = 21. Without skills it is 18.
    ASSERT_EQ(a.size(), 21u);
    EXPECT_EQ(a[0], 95);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a[2], 7);
    EXPECT_EQ(a[3], 4);
    EXPECT_EQ(a[4], 95);
    EXPECT_EQ(a[9], 3);
    EXPECT_EQ(a[10], -1);  // -0.5 rounds toward negative infinity
    EXPECT_EQ(a[11], 22);
    EXPECT_EQ(a[12], 3);
    EXPECT_EQ(a[14], -1);  // no ultimate
    EXPECT_EQ(a[15], 12);
    EXPECT_EQ(a[16], 3);
    EXPECT_EQ((std::vector<std::int32_t>{a[17], a[18], a[19], a[20]}),
              (std::vector<std::int32_t>{11, 22, 33, 0}));
    s.skills.clear();
    const auto none = GamePlay::World::PveStatistics(s);
    ASSERT_EQ(none.size(), 18u);
    EXPECT_EQ(none[16], 0);
    EXPECT_EQ(none[17], 0);
}

TEST(Statistics, ThePvpPositionsFollowTheSkillsAndGrowTheArrayWhenTheyDoNotFit)
{
    PlayerBattleRecordData record;
    record.deathNumber(2);
    record.double_kills(1);
    MatchStatsSource s;
    s.record = &record;
    s.skills = {5, 6, 7};
    s.loggedSkills = {{5, 1}, {9, 2}};
    s.totalFPS = 119;
    s.totalFpsNum = 2;
    // The filler -9 is a value none of the checks expects to be written, so an untouched entry can
    // be told from a written 0 or -1.
    std::vector<std::int32_t> a(128, -9);
    a[0] = 1;
    GamePlay::World::WritePvpStatistics(a, s, 4);
    EXPECT_EQ(a.size(), 128u);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[4], 2);
    EXPECT_EQ(a[6], 4);
    EXPECT_EQ(a[13], 1);
    EXPECT_EQ(a[19], -1);
    // From here positions depend on the counts: three skills follow the count at 21, then the
    // frame rate at 25, the number of logged skills at 26 and their pairs from 27.
    EXPECT_EQ(a[21], 3);
    EXPECT_EQ((std::vector<std::int32_t>{a[22], a[23], a[24]}), (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(a[25], 59);  // the average frame rate, truncated
    EXPECT_EQ(a[26], 2);
    EXPECT_EQ((std::vector<std::int32_t>{a[27], a[28], a[29], a[30]}),
              (std::vector<std::int32_t>{5, 1, 9, 2}));
    EXPECT_EQ(a[31], -9);  // untouched past the last position

    s.skills = {1, 2};
    s.loggedSkills = {{1, 1}, {2, 1}, {3, 1}};
    // The length is 24 + skills + 2 x logged skills, here 24 + 2 + 6 = 32.
    EXPECT_EQ(GamePlay::World::PvpStatisticsLength(s), 32u);  // the last index is 31
    s.totalFpsNum = 0;
    s.skills.assign(60, 8);
    s.loggedSkills.assign(40, {1, 1});
    std::vector<std::int32_t> big(128, 0);
    GamePlay::World::WritePvpStatistics(big, s, 1);
    // 164 entries do not fit into 128, so the vector itself is enlarged and the caller sees the
    // new size.
    ASSERT_EQ(big.size(), 24u + 60u + 80u);
    EXPECT_EQ(big[22 + 60], 0);  // no sample: rate 0
    EXPECT_EQ(big.back(), 1);
}

// What the battle command prints of the arrays: each value under its name, and an array whose counts
// run past its end said to be short rather than read past it.
TEST(Statistics, TheArraysReadAsLabelledLinesAndAShortOneSaysSo)
{
    PlayerBattleRecordData record;
    record.killNumber(3);
    record.deathNumber(1);
    MatchStatsSource s;
    s.record = &record;
    s.skills = {5, 6};
    s.loggedSkills = {{5, 2}};
    s.totalFPS = 30;
    s.totalFpsNum = 2;
    std::vector<std::int32_t> pvp(128, 0);
    // The first entries belong to the caller and are filled in before the statistics are written
    // around them.
    pvp[0] = 4;
    pvp[1] = -1;
    pvp[2] = 2;
    GamePlay::World::WritePvpStatistics(pvp, s, 2);
    const std::vector<std::string> lines = GamePlay::World::DescribePvpResult(pvp);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "match row 4, result defeat (-1), team red, ranking 2");
    EXPECT_NE(lines[1].find("kills 3, deaths 1"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[4], "skills (2): 5 6");
    EXPECT_EQ(lines[5], "average frame rate 15, chosen powerups (1): 5:2");

    // The full data needs 24 + 2 + 2 = 28 entries. Cut to 25, the array still holds both skills
    // and the frame rate but ends before the number of powerups.
    pvp.resize(25);
    EXPECT_NE(GamePlay::World::DescribePvpResult(pvp).back().find("holds 25 entries"), std::string::npos);
    EXPECT_NE(GamePlay::World::DescribePvpResult({1, 2}).back().find("fewer than"), std::string::npos);

    const auto pve = GamePlay::World::PveStatistics(s);
    const std::vector<std::string> pveLines = GamePlay::World::DescribePveStatistics(pve);
    ASSERT_EQ(pveLines.size(), 4u);
    EXPECT_NE(pveLines[0].find("kills 3"), std::string::npos) << pveLines[0];
    EXPECT_EQ(pveLines[3], "skills (2): 5 6");
    std::vector<std::int32_t> lying = pve;
    // Entry 16 is the skill count. A false count has to be compared with the real size before it
    // is used as a loop limit.
    lying[16] = 400;
    EXPECT_NE(GamePlay::World::DescribePveStatistics(lying).back().find("says 400 skills"),
              std::string::npos);
}

// A plain cast of a float outside the range of int, or of NaN, is undefined in C++, so these
// results have to come from explicit checks. The lowest int is written as a subtraction because
// 2147483648 itself does not fit an int.
TEST(Statistics, TruncationSaturatesAndGivesZeroForNotANumber)
{
    EXPECT_EQ(GamePlay::World::TruncateToInt(-95.9f), -95);
    EXPECT_EQ(GamePlay::World::TruncateToInt(std::nanf("")), 0);
    EXPECT_EQ(GamePlay::World::TruncateToInt(1e20f), 2147483647);
    EXPECT_EQ(GamePlay::World::TruncateToInt(-1e20f), -2147483647 - 1);
}

}  // namespace
}  // namespace match_test
