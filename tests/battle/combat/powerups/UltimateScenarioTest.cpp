// Each ultimate cast by a real hero from its scripted input on the hero arena, run twice: the checks hold
// in both runs and the world hash at the end (buffs and skills folded in) is the same.
#include "battle/combat/powerups/PowerupsInstall.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/match/MapObjectsSkillWorld.h"
#include "battle/player/Player.h"

#include "tests/battle/player/scenario/HeroScenario.h"
#include "tests/battle/support/MapObjectsOnlySkillWorld.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::InputData;
using GamePlay::Player;
using hero_scenario::HeroArena;
using hero_scenario::HeroArenaDef;
using powerup_test::Ints;
using powerup_test::Level;
using powerup_test::Series;

constexpr std::int32_t kUltimate = 1;

struct UltimateCase
{
    std::string type;
    Ints fields;
    double preparation;
    double casting;
    double recover;
    // What the cast left in the world once the scenario ran.
    std::function<void(HeroArena&, const powerup_test::TestSkillWorld&)> check;
};

FixedVector2 V(double x, double y)
{
    return {Fixed::FromDouble(x), Fixed::FromDouble(y)};
}

void Hurt(HeroArena& arena, const powerup_test::TestSkillWorld&)
{
    EXPECT_LT(arena.Hero(1).HP(), Fixed::FromInt(100));
}

std::function<void(HeroArena&, const powerup_test::TestSkillWorld&)> Placed(std::string kind)
{
    return [kind](HeroArena&, const powerup_test::TestSkillWorld& made)
    {
        ASSERT_FALSE(made.areas.empty());
        EXPECT_EQ(made.areas[0].kind, kind);
    };
}

class UltimateScenario : public ::testing::TestWithParam<UltimateCase>
{
protected:
    static void SetUpTestSuite() { HeroArena::LoadTables(); }
    void SetUp() override
    {
        const UltimateCase& u = GetParam();
        const auto timing = [](double s) { return static_cast<std::int32_t>(s * 10000); };
        powerup_test::LoadSkillTables({{.id = 1, .levels = {101}, .type = u.type, .usingType = kUltimate},
                                       {.id = 2, .levels = {201}, .type = "Toxic"}},
                                      {{.id = 101,
                                        .fields = u.fields,
                                        .range = 50000,
                                        .preparation = timing(u.preparation),
                                        .casting = timing(u.casting),
                                        .recover = timing(u.recover)},
                                       {.id = 201, .fields = {100000, 1000, 5000, 30000}}},
                                      HeroArena::HeroTables());
    }
};

TEST_P(UltimateScenario, CastFromTheHerosInputAndReproduced)
{
    const UltimateCase& u = GetParam();
    HeroArenaDef def{.heroes = 3};
    def.install = [](GamePlay::BattleContext& ctx)
    {
        GamePlay::InstallPowerups(ctx);
        GamePlay::Testing::InstallMapObjectsSkillWorld(ctx);
    };
    hero_test::Twice(def,
                     [&u](HeroArena& arena)
                     {
                         powerup_test::TestSkillWorld made;
                         arena.Context().Slot<GamePlay::SkillWorldSlot>().world = &made;
                         GamePlay::BattleUtil::SetupSkillList();  // the battle's own lists of the rows loaded
                         arena.Place(0, V(0, 0));
                         arena.Place(1, V(0, -2));
                         arena.Place(2, V(6, 6));
                         Player& hero = arena.Hero(0);
                         auto* skills = dynamic_cast<GamePlay::SkillMgr*>(hero.skillMrg);
                         ASSERT_NE(skills, nullptr);
                         ASSERT_NE(skills->AddSkill(1), nullptr);
                         hero.ultimateSP(hero.ultimateSpLimit());
                         const std::int32_t press = arena.World().frame() + 2;
                         arena.Script(0,
                                      [press](std::int32_t frame) -> std::optional<InputData>
                                      {
                                          if (frame == press)
                                          {
                                              InputData d;
                                              d.ultimate = true;
                                              d.ts_ultimate(V(0, -0.4));
                                              return d;
                                          }
                                          return std::nullopt;
                                      });
                         arena.Step(3);
                         EXPECT_TRUE(skills->ultimate()->IsCasting());
                         EXPECT_EQ(hero.ultimateSP(), Fixed::Zero());
                         arena.Step(60);
                         EXPECT_FALSE(skills->ultimate()->IsCasting());
                         u.check(arena, made);
                         arena.Context().Slot<GamePlay::SkillWorldSlot>().world = nullptr;
                     });
}

const std::vector<UltimateCase> kUltimates = {
    {"Ultimate_JumpSmash", {30000, 10000, 30000, 20000, 2000}, 0.2, 0.6, 0.5, Hurt},
    {"Ultimate_Potshoot",
     {2000, 40000, 200000, 10000, 10000},
     0.2,
     0.0,
     0.2,
     [](HeroArena&, const powerup_test::TestSkillWorld& made) { EXPECT_EQ(made.simpleDiscs.size(), 4u); }},
    {"Ultimate_BlackHole", {30000, 10000, 30000, 50000, 5000}, 0.2, 0.5, 0.2, Placed("Area")},
    {"Ultimate_Snowstorm", {50000, 10000, 30000, 5000, 1, 20000}, 0.2, 0.5, 0.2, Placed("Snowstorm")},
    {"Ultimate_Totem", {60000, 5000, 30000, 10000, 500, 3000, 2000}, 0.2, 0.5, 0.2, Placed("Totem")},
    {"Ultimate_Trap", {20000, 10000, 30000, 10000, 15000, 0}, 0.0, 0.5, 0.2, Placed("Trap")},
    {"Ultimate_Amulet", {2000, 30000, 5000, 3000}, 0.2, 1.0, 0.2, Hurt},
    {"Ultimate_ToxicPath",
     {30000, 10000, 10000, 20000},
     0.2,
     0.2,
     0.2,
     [](HeroArena& arena, const powerup_test::TestSkillWorld& made)
     {
         Hurt(arena, made);
         EXPECT_TRUE(arena.Hero(1).HasBuff(GamePlay::BuffType::Toxic));
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryUltimate, UltimateScenario, ::testing::ValuesIn(kUltimates),
                         [](const ::testing::TestParamInfo<UltimateCase>& param)
                         { return param.param.type.substr(std::string("Ultimate_").size()); });

class UltimateLocks : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { HeroArena::LoadTables(); }
};

TEST_F(UltimateLocks, TheHeroCannotWalkWhileTheBlackHoleChargesAndWalksOnceItIsPlaced)
{
    powerup_test::LoadSkillTables(
        {{.id = 1, .levels = {101}, .type = "Ultimate_BlackHole", .usingType = kUltimate}},
        {{.id = 101,
          .fields = {30000, 10000, 30000, 50000, 5000},
          .range = 50000,
          .preparation = 5000,
          .casting = 5000,
          .recover = 2000}},
        HeroArena::HeroTables());
    HeroArenaDef def{.heroes = 2};
    def.install = [](GamePlay::BattleContext& ctx)
    {
        GamePlay::InstallPowerups(ctx);
        GamePlay::Testing::InstallMapObjectsSkillWorld(ctx);
    };
    hero_test::Twice(def,
                     [](HeroArena& arena)
                     {
                         powerup_test::TestSkillWorld made;
                         arena.Context().Slot<GamePlay::SkillWorldSlot>().world = &made;
                         arena.Place(0, V(0, 0));
                         arena.Place(1, V(8, 8));
                         Player& hero = arena.Hero(0);
                         dynamic_cast<GamePlay::SkillMgr&>(*hero.skillMrg).AddSkill(1);
                         hero.ultimateSP(hero.ultimateSpLimit());
                         const std::int32_t press = arena.World().frame() + 1;
                         arena.Script(0,
                                      [press](std::int32_t frame) -> std::optional<InputData>
                                      {
                                          InputData d;
                                          d.ultimate = frame == press;
                                          d.ts_move(V(1, 0));  // walking right all along
                                          return d;
                                      });
                         arena.Step(1);
                         const Fixed x = hero.TS_Position().x;
                         arena.Step(5);  // 0.5 s of preparation: 8 steps
                         EXPECT_EQ(hero.TS_Position().x, x);
                         EXPECT_TRUE(made.areas.empty());
                         arena.Step(6);
                         EXPECT_EQ(made.areas.size(), 1u);
                         EXPECT_GT(hero.TS_Position().x, x);
                         arena.Context().Slot<GamePlay::SkillWorldSlot>().world = nullptr;
                     });
}

}  // namespace
