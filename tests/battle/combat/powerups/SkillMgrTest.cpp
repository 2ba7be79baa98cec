#include "battle/combat/powerups/AbilityRandomMgr.h"
#include "battle/combat/powerups/DamageDeepen.h"
#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/combat/powerups/SpareNodes.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/IGameobjectHelper.h"

#include "tests/support/CountingAllocator.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
using GamePlay::Skill;
using GamePlay::SkillMgr;

constexpr std::int32_t kRed = 1;

// A small catalogue: a choosable red series of three levels, plain members, one that replaces, one
// that is barred, a class without a member name.
std::vector<Series> Catalogue()
{
    return {
        {.id = 1, .levels = {101, 102, 103}, .type = "MoveFaster", .color = kRed},
        {.id = 2, .levels = {201, 202}, .type = "DiscReturn"},
        {.id = 3, .levels = {301}, .type = "MaxHP", .replace = 2},
        {.id = 4, .levels = {401}, .type = "ThrowRange", .exclusion = {3}},
        {.id = 5, .levels = {501, 502}, .type = "DamageDeepen"},
        {.id = 6, .levels = {601}, .type = "BiggerDisc", .usingType = 5},
    };
}

std::vector<Level> Levels()
{
    return {{.id = 101, .ai = {{17, 500, 0, 2}}},
            {.id = 102, .ai = {{17, 1000, 0, 2}, {17, 300, 0, 2}}},
            {.id = 103},
            {.id = 201},
            {.id = 202},
            {.id = 301},
            {.id = 401},
            {.id = 501, .fields = {20000, 2000, 30000}},
            {.id = 502, .fields = {30000, 2500, 30000}},
            {.id = 601}};
}

struct SkillTables : ::testing::Test
{
    void SetUp() override { LoadSkillTables(Catalogue(), Levels()); }
    PowerupArena arena;
    Hero& hero = arena.AddHero();
    SkillMgr& skills = PowerupArena::Skills(hero);
    int added = 0;

    void CountAdds()
    {
        hero.Register("AbilityTriggerType.OnAddSkill",
                      GamePlay::EventMgr::Handler::From(this, [this](GamePlay::EEventData*) { ++added; }));
    }
};

TEST_F(SkillTables, AChoosableSeriesUpgradesAndTakesItsOneExtraLevel)
{
    CountAdds();
    hero.skill_AttackSkillUpgradeCount = Fixed::One();
    Skill* s = skills.AddSkill(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->level, 2);  // created at 1, then its extra level
    EXPECT_EQ(skills.AddSkill(1)->level, 3);
    EXPECT_EQ(skills.AddSkill(1)->level, 3);  // at the top nothing changes but the event
    EXPECT_EQ(added, 3);
    EXPECT_EQ(skills.extraUpgradeSkillList, std::vector<std::int32_t>{1});
    // After a reset the series may have its extra level again.
    skills.ResetPowerups();
    EXPECT_TRUE(skills.skillsList().empty());
    EXPECT_EQ(skills.AddSkill(1)->level, 2);
    // Without a counter of its colour a series gains one level a choice.
    hero.skill_AttackSkillUpgradeCount = Fixed::Zero();
    skills.ResetPowerups();
    EXPECT_EQ(skills.AddSkill(1)->level, 1);
}

TEST_F(SkillTables, SetupGivesStartingSkillsThenEquipmentLastToFirst)
{
    CountAdds();
    hero.starting = {102, 501, 999};  // series 1 at level 2, series 5 at level 1, an id in no series
    hero.equip = {2, 6};
    skills.Setup();
    std::vector<std::int32_t> order;
    for (const Skill* s : skills.skillsList())
    {
        order.push_back(s->ID);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 5, 6, 2}));
    EXPECT_EQ(skills.FindSkill(1)->level, 2);
    EXPECT_TRUE(skills.FindSkill(1)->isInitialPowerup);
    EXPECT_FALSE(skills.FindSkill(2)->isInitialPowerup);
    EXPECT_EQ(skills.FindSkill(6)->Index, 2);
    EXPECT_TRUE(hero.equip.empty());
    EXPECT_EQ(added, 1);  // the starting skills raise nothing; series 6 is not choosable
}

TEST_F(SkillTables, ReplacementDisposesTheReplacedAndExclusionBars)
{
    skills.AddSkill(2);
    const auto* replaced = skills.FindSkill(2);
    ASSERT_NE(replaced, nullptr);
    ASSERT_NE(skills.AddSkill(3), nullptr);
    EXPECT_EQ(skills.FindSkill(2), nullptr);
    EXPECT_FALSE(replaced->isEnable);
    EXPECT_EQ(skills.skillsList().size(), 1u);
    CountAdds();
    EXPECT_EQ(skills.AddSkill(4), nullptr);  // barred by the owned series 3
    EXPECT_EQ(added, 1);
    EXPECT_EQ(skills.skillsList().size(), 1u);
}

TEST_F(SkillTables, TwoStartingIdsOfOneSeriesMakeTwoSkills)
{
    hero.starting = {201, 202};
    skills.Setup();
    ASSERT_EQ(skills.skillsList().size(), 2u);
    EXPECT_EQ(skills.FindSkill(2), skills.skillsList()[1]);
    EXPECT_EQ(skills.FindSkill(PowerupType::DiscReturn), skills.skillsList()[0]);
}

TEST_F(SkillTables, KindsComeFromTheTypeStringAndTheFactoryFallsBackToTheBase)
{
    skills.AddSkill(2);
    skills.AddSkill(5);
    EXPECT_TRUE(skills.Contains(PowerupType::DiscReturn));
    EXPECT_TRUE(GamePlay::BattleExtension::HasSkill(hero, PowerupType::DiscReturn));
    const auto& firstPowerup = *skills.FindSkill(2)->powerup;
    EXPECT_EQ(typeid(firstPowerup), typeid(GamePlay::Powerup::Powerup));
    const Skill* deepen = skills.FindSkill(5);
    EXPECT_EQ(deepen->abilityType, PowerupType::DamageDeepen);
    EXPECT_NE(dynamic_cast<GamePlay::Powerup::DamageDeepen*>(deepen->powerup), nullptr);
    EXPECT_TRUE(skills.Contains(PowerupType::DamageDeepen));
    EXPECT_FALSE(skills.Contains(PowerupType::Sniper));
}

TEST_F(SkillTables, TheAiLayerHoldsExactlyTheCurrentLevelsAmounts)
{
    auto* store = dynamic_cast<GamePlay::PlayerProperty*>(hero.property.get());
    skills.AddSkill(1);
    EXPECT_EQ(store->aiPropertys.at(PropertyType::walkSpeed), F(0.05));
    skills.AddSkill(1);
    // Both entries of one type count, and both go back.
    EXPECT_EQ(store->aiPropertys.at(PropertyType::walkSpeed), F(0.1) + F(0.03));
    skills.AddSkill(1);
    EXPECT_EQ(store->aiPropertys.count(PropertyType::walkSpeed), 0u);
    EXPECT_EQ(GamePlay::BattleExtension::GetPropertyAI(&hero, PropertyType::walkSpeed), Fixed::Zero());
}

TEST_F(SkillTables, AMissingSeriesIsRefusedWithItsMessageAndChoicesAreCounted)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    EXPECT_EQ(skills.AddSkill(9999), nullptr);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "tablePowerup is null !"));
    skills.LogChooseSkill(1);
    skills.LogChooseSkill(1);
    skills.LogChooseSkill(2);
    EXPECT_EQ(skills.GetLogSkill(), (std::map<std::int32_t, std::int32_t>{{1, 2}, {2, 1}}));
    skills.ResetPowerups();
    EXPECT_EQ(skills.GetLogSkill().size(), 2u);
}

TEST_F(SkillTables, DisposingTheManagerDisposesEverySkillAndForgetsTheCounts)
{
    skills.AddSkill(1);
    skills.AddSkill(5);
    skills.LogChooseSkill(1);
    // Held past the hero's own release of its components.
    const std::shared_ptr<SkillMgr> kept = GamePlay::IGameobjectHelper::GetBComp<SkillMgr>(hero);
    ASSERT_EQ(kept.get(), &skills);
    hero.Dispose();
    EXPECT_EQ(hero.skillMrg, nullptr);
    EXPECT_TRUE(kept->GetLogSkill().empty());
    EXPECT_TRUE(kept->skillsList().empty());
}

// A map fed from spare nodes holds what the same inserts and erases give a plain map, allocating
// nothing while spares last, and goes on past them.
TEST(SpareNodes, AMapFedFromSparesMatchesAPlainOneAndAllocatesNothingWhileTheyLast)
{
    using Map = std::map<std::int32_t, std::int32_t>;
    struct Op
    {
        bool erase;
        std::int32_t key;
        std::int32_t add;
    };
    const std::vector<Op> ops = {{false, 7, 1}, {false, 3, 2}, {false, 7, 5},  {true, 3, 0},  {false, 9, 1},
                                 {false, 3, 4}, {true, 7, 0},  {false, -2, 8}, {false, 7, 6}, {true, 9, 0}};
    for (const std::size_t spares : {std::size_t{0}, std::size_t{2}, std::size_t{4}})
    {
        GamePlay::SpareNodes<Map> nodes;
        nodes.Make(spares);
        Map fed;
        Map plain;
        std::int64_t made = 0;
        std::size_t most = 0;
        for (const Op& op : ops)
        {
            const std::int64_t before = dm::tests::AllocationCount();
            if (op.erase)
            {
                nodes.Erase(fed, fed.find(op.key));
            }
            else
            {
                nodes.At(fed, op.key) += op.add;
            }
            made += dm::tests::AllocationCount() - before;
            if (op.erase)
            {
                plain.erase(op.key);
            }
            else
            {
                plain[op.key] += op.add;
            }
            most = std::max(most, fed.size());
            ASSERT_EQ(fed, plain) << spares;
        }
        if (spares >= most)
        {
            EXPECT_EQ(made, 0) << spares;
        }
        else
        {
            EXPECT_GT(made, 0) << spares;
        }
        nodes.Clear(fed);
        EXPECT_TRUE(fed.empty());
        EXPECT_EQ(nodes.size(), spares) << "the nodes it had room for are kept";
    }
}

// The manager's maps take spare nodes: counting choices of new series allocates nothing.
TEST_F(SkillTables, ChoicesOfNewSeriesAreCountedWithoutAllocating)
{
    const std::int64_t before = dm::tests::AllocationCount();
    skills.LogChooseSkill(5);
    skills.LogChooseSkill(1);
    skills.LogChooseSkill(5);
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_EQ(skills.GetLogSkill(), (std::map<std::int32_t, std::int32_t>{{1, 1}, {5, 2}}));
}

// A powerup gained in play takes its object and ledgers from the manager's room, its handlers stay
// inline and its first trigger key is an entry the hero's hub made ahead: a gain and a raise
// allocate nothing (the hero's AI-layer entry of the type is there already, as in a match).
TEST_F(SkillTables, PowerupsGainedAndRaisedInPlayAllocateNothing)
{
    auto* store = dynamic_cast<GamePlay::PlayerProperty*>(hero.property.get());
    ASSERT_NE(store, nullptr);
    store->aiPropertys[PropertyType::walkSpeed] = Fixed::One();
    skills.Setup();      // as the hero's Init calls it
    skills.AddSkill(2);  // the first gain's records outside the manager
    // Another hero's gains read the rows first (the tables keep what they read).
    SkillMgr& other = PowerupArena::Skills(arena.AddHero());
    for (const std::int32_t series : {5, 1, 5, 1, 4})
    {
        other.AddSkill(series);
    }
    struct Case
    {
        std::int32_t series;
        std::int32_t level;
    };
    const std::vector<Case> cases = {{5, 1}, {1, 1}, {5, 2}, {1, 2}, {4, 1}};
    for (const Case& c : cases)
    {
        const std::int64_t before = dm::tests::AllocationCount();
        const Skill* s = skills.AddSkill(c.series);
        EXPECT_EQ(dm::tests::AllocationCount() - before, 0) << c.series << " to " << c.level;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->level, c.level);
    }
    EXPECT_EQ(store->aiPropertys.at(PropertyType::walkSpeed), Fixed::One() + F(0.1) + F(0.03));
    EXPECT_TRUE(hero.eventComp()->HasRegister("AbilityTriggerType.OnHit"));
    EXPECT_NE(dynamic_cast<GamePlay::Powerup::DamageDeepen*>(skills.FindSkill(5)->powerup), nullptr);
}

TEST(PowerupRows, BadRowsAreRefusedAtSetUpWithTheRowNamed)
{
    LoadSkillTables(
        {
            {.id = 1, .levels = {101}, .type = "FireDsic"},
            {.id = 2, .levels = {}, .type = "MoveFaster"},
            {.id = 3, .levels = {301, 302}, .type = "MoveFaster"},
            {.id = 4, .levels = {401}, .type = "DamageDeepen"},
            {.id = 5, .levels = {501}, .type = "DamageDeepen"},
            {.id = 6, .levels = {601}, .type = "MoveFaster"},
            {.id = 7, .levels = {701}, .type = "DamageDeepen"},
        },
        {{.id = 101},
         {.id = 301},
         {.id = 401, .fields = {20000, 2000}},
         {.id = 501, .fields = {-20000, 2000, 30000}},
         {.id = 601, .attribute = {{17, 500}}},
         {.id = 701, .fields = {20000, 2000, 30000}}});
    dm::tests::LogCapture log;
    log.SilenceAll();
    PowerupArena arena;
    Hero& hero = arena.AddHero();
    GamePlay::PowerupCatalog& catalog = GamePlay::PowerupCatalog::Current();
    catalog.Check();
    EXPECT_EQ(
        catalog.Problems(),
        (std::vector<std::string>{
            "skill series 1 (\"FireDsic\") names no powerup class",
            "skill series 2 (\"MoveFaster\") has no levels",
            "skill series 3 (\"MoveFaster\") level 2: powerup row 302 is missing",
            "skill series 4 (\"DamageDeepen\") level 1: powerup row 401 has 2 fields, its class reads 3",
            "skill series 5 (\"DamageDeepen\") level 1: powerup row 501 field 0 is negative (-20000)",
            "skill series 6 (\"MoveFaster\") level 1: powerup row 601 has an attribute entry of 2 numbers "
            "(property, value and calculation type are needed)",
        }));
    for (std::int32_t id = 2; id <= 6; ++id)
    {
        EXPECT_EQ(PowerupArena::Skills(hero).AddSkill(id), nullptr) << id;
        EXPECT_FALSE(GamePlay::AbilityRandomMgr::AppendPowerup(hero, CfgMgr::GetSkillSeriesCfg(id))) << id;
    }
    // A misspelt type is only noted: the series is a plain powerup.
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Warning, "names no powerup class"));
    EXPECT_NE(PowerupArena::Skills(hero).AddSkill(1), nullptr);
    EXPECT_NE(PowerupArena::Skills(hero).AddSkill(7), nullptr);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "powerup row 302 is missing"));
    EXPECT_TRUE(PowerupArena::Skills(hero).skillsList().size() == 2u);
}

}  // namespace

namespace
{

TEST(PowerupRows, BadUltimateRowsAreRefusedWithTheRowNamed)
{
    constexpr std::int32_t kUltimate = 1;
    LoadSkillTables(
        {
            {.id = 1, .levels = {101}, .type = "Ultimate_Foo", .usingType = kUltimate},
            {.id = 2, .levels = {201}, .type = "Ultimate_BlackHole", .usingType = kUltimate},
            {.id = 3, .levels = {301}, .type = "Ultimate_Potshoot", .usingType = kUltimate},
            {.id = 4, .levels = {401}, .type = "Ultimate_JumpSmash", .usingType = kUltimate},
            {.id = 5, .levels = {501}, .type = "Ultimate_Trap", .usingType = kUltimate},
        },
        {{.id = 101, .fields = {1, 2, 3, 4, 5, 6}},
         {.id = 201, .fields = {30000, 10000, 30000, 50000, 5000}, .preparation = -2000},
         {.id = 301, .fields = {2000, 40000, 200000}},
         {.id = 401, .fields = {30000, 10000, 30000, 20000, 2000}, .casting = -1},
         {.id = 501,
          .fields = {20000, 10000, 30000, 10000, 15000, 0},
          .preparation = 2000,
          .casting = 5000}});
    dm::tests::LogCapture log;
    log.SilenceAll();
    PowerupArena arena;
    Hero& hero = arena.AddHero();
    GamePlay::PowerupCatalog& catalog = GamePlay::PowerupCatalog::Current();
    catalog.Check();
    EXPECT_EQ(
        catalog.Problems(),
        (std::vector<std::string>{
            "skill series 1 (\"Ultimate_Foo\") names no powerup class",
            "skill series 2 (\"Ultimate_BlackHole\") level 1: powerup row 201 has a negative range or phase "
            "length",
            "skill series 3 (\"Ultimate_Potshoot\") level 1: powerup row 301 has 3 fields, its class reads 5",
            "skill series 4 (\"Ultimate_JumpSmash\") level 1: powerup row 401 has a negative range or phase "
            "length",
        }));
    for (std::int32_t id = 1; id <= 4; ++id)
    {
        EXPECT_EQ(PowerupArena::Skills(hero).AddSkill(id), nullptr) << id;
    }
    EXPECT_EQ(PowerupArena::Skills(hero).UltimatePowerup(), nullptr);
    ASSERT_NE(PowerupArena::Skills(hero).AddSkill(5), nullptr);
    EXPECT_NE(PowerupArena::Skills(hero).UltimatePowerup(), nullptr);
}

}  // namespace
