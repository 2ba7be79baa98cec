#include "engine/scene/GameObject.h"

#include "battle/view/entity/ProjectileAppear.h"
#include "battle/view/scene/BattleViewInstall.h"
#include "battle/world/FrameTickControl.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WorldFixture.h"

namespace battle_view_test
{
namespace
{

using dm::engine::fixmath::FixedVector2;
using GamePlay::Appearance;

// A battle world of one hero on a virtual clock with its views, stepped by the engine loop: logic steps
// of 1/15 s, rendered frames of `frameStep` seconds.
struct WorldBench : battle_world_test::WorldHarness
{
    explicit WorldBench(double frameStep)
    {
        log.SilenceAll();
        clock.SetFrameStep(frameStep);
        LoadCharacters();
        Join(kLocal);
        GamePlay::InstallBattleView(context, TestArt());
    }
    GamePlay::World::GameWorld* World() { return world(); }

    dm::tests::LogCapture log;
};

// A walker at 3 units a step (45 a second) with a view of its own.
struct Walk
{
    explicit Walk(WorldBench& bench)
    {
        bench.Begin();
        entity.appearPath = "ProjectileAppear";
        entity.speed = Fixed::FromInt(45);
        entity.Init();
    }
    ~Walk() { entity.Dispose(); }

    Appearance& View() { return *entity.Appearance<Appearance>(); }
    float DrawnX() { return View().mTransform()->Position().x; }

    WalkingEntity entity;
};

TEST(EntityView, FollowsFifteenHertzStepsAtSixtyHertzInEvenQuartersAndNeverAhead)
{
    WorldBench bench(1.0 / 60.0);
    Walk walk(bench);
    std::vector<float> stepX = {walk.entity.position().x};
    std::int32_t lastFrame = bench.World()->frame();
    float lastDrawn = walk.DrawnX();
    int inBetween = 0;
    for (int i = 0; i < 48; ++i)
    {
        bench.Frame();
        const std::int32_t frame = bench.World()->frame();
        if (frame != lastFrame)
        {
            stepX.push_back(walk.entity.position().x);
            lastFrame = frame;
        }
        const float drawn = walk.DrawnX();
        if (stepX.size() >= 3)
        {
            const float older = stepX[stepX.size() - 2];
            const float newer = stepX.back();
            SCOPED_TRACE(i);
            // Four frames a step, each a quarter of the 3 units a step walks; never past the newest step
            // nor short of the one before.
            EXPECT_NEAR(drawn - lastDrawn, 0.75f, 1e-3f);
            EXPECT_LE(drawn, newer + 1e-4f);
            EXPECT_GE(drawn, older - 1e-4f);
            inBetween += drawn > older + 1e-3f && drawn < newer - 1e-3f ? 1 : 0;
        }
        lastDrawn = drawn;
    }
    EXPECT_GE(stepX.size(), 12u);
    EXPECT_GT(inBetween, 20);
}

TEST(EntityView, TeleportWithForceTransformDrawsNoMotionAcrossTheJump)
{
    WorldBench bench(1.0 / 60.0);
    Walk walk(bench);
    for (int i = 0; i < 10; ++i)
    {
        bench.Frame();
    }
    walk.entity.speed = Fixed::Zero();
    walk.entity.TS_Position({Fixed::FromInt(100), Fixed::FromInt(-40)});
    walk.entity.mAppear()->ForceTransform();
    for (int i = 0; i < 8; ++i)
    {
        bench.Frame();
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(walk.DrawnX(), 100.0f);
        EXPECT_FLOAT_EQ(walk.View().mTransform()->Position().y, -40.0f);
    }
}

TEST(EntityView, TheBlendFactorIsClampedToTheTwoStoredPoses)
{
    WorldBench bench(1.0 / 15.0);
    Walk walk(bench);
    bench.Frame();
    bench.Frame();
    Appearance& view = walk.View();
    const float older = view.m_Transforms[static_cast<std::size_t>(view.TransformIndex())].position.x;
    const float newer = view.m_Transforms[static_cast<std::size_t>(view.m_Index)].position.x;
    ASSERT_GT(newer - older, 1.0f);
    struct Case
    {
        float factor;
        float share;
    };
    for (const Case c :
         {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{1.7f, 1.0f}})
    {
        SCOPED_TRACE(c.factor);
        bench.World()->frameTickControl->m_interpolationFactor(c.factor);
        view.OnUpdate(Fixed::FromRatio(1, 60));
        EXPECT_NEAR(walk.DrawnX(), older + (newer - older) * c.share, 1e-4f);
    }
}

TEST(EntityView, KeepsOnlyTheLastTwoStepsWithTheirHeightsSnappedBelowTheEntity)
{
    ViewBench bench;
    WalkingEntity entity;
    entity.appearPath = "ProjectileAppear";
    entity.Init();
    Appearance& view = *entity.Appearance<Appearance>();
    entity.position({1.0f, 2.0f, 0.0f});
    entity.SetHight(Fixed::FromInt(-2));
    view.ForceTransform();
    EXPECT_EQ(view.m_Index, 0);
    EXPECT_EQ(view.TransformIndex(), 1);
    // Snapshots and snaps stand a quarter unit toward the viewer.
    EXPECT_FLOAT_EQ(view.m_Transforms[0].position.z, -0.25f);
    EXPECT_FLOAT_EQ(view.m_Transforms[1].position.z, -0.25f);
    EXPECT_FLOAT_EQ(view.mTransform()->Position().z, -0.25f);
    std::vector<std::int32_t> newest;
    for (int step = 1; step <= 3; ++step)
    {
        entity.position({static_cast<float>(step * 10), 2.0f, 0.0f});
        entity.SetHight(Fixed::FromInt(-step));
        view.OnLateSimulate(Fixed::FromRatio(1, 15));
        newest.push_back(view.m_Index);
    }
    EXPECT_EQ(newest, (std::vector<std::int32_t>{1, 0, 1}));
    // Steps 2 and 3 are kept; step 1 is gone.
    EXPECT_FLOAT_EQ(view.m_Transforms[static_cast<std::size_t>(view.m_Index)].position.x, 30.0f);
    EXPECT_FLOAT_EQ(view.m_Transforms[static_cast<std::size_t>(view.TransformIndex())].position.x, 20.0f);
    EXPECT_EQ(view.m_Hights[static_cast<std::size_t>(view.m_Index)], Fixed::FromInt(-3));
    EXPECT_EQ(view.m_Hights[static_cast<std::size_t>(view.TransformIndex())], Fixed::FromInt(-2));
    entity.Dispose();
    EXPECT_EQ(entity.mAppear(), nullptr);
}

TEST(EntityView, LoadsModelsThroughThePoolAndStandsInForMissingOnes)
{
    ViewBench bench;
    WalkingEntity entity;
    entity.appearPath = "ProjectileAppear";
    entity.Init();
    auto& view = *entity.Appearance<GamePlay::ProjectileAppear>();
    // Without a model every joint is the view itself, and a model's height goes nowhere.
    EXPECT_EQ(view.GetJoint(GamePlay::JointDefine::Hud), view.mTransform());
    EXPECT_EQ(view.GetJoint(GamePlay::JointDefine::RightWeapon), view.mTransform());

    view.LoadModel("Models/Glob", true);
    ASSERT_NE(view.model, nullptr);
    auto* glob = view.modelTransf.Get();
    EXPECT_EQ(glob->GetTransform().Parent(), view.mTransform());
    EXPECT_EQ(view.GetJoint(GamePlay::JointDefine::Hud), &glob->GetTransform());
    entity.SetHight(Fixed::FromInt(-3));
    view.ForceTransform();
    EXPECT_FLOAT_EQ(glob->GetTransform().LocalPosition().z, -3.0f);

    // An empty path keeps the model, back at the view's origin.
    glob->GetTransform().SetLocalPosition({1.0f, 1.0f, 1.0f});
    view.LoadModel("", true);
    EXPECT_EQ(view.modelTransf.Get(), glob);
    EXPECT_EQ(glob->GetTransform().LocalPosition().x, 0.0f);

    // A new path gives the old model back to its pool first.
    view.LoadModel("Models/Disc", true);
    EXPECT_EQ(bench.Services().IdleCount("Glob"), 1u);
    EXPECT_NE(view.modelTransf.Get(), glob);

    // A missing template: the plain placeholder, and one warning naming it however often it is asked.
    bench.log.Clear();
    view.LoadModel("Models/Unicorn", true);
    view.LoadModel("Models/Unicorn", true);
    ASSERT_NE(view.model, nullptr);
    EXPECT_EQ(view.model->GetGameObject().Name(), "Placeholder");
    EXPECT_EQ(LinesWith(bench.log, "\"Models/Unicorn\""), 1u);
    entity.Dispose();
}

}  // namespace
}  // namespace battle_view_test
