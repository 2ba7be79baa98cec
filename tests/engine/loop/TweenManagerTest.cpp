/*
 * Steps TweenManager by hand with explicit scaled and unscaled deltas and checks the values it
 * writes through the setters. Tweens are reached by id or by the address of their target, and
 * completion callbacks count how often they ran. The tests cover delays, killing and completing,
 * unscaled time, changes made from inside a callback, and seeded shakes.
 */
#include "engine/loop/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace dm::engine::loop
{
namespace
{

struct Target
{
    float value = 0.0f;
    scene::Vector3 position{};
    scene::Color color{};
    int completions = 0;
};

// Replaces any target and onComplete given in def. The address of t is the key for KillAll and
// CompleteAll, and the lambdas refer to t, so it must outlive the tween.
TweenId TweenValue(TweenManager& tweens, Target& t, float end, TweenDef def = {})
{
    def.target = &t;
    def.onComplete = [&t] { ++t.completions; };
    return tweens.To([&t] { return t.value; }, [&t](float v) { t.value = v; }, end, def);
}

TEST(TweenManager, MovesFromTheValueAtItsStartToTheEndAfterTheDelay)
{
    TweenManager tweens;
    Target t;
    TweenValue(tweens, t, 10.0f, {.duration = 1.0f, .delay = 0.5f, .ease = Ease::Linear});
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(t.value, 0.0f);
    t.value = 2.0f;               // read when the delay is over
    tweens.Update(0.25f, 0.25f);  // 0.5: starts
    EXPECT_EQ(t.value, 2.0f);
    tweens.Update(0.5f, 0.5f);
    // The start value is the 2 written during the delay, not the 0 from creation: 2 + (10 - 2) *
    // 0.5 = 6.
    EXPECT_FLOAT_EQ(t.value, 6.0f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(t.value, 10.0f);  // exactly the end
    EXPECT_EQ(t.completions, 1);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST(TweenManager, KilledWithOrWithoutCompleting)
{
    struct Case
    {
        bool byTarget;
        bool complete;
        float expectedValue;
        int expectedCompletions;
    };
    // The kill comes a quarter of the way through a linear second, so the value is 10 * 0.25 =
    // 2.5. Asking for completion moves it to 10 and runs the callback once.
    for (const Case& c : {Case{false, false, 2.5f, 0}, Case{false, true, 10.0f, 1},
                          Case{true, false, 2.5f, 0}, Case{true, true, 10.0f, 1}})
    {
        TweenManager tweens;
        Target t;
        Target other;
        TweenId id = TweenValue(tweens, t, 10.0f, {.duration = 1.0f, .ease = Ease::Linear});
        TweenId otherId = TweenValue(tweens, other, 5.0f, {.duration = 1.0f, .ease = Ease::Linear});
        tweens.Update(0.25f, 0.25f);
        if (c.byTarget)
        {
            // The answer is the number of tweens hit. It is 1 because the second tween has another
            // target.
            EXPECT_EQ(tweens.KillAll(&t, c.complete), 1u);
        }
        else
        {
            tweens.Kill(id, c.complete);
        }
        EXPECT_FLOAT_EQ(t.value, c.expectedValue);
        EXPECT_EQ(t.completions, c.expectedCompletions);
        EXPECT_FALSE(tweens.IsActive(id));
        // A full second more takes the surviving tween past its end, while the killed one would
        // show up here if it still wrote.
        tweens.Update(1.0f, 1.0f);
        EXPECT_FLOAT_EQ(t.value, c.expectedValue);  // a dead tween writes nothing more
        EXPECT_EQ(other.value, 5.0f);               // the other target went on
        EXPECT_FALSE(tweens.IsActive(otherId));
        tweens.Kill(id, true);  // stale: nothing happens
        EXPECT_EQ(t.completions, c.expectedCompletions);
    }
}

TEST(TweenManager, CompletingATweenStillInItsDelayJumpsToTheEnd)
{
    TweenManager tweens;
    Target t;
    t.value = 1.0f;
    TweenValue(tweens, t, 4.0f, {.delay = 10.0f});
    // Completing does not wait for the delay of 10 s. The end value is written and the callback
    // runs at once.
    EXPECT_EQ(tweens.CompleteAll(&t), 1u);
    EXPECT_EQ(t.value, 4.0f);
    EXPECT_EQ(t.completions, 1);
}

TEST(TweenManager, UnscaledTweensAndDelayedCallsGoOnAtTimeScaleZero)
{
    TweenManager tweens;
    int scaledCalls = 0;
    int realCalls = 0;
    tweens.DelayedCall(1.0f, [&] { ++scaledCalls; });
    // The last argument puts this call on unscaled time. The call above it counts scaled time and
    // so never comes due here.
    tweens.DelayedCall(
        1.0f, [&] { ++realCalls; }, true);
    Target t;
    tweens.To([&t] { return t.position; }, [&t](scene::Vector3 p) { t.position = p; },
              scene::Vector3{3, 0, 0}, {.duration = 1.0f, .unscaled = true});
    // Ten updates add up to 1.25 s unscaled, past the 1 s duration, and to 0 s scaled.
    for (int i = 0; i < 10; ++i)
    {
        tweens.Update(0.0f, 0.125f);  // time scale 0
    }
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(t.position, (scene::Vector3{3, 0, 0}));
}

TEST(TweenManager, OnCompleteMayKillOtherTweensAndStartNewOnes)
{
    TweenManager tweens;
    Target b;
    int later = 0;
    // The callback changes the set of tweens while Update is working through it, so the manager
    // must cope with both removal and addition at that point.
    tweens.DelayedCall(0.1f,
                       [&]
                       {
                           tweens.KillAll(&b);
                           tweens.DelayedCall(0.0f, [&] { ++later; });
                       });
    TweenValue(tweens, b, 1.0f);
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(later, 0);  // begun during the update: runs next update
    EXPECT_LT(b.value, 1.0f);
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(later, 1);
    // KillAll without a second argument does not complete the tween, so its callback never runs.
    EXPECT_EQ(b.completions, 0);
}

TEST(TweenManager, ShakeStaysWithinStrengthIsRepeatableAndReturnsHome)
{
    // Each run has a fresh manager, so the seed alone decides the track. The 40 frames last about
    // 0.67 s and go past the 0.5 s shake, which makes the last entry the position after it ended.
    auto run = [](std::uint32_t seed)
    {
        TweenManager tweens(seed);
        scene::Vector3 p{5, 5, 0};
        std::vector<scene::Vector3> track;
        tweens.ShakePosition([&p] { return p; }, [&p](scene::Vector3 v) { p = v; },
                             {.duration = 0.5f, .strength = {1.0f, 2.0f, 0.0f}, .vibrato = 20});
        for (int i = 0; i < 40; ++i)
        {
            tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
            track.push_back(p);
        }
        return track;
    };
    std::vector<scene::Vector3> track = run(7);
    bool moved = false;
    for (const scene::Vector3& v : track)
    {
        // Strength limits each axis on its own, measured from the starting point (5, 5). The small
        // extra allows for float rounding.
        EXPECT_LE(std::abs(v.x - 5.0f), 1.0f + 1e-5f);
        EXPECT_LE(std::abs(v.y - 5.0f), 2.0f + 1e-5f);
        EXPECT_EQ(v.z, 0.0f);
        moved = moved || !(v == scene::Vector3{5, 5, 0});
    }
    EXPECT_TRUE(moved);
    // The comparison is exact: the shake must put the starting value back, not just come close to
    // it.
    EXPECT_EQ(track.back(), (scene::Vector3{5, 5, 0}));
    EXPECT_EQ(run(7), track);
    EXPECT_NE(run(8), track);
}

TEST(TweenManager, AShakeShorterThanOneVibrationStillGoesOutAndBack)
{
    TweenManager tweens(3);
    scene::Vector3 p{};
    tweens.ShakePosition([&p] { return p; }, [&p](scene::Vector3 v) { p = v; },
                         {.duration = 0.1f, .strength = {1.0f, 1.0f, 0.0f}, .vibrato = 2});
    float furthest = 0.0f;
    // Eight frames last about 0.13 s, longer than the 0.1 s shake. The largest offset is kept
    // along the way because the final position is home again.
    for (int i = 0; i < 8; ++i)
    {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        furthest = std::max(furthest, std::abs(p.x) + std::abs(p.y));
    }
    EXPECT_GT(furthest, 0.5f);
    EXPECT_EQ(p, scene::Vector3{});
}

}  // namespace
}  // namespace dm::engine::loop
