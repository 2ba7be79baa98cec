#include "battle/ability/AbilityEvent.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FlightFixture.h"

using namespace AbilitySystem;

namespace
{

using namespace flight_test;
using GamePlay::AbilityProjectile;
namespace kinds = GamePlay::Projectile;

class Flight : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { hero_scenario::HeroArena::LoadTables(); }
};

float X(const GamePlay::Entity& e)
{
    return e.TS_Position().x.ToFloat();
}

TEST_F(Flight, AStraightShotMovesStrengthTimesTheStepSquaredAndEndsByTimeSilently)
{
    FlightArena f;
    auto* p = f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "0.5"})");
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->velocity.Magnitude().ToFloat(), 10.0f, 1e-4) << "150 × 1/15 with mass 1";
    const float start = X(*p);
    f.arena.Step();
    EXPECT_NEAR(X(*p) - start, 150.0f * 0.06666667f * 0.06666667f, 1e-4) << "0.667 a step";
    f.arena.Step(8);
    EXPECT_FALSE(p->enable) << "0.5 s of throw time is used up after eight steps";
    EXPECT_TRUE(f.effects.lines.empty()) << "the end by time raises nothing";
}

TEST_F(Flight, AnObstacleEndsTheShotWithAPointEventUnlessItIsIgnored)
{
    FlightArena f;
    auto* stopped = f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "3"})");
    f.arena.Step(30);
    EXPECT_FALSE(stopped->enable);
    ASSERT_EQ(f.effects.lines.size(), 1u);
    const float x = std::stof(f.effects.lines[0].substr(6));
    EXPECT_EQ(f.effects.lines[0].rfind("land (", 0), 0u);
    EXPECT_TRUE(x > 10.5f && x < 11.5f) << f.effects.lines[0] << ": just before the east wall's face";

    f.effects.lines.clear();
    auto* through = f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "2.5",
        "ignoreObstacle": "1"})");
    f.arena.Step(20);
    EXPECT_TRUE(through->enable);
    EXPECT_GT(X(*through), 12.5f) << "through the wall";
    EXPECT_TRUE(f.effects.lines.empty());
}

TEST_F(Flight, AShotHitsAHeroOfTheOtherSide)
{
    FlightArena f;
    f.arena.Place(0, {Fixed::FromInt(4), Fixed::Zero()});
    auto* p = f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "2"})");
    for (int step = 0; step < 12 && p->enable; ++step)
    {
        f.arena.Step();
    }
    EXPECT_FALSE(p->enable);
    ASSERT_EQ(f.effects.lines.size(), 1u);
    EXPECT_EQ(f.effects.lines[0], "hit (4,0)");
}

// A shot spares its owner only while the owner is the actor that threw it: another actor made at the
// owner's address later (another guid) is hit like anyone of the side the shot was fired at.
TEST_F(Flight, AShotSparesItsOwnerButNotAnotherActorAtTheOwnersAddress)
{
    const struct
    {
        const char* name;
        bool reused;
        std::size_t hits;
    } cases[] = {{"the owner itself", false, 0u}, {"another actor at its address", true, 1u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlightArena f;
        f.arena.Place(0, {Fixed::FromInt(4), Fixed::Zero()});
        auto& hero = f.arena.Hero(0);
        auto* p = f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "2"})");
        ASSERT_NE(p, nullptr);
        // The hero in the path counts as the one that threw it.
        std::erase(f.monster->projectiles, p);
        p->owner(&hero);
        hero.projectiles.push_back(p);
        if (c.reused)
        {
            // A new incarnation starts with nothing thrown.
            hero.guid += 1000;
            hero.projectiles.clear();
        }
        for (int step = 0; step < 12 && p->enable; ++step)
        {
            f.arena.Step();
        }
        EXPECT_EQ(f.effects.lines.size(), c.hits);
    }
}

TEST_F(Flight, TrailCellsFollowTheDistanceFlownAndFillLongSteps)
{
    // A burning shot far from its owner: a cell each 0.4 flown, and the long steps filled behind it.
    const struct
    {
        float perStep;
        std::vector<int> cells;  // over four steps
    } cases[] = {{0.3f, {0, 1, 0, 1}}, {0.5f, {1, 1, 1, 1}}, {1.0f, {4, 4, 4, 4}}};
    for (const auto& c : cases)
    {
        FlightArena f;
        const float strength = c.perStep / (0.06666667f * 0.06666667f);
        auto* p =
            f.Shoot(R"j({"$type": "LinearProjectile", "startPosition": "(0.0, 6.0, 0.0)", "duration": "2",
            "tail": "Fire", "strength": ")j" +
                    std::to_string(strength) + R"("})");
        p->isBurning = true;
        std::vector<int> counts;
        for (int step = 0; step < 4; ++step)
        {
            f.cells.clear();
            f.arena.Step();
            counts.push_back(static_cast<int>(f.cells.size()));
        }
        EXPECT_EQ(counts, c.cells) << c.perStep << " a step";
        ASSERT_FALSE(f.cells.empty());
        EXPECT_EQ(f.cells.back().type, 1) << "fire";
        EXPECT_EQ(f.cells.back().duration, 1.25f);
    }
}

TEST_F(Flight, ATrailStartsOnlyFastAndFarFromTheOwner)
{
    FlightArena f;
    auto* fast =
        f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "2", "tail": "Ice"})");
    int firstCellStep = 0;
    for (int step = 1; step <= 12 && firstCellStep == 0; ++step)
    {
        f.arena.Step();
        if (!f.cells.empty())
        {
            firstCellStep = step;
        }
    }
    // 0.667 a step passes 4.5 (a standing owner's distance) in the seventh step.
    EXPECT_EQ(firstCellStep, 7);
    EXPECT_TRUE(fast->isSliming);
    EXPECT_EQ(f.cells.front().type, 2) << "the ice tail lays ice";
    EXPECT_EQ(f.cells.front().duration, 4.0f);

    FlightArena slow;
    auto* p =
        slow.Shoot(R"({"$type": "LinearProjectile", "strength": "120", "duration": "2", "tail": "Fire"})");
    slow.arena.Step(25);
    EXPECT_FALSE(p->isBurning) << "8 a second is never fast enough";
    EXPECT_TRUE(slow.cells.empty());
}

TEST_F(Flight, ALobLandsOnItsPointAfterItsParabola)
{
    FlightArena f;
    f.arena.Place(0, {Fixed::FromInt(5), Fixed::Zero()});
    auto& hero = f.arena.Hero(0);
    const std::string lob = R"({"$type": "ParabolicProjectile", "duration": "1", "rate": "1", "g": "9.8",
        "targetSelector": {"$type": "TargetSelectorSingle", "target": "POINT"}})";
    auto* p = f.Shoot<kinds::Parabolic>(lob, &hero);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->throwStrength.ToFloat(), 75.0f, 1e-3);
    EXPECT_NEAR(p->rate, 2.5f, 1e-6);
    EXPECT_NEAR(p->throwStrengthZ, 24.5f, 1e-4);
    EXPECT_TRUE(p->ignoreObstacle);
    float highest = 0.0f;
    int landed = 0;
    for (int step = 1; step <= 20 && landed == 0; ++step)
    {
        f.arena.Step();
        highest = std::min(highest, p->height.ToFloat());
        if (!f.effects.lines.empty())
        {
            landed = step;
        }
    }
    EXPECT_EQ(landed, 16) << "the 15 steps of its second, then the landing";
    EXPECT_NEAR(highest, -6.098f, 1e-2) << "6.125 at exactly 0.5 s, which falls between two steps";
    ASSERT_EQ(f.effects.lines.size(), 1u);
    EXPECT_EQ(f.effects.lines[0], "land (5,0)") << "over the hero, onto the point";

    // The height at half time exactly: rate × g × T² / 4 above the floor.
    FlightArena g;
    g.arena.Place(0, {Fixed::FromInt(5), Fixed::Zero()});
    auto* q = g.Shoot<kinds::Parabolic>(lob, &g.arena.Hero(0));
    q->throwTimer = Fixed::Half();
    q->CalculateThrowSpeed();
    EXPECT_NEAR(q->height.ToFloat(), -6.125f, 1e-4);

    FlightArena h;
    h.arena.Place(0, {Fixed::FromInt(5), Fixed::Zero()});
    auto* r = h.Shoot<kinds::Parabolic>(
        R"({"$type": "ParabolicProjectile", "strength": "75", "rate": "1", "g": "9.8",
        "targetSelector": {"$type": "TargetSelectorSingle", "target": "POINT"}})",
        &h.arena.Hero(0));
    EXPECT_NEAR(r->throwDuration.ToFloat(), 1.0f, 1e-5);
    EXPECT_NEAR(r->rate, 1.875f, 1e-5);
    r->throwTimer = Fixed::Half();
    r->CalculateThrowSpeed();
    EXPECT_NEAR(r->height.ToFloat(), -1.875f * 9.8f / 4.0f, 1e-4);
}

TEST_F(Flight, ASlowDescentFliesLevelThenSinksOntoTheFloor)
{
    const struct
    {
        const char* g;
        bool lands;
    } cases[] = {{"1", true}, {"0.5", false}};
    for (const auto& c : cases)
    {
        FlightArena f;
        f.Face({Fixed::Zero(), Fixed::One()});
        auto* p = f.Shoot<kinds::SlowDescent>(
            std::string(
                R"j({"$type": "SlowDescentProjectile", "strength": "30", "duration": "2", "descend": "1",
            "startPosition": "(0.0, 0.0, -2.0)", "g": ")j") +
            c.g + R"("})");
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->s_speed.ToFloat(), -2.0f, 1e-6);
        f.arena.Step(15);
        EXPECT_NEAR(p->height.ToFloat(), -2.0f, 1e-6) << "level for its first second";
        const float before = p->height.ToFloat();
        f.arena.Step();
        EXPECT_NEAR(p->height.ToFloat() - before, 2.0f * 0.06666667f * std::stof(c.g), 1e-4)
            << "0.1333 a step at g 1";
        f.arena.Step(20);
        EXPECT_FALSE(p->enable);
        EXPECT_EQ(f.effects.lines.size(), c.lands ? 1u : 0u) << "g " << c.g;
    }
}

TEST_F(Flight, SplitFansSpreadEvenlyAndASingleChildFliesStraight)
{
    const struct
    {
        float count;
        float spread;
        std::vector<float> angles;
    } cases[] = {
        {3, 90, {-45, 0, 45}},
        {4, 360, {-180, -90, 0, 90}},
        {1, 90, {0}},
        {2, 60, {-30, 30}},
    };
    for (const auto& c : cases)
    {
        std::vector<float> angles;
        for (float i = 0; i < c.count; i += 1.0f)
        {
            angles.push_back(kinds::SplitBullet::ChildAngle(i, c.count, c.spread));
        }
        EXPECT_EQ(angles, c.angles) << c.count << " over " << c.spread;
    }

    FlightArena f;
    auto* bullet =
        f.Shoot(R"({"$type": "SplitProjectile", "strength": "60", "duration": "0.2", "splitCount": 3,
        "splitAngle": 90, "subStrength": 150, "subDuration": 1})");
    ASSERT_NE(bullet, nullptr);
    const std::size_t before = BattleManager::instance()->activeProjectiles.size();
    f.arena.Step(4);
    EXPECT_FALSE(bullet->enable) << "the bullet ends as it splits";
    const auto& flying = BattleManager::instance()->activeProjectiles;
    ASSERT_EQ(flying.size(), before - 1 + 3);
    std::vector<float> headings;
    for (std::size_t i = flying.size() - 3; i < flying.size(); ++i)
    {
        const auto* child = dynamic_cast<kinds::Linear*>(flying[i]);
        ASSERT_NE(child, nullptr);
        headings.push_back(std::round(
            std::atan2(child->throwDirection.y.ToFloat(), child->throwDirection.x.ToFloat()) * 57.29578f));
    }
    EXPECT_EQ(headings, (std::vector<float>{-45, 0, 45})) << "about the bullet's own heading (east)";
}

TEST_F(Flight, HomingLocksOnToTheNearestHeroAndTurnsATenthAStep)
{
    FlightArena f(2);
    f.arena.Place(0, {Fixed::Zero(), Fixed::FromInt(3)});
    f.arena.Place(1, {Fixed::FromInt(4), Fixed::Zero()});
    auto* p = f.Shoot<kinds::Tracking>(R"({"$type": "TrackingProjectile", "strength": "30", "duration": "3",
        "homingRadius": "5", "turnSpeed": "1.5"})");
    ASSERT_NE(p, nullptr);
    f.arena.Step();
    ASSERT_EQ(p->target, &f.arena.Hero(0)) << "the one at 3 rather than the one at 4";
    // Interpolated 0.1 of the way from east toward the hero, not rotated: the direction shortens.
    const FixedVector2 to = (f.arena.Hero(0).TS_Position() - FixedVector2{}).Normalized();
    EXPECT_NEAR(p->throwDirection.x.ToFloat(), 0.9f + 0.1f * to.x.ToFloat(), 2e-3);
    EXPECT_NEAR(p->throwDirection.y.ToFloat(), 0.1f * to.y.ToFloat(), 2e-3);
    EXPECT_LT(p->throwDirection.Magnitude().ToFloat(), 1.0f);
    f.arena.Place(1, {Fixed::FromFloat(0.5f), Fixed::Zero()});
    f.arena.Step();
    EXPECT_EQ(p->target, &f.arena.Hero(0)) << "the lock holds";
}

TEST_F(Flight, AMarbleBouncesToItsLimitAndNeverEndsByTime)
{
    FlightArena f;
    auto* p = f.Shoot<kinds::Marble>(R"({"$type": "MarbleProjectile", "strength": "300", "duration": "0.5",
        "bounceLimit": "2", "attackLimit": "-1"})");
    ASSERT_NE(p, nullptr);
    f.arena.Step(12);
    EXPECT_TRUE(p->enable) << "still flying after its 0.5 s";
    EXPECT_EQ(p->bounceCount, 1) << "off the east wall";
    for (int step = 0; step < 60 && p->enable; ++step)
    {
        f.arena.Step();
    }
    EXPECT_FALSE(p->enable);
    EXPECT_EQ(p->bounceCount, 2);
    ASSERT_EQ(f.effects.lines.size(), 1u) << "ends at the third contact with a point event";
    EXPECT_EQ(f.effects.lines[0].rfind("land", 0), 0u);
}

TEST_F(Flight, AnOrbitNeverOutrunsItsThrust)
{
    FlightArena f;
    auto* p = f.Shoot<kinds::Orbit>(R"({"$type": "OrbitProjectile", "strength": "90", "duration": "2",
        "centrifugalForce": "0.5", "orbitAngle": "-90"})");
    ASSERT_NE(p, nullptr);
    const float thrust = 90.0f * 0.06666667f;
    float turned = 0.0f;
    for (int step = 0; step < 20; ++step)
    {
        f.arena.Step();
        EXPECT_LE(p->velocity.Magnitude().ToFloat(), thrust + 1e-3f);
        turned = std::atan2(p->velocity.y.ToFloat(), p->velocity.x.ToFloat());
    }
    EXPECT_LT(turned, -0.1f) << "pushed to the right of its way out";
}

TEST_F(Flight, ShotsWithoutAMonsterOrWithTheWrongRecordAreHandledSoundly)
{
    FlightArena f;
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    // A hero's ability fires with the hero's side.
    auto& hero = f.arena.Hero(0);
    auto runner = std::make_shared<AbilityRunner>();
    runner->Init(&hero, Serializer::Read<Ability>(R"({"events": [{"name": "OnSpellStart", "actions": [
        {"$type": "LinearProjectile", "strength": "150", "duration": "1"}]}]})"));
    runner->TriggerEvent(AbilityEventType::OnSpellStart, nullptr, NamedValueList());
    auto* own = f.Newest();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->team, hero.Team);
    EXPECT_TRUE(own->enable);

    // A slow descent shot with another record is refused.
    auto* wrong =
        GamePlay::BattleContext::Current().Slot<GamePlay::ProjectilePool>().Spawn<kinds::SlowDescent>(
            {0, 0, 0}, {});
    ASSERT_NE(wrong, nullptr);
    const auto action = runner->data->GetEvent(AbilityEventType::OnSpellStart)->actions->front();
    auto w = ActionWrapper::Wrapper(*runner, action, nullptr, nullptr);
    wrong->Shoot(*w, {Fixed::One(), Fixed::Zero()}, Fixed::FromInt(150), Fixed::One());
    ActionWrapper::Recycle(std::move(w));
    EXPECT_FALSE(wrong->enable);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "no SlowDescentProjectile"));
}

TEST_F(Flight, AModifiersProjectileFiltersByItsAbilitysSide)
{
    FlightArena f;
    f.arena.Place(0, {Fixed::FromInt(3), Fixed::Zero()});
    auto ability = Serializer::Read<Ability>(R"({"name": "Aura", "targetTeamType": "FRIEND", "modifiers": [
        {"name": "Spit", "duration": "2", "events": [{"name": "OnCreated", "actions": [
            {"$type": "LinearProjectile", "strength": "150", "duration": "1"}]},
            {"name": "OnProjectileHit", "actions": [{"$type": "FireEffect", "effectName": "hit", "duration": "1",
             "targetSelector": {"$type": "TargetSelectorSingle", "target": "TARGET"}}]}]}]})");
    ability->Reset(nullptr);
    auto runner = std::make_shared<ModifierRunner>();
    runner->Init(f.monster, f.monster, ability->GetModifier("Spit"));
    runner->Apply();
    auto* p = f.Newest();
    ASSERT_NE(p, nullptr);
    for (int step = 0; step < 10; ++step)
    {
        f.arena.Step();
        runner->OnSimulate(kStep);
    }
    EXPECT_TRUE(f.effects.lines.empty()) << "FRIEND: the hero of the other side is passed by";
    runner->Destroy();
}

TEST_F(Flight, ADeadOwnerIsAskedToGoOnceItsProjectileHasLeftIt)
{
    FlightArena f;
    auto* p = f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "0.3"})");
    ASSERT_EQ(f.monster->projectiles.size(), 1u);
    f.monster->HP(Fixed::Zero());
    f.arena.Step(8);
    EXPECT_FALSE(p->enable);
    EXPECT_EQ(f.parts.evaporations, (std::vector<std::size_t>{0})) << "asked once, with no projectile left";
}

TEST_F(Flight, AnotherActorAtTheOwnersAddressIsNotItsOwner)
{
    FlightArena f;
    f.monster->guid = 41;
    auto* p = f.Shoot(R"({"$type": "LinearProjectile", "strength": "150", "duration": "0.3"})");
    ASSERT_EQ(p->OwnerGuid(), 41);
    // The owner's object is reused for a new monster, which is dead at once.
    f.monster->guid = 42;
    f.monster->HP(Fixed::Zero());
    f.arena.Step(8);
    EXPECT_FALSE(p->enable);
    EXPECT_TRUE(f.parts.evaporations.empty()) << "the new monster did not shoot it and is not asked to go";
}

}  // namespace
