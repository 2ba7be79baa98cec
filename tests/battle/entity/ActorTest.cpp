#include "engine/fixmath/FixedMath.h"

#include "tests/battle/support/QuietAppearance.h"

#include <gtest/gtest.h>

#include "ActorFixture.h"

using namespace dm::engine::physics;

namespace
{

using namespace battle_entity_test;
using GamePlay::DamageData;
using GamePlay::DamageType;
using GamePlay::DamegeSource;

const Fixed kStep = Fixed::FromFloat(0.06666667f);

FixedVector2 V(double x, double y)
{
    return {Fixed::FromDouble(x), Fixed::FromDouble(y)};
}

TEST(ActorBody, DragHalvesAndTheLimitClamps)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    a.speedLimit(Fixed::FromInt(10));
    struct Case
    {
        FixedVector2 in, out;
    };
    const Case cases[] = {
        {V(4, 0), V(2, 0)},
        {V(40, 0), V(10, 0)},
        {{Fixed::FromRaw(3), Fixed::FromRaw(-2)}, {}},
    };
    for (const Case& tc : cases)
    {
        a.velocity = tc.in;
        a.CalculateVelocityDrag();
        EXPECT_EQ(a.velocity, tc.out);
    }
}

TEST(ActorBody, RotateSnapsOnlyToANewDirection)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    const auto before = a.TS_Rotation();
    a.ApplyForces();  // both vectors zero: nothing
    EXPECT_EQ(a.TS_Rotation(), before);
    a.RotateSnapTo(V(1, 0));
    const auto expected = dm::engine::fixmath::FixedQuaternion::AngleAxis(
        dm::engine::fixmath::Atan2(Fixed::Zero(), Fixed::One()) * Fixed::FromFloat(57.29578f) -
            Fixed::FromInt(90),
        {Fixed::Zero(), Fixed::Zero(), Fixed::One()});
    EXPECT_EQ(a.TS_Rotation(), expected);
    EXPECT_EQ(a.last_rotation, V(1, 0));
    EXPECT_EQ(a.last_inputMove, V(1, 0));
}

TEST(ActorBody, ResetPutsTheBodyBackToSpawn)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    a.velocity = V(3, 3);
    a.canWalk(true);
    a.DisableColliders();
    a.Reset();
    EXPECT_EQ(a.velocity, FixedVector2{});
    EXPECT_FALSE(a.canWalk());
    EXPECT_EQ(a.actorState, GamePlay::StateType::Spawn);
    EXPECT_TRUE(arena.world.IsEnabled(a.physicsCollider));
    EXPECT_EQ(a.HP(), Fixed::FromInt(100));
}

TEST(ActorBody, DeflectDelaysBelowTwoAreRaisedSoTheColliderIsReleased)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    const ColliderHandle col{7, 1};
    struct Case
    {
        int delay;
        int removalDelay;
    };
    for (const Case tc : {Case{10, 9}, Case{1, 1}, Case{0, 1}})
    {
        SCOPED_TRACE(tc.delay);
        arena.battle.scheduled.clear();
        a.DeflectColliderImmediately(col, tc.delay);
        EXPECT_TRUE(a.deflectedColliders.contains(col));
        ASSERT_EQ(arena.battle.scheduled.size(), 1u);
        EXPECT_EQ(arena.battle.scheduled[0].first, tc.removalDelay);
        arena.battle.scheduled[0].second();
        EXPECT_FALSE(a.deflectedColliders.contains(col));
    }
    arena.battle.scheduled.clear();
    a.DeflectCollider(col, 1);
    ASSERT_EQ(arena.battle.scheduled.size(), 2u);
    EXPECT_EQ(arena.battle.scheduled[0].first, 1);
    EXPECT_GE(arena.battle.scheduled[1].first, 1);
}

TEST(ActorBody, DisposeWithoutStatisticsCompletes)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    a.property.reset();
    a.Dispose();
    EXPECT_FALSE(a.enable);
    EXPECT_EQ(a.timer(), nullptr);
}

class Hits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        victim = &arena.AddActor(V(0, 0), 50);
        attacker = &arena.AddActor(V(5, 0), 90);
        victim->guid = 1;
        attacker->guid = 2;
        victim->log = &log;
        arena.battle.players[2] = attacker;
        for (const char* key : {"AbilityTriggerType.OnHit", "AbilityTriggerType.OnKill"})
        {
            attacker->Register(key, GamePlay::EventMgr::Handler::From(
                                        key,
                                        [this, key](GamePlay::EEventData* d)
                                        {
                                            EXPECT_EQ(d->longdata, 1);
                                            log.push_back(std::string(key).substr(19) + " hp " +
                                                          std::to_string(victim->HP().ToInt()));
                                        }));
        }
    }

    Arena arena;
    TestActor* victim = nullptr;
    TestActor* attacker = nullptr;
    std::vector<std::string> log;
};

TEST_F(Hits, BeHitCasesGiveTheirResultsAndEvents)
{
    struct Case
    {
        const char* name;
        DamegeSource source;
        DamageType type;
        int value;
        int attackerHp;
        bool result;
        int hpAfter;
        std::vector<std::string> events;
        bool latchAfter;
    };
    const std::vector<Case> cases = {
        {"lethal",
         DamegeSource::disc,
         DamageType::DefaultDamage,
         50,
         90,
         false,
         0,
         {"OnHit hp 50", "OnKill hp 0", "Die"},
         false},
        {"zero", DamegeSource::disc, DamageType::DefaultDamage, 0, 90, true, 50, {"OnHit hp 50"}, false},
        {"heal", DamegeSource::none, DamageType::Return, 30, 90, false, 80, {}, true},
        {"heal past the limit", DamegeSource::none, DamageType::Return, 80, 90, false, 100, {}, true},
        {"return with a source",
         DamegeSource::melee,
         DamageType::Return,
         20,
         90,
         true,
         30,
         {"OnHit hp 50"},
         false},
        {"dead attacker",
         DamegeSource::fire,
         DamageType::DefaultDamage,
         60,
         0,
         false,
         0,
         {"OnKill hp 0", "Die"},
         false},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        log.clear();
        victim->HP(Fixed::FromInt(50));
        victim->canBeDamageHit = true;
        attacker->HP(Fixed::FromInt(tc.attackerHp));
        EXPECT_EQ(victim->BeHit(tc.source, {tc.type, Fixed::FromInt(tc.value)}, 2), tc.result);
        EXPECT_EQ(victim->HP().Raw(), Fixed::FromInt(tc.hpAfter).Raw());
        EXPECT_EQ(log, tc.events);
        EXPECT_EQ(victim->canBeDamageHit, tc.latchAfter);
    }
    // A dead actor takes nothing.
    log.clear();
    victim->HP(Fixed::Zero());
    EXPECT_FALSE(victim->BeHit(DamegeSource::disc, {DamageType::DefaultDamage, Fixed::One()}, 2));
    EXPECT_TRUE(log.empty());
}

TEST_F(Hits, LeechHealsTheAttackerUpToItsLimitBeforeTheVictimFalls)
{
    attacker->property->Set(PropertyType::meleeLeech, Fixed::FromFloat(0.25f));
    attacker->property->Set(PropertyType::throwLeech, Fixed::FromFloat(0.25f));
    struct Case
    {
        DamegeSource source;
        int attackerHpAfter;
    };
    for (const Case tc :
         {Case{DamegeSource::melee, 100}, Case{DamegeSource::disc, 100}, Case{DamegeSource::explosion, 90}})
    {
        SCOPED_TRACE(static_cast<int>(tc.source));
        victim->HP(Fixed::FromInt(100));
        attacker->HP(Fixed::FromInt(90));
        victim->BeHit(tc.source, {DamageType::DefaultDamage, Fixed::FromInt(60)}, 2);
        EXPECT_EQ(attacker->HP(), Fixed::FromInt(tc.attackerHpAfter));
    }
    // A raised heal multiplier still stops at the limit.
    attacker->skill_MaxSPDamageUpRatio = Fixed::FromInt(3);
    attacker->HP(Fixed::FromInt(90));
    victim->BeHit(DamegeSource::melee, {DamageType::DefaultDamage, Fixed::FromInt(60)}, 2);
    EXPECT_EQ(attacker->HP(), Fixed::FromInt(100));
}

TEST(ActorStatus, ShieldVisibilityAndUltimateFollowTheirRules)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    a.shieldAbsorbDamage(Fixed::FromInt(30));
    a.shieldAbsorbDamage(Fixed::FromInt(10));
    EXPECT_EQ(a.ShieldTotalAbsorbDamage, Fixed::FromInt(30));
    EXPECT_TRUE(a.IsShielded());
    a.shieldAbsorbDamage(Fixed::FromInt(-5));
    EXPECT_EQ(a.shieldAbsorbDamage(), Fixed::Zero());
    EXPECT_FALSE(a.IsShielded());

    int visibleEvents = 0;
    a.Register("ACTOR_SET_VISBLE", GamePlay::EventMgr::Handler::From(
                                       &visibleEvents, [&](GamePlay::EEventData*) { ++visibleEvents; }));
    a.IsDashing(true);
    a.IsVisble(false);  // a dashing actor stays shown
    a.IsVisble(true);
    EXPECT_TRUE(a.IsVisble());
    EXPECT_EQ(visibleEvents, 1);
    EXPECT_FALSE(a.canBeHit());

    a.property->Set(PropertyType::ultimateSpLimit, Fixed::FromInt(5));
    a.ultimateSP(Fixed::FromInt(9));
    EXPECT_EQ(a.ultimateSP(), Fixed::FromInt(5));
    a.ultimateSP(-Fixed::One());
    EXPECT_EQ(a.ultimateSP(), Fixed::Zero());
    a.IsDashing(false);
    a.actorState = GamePlay::StateType::Falling;
    EXPECT_FALSE(a.canBeHit());
}

}  // namespace

namespace
{

// A view that only records what the actor asks of it.
class RecordingView : public GamePlay::Testing::QuietAppearance
{
public:
    std::vector<std::string> calls;
    void OnLateSimulate(Fixed) override {}
    void DoUpdate(Fixed) override {}
    void OnReset() override {}
    void PauseAnim(bool) override {}
    void SetActive(bool) override {}
    void Dispose() override {}
    void SetGhost(bool v) override { calls.push_back(v ? "ghost on" : "ghost off"); }
    void SetStealth(bool v) override { calls.push_back(v ? "stealth on" : "stealth off"); }
};

TEST(ActorStatus, StealthHidesOnlyOpponentsAndViewsFollowGhostAndStealth)
{
    for (const bool opponent : {false, true})
    {
        SCOPED_TRACE(opponent);
        Arena arena;
        arena.battle.opponents = opponent;
        TestActor& a = arena.AddActor({});
        auto view = std::make_shared<RecordingView>();
        a.mAppear(view);
        a.IsVisble(true);
        a.IsStealth(true);
        a.IsStealth(true);
        a.IsGhost(true);
        a.IsGhost(true);
        EXPECT_EQ(a.IsVisble(), !opponent);
        EXPECT_EQ(view->calls, (std::vector<std::string>{"stealth on", "ghost on"}));
    }
}

}  // namespace
