/*
 * Checks how the battle camera frames its targets, driving it one simulated frame at a time. Each
 * fixture test gets a fresh bench, adds scene objects as targets, advances frames and reads the
 * focus point, camera position or zoom. A duration of zero takes effect at once, while timed
 * changes need frames whose lengths add up past the duration. The noise test stands apart and
 * samples its function directly.
 */
#include "engine/scene/GameObject.h"

#include "battle/view/camera/Camera3D.h"
#include "battle/world/TimeKeeper.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace battle_view_test
{
namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Vector3;
using GamePlay::Camera3D;
using GamePlay::Camera3DTarget;

class CameraTest : public ::testing::Test
{
protected:
    CameraTest() : camera(*bench.view->Camera())
    {
        // The range is wide enough that the default wish of about 35.58 is not clamped until a
        // test narrows it.
        camera.minimumZoom(10.0f);
        camera.maximumZoom(100.0f);
        camera.screenShakeEnabled = true;
    }
    GameObject& Target(float x, float y)
    {
        // The scene owns the object; the returned reference is good until the object is destroyed
        // there.
        GameObject& go = bench.Services().Scene().CreateGameObject({.name = "Target"});
        go.GetTransform().SetPosition({x, y, 0.0f});
        return go;
    }
    Vector3 Focus() { return camera.focusPoint->GetTransform().Position(); }
    Vector3 At() { return camera.GetTransform().Position(); }

    // Must stay declared before the camera reference, which is bound to an object obtained from
    // the bench during construction.
    ViewBench bench;
    Camera3D& camera;
};

TEST_F(CameraTest, WithNoTargetsItWantsTheDefaultBoxAtTheOrigin)
{
    EXPECT_EQ(camera.FieldOfView(), 16.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 4.0f / 3.0f);
    // The height decides here: half of 10 over the tangent of half of 16 degrees is 5 / 0.1405,
    // about 35.58. The width, 4/3 * 8, matches a height of only 8 and would need about 28.46.
    EXPECT_NEAR(camera.GetZoomDistanceFromBox(camera.Aspect() * 8.0f, 10.0f), 35.58f, 0.01f);
    EXPECT_EQ(camera.WeightedTargetCentroid().x, 0.0f);
    EXPECT_NEAR(camera.CalculateZoomDistance(), 35.58f, 0.01f);
    camera.minimumZoom(40.0f);
    EXPECT_EQ(camera.CalculateZoomDistance(), 40.0f);
    // With the maximum now below the minimum of 40, the maximum wins.
    camera.maximumZoom(30.0f);
    EXPECT_EQ(camera.CalculateZoomDistance(), 30.0f);
}

TEST_F(CameraTest, TheCentreIsTheMiddleOfTheTargetsPulledByTheirInfluence)
{
    camera.AddCameraTarget(&Target(10.0f, 0.0f), 1.0f, 0.0f);
    camera.AddCameraTarget(&Target(-2.0f, 4.0f), 1.0f, 0.0f);
    bench.Frame();
    // The box round both points: x from -2 to 10, y from 0 to 4.
    EXPECT_NEAR(camera.WeightedTargetCentroid().x, 4.0f, 1e-4f);
    EXPECT_NEAR(camera.WeightedTargetCentroid().y, 2.0f, 1e-4f);
    // A target of influence 0 counts where the camera already looks.
    camera.SetCameraTargetInfluence(camera.cameraTargets.front()->Transform.Get(), 0.0f, 0.0f);
    EXPECT_EQ(camera.cameraTargets.front()->Influence, 0.0f);
    const Vector3 f = Focus();
    const Vector3 c = camera.WeightedTargetCentroid();
    // The weightless target is replaced by the focus, so the centre is midway between the focus
    // and the other target: a focus at x = 1 would give (1 - 2) / 2 = -0.5.
    EXPECT_NEAR(c.x, (std::min(f.x, -2.0f) + std::max(f.x, -2.0f)) * 0.5f, 1e-4f);
    EXPECT_NEAR(c.y, (std::min(f.y, 4.0f) + std::max(f.y, 4.0f)) * 0.5f, 1e-4f);
}

TEST_F(CameraTest, AnInfluenceAboveOnePullsAsOneButFramesMore)
{
    GameObject& t = Target(6.0f, 0.0f);
    camera.AddCameraTarget(&t, 1.0f, 0.0f);
    bench.Frame();
    const float centre = camera.WeightedTargetCentroid().x;
    const float zoom = camera.CalculateZoomDistance();
    // No frame runs between the two readings, so the influence alone accounts for the larger zoom
    // distance.
    camera.SetCameraTargetInfluence(&t, 1.5f, 0.0f);
    EXPECT_EQ(camera.WeightedTargetCentroid().x, centre);
    EXPECT_GT(camera.CalculateZoomDistance(), zoom);
}

TEST_F(CameraTest, TheFocusTrailsItsTargetsOnRealTimeAndTheCameraLooksAtIt)
{
    camera.AddCameraTarget(&Target(10.0f, 0.0f), 1.0f, 0.0f);
    bench.Frame(0.1f);
    // Half the way in a tenth of a second at 5 a second.
    EXPECT_NEAR(Focus().x, 5.0f, 1e-3f);
    EXPECT_NEAR(Focus().z, -0.5f, 1e-3f);
    // Each frame closes part of the remaining gap, so the focus nears 10 gradually and is compared
    // with a tolerance.
    for (int i = 0; i < 120; ++i)
    {
        bench.Frame();
    }
    EXPECT_NEAR(Focus().x, 10.0f, 1e-2f);
    const Vector3 forward = camera.GetTransform().Forward();
    const Vector3 toFocus = Focus() - At();
    // Dividing by this length turns the dot product below into a cosine; 0.99 allows about 8
    // degrees between the two directions.
    const float n = std::sqrt(toFocus.x * toFocus.x + toFocus.y * toFocus.y + toFocus.z * toFocus.z);
    // The drift and the zoom's drop move the camera a little off the line it looks along.
    EXPECT_GT((forward.x * toFocus.x + forward.y * toFocus.y + forward.z * toFocus.z) / n, 0.99f);
    // The camera stands below the arena's middle and on the viewer's side of the floor.
    EXPECT_LT(At().y, Focus().y);
    EXPECT_LT(At().z, 0.0f);
}

TEST_F(CameraTest, AShakeLastsThreeTimesItsDurationAndFadesToNothing)
{
    // Without drift the shake is all that moves a settled camera.
    camera.steadicamStrength = 0.0f;
    // Lets the camera come to rest first, so that the position saved next is a fair baseline.
    for (int i = 0; i < 30; ++i)
    {
        bench.Frame();
    }
    const Vector3 still = At();
    camera.Shake(0.4f, 0.4f);
    EXPECT_FLOAT_EQ(camera.shakeDuration, 1.2f);
    float early = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        bench.Frame();
        // Keeps the largest offset of the six frames, since a single frame of shake may lie close
        // to the resting place.
        early = std::max(early, std::abs(At().x - still.x) + std::abs(At().y - still.y));
    }
    EXPECT_GT(early, 0.01f);
    for (int i = 0; i < 70; ++i)
    {
        bench.Frame();
    }
    // The 6 and 70 frames together have to cover the 1.2 seconds.
    EXPECT_GE(camera.shakeTimer, camera.shakeDuration);
    EXPECT_NEAR(At().x, still.x, 1e-4f);
    // Switched off in the options, nothing moves and the timer stands still.
    camera.screenShakeEnabled = false;
    camera.Shake(0.4f, 0.4f);
    bench.Frame();
    // The timer had already passed 1.2, so zero shows that it was set back and that the frame did
    // not advance it.
    EXPECT_EQ(camera.shakeTimer, 0.0f);
    EXPECT_NEAR(At().x, still.x, 1e-4f);
}

TEST_F(CameraTest, AFreezeFrameHoldsTheCameraWhereItIs)
{
    camera.AddCameraTarget(&Target(10.0f, 0.0f), 1.0f, 0.0f);
    bench.Frame();
    // One frame leaves the focus short of x = 10, so it still has a way to go and standing still
    // can only come from the freeze.
    const Vector3 focus = Focus();
    bench.context.Slot<::TimeKeeper>().freezeFrame = true;
    bench.Frame();
    EXPECT_EQ(Focus().x, focus.x);
    bench.context.Slot<::TimeKeeper>().freezeFrame = false;
    bench.Frame();
    EXPECT_GT(Focus().x, focus.x);
}

TEST_F(CameraTest, ADestroyedTargetLeavesTheFraming)
{
    camera.AddCameraTarget(&Target(10.0f, 0.0f), 1.0f, 0.0f);
    GameObject& gone = Target(-10.0f, 6.0f);
    camera.AddCameraTarget(&gone, 1.0f, 0.0f);
    bench.Frame();
    EXPECT_NEAR(camera.WeightedTargetCentroid().x, 0.0f, 1e-3f);
    // The camera is not told of this; it drops the target during the next frame, and the centre
    // moves from the midpoint 0 to the remaining 10.
    bench.Services().Scene().DestroyImmediate(gone);
    bench.Frame();
    ASSERT_EQ(camera.cameraTargets.size(), 1u);
    EXPECT_NEAR(camera.WeightedTargetCentroid().x, 10.0f, 1e-3f);
}

TEST_F(CameraTest, TargetsSlideInAndOutOverTheirDurations)
{
    GameObject& t = Target(8.0f, 0.0f);
    Camera3DTarget* record = camera.AddCameraTarget(&t, 1.0f, 0.5f);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->Transitioning);
    // At 0.1 of 0.5 seconds only a range is checked, so the test does not depend on the shape of
    // the easing.
    bench.Frame(0.1f);
    const float partway = record->CameraPosition.x;
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 8.0f);
    // Brings the total to 0.6 seconds, past the 0.5 of the slide.
    for (int i = 0; i < 5; ++i)
    {
        bench.Frame(0.1f);
    }
    EXPECT_FALSE(record->Transitioning);
    EXPECT_NEAR(record->CameraPosition.x, 8.0f, 1e-4f);

    camera.RemoveCameraTarget(&t, 0.3f);
    ASSERT_EQ(camera.cameraTargets.size(), 1u);
    // A target sliding out stays in the list until its time is up: still there at 0.2 seconds,
    // gone at 0.35.
    bench.Frame(0.1f);
    bench.Frame(0.1f);
    EXPECT_EQ(camera.cameraTargets.size(), 1u);
    bench.Frame(0.15f);
    EXPECT_TRUE(camera.cameraTargets.empty());

    camera.AddCameraTarget(&t, 1.0f, 0.0f);
    camera.RemoveCameraTarget(&t, 0.0f);
    EXPECT_TRUE(camera.cameraTargets.empty());
    // Cleared so that the count below covers the null removal alone.
    bench.log.Clear();
    camera.RemoveCameraTarget(nullptr, 0.3f);
    EXPECT_EQ(LinesWith(bench.log, "tried to remove a transform that's been destroyed"), 1u);
}

TEST_F(CameraTest, AKillZoomTooCloseAlreadyRefusesWeakTargetsUntilTheNextReset)
{
    // Just above the minimum of 10, which leaves the kill zoom almost no room to move in.
    camera.currentZoom = 10.5f;
    camera.ZoomInOnKill(&Target(0.0f, 0.0f));
    EXPECT_TRUE(camera.aboutToZoomInOnKill);
    EXPECT_EQ(camera.AddCameraTarget(&Target(1.0f, 1.0f), 0.5f, 0.0f), nullptr);
    EXPECT_NE(camera.AddCameraTarget(&Target(1.0f, 1.0f), 1.0f, 0.0f), nullptr);
    // Reset lifts the refusal, empties the target list and puts the zoom back at its maximum, so
    // the influence of 0.5 refused above is now accepted.
    camera.Reset();
    EXPECT_FALSE(camera.aboutToZoomInOnKill);
    EXPECT_TRUE(camera.cameraTargets.empty());
    EXPECT_NE(camera.AddCameraTarget(&Target(1.0f, 1.0f), 0.5f, 0.0f), nullptr);
    EXPECT_EQ(camera.currentZoom, camera.maximumZoom());
}

TEST_F(CameraTest, FieldOfViewTweensBackToSixteen)
{
    camera.LerpFOVTo(30.0f, 0.5f);
    bench.Frame(0.25f);
    const float mid = camera.gameCamera->fieldOfView;
    EXPECT_GT(mid, 16.0f);
    EXPECT_LT(mid, 30.0f);
    // The tween has now run 0.55 seconds, past its 0.5, and must rest exactly on 30.
    bench.Frame(0.3f);
    EXPECT_FLOAT_EQ(camera.gameCamera->fieldOfView, 30.0f);
    camera.ResetFOV(0.0f);
    EXPECT_FLOAT_EQ(camera.gameCamera->fieldOfView, Camera3D::kDefaultFieldOfView);
}

TEST(CameraNoise, StaysWithinZeroAndOneAndChangesSmoothly)
{
    float previous = GamePlay::PerlinNoise(0.0f, 0.0f);
    // Starting at the opposite ends lets the samples pull both bounds inwards to the values really
    // seen.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 1; i < 2000; ++i)
    {
        const float v = GamePlay::PerlinNoise(static_cast<float>(i) * 0.01f, 0.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Samples lie 0.01 apart, so this limits the slope to 5 per unit.
        EXPECT_LT(std::abs(v - previous), 0.05f);
        previous = v;
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // Rules out a constant result, which would pass all the other checks.
    EXPECT_GT(hi - lo, 0.2f);
}

}  // namespace
}  // namespace battle_view_test
