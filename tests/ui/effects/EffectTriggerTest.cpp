/*
 * Checks when effect triggers fire: on enable, on a named event, after a wait or at an interval.
 * Counting records the frame number of each trigger, and the fixture's Frame() advances that
 * number by hand, so a test can state the exact frame. Make() configures a trigger while its
 * object is still inactive. Events go through the static EventManager, which is shared by the
 * tests, so two of them also check that no registration is left behind.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/events/EventManager.h"

#include "ui/effects/EffectTrigger.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui_effects_test
{
namespace
{

using dm::engine::platform::LogType;
using dm::engine::scene::GameObject;
using dm::engine::scene::World;

// A trigger that counts, with the frame of each trigger.
class Counting : public Framework::EffectTrigger
{
public:
    std::vector<std::int64_t> frames;
    void DoTrigger() override
    {
        EffectTrigger::DoTrigger();
        frames.push_back(GetWorld().Time().frameCount);
    }
};

class Triggers : public ::testing::Test
{
protected:
    void Frame(float dt = 0.1f)
    {
        auto& time = world.MutableTime();
        // The number goes up before the updates run, so the first Frame() of a test is frame 1.
        ++time.frameCount;
        time.deltaTime = dt;
        world.RunStarts();
        world.RunUpdate();
        world.FlushDestroyed();
    }
    Counting& Make(bool active, const std::function<void(Counting&)>& setUp)
    {
        // Created inactive so that setUp can fill in the fields first; the enable in SetActive()
        // then finds the event name and the waits already set.
        GameObject& go = world.CreateGameObject({.name = "Fx", .active = false});
        auto& trigger = go.AddComponent<Counting>();
        setUp(trigger);
        go.SetActive(active);
        return trigger;
    }
    World world;
};

TEST_F(Triggers, AnEnableTriggersTheNextFrameAndAnEventAtOnce)
{
    Frame();
    auto& t = Make(true,
                   [](Counting& c)
                   {
                       c.onEnableTrigger = true;
                       c.eventName = "FxTestGo";
                   });
    // Enabled during frame 1, the trigger has only been scheduled; it fires in frame 2.
    EXPECT_TRUE(t.frames.empty());
    Frame();
    EXPECT_EQ(t.frames, (std::vector<std::int64_t>{2}));
    EventManager<>::Send("FxTestGo");
    EXPECT_EQ(t.frames.size(), 2u);  // no wait for an event
    // A new name and a new enable: only the new name is listened to.
    t.GetGameObject().SetActive(false);
    // The name is changed while the object is inactive, and the next enable registers the new one.
    t.eventName = "FxTestOther";
    t.onEnableTrigger = false;
    t.GetGameObject().SetActive(true);
    EventManager<>::Send("FxTestGo");
    EXPECT_EQ(t.frames.size(), 2u);
    EventManager<>::Send("FxTestOther");
    EXPECT_EQ(t.frames.size(), 3u);
    // Disabled, the base kind listens to nothing.
    t.GetGameObject().SetActive(false);
    EventManager<>::Send("FxTestOther");
    EXPECT_EQ(t.frames.size(), 3u);
    EXPECT_FALSE(EventManager<>::HasRegister("FxTestOther"));
}

TEST_F(Triggers, ATweenTriggerKeepsListeningWhileHiddenAndADelayedEventPlaysAtTheNextEnable)
{
    GameObject& go = world.CreateGameObject({.name = "Banner", .active = false});
    auto& tween = go.AddComponent<Framework::TweenAnimation>();
    tween.duration = 1.0f;
    auto& trigger = go.AddComponent<Framework::TweenTrigger>();
    trigger.eventName = "FxTestLater";
    trigger.eventDelayTrigger = true;
    trigger.waitForFrames = 0;
    go.SetActive(true);
    go.SetActive(false);
    EventManager<>::Send("FxTestLater");
    // A negative elapsed time marks a tween that has not been played. Showing the object did not
    // start it either, as only the event is set to trigger it.
    EXPECT_LT(tween.elapsed, 0.0f);  // not played while hidden
    EXPECT_TRUE(trigger.m_onEnableTriggerFromEvent);
    go.SetActive(true);
    EXPECT_FLOAT_EQ(tween.elapsed, 0.0f);  // played at the enable, without a wait
    EXPECT_FALSE(trigger.m_onEnableTriggerFromEvent);
    go.SetActive(false);
    world.Destroy(go);
    // Destroy() alone is not enough: the object goes at the flush, and its registration has to go
    // with it, or the manager would keep a handler for a destroyed trigger.
    world.FlushDestroyed();
    EXPECT_FALSE(EventManager<>::HasRegister("FxTestLater"));
}

TEST_F(Triggers, TheWaitAndTheIntervalCountFramesAndGameSeconds)
{
    Frame();
    auto& waited = Make(true,
                        [](Counting& c)
                        {
                            c.onEnableTrigger = true;
                            c.waitForFrames = 2;
                            // At 0.1 per frame, 0.25 needs three frames to run out: 0.15 and 0.05
                            // are left after the first two.
                            c.waitForSeconds = 0.25f;
                        });
    auto& every = Make(true, [](Counting& c) { c.intervalTrigger = 2.0f; });
    // Fifty frames of 0.1 are five seconds, enough for two intervals of 2 s.
    for (int i = 0; i < 50; ++i)
    {
        Frame(0.1f);
    }
    // Enabled in frame 1: two frames' wait, then 0.25 s counted down in frames 3 to 5, so frame 6.
    EXPECT_EQ(waited.frames, (std::vector<std::int64_t>{6}));
    ASSERT_GE(every.frames.size(), 2u);
    // The trigger was enabled in frame 1, hence the minus 1. The tolerance of 0.15 allows one
    // frame of slack, since adding up 0.1 is not exact.
    EXPECT_NEAR(static_cast<double>(every.frames[0] - 1) * 0.1, 2.0, 0.15);  // at or just after 2 s
    EXPECT_NEAR(static_cast<double>(every.frames[1] - every.frames[0]) * 0.1, 2.0, 0.15);
}

TEST_F(Triggers, TriggerActivatesItsObjectAndWaitsOnlyWhenItIsShown)
{
    Frame();
    auto& t = Make(false, [](Counting& c) { c.onEnableTrigger = true; });
    t.Trigger();
    EXPECT_TRUE(t.GetGameObject().ActiveSelf());
    Frame();
    EXPECT_EQ(t.frames.size(), 2u);  // once through the enable, once through its own wait

    GameObject& parent = world.CreateGameObject({.name = "Hidden", .active = false});
    auto& child = Make(false, [](Counting&) {});
    child.GetTransform().SetParent(&parent.GetTransform());
    // The child becomes active itself, but its parent is hidden, so it is not shown and no wait
    // begins: the next frame brings no trigger.
    child.Trigger();
    EXPECT_TRUE(child.GetGameObject().ActiveSelf());
    Frame();
    EXPECT_TRUE(child.frames.empty());
}

TEST_F(Triggers, TheKindsReplayTheirAnimatorTweensAndEmitter)
{
    dm::tests::LogCapture log;
    // The animator trigger sits on an object without an Animator and logs that when the object is
    // enabled.
    log.Expect(LogType::Log, "is Null!");
    GameObject& go = world.CreateGameObject({.name = "Flourish", .active = false});
    auto& animator = go.AddComponent<Framework::AnimatorTrigger>();
    EXPECT_EQ(animator.m_animator.Get(), nullptr);
    auto& tween = go.AddComponent<Framework::TweenAnimation>();
    tween.from = {0.5f, 0.5f, 0.5f};
    tween.to = {1.0f, 1.0f, 1.0f};
    tween.duration = 0.2f;
    auto& tweens = go.AddComponent<Framework::TweenTrigger>();
    tweens.waitForFrames = 0;
    tweens.onEnableTrigger = true;
    tweens.rewindOnDisable = true;
    go.SetActive(true);
    EXPECT_TRUE(log.Contains(LogType::Log, "Animator of Flourish is Null!"));
    animator.DoTrigger();  // nothing to replay: no crash
    // No frame wait: the tween restarts at the enable, then grows over its duration.
    EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 0.5f);
    Frame(0.1f);
    // Halfway through its 0.2 s the tween is halfway from 0.5 to 1: 0.5 + 0.5 * 0.5 is 0.75.
    EXPECT_NEAR(go.GetTransform().LocalScale().x, 0.75f, 1e-4f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 1.0f);
    go.SetActive(false);
    EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 0.5f);  // rewound
}

}  // namespace
}  // namespace ui_effects_test
