#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"

#include <gtest/gtest.h>

#include "ActorFixture.h"

using namespace dm::engine::physics;

namespace
{

using namespace battle_entity_test;
using GamePlay::BattleDefine;
using GamePlay::BattleExtension;
using GamePlay::TeamType;

TEST(BattleExtension, OpponentRulesPerMatchKind)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    TestActor& b = arena.AddActor({Fixed::FromInt(5), Fixed::Zero()});
    a.guid = 1;
    b.guid = 2;
    struct Case
    {
        const char* name;
        MatchDefinition match;
        bool isTeam;
        TeamType ta, tb;
        bool ab, aa;
    };
    const Case cases[] = {
        {"free-for-all, same team", MatchDefinition::KingOfTheHill, false, TeamType::Blue, TeamType::Blue,
         true, false},
        {"team match, same team", MatchDefinition::KingOfTheHill, true, TeamType::Blue, TeamType::Blue, false,
         false},
        {"team match, team None", MatchDefinition::KingOfTheHill, true, TeamType::None, TeamType::None, true,
         true},
        {"PvE, same team", MatchDefinition::Breakthrough, false, TeamType::Red, TeamType::Red, false, false},
        {"PvE, other team", MatchDefinition::Breakthrough, false, TeamType::Red, TeamType::Blue, true, false},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        BattleDefine::SetMatch(tc.match);
        BattleDefine::IsTeam(tc.isTeam);
        a.Team = tc.ta;
        b.Team = tc.tb;
        EXPECT_EQ(BattleExtension::AreOpponents(&a, &b), tc.ab);
        EXPECT_EQ(BattleExtension::AreOpponents(&a, &a), tc.aa);
        EXPECT_FALSE(BattleExtension::AreOpponents(&a, nullptr));
        EXPECT_FALSE(BattleExtension::AreOpponents(nullptr, b));  // no local hero
    }
    BattleDefine::SetMatch(MatchDefinition::DeathMatch);
    BattleDefine::IsTeam(false);
    EXPECT_EQ(BattleExtension::Opponent(TeamType::None), TeamType::None);
    EXPECT_EQ(BattleExtension::Opponent(TeamType::Red), TeamType::Blue);
}

TEST(BattleExtension, InputFramesAndCopiedPowerups)
{
    GamePlay::InputData onlyHeld;
    onlyHeld.dashHeld = true;
    onlyHeld.ultimate = true;
    EXPECT_FALSE(BattleExtension::HasAction(onlyHeld));
    EXPECT_FALSE(BattleExtension::HasInput(onlyHeld));
    GamePlay::InputData moving;
    moving.move_y = -1;
    EXPECT_TRUE(BattleExtension::HasInput(moving));

    const std::set<std::int32_t> disc = {1, 40, 43, 90};
    EXPECT_EQ(BattleExtension::CopyMultiAbility(disc, true), (std::set<std::int32_t>{1}));
    EXPECT_EQ(BattleExtension::CopyMultiAbility(disc, false), (std::set<std::int32_t>{1, 90}));
}

TEST(BattleUtil, InitialVelocityNeverDividesByZero)
{
    const Fixed dt = Fixed::FromFloat(0.06666667f);
    const GamePlay::BattleUtil::Easing linear = [](Fixed t) { return t; };
    struct Case
    {
        const char* name;
        Fixed distance, duration;
        bool eased;
        Fixed expected;
    };
    const Case cases[] = {
        {"no easing", Fixed::FromInt(2), Fixed::One(), false, Fixed::FromInt(2) / Fixed::One() / dt},
        {"shorter than a step, eased", Fixed::One(), dt / Fixed::FromInt(2), true, Fixed::One() / dt / dt},
        {"zero duration", Fixed::One(), Fixed::Zero(), true, Fixed::One() / dt},
        {"zero duration, no easing", Fixed::One(), Fixed::Zero(), false, Fixed::One() / dt},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        const Fixed v = GamePlay::BattleUtil::InitialVelocity(
            tc.distance, tc.duration, tc.eased ? linear : GamePlay::BattleUtil::Easing{}, dt);
        EXPECT_EQ(v.Raw(), tc.expected.Raw());
        EXPECT_GT(v, Fixed::Zero());
    }
    // An eased move starts faster than an even one over the same time.
    const Fixed eased = GamePlay::BattleUtil::InitialVelocity(Fixed::One(), Fixed::One(), linear, dt);
    EXPECT_GT(eased, Fixed::One() / Fixed::One() / dt);
}

TEST(BattleUtil, ApplyDamageHitsOncePerEntryUnlessTheBattleIsEnding)
{
    Arena arena;
    TestActor& a = arena.AddActor({}, 100);
    const std::vector<GamePlay::DamageData> three(3,
                                                  {GamePlay::DamageType::DefaultDamage, Fixed::FromInt(10)});
    GamePlay::BattleUtil::ApplyDamege(&a, three, GamePlay::DamegeSource::disc, 0);
    EXPECT_EQ(a.HP(), Fixed::FromInt(70));
    GamePlay::BattleUtil::ApplyDamege(nullptr, three, GamePlay::DamegeSource::disc, 0);

    struct Ending : FakeBattle
    {
        bool IsWaitEnd() override { return true; }
    } ending;
    arena.context.services = &ending;
    GamePlay::BattleUtil::ApplyDamege(&a, three, GamePlay::DamegeSource::disc, 0);
    EXPECT_EQ(a.HP(), Fixed::FromInt(70));
    arena.context.services = &arena.battle;
}

}  // namespace

namespace
{

TEST(BattleUtil, WorldStaticInfoIsKeptPerMatchTypeAndSetsTheDefinitions)
{
    using GamePlay::BattleUtil;
    BattleUtil::SetWorldStaticInfo(6, "room-7", std::map<std::string, float>{{"power", 120.0f}},
                                   std::vector<BattleUtil::StaticInfoItem>{12, true, 15, 4242, 3});
    BattleUtil::SetWorldStaticInfo(9, "room-8", std::nullopt, std::nullopt);
    EXPECT_EQ(BattleDefine::match(), MatchDefinition::TreasureZone);
    EXPECT_EQ(BattleDefine::roomID(), "room-8");
    EXPECT_FALSE(BattleDefine::propertylog());
    const auto pve = BattleUtil::GetWorldStaticInfo(6);
    ASSERT_TRUE(pve);
    EXPECT_EQ(std::get<int>((*pve)[3]), 4242);
    EXPECT_TRUE(std::get<bool>((*pve)[1]));
    EXPECT_FALSE(BattleUtil::GetWorldStaticInfo(9));
    EXPECT_FALSE(BattleUtil::GetWorldStaticInfo(2));
    EXPECT_TRUE(BattleUtil::IsPve(10));
    EXPECT_FALSE(BattleUtil::IsPve(-6));
    BattleDefine::Dispose();
    BattleDefine::SetMatch(MatchDefinition::DeathMatch);
}

}  // namespace

namespace
{

class KindActor : public GamePlay::Actor
{
public:
    GamePlay::ActorKind kind = GamePlay::ActorKind::Other;
    bool monster = false;
    GamePlay::ActorKind Kind() const override { return kind; }
    bool IsMonster() const override { return monster; }
};

// The buffs an actor carries; removal takes them off the set.
class FakeBuffs : public GamePlay::IBuffQuery
{
public:
    std::set<GamePlay::BuffType> carried;
    bool HasBuff(GamePlay::BuffType type) const override { return carried.count(type) != 0; }
    void RemoveBuff(GamePlay::BuffType type) override { carried.erase(type); }
};

}  // namespace

TEST(BattleExtension, MassDependsOnTheKindOfFighter)
{
    using GamePlay::ActorKind;
    struct Case
    {
        const char* name;
        ActorKind kind;
        bool monster;
        int expected;
    };
    const Case cases[] = {
        {"hero carries its disc", ActorKind::Hero, true, 3},
        {"monster", ActorKind::Monster, true, 2},
        {"a monster-kind stand-in is no monster", ActorKind::Monster, false, 1},
        {"clone weighs one whatever its statistics", ActorKind::Other, false, 1},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        KindActor actor;
        actor.kind = tc.kind;
        actor.monster = tc.monster;
        actor.property = std::make_unique<GamePlay::Property>();
        actor.property->Set(PropertyType::roleMass, Fixed::FromInt(2));
        actor.property->Set(PropertyType::discImpactMass, Fixed::One());
        EXPECT_EQ(BattleExtension::Mass(&actor), Fixed::FromInt(tc.expected));
    }
    EXPECT_EQ(BattleExtension::Mass(nullptr), Fixed::One());
}

TEST(BattleExtension, IsMeComparesTheGuidWithTheLocalRole)
{
    KindActor actor;
    actor.guid = 77;
    EXPECT_TRUE(BattleExtension::IsMe(&actor, 77));
    EXPECT_FALSE(BattleExtension::IsMe(&actor, 78));
    EXPECT_FALSE(BattleExtension::IsMe(nullptr, 0));
}

TEST(BattleExtension, ImmovableStaysWhileAHoldingBuffRemains)
{
    using GamePlay::BuffType;
    KindActor actor;
    FakeBuffs buffs;
    actor.buffComp = &buffs;

    buffs.carried = {BuffType::Immovable, BuffType::Stun};
    BattleExtension::TryRemoveImmovable(actor);
    EXPECT_TRUE(BattleExtension::HasBuff(actor, BuffType::Immovable));
    BattleExtension::RemoveBuff(actor, BuffType::Stun);
    BattleExtension::TryRemoveImmovable(actor);
    EXPECT_FALSE(BattleExtension::HasBuff(actor, BuffType::Immovable));

    buffs.carried = {BuffType::Stun};  // held, but never made immovable: nothing to drop
    BattleExtension::TryRemoveImmovable(actor);
    EXPECT_EQ(buffs.carried, (std::set<BuffType>{BuffType::Stun}));

    actor.buffComp = nullptr;
    EXPECT_FALSE(BattleExtension::HasBuff(actor, BuffType::Stun));
    BattleExtension::TryRemoveImmovable(actor);
}

namespace
{

constexpr int kFloorLayer = 3;
constexpr int kFireproofLayer = 4;
constexpr int kAvoidCloseLayer = 5;
constexpr int kAvoidFarLayer = 6;

// A 10 by 10 floor round the origin, the rest a hole; the level's layer sets in place.
class HazardLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddBox({0.0f, 0.0f}, {10.0f, 10.0f}, kFloorLayer);
        GamePlay::BattleUtil::levelLayers() = {.floorLayers = 1u << kFloorLayer,
                                               .extinguishingLayers = 1u << kFireproofLayer,
                                               .spawnAvoidLayersClose = 1u << kAvoidCloseLayer,
                                               .spawnAvoidLayersFar = 1u << kAvoidFarLayer};
    }
    void TearDown() override { GamePlay::BattleUtil::levelLayers() = {}; }

    void AddBox(dm::engine::fixmath::FloatVector2 centre, dm::engine::fixmath::FloatVector2 size, int layer)
    {
        using namespace dm::engine::physics;
        const BodyHandle body = arena.world.CreateBody({.position = centre});
        arena.world.AddCollider(body, {.shape = ShapeKind::Box, .size = size, .layer = layer});
        arena.world.SyncTransforms();
    }

    static FixedVector2 At(double x, double y) { return {Fixed::FromDouble(x), Fixed::FromDouble(y)}; }

    Arena arena;
};

}  // namespace

TEST_F(HazardLevel, ContactPointsCountSamplesOffTheFloor)
{
    using GamePlay::BattleUtil;
    AddBox({20.0f, 0.0f}, {4.0f, 4.0f}, kObstacleLayer);
    AddBox({4.8f, 0.0f}, {0.4f, 4.0f}, kObstacleLayer);  // a wall on the floor's east edge
    struct Case
    {
        const char* name;
        FixedVector2 position;
        bool includeObstacles;
        int expected;
    };
    const Case cases[] = {
        {"whole body on the floor", At(0, 0), true, 0},
        {"east side over the hole, obstacles ignored while the centre stands", At(4.5, 0), true, 3},
        {"the north sample lies a quarter farther out", At(0, 3.9), true, 1},
        {"over the hole", At(-20, 0), true, 9},
        {"over the hole on an obstacle counts the ring twice", At(20, 0), true, 17},
        {"over the hole on an obstacle, obstacles left out", At(20, 0), false, 9},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(BattleUtil::HazardContactPoints(tc.position, Fixed::One(), tc.includeObstacles),
                  tc.expected);
    }
    EXPECT_TRUE(BattleUtil::IsPositionOverHazard(At(-20, 0), Fixed::One()));
    EXPECT_FALSE(BattleUtil::IsPositionOverHazard(At(4.5, 0), Fixed::One()));
    EXPECT_TRUE(BattleUtil::IsPositionTouchingHazard(At(4.5, 0), Fixed::One(), 2));
    EXPECT_FALSE(BattleUtil::IsPositionTouchingHazard(At(4.5, 0), Fixed::One(), 3));
}

TEST_F(HazardLevel, EarlyContactAnswersAgreeWithTheFullCount)
{
    using GamePlay::BattleUtil;
    AddBox({20.0f, 0.0f}, {4.0f, 4.0f}, kObstacleLayer);
    AddBox({-5.5f, 0.0f}, {1.0f, 1.0f}, kFloorLayer);  // a ledge past the west edge
    const FixedVector2 positions[] = {At(0, 0),   At(4.5, 0), At(0, 3.9),  At(-5.2, 0.3),
                                      At(-20, 0), At(20, 0),  At(21.5, 0), At(4.9, 4.9)};
    for (const FixedVector2 p : positions)
    {
        for (const bool obstacles : {true, false})
        {
            const int full = BattleUtil::HazardContactPoints(p, Fixed::One(), obstacles);
            for (int enough = 0; enough <= 18; ++enough)
            {
                SCOPED_TRACE(testing::Message() << "at (" << p.x.ToDouble() << ", " << p.y.ToDouble()
                                                << ") obstacles " << obstacles << " enough " << enough);
                EXPECT_EQ(BattleUtil::HazardContactPoints(p, Fixed::One(), obstacles, enough) >= enough,
                          full >= enough);
            }
        }
    }
}

TEST_F(HazardLevel, ContactCountSeesFloorAddedSinceTheLastCount)
{
    using GamePlay::BattleUtil;
    EXPECT_EQ(BattleUtil::HazardContactPoints(At(-8, 0), Fixed::One(), true), 9);
    AddBox({-8.0f, 0.0f}, {1.2f, 4.0f}, kFloorLayer);  // the centre and the north and south samples
    EXPECT_EQ(BattleUtil::HazardContactPoints(At(-8, 0), Fixed::One(), true), 6);
    EXPECT_FALSE(BattleUtil::IsPositionOverHazard(At(-8, 0), Fixed::One()));
}

TEST_F(HazardLevel, FireNeedsFloorThatCanBurnAndIceOnlyFloor)
{
    using GamePlay::BattleUtil;
    AddBox({-3.0f, 0.0f}, {2.0f, 2.0f}, kFireproofLayer);
    struct Case
    {
        const char* name;
        FixedVector2 point;
        bool hazard, fire, ice;
    };
    const Case cases[] = {
        {"plain floor", At(2, 2), false, true, true},
        {"fireproof floor", At(-3, 0), false, false, true},
        {"hole", At(8, 0), true, false, false},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(BattleUtil::IsPointOnHazard(tc.point), tc.hazard);
        EXPECT_EQ(BattleUtil::CanFireSpawnAt(tc.point), tc.fire);
        EXPECT_EQ(BattleUtil::CanIceSpawnAt(tc.point), tc.ice);
    }
}

TEST_F(HazardLevel, SpawnPointNeedsRoomAndWholeFloor)
{
    using GamePlay::BattleUtil;
    EXPECT_TRUE(BattleUtil::IsSpawnPointClear(At(0, 0)));
    EXPECT_FALSE(BattleUtil::IsSpawnPointClear(At(0, 1.5)));  // north sample 3.75 out leaves the floor

    AddBox({0.0f, -4.0f}, {0.5f, 0.5f}, kAvoidFarLayer);  // 4 away: inside 8
    EXPECT_FALSE(BattleUtil::IsSpawnPointClear(At(0, 0)));
}

TEST_F(HazardLevel, CloseAvoidanceReachesOnlyThree)
{
    using GamePlay::BattleUtil;
    AddBox({0.0f, -4.0f}, {0.5f, 0.5f}, kAvoidCloseLayer);  // nearest edge 3.75 away
    EXPECT_TRUE(BattleUtil::IsSpawnPointClear(At(0, 0)));
    EXPECT_FALSE(BattleUtil::IsSpawnPointClear(At(0, -1)));
}

TEST_F(HazardLevel, SafetyPlaceStaysInTheBoxAndShortOfWallsAndWater)
{
    using dm::engine::fixmath::FloatVector2;
    using GamePlay::BattleUtil;
    constexpr int kWaterLayer = 7;
    arena.context.waterLayer = 1u << kWaterLayer;
    AddBox({5.0f, 0.0f}, {2.0f, 2.0f}, kObstacleLayer);
    AddBox({-5.0f, 0.0f}, {2.0f, 2.0f}, kWaterLayer);
    BattleUtil::levelBox() = {.size = {16.0f, 16.0f}, .offset = {2.0f, 2.0f}};  // allowed: ±10
    struct Case
    {
        const char* name;
        FloatVector2 position;
        bool isline;
        FloatVector2 expected;
    };
    const Case cases[] = {
        {"a spot in the open", {2.0f, 3.0f}, false, {2.0f, 3.0f}},
        {"beyond the box lands on its edge", {30.0f, 5.0f}, false, {10.0f, 5.0f}},
        {"inside a wall stops a radius short", {5.0f, 0.0f}, false, {3.5f, 0.0f}},
        {"inside water stops a radius short", {-5.0f, 0.0f}, false, {-3.5f, 0.0f}},
        {"past a wall in the open stays without the line test", {8.0f, 0.0f}, false, {8.0f, 0.0f}},
        {"past a wall with the line test stops before it", {8.0f, 0.0f}, true, {3.5f, 0.0f}},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        const FloatVector2 p = BattleUtil::SafetyPlace({0.0f, 0.0f}, tc.position, Fixed::Half(), tc.isline);
        EXPECT_NEAR(p.x, tc.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, tc.expected.y, 1e-3f);
    }
    BattleUtil::levelBox() = {};
}
