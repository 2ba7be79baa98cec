#include "engine/fixmath/FixedQuaternion.h"

#include "battle/ability/DelayedActionRunner.h"
#include "battle/ability/TargetSelector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AbilityFixture.h"

using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace ability_test;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The guids the selector picks for an action of `caster` aimed at `target` (none: the caster's own
// dispatch target).
std::vector<std::int64_t> Picks(AbilityArena& arena, IUnit& caster, const std::string& selector,
                                std::shared_ptr<TargetWrapper> target = nullptr)
{
    auto runner = arena.Runner(&caster, "{}");
    auto action = std::make_shared<Empty>();
    action->targetSelector = std::static_pointer_cast<TargetSelector>(
        Serializer::JsonDeseri(TargetSelector::StaticClass(), selector));
    auto event = std::make_shared<AbilityEvent>();
    event->actions = std::make_shared<std::vector<std::shared_ptr<AbilityAction>>>(1, action);
    runner->data->events = std::make_shared<std::vector<std::shared_ptr<AbilityEvent>>>(1, event);
    runner->data->Reset(nullptr);
    auto w = ActionWrapper::Wrapper(*runner, action, target.get(), nullptr);
    std::vector<std::int64_t> guids;
    for (const auto& t : *w->GetTargets())
    {
        guids.push_back(t->isUnit() ? t->target->guid : -1);
    }
    ActionWrapper::Recycle(std::move(w));
    return guids;
}

// An enemy at `degrees` off +y at distance `d` from the origin.
TestActor& EnemyAt(AbilityArena& arena, float degrees, float d, int hp = 100)
{
    return arena.AddActor(d * std::sin(degrees * kDegToRad), d * std::cos(degrees * kDegToRad),
                          GamePlay::TeamType::Red, hp);
}

TEST(TargetSearch, SectorTakesItsOpeningAndOneUnitBesideItsEdges)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    EnemyAt(arena, 40, 3);     // 2: inside the 45° half-opening
    EnemyAt(arena, 60, 4.5);   // 3: 15° outside, 1.16 from the edge segment
    EnemyAt(arena, 60, 3.5);   // 4: 15° outside, 0.91 from the edge: within 1.0
    EnemyAt(arena, -60, 3.5);  // 5: the other edge
    EnemyAt(arena, 180, 2);    // 6: behind
    const std::string sector = R"({"$type": "TargetSelectorAreaSector", "radius": "5", "angle": "90"})";
    EXPECT_EQ(Picks(arena, caster, sector), (std::vector<std::int64_t>{2, 4, 5}));

    // Turned by the selector's rotation, the sector opens to the side.
    EXPECT_EQ(
        Picks(arena, caster,
              R"({"$type": "TargetSelectorAreaSector", "radius": "5", "angle": "90", "rotation": -90})"),
        (std::vector<std::int64_t>{2, 3, 4}))
        << "opening along +x";
}

TEST(TargetSearch, AnEntityAtTheOriginOfASectorIsInside)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    arena.AddActor(0, 0, GamePlay::TeamType::Red);
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorAreaSector", "radius": "5", "angle": "10"})"),
              (std::vector<std::int64_t>{2}));
}

TEST(TargetSearch, TheSectorFollowsTheFacingOrTheDirectionToTheTarget)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    caster.TS_Rotation(
        dm::engine::fixmath::FixedQuaternion::Euler(Fixed::Zero(), Fixed::Zero(), Fixed::FromInt(-90)));
    arena.AddActor(3, 0, GamePlay::TeamType::Red);   // 2: east
    arena.AddActor(0, 3, GamePlay::TeamType::Red);   // 3: north
    arena.AddActor(-3, 0, GamePlay::TeamType::Red);  // 4: west
    const std::string sector = R"({"$type": "TargetSelectorAreaSector", "radius": "5", "angle": "60")";
    EXPECT_EQ(Picks(arena, caster, sector + "}"), (std::vector<std::int64_t>{2})) << "facing east";
    EXPECT_EQ(Picks(arena, caster, sector + R"(, "center": "TARGET"})", TargetWrapper::Wrapper(-1.0f, 0.0f)),
              (std::vector<std::int64_t>{4}))
        << "from the caster towards the target's point, centred on it";
}

TEST(TargetSearch, RingsAndCirclesAndRectangles)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    arena.AddActor(1.9f, 0, GamePlay::TeamType::Red);  // 2
    arena.AddActor(3.0f, 0, GamePlay::TeamType::Red);  // 3
    arena.AddActor(0, 5.3f, GamePlay::TeamType::Red);  // 4: its body reaches into a radius of 5
    arena.AddActor(1.6f, 3, GamePlay::TeamType::Red);  // 5: its body 0.1 beside a rectangle 2 wide
    EXPECT_EQ(Picks(arena, caster,
                    R"({"$type": "TargetSelectorAreaRing", "innerRadius": "2", "outerRadius": "5"})"),
              (std::vector<std::int64_t>{3, 4, 5}))
        << "1.9 away is inside the inner radius even though its body overlaps";
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorAreaCircle", "radius": "2"})"),
              (std::vector<std::int64_t>{2}));
    // Pivot (0, -0.5): the near edge on the caster, 6 ahead and 1 to each side.
    EXPECT_EQ(
        Picks(arena, caster,
              R"j({"$type": "TargetSelectorAreaRect", "width": "2", "length": "6", "pivot": "(0, -0.5)"})j"),
        (std::vector<std::int64_t>{4}));
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorAreaRect", "width": "2", "length": "6"})"),
              (std::vector<std::int64_t>{}))
        << "centred on the caster it reaches 3 ahead only";
}

TEST(TargetSearch, ASectorFanTakesAnyOfItsAnglesAndNothingWithoutThem)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    EnemyAt(arena, 0, 3);    // 2
    EnemyAt(arena, 90, 3);   // 3
    EnemyAt(arena, 180, 3);  // 4
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorAreaSectorArray", "radius": "5", "angle": "20",
                                       "rotAngleArray": [90, 180]})"),
              (std::vector<std::int64_t>{4}))
        << "+90 turns +y towards -x; 180 faces -y";
    EXPECT_EQ(
        Picks(arena, caster, R"({"$type": "TargetSelectorAreaSectorArray", "radius": "5", "angle": "20"})"),
        (std::vector<std::int64_t>{}));
}

TEST(TargetSearch, CountsSidesFlagsAndDuplicates)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    for (int i = 0; i < 5; ++i)
    {
        arena.AddActor(1.0f + static_cast<float>(i) * 0.2f, 0, GamePlay::TeamType::Red);  // 2..6
    }
    const std::string circle = R"({"$type": "TargetSelectorAreaCircle", "radius": "3")";
    EXPECT_EQ(Picks(arena, caster, circle + R"(, "targetCount": 3})"), (std::vector<std::int64_t>{2, 3, 4}))
        << "the first three in the query's order";
    EXPECT_EQ(Picks(arena, caster, circle + R"(, "targetTeamType": "FRIEND"})"),
              (std::vector<std::int64_t>{1}))
        << "in PvE a friend search finds the caster itself";
    EXPECT_EQ(Picks(arena, caster, circle + R"(, "targetTeamType": "NEUTRAL"})"),
              (std::vector<std::int64_t>{}));
    EXPECT_EQ(Picks(arena, caster, circle + R"(, "targetTeamType": "ENEMY | FRIEND", "targetCount": 2})"),
              (std::vector<std::int64_t>{1, 2}));

    arena.all[2]->HP(Fixed::Zero());  // guid 3 dies
    EXPECT_EQ(Picks(arena, caster, circle + R"(, "targetFlags": "ALL"})"),
              (std::vector<std::int64_t>{2, 4, 5, 6}))
        << "a dead actor is never picked, whatever the flags";

    AbilityArena twice;
    auto& c2 = twice.AddActor(0, 0);
    twice.AddActor(1, 0, GamePlay::TeamType::Red, 100, true);
    EXPECT_EQ(Picks(twice, c2, circle + "}"), (std::vector<std::int64_t>{2})) << "two colliders, one target";
}

TEST(TargetSearch, SidesAndFlagsFollowTheirTruthTables)
{
    const struct
    {
        bool opponents;
        TargetTeamType type;
        bool taken;
    } sides[] = {
        {true, TargetTeamType::ENEMY, true},    {false, TargetTeamType::ENEMY, false},
        {false, TargetTeamType::FRIEND, true},  {true, TargetTeamType::FRIEND, false},
        {true, TargetTeamType::NEUTRAL, false}, {false, TargetTeamType::NONE, false},
        {true, TargetTeamType::ALL, true},      {false, static_cast<TargetTeamType>(3), true},
    };
    for (const auto& s : sides)
    {
        EXPECT_EQ(TargetWrapper::IsTargetTeam(s.opponents, s.type), s.taken)
            << s.opponents << " " << static_cast<int>(s.type);
    }

    struct Invulnerable : GamePlay::IBuffQuery
    {
        bool HasBuff(GamePlay::BuffType type) const override
        {
            return type == GamePlay::BuffType::Invlunerable;
        }
        void RemoveBuff(GamePlay::BuffType) override {}
    } shield;
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& guarded = arena.AddActor(1, 0, GamePlay::TeamType::Red);
    guarded.buffComp = &shield;
    auto& dead = arena.AddActor(2, 0, GamePlay::TeamType::Red, 0);
    auto runner = arena.Runner(&caster, "{}");
    auto w = ActionWrapper::Wrapper(*runner, std::make_shared<Empty>(), nullptr, nullptr);
    EXPECT_FALSE(w->IsTargetFlags(&guarded, TargetFlags::NONE));
    EXPECT_TRUE(w->IsTargetFlags(&guarded, TargetFlags::Invulnerable));
    EXPECT_TRUE(w->IsTargetFlags(&guarded, TargetFlags::ALL));
    EXPECT_FALSE(w->IsTargetFlags(&dead, TargetFlags::NONE));
    EXPECT_TRUE(w->IsTargetFlags(&dead, TargetFlags::Dead));
    GamePlay::Entity plain;
    EXPECT_TRUE(w->IsTargetFlags(&plain, TargetFlags::NONE)) << "not an actor: passes";
    EXPECT_TRUE(w->IsTargetTeam(&plain, TargetTeamType::NONE));
    EXPECT_EQ(Picks(arena, caster,
                    R"({"$type": "TargetSelectorAreaCircle", "radius": "3", "targetFlags": "Invulnerable"})"),
              (std::vector<std::int64_t>{2}));
    guarded.buffComp = nullptr;
    ActionWrapper::Recycle(std::move(w));
}

TEST(TargetSearch, SingleSelectorsAndPoints)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& other = arena.AddActor(4, 1, GamePlay::TeamType::Red);
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorSingle"})"), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorSingle", "target": "TARGET"})",
                    TargetWrapper::Wrapper(other)),
              (std::vector<std::int64_t>{2}));
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorSingle", "target": "POINT"})",
                    TargetWrapper::Wrapper(other)),
              (std::vector<std::int64_t>{-1}));
    EXPECT_EQ(Picks(arena, caster, R"j({"$type": "TargetSelectorCustomPoints", "points": ["(1, 1, 0)"]})j"),
              (std::vector<std::int64_t>{}));
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorArea", "targetType": "CASTER"})"),
              (std::vector<std::int64_t>{1}));
    EXPECT_EQ(Picks(arena, caster, R"({"$type": "TargetSelectorArea"})"), (std::vector<std::int64_t>{}))
        << "an area of no shape";
}

TEST(TargetSearch, RandomPointsComeFromTheBattlesSeededStream)
{
    const auto points = [](std::uint32_t seed, const std::string& selector)
    {
        AbilityArena arena(seed);
        auto& caster = arena.AddActor(10, 20);
        auto runner = arena.Runner(&caster, "{}");
        auto action = std::make_shared<Empty>();
        action->targetSelector = std::static_pointer_cast<TargetSelector>(
            Serializer::JsonDeseri(TargetSelector::StaticClass(), selector));
        auto ability = AbilityArena::Read("{}");
        auto event = std::make_shared<AbilityEvent>();
        event->actions = std::make_shared<std::vector<std::shared_ptr<AbilityAction>>>(1, action);
        ability->events = std::make_shared<std::vector<std::shared_ptr<AbilityEvent>>>(1, event);
        ability->Reset(nullptr);
        auto w = ActionWrapper::Wrapper(*runner, action, nullptr, nullptr);
        std::vector<std::pair<float, float>> out;
        for (const auto& t : *w->GetTargets())
        {
            EXPECT_TRUE(t->isPoint());
            out.emplace_back(t->_point.x, t->_point.y);
        }
        return out;
    };
    const std::string ring =
        R"({"$type": "TargetSelectorAreaRing", "targetType": "POINT", "targetCount": 4, "innerRadius": "2", "outerRadius": "3"})";
    const auto a = points(11, ring);
    ASSERT_EQ(a.size(), 4u);
    for (const auto& [x, y] : a)
    {
        const float d = std::sqrt((x - 10) * (x - 10) + (y - 20) * (y - 20));
        EXPECT_GE(d, 1.999f);
        EXPECT_LE(d, 3.001f);
    }
    EXPECT_EQ(points(11, ring), a) << "the same seed gives the same points";
    EXPECT_NE(points(12, ring), a);
    EXPECT_EQ(
        points(
            11,
            R"({"$type": "TargetSelectorAreaCircle", "targetType": "POINT", "targetCount": 3, "radius": "1"})")
            .size(),
        3u);
    EXPECT_TRUE(points(11, R"({"$type": "TargetSelectorAreaRect", "targetType": "POINT", "targetCount": 3})")
                    .empty());
}

TEST(Wrappers, ATargetSingleListReturnsTheWrappersOwnTargetOnceAndPoolsBalance)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& enemy = arena.AddActor(1, 0, GamePlay::TeamType::Red);
    auto runner = arena.Runner(&caster, R"({"events": [{"name": "OnSpellStart", "actions": [
        {"$type": "Empty", "name": "hit", "targetSelector": {"$type": "TargetSelectorSingle", "target": "TARGET"}},
        {"$type": "DelayedAction", "delay": "0.1", "actions": [{"$type": "Empty", "name": "late"}]}]}]})");

    auto w = ActionWrapper::Wrapper(*runner, (*(*runner->data->events)[0]->actions)[0], nullptr, nullptr);
    w->target = TargetWrapper::Wrapper(enemy);
    const auto list = w->GetTargets();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0], w->target) << "the very wrapper the action holds";
    auto& targets = arena.battle.Pool<TargetWrapper>();
    const auto before = targets.GetSize();
    ActionWrapper::Recycle(std::move(w));
    EXPECT_EQ(targets.GetSize(), before + 1) << "given back once";

    // A thousand dispatches, half of them waiting: every wrapper comes back and is reused.
    runner->SetTarget(TargetWrapper::Wrapper(enemy));
    for (int i = 0; i < 1000; ++i)
    {
        runner->Cast();
        runner->OnSimulate(kStep);
        runner->OnSimulate(kStep);
        runner->OnSimulate(kStep);
    }
    EXPECT_EQ(arena.handler.log.size(), 2000u);
    EXPECT_TRUE(runner->delayedActions.empty());
    EXPECT_LE(arena.battle.Pool<ActionWrapper>().GetSize(), 3);
    EXPECT_GE(arena.battle.Pool<ActionWrapper>().GetSize(), 1);
    EXPECT_LE(targets.GetSize(), 4);
    EXPECT_EQ(arena.battle.Pool<DelayedActionRunner>().GetSize(), 1);
}

TEST(Wrappers, CopiesOutliveTheirRunnerWithoutReachingIt)
{
    AbilityArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& enemy = arena.AddActor(1, 0, GamePlay::TeamType::Red);
    auto runner = arena.Runner(&caster, "{}");
    auto w = ActionWrapper::Wrapper(*runner, std::make_shared<Empty>(), nullptr, nullptr);
    w->target = TargetWrapper::Wrapper(enemy);
    auto copy = ActionWrapper::Copy(*w);
    EXPECT_EQ(copy->caster(), &caster);
    runner->Destroy();
    runner.reset();
    EXPECT_EQ(copy->caster(), nullptr);
    EXPECT_EQ(copy->ability(), nullptr);
    copy->TriggerEvent(AbilityEventType::OnSpellStart, &enemy,
                       NamedValueList{});  // nothing to reach: no effect

    // A unit that left the battle is read as gone.
    EXPECT_EQ(copy->target->Unit(), &enemy);
    enemy.guid = 99;  // another entity in the same place
    EXPECT_EQ(copy->target->Unit(), nullptr);
    EXPECT_EQ(copy->target->point().x, 1.0f) << "the stored point stays";
}

}  // namespace
