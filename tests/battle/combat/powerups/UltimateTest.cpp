#include "battle/combat/powerups/CastUltimates.h"
#include "battle/combat/powerups/PlacingUltimates.h"
#include "battle/combat/powerups/Ultimate.h"
#include "battle/entity/BattleExtension.h"

#include <gtest/gtest.h>

#include "PowerupFixture.h"

using namespace combat_test;
using namespace dm::engine::physics;

namespace
{

using namespace powerup_test;
using GamePlay::Powerup::Ultimate;

constexpr std::int32_t kUltimate = 1;

// A hero with one ultimate (and maybe modifiers) of the rows given, energy full.
struct Caster
{
    explicit Caster(std::vector<Series> series, std::vector<Level> levels)
    {
        LoadSkillTables(series, levels);
        for (const Series& s : series)
        {
            PowerupArena::Skills(hero).AddSkill(s.id);
        }
        hero.property->Set(PropertyType::ultimateSpLimit, Fixed::FromInt(100));
        hero.property->Set(PropertyType::meleeDamage, Fixed::FromInt(40));
        hero.property->Set(PropertyType::throwDamage, Fixed::FromInt(50));
        hero.RotateSnapTo({Fixed::Zero(), Fixed::One()});
        Charge();
    }
    void Charge() { hero.ultimateSP(hero.ultimateSpLimit()); }
    void Press(FixedVector2 v = {}) { hero.Send("AbilityTriggerType.OnCastUltimate", v); }
    Ultimate& U() { return *dynamic_cast<Ultimate*>(PowerupArena::Skills(hero).UltimatePowerup()); }
    template <typename T>
    T& As()
    {
        return *dynamic_cast<T*>(PowerupArena::Skills(hero).UltimatePowerup());
    }
    void Step(int n = 1) { arena.Step(hero, n); }

    PowerupArena arena;
    Hero& hero = arena.AddHero({}, 1000);
};

// An ultimate whose hooks note the step they ran in.
Level Timings(std::int32_t id, double prep, double cast, double recover, Ints fields)
{
    return {.id = id,
            .fields = std::move(fields),
            .range = 50000,
            .preparation = static_cast<std::int32_t>(prep * 10000),
            .casting = static_cast<std::int32_t>(cast * 10000),
            .recover = static_cast<std::int32_t>(recover * 10000)};
}

TEST(UltimateBase, PhasesOfHalfOneAndThreeTenthsEndInSteps8And22And26)
{
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_Amulet", .usingType = kUltimate}},
             {Timings(101, 0.5, 1.0, 0.3, {2000, 30000, 5000, 0})});
    Ultimate& u = c.U();
    c.Press();
    EXPECT_TRUE(u.IsCasting());
    EXPECT_EQ(c.hero.ultimateSP(), Fixed::Zero());
    EXPECT_EQ(c.hero.ultimateCasts, 1);
    int castStart = 0;
    int recoverStart = 0;
    int end = 0;
    for (int step = 1; step <= 30; ++step)
    {
        const bool prepared = u._preparationTimer > Fixed::Zero();
        const bool casting = u._castTimer > Fixed::Zero() || prepared;
        c.Step();
        if (prepared && !(u._preparationTimer > Fixed::Zero()) && castStart == 0)
        {
            castStart = step;
        }
        if (casting && !(u._castTimer > Fixed::Zero()) && u._recoverTimer > Fixed::Zero() &&
            recoverStart == 0)
        {
            recoverStart = step;
        }
        if (!u.IsCasting() && end == 0)
        {
            end = step;
        }
    }
    EXPECT_EQ(castStart, 8);
    EXPECT_EQ(recoverStart, 22);
    EXPECT_EQ(end, 26);
}

TEST(UltimateBase, TheTargetPointFollowsTheVectorTheAimPointTheMovementOrTheFacing)
{
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_BlackHole", .usingType = kUltimate}},
             {Timings(101, 0.2, 0.5, 0.2, {30000, 10000, 30000, 50000, 5000})});
    Ultimate& u = c.U();
    c.hero.TS_Position({Fixed::FromInt(2), Fixed::FromInt(3)});
    const FixedVector2 at = c.hero.TS_Position();
    struct Case
    {
        FixedVector2 vector;
        FixedVector2 aim;
        FixedVector2 lastMove;
        FixedVector2 expected;
    };
    EXPECT_EQ(static_cast<const GamePlay::IUltimate&>(u).range(), Fixed::FromInt(5));  // what bots aim within
    const FixedVector2 range{Fixed::Zero(), Fixed::FromInt(5)};
    const std::vector<Case> cases = {
        {{Fixed::Half(), Fixed::Zero()}, {}, {}, at + FixedVector2{Fixed::FromRatio(5, 2), Fixed::Zero()}},
        {{}, {Fixed::FromInt(40), Fixed::FromInt(-7)}, {}, {Fixed::FromInt(40), Fixed::FromInt(-7)}},
        {{}, {}, {Fixed::One(), Fixed::Zero()}, at + FixedVector2{Fixed::FromInt(5), Fixed::Zero()}},
        {{}, {}, {}, at + range},
    };
    for (const Case& k : cases)
    {
        u.ultimate_vector = k.vector;
        c.hero.aim = k.aim;
        c.hero.last_inputMove = k.lastMove;
        const FixedVector2 p = u.TargetPoint();
        EXPECT_NEAR(p.x.ToDouble(), k.expected.x.ToDouble(), 1e-6);
        EXPECT_NEAR(p.y.ToDouble(), k.expected.y.ToDouble(), 1e-6);
    }
}

TEST(UltimateBase, LocksHoldWhileChargingAndThePressIsIgnoredDuringACast)
{
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_BlackHole", .usingType = kUltimate}},
             {Timings(101, 0.2, 0.5, 0.2, {30000, 10000, 30000, 50000, 5000})});
    const GamePlay::IUltimate* locks = c.hero.skillMrg->ultimate();
    ASSERT_NE(locks, nullptr);
    c.Press({Fixed::Zero(), Fixed::One()});
    EXPECT_TRUE(locks->NoMove() && locks->NoRotate() && locks->NoDash() && locks->NoThrow() &&
                locks->NoAttack());
    c.Charge();
    c.Press();  // during the cast: nothing, the energy stays
    EXPECT_EQ(c.hero.ultimateSP(), Fixed::FromInt(100));
    c.Step(3);  // the cast starts in step 3: free again, the area placed
    EXPECT_FALSE(locks->NoMove());
    EXPECT_EQ(c.arena.made.areas.size(), 1u);
    // Without a world the area cannot be made, and the cast has emptied the energy all the same.
    c.Step(20);
    c.arena.battle.Slot<GamePlay::SkillWorldSlot>().world = nullptr;
    c.Press();
    EXPECT_EQ(c.hero.ultimateSP(), Fixed::Zero());
}

TEST(UltimateBase, APreparationOfZeroPlacesAtThisCastsPointAndFreesTheHero)
{
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_Trap", .usingType = kUltimate}},
             {Timings(101, 0.0, 0.5, 0.2, {20000, 10000, 30000, 10000, 15000, 0})});
    c.Press({Fixed::One(), Fixed::Zero()});
    ASSERT_EQ(c.arena.made.areas.size(), 1u);
    EXPECT_EQ(c.arena.made.areas[0].at, (FixedVector2{Fixed::FromInt(5), Fixed::Zero()}));
    EXPECT_FALSE(c.U().NoMove());
    c.Step(20);
    c.Charge();
    c.Press({-Fixed::One(), Fixed::Zero()});
    EXPECT_EQ(c.arena.made.areas[1].at, (FixedVector2{Fixed::FromInt(-5), Fixed::Zero()}));
}

TEST(UltimateModifiers, ReactToThePressEvenWhenTheJumpSmashIgnoresIt)
{
    Caster c(
        {
            {.id = 1, .levels = {101}, .type = "Ultimate_JumpSmash", .usingType = kUltimate},
            {.id = 2, .levels = {201}, .type = "UltimateAttackSpeedDamage"},
            {.id = 3, .levels = {301}, .type = "UltimateReturnHP"},
            {.id = 4, .levels = {401}, .type = "UltimateNextDamage"},
        },
        {Timings(101, 0.5, 1.0, 0.3, {30000, 10000, 30000, 20000, 2000}),
         {.id = 201, .fields = {2000, 30000}},
         {.id = 301, .fields = {1000}},
         {.id = 401, .fields = {1000}}});
    c.hero.property->Set(PropertyType::attackDuration, Fixed::One());
    c.hero.HP(Fixed::FromInt(500));
    c.hero.IsJumping(true);
    c.Press();
    EXPECT_FALSE(c.U().IsCasting());
    EXPECT_EQ(c.hero.ultimateSP(), Fixed::FromInt(100));
    EXPECT_EQ(c.hero.HP(), Fixed::FromInt(500) + Fixed::FromInt(1000) * F(0.1));
    EXPECT_EQ(c.hero.property->meleeDamage(), Fixed::FromInt(40) + Fixed::FromInt(40) * F(0.2));
    EXPECT_EQ(c.hero.property->attackDuration(), Fixed::One() + Fixed::One() * -F(0.2));
    EXPECT_EQ(c.hero.skill_ultimateNextDamageRatio, F(0.1));
    // A second press a second later changes nothing and the bonus ends 3 s after the first.
    c.Step(15);
    c.Press();
    EXPECT_EQ(c.hero.skill_ultimateNextDamageRatio, F(0.1));  // one pending bonus at most
    c.Step(31);
    EXPECT_EQ(c.hero.property->meleeDamage(), Fixed::FromInt(40));
    EXPECT_EQ(c.hero.property->attackDuration(), Fixed::One());
    // The next-hit bonus goes to a disc or melee hit only.
    Fighter& enemy = c.arena.Add({Fixed::FromInt(3), Fixed::Zero()});
    c.hero.Send("AbilityTriggerType.OnHit", enemy.guid, DamegeSource::explosion, DamageType::DefaultDamage,
                F(5));
    EXPECT_EQ(c.hero.skill_ultimateNextDamageRatio, F(0.1));
    c.hero.Send("AbilityTriggerType.OnHit", enemy.guid, DamegeSource::disc, DamageType::DefaultDamage, F(5));
    EXPECT_EQ(c.hero.skill_ultimateNextDamageRatio, Fixed::Zero());
}

TEST(JumpSmash, LeapsToTheApexInTheFirstStepLandsStunningAndStrikesLater)
{
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_JumpSmash", .usingType = kUltimate}},
             {Timings(101, 0.2, 1.0, 0.6, {30000, 10000, 30000, 20000, 2000})});
    auto& jump = c.As<GamePlay::Powerup::Ultimate_JumpSmash>();
    EXPECT_EQ(jump.attack_angle, Fixed::FromInt(60));
    Fighter& near = c.arena.Add({Fixed::Zero(), Fixed::FromInt(7)}, 1000);
    Fighter& behind = c.arena.Add({Fixed::Zero(), Fixed::FromInt(3)}, 1000);
    behind.TS_Position({Fixed::Zero(), Fixed::FromInt(4)});
    int jumped = 0;
    c.hero.Register(
        "AbilityTriggerType.OnJump",
        GamePlay::EventMgr::Handler::From(&jumped, [&jumped](GamePlay::EEventData*) { ++jumped; }));
    c.Press({Fixed::Zero(), F(1.2)});  // 6 units ahead
    EXPECT_TRUE(c.hero.IsJumping());
    EXPECT_EQ(jumped, 1);
    EXPECT_NEAR(jump.jump_speed.ToDouble(), 6.0 / 1.0 / 0.06666667, 1e-3);
    // The press falls in step 1; 0.2 s of preparation ends in step 3, which is also the flight's first.
    c.Step(2);
    EXPECT_EQ(c.hero.height, Fixed::Zero());
    c.hero.velocity = {};
    c.Step();
    EXPECT_EQ(c.hero.height, -jump.jump_height);
    EXPECT_EQ(jump.jump_height, Fixed::FromFloat(7.5f));
    // 6 units a second × 2.8 at take-off, before drag.
    EXPECT_NEAR(c.hero.last_velocity.y.ToDouble(), 6.0 / 0.06666667 * 2.8 * 0.06666667 * 0.5, 0.05);
    for (int i = 0; i < 30 && c.hero.IsJumping(); ++i)
    {
        c.arena.Sync();
        c.Step();
    }
    EXPECT_FALSE(c.hero.IsJumping());
    EXPECT_EQ(c.hero.height, Fixed::Zero());
    c.arena.Sync();
    // Everybody within 3 of the landing point is stunned; the strike comes 0.2 s later.
    const bool stunnedNear = near.HasBuff(BuffType::Stun);
    EXPECT_TRUE(stunnedNear || behind.HasBuff(BuffType::Stun));
    const Fixed before = near.HP() + behind.HP();
    c.Step(3);
    EXPECT_LT(near.HP() + behind.HP(), before);
    c.Step(20);
    EXPECT_FALSE(c.U().IsCasting());
    EXPECT_FALSE(c.U().NoMove());
}

TEST(JumpSmash, WithoutADelayThereIsNoStrikeAndAPendingStrikeDiesWithItsCast)
{
    // Recover 0.1 s runs out before the strike's 0.3 s: the strike never comes, now or later.
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_JumpSmash", .usingType = kUltimate}},
             {Timings(101, 0.1, 0.2, 0.1, {30000, 10000, 50000, 20000, 3000, 900000})});
    auto& jump = c.As<GamePlay::Powerup::Ultimate_JumpSmash>();
    EXPECT_EQ(jump.attack_angle, Fixed::FromInt(90));
    Fighter& enemy = c.arena.Add({Fixed::Zero(), Fixed::One()}, 1000);
    c.arena.Sync();
    c.Press({Fixed::Zero(), F(0.01)});
    c.Step(12);
    EXPECT_FALSE(jump.IsCasting());
    EXPECT_EQ(jump._damageTimer, Fixed::Zero());
    EXPECT_EQ(enemy.HP(), Fixed::FromInt(1000));
    c.Charge();
    c.Press({Fixed::Zero(), F(0.01)});
    c.Step(1);
    EXPECT_EQ(enemy.HP(), Fixed::FromInt(1000));
}

TEST(Potshoot, FourShotsInSteps1To9AndEveryCastCountsItsOwnIntervals)
{
    // interval 0.2 s × 4: the cast lasts 0.8 s.
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_Potshoot", .usingType = kUltimate}},
             {Timings(101, 0.0, 0.0, 0.2, {2000, 40000, 200000, 10000, 10000})});
    auto& pot = c.As<GamePlay::Powerup::Ultimate_Potshoot>();
    EXPECT_EQ(pot.cast, F(0.2) * Fixed::FromInt(4));
    EXPECT_EQ(pot.disc_damage_rate, Fixed::One());
    std::vector<int> shots;
    for (int round = 0; round < 2; ++round)
    {
        c.Charge();
        c.Press({Fixed::One(), Fixed::Zero()});  // turns the hero right
        // The press and the cast start fall in step 1, the step's own count follows.
        std::vector<int> steps = {1};
        const std::size_t first = c.arena.made.simpleDiscs.size();
        for (int step = 1; step <= 14; ++step)
        {
            const std::size_t before = c.arena.made.simpleDiscs.size();
            c.Step();
            if (c.arena.made.simpleDiscs.size() > before)
            {
                steps.push_back(step);
            }
        }
        EXPECT_EQ(steps, (std::vector<int>{1, 3, 6, 9})) << "cast " << round;
        EXPECT_EQ(c.arena.made.simpleDiscs.size() - first + 1, 4u);
        c.Step(10);
    }
    const GamePlay::SimpleDiscSpawn& shot = c.arena.made.simpleDiscs.back();
    EXPECT_EQ(shot.owner, &c.hero);
    EXPECT_EQ(shot.equipmentID, 7);
    EXPECT_EQ(shot.speed, Fixed::FromInt(20));
    EXPECT_NEAR(shot.direction.x.ToDouble(), 1.0, 1e-6);
}

TEST(PlacingUltimates, TheRecordsCarryTheRowsNumbersAndTheirBuffs)
{
    Caster c(
        {
            {.id = 1, .levels = {101}, .type = "Ultimate_BlackHole", .usingType = kUltimate},
        },
        {Timings(101, 0.2, 0.5, 0.2, {30000, 10000, 30000, 50000, 5000})});
    c.Press({Fixed::Zero(), Fixed::One()});
    c.Step(3);
    ASSERT_EQ(c.arena.made.areas.size(), 1u);
    const GamePlay::AreaPlacement& hole = c.arena.made.areas[0];
    EXPECT_EQ(hole.kind, "Area");
    EXPECT_EQ(hole.radius, Fixed::FromInt(3));
    EXPECT_EQ(hole.interval, Fixed::One());
    EXPECT_EQ(hole.propertyValue, F(0.5) * Fixed::FromInt(40));
    ASSERT_EQ(hole.buffs.size(), 2u);
    EXPECT_EQ(hole.buffs[0].type, BuffType::Movement);
    EXPECT_EQ(hole.buffs[0].param.fpdatas, std::vector<Fixed>{Fixed::FromInt(5)});
    EXPECT_EQ(hole.buffs[1].type, BuffType::Stun);
}

TEST(PlacingUltimates, TotemAtTheFeetSnowstormFreezeAndTrapBurn)
{
    Caster c(
        {
            {.id = 1, .levels = {101}, .type = "Ultimate_Totem", .usingType = kUltimate},
            {.id = 2, .levels = {201}, .type = "Ultimate_Snowstorm", .usingType = kUltimate},
            {.id = 3, .levels = {301}, .type = "Ultimate_Trap", .usingType = kUltimate},
            {.id = 4, .levels = {401}, .type = "SlimeDisc"},
            {.id = 5, .levels = {501}, .type = "FireDisc"},
        },
        {Timings(101, 0.1, 0.2, 0.1, {60000, 5000, 30000, 10000, 500, 3000, 2000}),
         Timings(201, 0.1, 0.2, 0.1, {50000, 10000, 30000, 5000, 1, 20000}),
         Timings(301, 0.1, 0.2, 0.1, {20000, 10000, 30000, 10000, 15000, 1}),
         {.id = 401, .fields = {25000}},
         {.id = 501, .fields = {30000, 5000, 1000}}});
    // The last ultimate gained is the hero's: the trap. Cast each in turn.
    GamePlay::SkillMgr& skills = PowerupArena::Skills(c.hero);
    c.hero.aim = {Fixed::FromInt(9), Fixed::FromInt(9)};
    auto cast = [&](std::int32_t series)
    {
        auto* u = dynamic_cast<Ultimate*>(skills.FindSkill(series)->powerup);
        c.Charge();
        u->Trigger(nullptr);
        u->ultimate_vector = {};
        c.Step(5);
    };
    cast(1);
    cast(2);
    cast(3);
    ASSERT_EQ(c.arena.made.areas.size(), 4u);
    const auto& totem = c.arena.made.areas[0];
    EXPECT_EQ(totem.at, c.hero.TS_Position());  // a tap: at the hero, whatever the aim point
    EXPECT_EQ(totem.teamType, 2);
    EXPECT_EQ(totem.hp, F(0.5) * Fixed::FromInt(1000));
    const auto& burst = c.arena.made.areas[1];
    EXPECT_EQ(burst.propertyValue, -F(0.3));
    EXPECT_TRUE(burst.afterPlaceExecute);
    EXPECT_EQ(burst.attackCount, Fixed::One());
    const auto& storm = c.arena.made.areas[2];
    EXPECT_EQ(storm.at, c.hero.aim);
    ASSERT_TRUE(storm.standingBuff.has_value());
    EXPECT_EQ(storm.standingBuff->duration, F(2.5));  // the hero's own freeze
    EXPECT_EQ(storm.buffs[0].type, BuffType::Slime);
    const auto& trap = c.arena.made.areas[3];
    EXPECT_TRUE(trap.afterPlaceExecute);
    ASSERT_EQ(trap.buffs.size(), 2u);
    EXPECT_EQ(trap.buffs[1].type, BuffType::OnFire);
    EXPECT_EQ(trap.buffs[1].duration, Fixed::FromInt(3));
    EXPECT_EQ(trap.buffs[1].param.fpdatas,
              (std::vector<Fixed>{c.hero.skill_FireDamage, c.hero.skill_FireBuffInterval}));
}

TEST(AuraUltimates, AmuletPulsesInSteps3To12AndToxicBurstPoisons)
{
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_Amulet", .usingType = kUltimate}},
             {Timings(101, 0.0, 1.0, 0.2, {2000, 30000, 5000, 3000})});
    Fighter& enemy = c.arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
    c.arena.Sync();
    const Fixed walk = Fixed::FromInt(6);
    c.hero.property->Set(PropertyType::walkSpeed, walk);
    c.Press();
    EXPECT_EQ(c.hero.property->walkSpeed(), walk + walk * F(0.3));
    std::vector<int> pulses;
    for (int step = 1; step <= 20; ++step)
    {
        const Fixed before = enemy.HP();
        c.Step();
        if (enemy.HP() < before)
        {
            pulses.push_back(step);
        }
    }
    EXPECT_EQ(pulses, (std::vector<int>{3, 6, 9, 12}));
    EXPECT_FLOAT_EQ(c.hero.ultimateDamage, 4 * 20.0f);
    EXPECT_EQ(c.hero.property->walkSpeed(), walk);

    Caster t({{.id = 1, .levels = {101}, .type = "Ultimate_ToxicPath", .usingType = kUltimate},
              {.id = 2, .levels = {201}, .type = "Toxic"}},
             {Timings(101, 0.1, 0.2, 0.1, {30000, 10000, 10000, 20000}),
              {.id = 201, .fields = {20000, 1000, 5000, 30000}}});
    EXPECT_EQ(t.hero.skill_ToxicLimite, Fixed::FromInt(5));  // the toxic powerup's 3 and the burst's 2
    Fighter& victim = t.arena.Add({Fixed::One(), Fixed::Zero()}, 1000);
    t.arena.Sync();
    t.Press();
    t.Step(3);
    EXPECT_EQ(victim.HP(), Fixed::FromInt(950));
    EXPECT_TRUE(victim.HasBuff(BuffType::Toxic));
    PowerupArena::Skills(t.hero).Remove(1);
    EXPECT_EQ(t.hero.skill_ToxicLimite, Fixed::FromInt(3));
}

}  // namespace

namespace
{

using namespace powerup_test;

std::uint64_t HashOf(const Actor& a)
{
    GamePlay::StateHasher h;
    a.FoldState(h);
    return h.Value();
}

TEST(UltimateBase, TheWorldHashSeesTheSkillsTheCastPhasesAndTheBuffs)
{
    Caster c({{.id = 1, .levels = {101}, .type = "Ultimate_Amulet", .usingType = kUltimate}},
             {Timings(101, 0.5, 1.0, 0.3, {2000, 30000, 5000, 0})});
    const std::uint64_t idle = HashOf(c.hero);
    c.hero.ultimateSP(Fixed::Zero());
    c.Charge();
    EXPECT_EQ(HashOf(c.hero), idle);
    c.Press();
    c.hero.ultimateSP(c.hero.ultimateSpLimit());  // only the cast differs from idle now
    const std::uint64_t casting = HashOf(c.hero);
    EXPECT_NE(casting, idle);
    c.Step();
    c.Charge();
    EXPECT_NE(HashOf(c.hero), casting);
    const std::uint64_t stepped = HashOf(c.hero);
    c.arena.Buffs(c.hero).AddBuff(BuffType::Stealth, Fixed::One(), nullptr, 0, {});
    EXPECT_NE(HashOf(c.hero), stepped);
}

}  // namespace
