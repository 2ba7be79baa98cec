#include "engine/scene/Transform.h"

#include "core/util/VectorExt.h"

#include "battle/entity/IGameobjectHelper.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/level/BoundaryMgr.h"
#include "battle/level/LevelBoundaryLine.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/OutBoundsMgr.h"

#include "tests/battle/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GamePlay;

namespace battle_level_test
{
namespace
{

ShrinkBoundaryCfg Row(int id, int group, int sort, int durationType, float duration, bool centre, float rang,
                      float loss = 0.1f, float interval = 1.0f)
{
    ShrinkBoundaryCfg row;
    row.ID = id;
    row.groupID = group;
    row.sort = sort;
    row.shrinkDurationType = durationType;
    row.shrinkDuration = duration;
    row.targetCentre = centre;
    row.shrinkBoundaryRang = rang;
    row.bloodLossRate = loss;
    row.bloodLossInterval = interval;
    return row;
}

// Records the count-down and warning calls of the boundary.
class View : public ILevelPresentation
{
public:
    std::vector<std::string> log;
    void CountDown(std::string_view key, int count, float duration) override
    {
        log.push_back(std::string(key) + " " + std::to_string(count) + " " + std::to_string(duration));
    }
    void OutOfBound(Actor&, Fixed timer, float) override
    {
        log.push_back("warn " + std::to_string(timer.ToFloat()));
    }
    void StopOutOfBound(Actor&) override { log.push_back("stop"); }
    void EnableOutOfBoundsArrow(Actor&) override { log.push_back("arrow"); }
};

class Boundary : public LevelFixture
{
protected:
    Boundary()
    {
        LevelServices& services = context.Slot<LevelServices>();
        services.isPvpRunner = [] { return true; };
        services.roundTimer = [this] { return round; };
        services.shrinkBoundaryTime = 60.0f;
        services.presentation = &view;
        rows = {Row(1, 1, 2, 1, 2.0f, true, 0.5f, 0.2f, 0.5f), Row(2, 1, 1, 1, 2.0f, true, 0.3f),
                Row(3, 2, 1, 0, 0.0f, false, 0.5f)};
        for (const auto& r : rows)
        {
            pointers.push_back(&r);
        }
    }

    void Frames(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.1f)
        {
            BoundaryMgr::Instance().AttemptShrinkingBoundary(0.1f);
        }
    }

    FloatVector2 BoxSize() const { return manager->levelBoundary->size; }

    View view;
    float round = 0.0f;
    std::vector<ShrinkBoundaryCfg> rows;
    std::vector<const ShrinkBoundaryCfg*> pointers;
};

TEST_F(Boundary, StagesShrinkFromTheInitialBoxAfterAWarningTenSecondsAhead)
{
    BoundaryMgr& boundary = BoundaryMgr::Instance();
    boundary.BuildMatch(1, pointers);
    Load(LevelText(R"(, "colliders": [{"name": "floor", "layer": "Floor", "size": [20, 10]}])", "[28, 10]"));
    EXPECT_EQ(boundary.boundaryOriginalSize.x, 28.0f);
    round = 49.9f;
    Frames(0.1f);
    EXPECT_TRUE(view.log.empty());
    round = 50.0f;
    Frames(0.1f);
    ASSERT_EQ(view.log.size(), 1u);
    EXPECT_EQ(view.log[0], "TIPS_15 10 3.000000");
    EXPECT_FALSE(boundary.isShrinking);
    round = 60.0f;
    Frames(0.1f);
    EXPECT_TRUE(boundary.isShrinking);
    // Sorted: the 30 % row first, then the 50 % row, both of the initial size. A stage ends on the
    // frame that starts the next, before that one moves the box.
    int frames = 1;
    while (boundary.shrinkGroupIndex == 0 && frames < 100)
    {
        Frames(0.05f);
        ++frames;
    }
    EXPECT_EQ(frames, 21);  // 2 s at 0.1 s a frame, then the switch
    EXPECT_NEAR(BoxSize().x, 28.0f * 0.7f, 1e-3);
    while (boundary.isShrinking && frames < 200)
    {
        Frames(0.05f);
        ++frames;
    }
    EXPECT_EQ(boundary.shrinkGroupIndex, 2);
    EXPECT_NEAR(BoxSize().x, 28.0f * 0.5f, 1e-3);
    EXPECT_NEAR(BoxSize().y, 5.0f, 1e-3);
    EXPECT_TRUE(boundary.isSkrinkStarted);
    // After the last stage the penalty stays the last row's.
    EXPECT_EQ(boundary.GetOutOfBoundsBloodLoss(), 0.2f);
    EXPECT_EQ(boundary.GetOutOfBoundsDuration(), 0.5f);
    EXPECT_EQ(view.log.size(), 1u);  // warned once
}

TEST_F(Boundary, EachStageStartsFromTheCornersOfTheBoxAsItIsTurnedThen)
{
    BoundaryMgr& boundary = BoundaryMgr::Instance();
    boundary.BuildMatch(1, pointers);
    Load(LevelText({}, "[28, 10]"));
    dm::engine::scene::Transform& box = manager->levelBoundary->GetTransform();
    const auto startCorners = [&]
    {
        const dm::engine::scene::Vector3 p = box.Position();
        return BoundaryMgr::GetBoxCorners({p.x, p.y}, box.EulerAngles().z, BoxSize());
    };
    round = 60.0f;
    const auto first = startCorners();
    Frames(0.1f);
    ASSERT_TRUE(boundary.isShrinking);
    EXPECT_EQ(boundary.boundaryStartCorners, first);
    // Turned during the first stage: the second starts from the turned box, not the first's turn.
    box.SetEulerAngles({0.0f, 0.0f, 30.0f});
    int frames = 0;
    while (boundary.shrinkGroupIndex == 0 && frames < 100)
    {
        Frames(0.05f);
        ++frames;
    }
    ASSERT_EQ(boundary.shrinkGroupIndex, 1);
    EXPECT_EQ(boundary.boundaryStartCorners, startCorners());
    EXPECT_NE(boundary.boundaryStartCorners[0].x, boundary.boundaryStartCorners[1].x);
}

TEST_F(Boundary, AStageOfWidthOverSevenAndARandomCentreStayInsideTheBox)
{
    BoundaryMgr& boundary = BoundaryMgr::Instance();
    boundary.BuildMatch(2, pointers);
    Load(LevelText({}, "[28, 10]"));
    round = 60.0f;
    Frames(0.1f);
    EXPECT_FLOAT_EQ(boundary.boundaryShrinkDuration, 4.0f);
    const auto& c = boundary.boundaryShrunkCorners;
    EXPECT_GE(std::min(c[0].x, c[2].x), -14.0f - 1e-3f);
    EXPECT_LE(std::max(c[0].x, c[2].x), 14.0f + 1e-3f);
    EXPECT_GE(std::min(c[0].y, c[2].y), -5.0f - 1e-3f);
    EXPECT_LE(std::max(c[0].y, c[2].y), 5.0f + 1e-3f);
}

TEST_F(Boundary, WithoutStagesTheBoxStaysAndThePenaltyUsesItsDefaults)
{
    // A positive shrink time with an empty group: nothing to shrink to, so the box is left alone.
    BoundaryMgr& boundary = BoundaryMgr::Instance();
    boundary.BuildMatch(9, pointers);
    Load(LevelText());
    round = 70.0f;
    Frames(7.0f);
    EXPECT_FALSE(boundary.isShrinking);
    EXPECT_EQ(BoxSize().x, 20.0f);
    EXPECT_EQ(boundary.GetOutOfBoundsDuration(), 1.0f);
    EXPECT_EQ(boundary.GetOutOfBoundsBloodLoss(), 0.1f);
    // Without stages every point is in bounds, however far.
    EXPECT_TRUE(manager->IsInBounds({Fixed::FromInt(1000), Fixed::Zero()}));
}

TEST_F(Boundary, InBoundsFollowsTheShrunkBoxAndAnEdgeIsOutside)
{
    BoundaryMgr& boundary = BoundaryMgr::Instance();
    boundary.BuildMatch(1, pointers);
    Load(LevelText());
    // A box shrunk away from the centre.
    manager->levelBoundary->size = {4.0f, 4.0f};
    manager->levelBoundary->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    struct Case
    {
        float x;
        float y;
        bool in;
    };
    const Case cases[] = {{6, 0, true}, {7.9f, 1.9f, true}, {0, 0, false}, {8, 0, false}, {6, -2, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(manager->IsInBounds(FixedVector2::FromFloat({c.x, c.y})), c.in) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(manager->IsCloseToBoundaryEdge({6.0f, 0.0f}));  // a 4-unit box is all edge
}

TEST_F(Boundary, InBoundsAnswersAsTheWholeInverseTransformForPlainTurnedAndScaledChains)
{
    BoundaryMgr::Instance().BuildMatch(1, pointers);
    Load(LevelText());
    LevelCollider& box = *manager->levelBoundary;
    dm::engine::scene::Transform& transform = box.GetTransform();
    dm::engine::scene::Transform* parent = transform.Parent();
    ASSERT_NE(parent, nullptr);
    box.size = {7.0f, 3.0f};
    box.offset = {0.5f, -0.25f};
    // The rule written out: the point in the box's frame by the whole inverse transform of its chain.
    const auto expected = [&](FixedVector2 point)
    {
        const auto local = transform.InverseTransformPoint({point.x.ToFloat(), point.y.ToFloat(), 0.0f});
        const float x = local.x - box.offset.x;
        const float y = local.y - box.offset.y;
        return -box.size.x / 2.0f < x && x < box.size.x / 2.0f && -box.size.y / 2.0f < y &&
               y < box.size.y / 2.0f;
    };
    struct Setup
    {
        const char* name;
        dm::engine::scene::Vector3 parentPosition;
        dm::engine::scene::Quaternion turn;
        dm::engine::scene::Vector3 parentScale;
    };
    // A turn by a zero of the other sign is no turn, though its bits are not the identity's.
    using dm::engine::scene::Quaternion;
    const Setup setups[] = {
        {"plain, parent moved", {1.25f, -0.75f, 0.0f}, Quaternion::Identity(), {1.0f, 1.0f, 1.0f}},
        {"turned", {0.0f, 0.0f, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 30.0f), {1.0f, 1.0f, 1.0f}},
        {"turned by minus zero", {1.25f, -0.75f, 0.0f}, {0.0f, 0.0f, -0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {"parent scaled", {0.3f, 0.1f, 0.0f}, Quaternion::Identity(), {2.0f, 0.5f, 1.0f}}};
    for (const Setup& setup : setups)
    {
        parent->SetLocalPosition(setup.parentPosition);
        parent->SetLocalScale(setup.parentScale);
        transform.SetLocalPosition({2.5f, 1.0f, 0.0f});
        transform.SetLocalRotation(setup.turn);
        ASSERT_EQ(std::signbit(transform.LocalRotation().z), std::signbit(setup.turn.z)) << setup.name;
        int inside = 0;
        for (int i = -40; i <= 40; ++i)
        {
            for (int j = -20; j <= 20; ++j)
            {
                // Steps of a quarter land points exactly on the box's edges too.
                const FixedVector2 point = FixedVector2::FromFloat({i * 0.25f, j * 0.25f});
                const bool in = manager->IsInBounds(point);
                ASSERT_EQ(in, expected(point)) << setup.name << ": " << i * 0.25f << ", " << j * 0.25f;
                inside += in ? 1 : 0;
            }
        }
        EXPECT_GT(inside, 0) << setup.name;
    }
}

TEST_F(Boundary, AHeroOutsideLosesItsShareEveryIntervalPlusOneStep)
{
    BoundaryMgr& boundary = BoundaryMgr::Instance();
    boundary.BuildMatch(1, pointers);  // first stage: interval 1 s, loss 0.1
    Load(LevelText());
    TestActor hero(7);
    hero.Init();
    hero.HP(Fixed::FromInt(100));
    auto bounds = IGameobjectHelper::AddBComp<OutBoundsMgr>(hero);
    const Fixed step = Fixed::FromFloat(0.06666667f);
    auto stepHero = [&] { bounds->Simulate(step); };

    hero.TS_Position({Fixed::FromInt(30), Fixed::Zero()});
    std::vector<int> hits;
    for (int i = 1; i <= 40; ++i)
    {
        const Fixed before = hero.HP();
        stepHero();
        if (hero.HP() < before)
        {
            hits.push_back(i);
        }
    }
    // 15 steps of 1/15 s (slightly more than 1/15 each) reach the interval; the penalty comes on the next.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], 16);
    EXPECT_EQ(hits[1], 32);
    EXPECT_NEAR(hero.HP().ToFloat(), 80.0f, 1e-4);  // a tenth of 100 twice, the share being a float
    EXPECT_EQ(view.log.front(), "arrow");

    // Back inside before the interval: no damage, and leaving again starts from 0.
    hero.TS_Position({Fixed::Zero(), Fixed::Zero()});
    stepHero();
    EXPECT_FALSE(bounds->isOutOfBounds);
    hero.TS_Position({Fixed::FromInt(30), Fixed::Zero()});
    for (int i = 0; i < 10; ++i)
    {
        stepHero();
    }
    hero.TS_Position({Fixed::Zero(), Fixed::Zero()});
    stepHero();
    EXPECT_NEAR(hero.HP().ToFloat(), 80.0f, 1e-4);
    // A pause: the hero is not checked.
    state = 2;
    hero.TS_Position({Fixed::FromInt(30), Fixed::Zero()});
    stepHero();
    EXPECT_FALSE(bounds->isOutOfBounds);
    hero.Dispose();
}

TEST(BoundaryCorners, EachCornerIsItsOwnTurnAboutTheCentreBitForBit)
{
    using dm::engine::fixmath::FixedVector3;
    struct Case
    {
        FloatVector2 centre;
        float degrees;
        FloatVector2 size;
    };
    const Case cases[] = {{{0.0f, 0.0f}, 0.0f, {40.0f, 30.0f}},
                          {{3.25f, -7.5f}, 37.5f, {22.2f, 13.7f}},
                          {{-11.0f, 4.1f}, -90.0f, {8.0f, 60.0f}},
                          {{0.5f, 0.5f}, 359.9f, {0.3f, 0.1f}},
                          // Unturned, off the fixed grid: the corners still pass through it.
                          {{3.3f, -7.7f}, 0.0f, {22.2f, 13.7f}},
                          {{-0.1f, 12.34f}, -0.0f, {5.55f, 0.7f}},
                          {{1.1f, 2.2f}, 360.0f, {3.3f, 4.4f}},
                          {{1.0e-4f, 3.0e-6f}, 0.0f, {1.0e-4f, 1.0e-6f}}};
    for (const Case& c : cases)
    {
        const auto corners = BoundaryMgr::GetBoxCorners(c.centre, c.degrees, c.size);
        const float w = c.size.x * 0.5f;
        const float h = c.size.y * 0.5f;
        const FloatVector2 unturned[4] = {{c.centre.x - w, c.centre.y - h},
                                          {c.centre.x - w, c.centre.y + h},
                                          {c.centre.x + w, c.centre.y + h},
                                          {c.centre.x + w, c.centre.y - h}};
        for (int i = 0; i < 4; ++i)
        {
            const FixedVector3 r = VectorExt::RotatePointAroundPivot(
                {Fixed::FromFloat(unturned[i].x), Fixed::FromFloat(unturned[i].y), Fixed::Zero()},
                {Fixed::FromFloat(c.centre.x), Fixed::FromFloat(c.centre.y), Fixed::Zero()},
                {Fixed::Zero(), Fixed::Zero(), Fixed::FromFloat(c.degrees)});
            EXPECT_EQ(corners[static_cast<std::size_t>(i)].x, r.x.ToFloat()) << c.degrees << " corner " << i;
            EXPECT_EQ(corners[static_cast<std::size_t>(i)].y, r.y.ToFloat()) << c.degrees << " corner " << i;
        }
    }
}

TEST(LevelBoundaryLine, ThreeCornersChangeNothingAndAHiddenGlowKeepsItsSize)
{
    BattleContext context;
    BattleContextScope scope(context);
    GamePlay::InstallSlot<GamePlay::LevelServices>(context);
    dm::engine::scene::World world;
    auto& line = world.CreateGameObject().AddComponent<LevelBoundaryLine>();
    line.SetLineCorners({{0, 0}, {0, 1}, {1, 1}});
    EXPECT_TRUE(line.linePoints.empty());
    line.SetLineCorners({{-10, -5}, {-10, 5}, {10, 5}, {10, -5}});
    ASSERT_EQ(line.linePoints.size(), 5u);
    EXPECT_FLOAT_EQ(line.linePoints[0].x, -9.67f);
    EXPECT_FLOAT_EQ(line.linePoints[0].y, -4.67f);
    EXPECT_FLOAT_EQ(line.linePoints[0].z, -0.25f);
    EXPECT_FLOAT_EQ(line.linePoints[2].x, 9.67f);
    EXPECT_EQ(line.linePoints[4].x, line.linePoints[0].x);
    line.SetGlowSize({0, 0}, {20, 10});
    EXPECT_EQ(line.glowScale.x, 0.0f);
    line.Flash();
    line.SetGlowSize({1, 2}, {20, 10});
    EXPECT_FLOAT_EQ(line.glowScale.x, 19.67f);
    EXPECT_EQ(line.glowScale.y, 10.0f);
    EXPECT_TRUE(line.isAnimating);
}

}  // namespace
}  // namespace battle_level_test
