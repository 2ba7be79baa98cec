/*
 * Steps animators through a small state machine and checks which state they reach, which events
 * they report and how much time has passed. JSON is parsed into a controller, the controller is
 * given to an Animator, and parameters set between steps decide which transition the next step
 * takes. One test lets the world drive the update instead; others cover the parser's refusals and
 * the simpler clip player with its queue.
 */
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{

using dm::engine::render::Animation;
using dm::engine::render::Animator;
using dm::engine::render::AnimatorController;

// Returns null when the text is refused. The check is EXPECT_TRUE because GoogleTest's fatal
// ASSERT macros need a function that returns void.
std::shared_ptr<const AnimatorController> Controller(const char* text)
{
    std::string error;
    auto c = AnimatorController::Parse(nlohmann::json::parse(text), "test.controller", error);
    EXPECT_TRUE(c.has_value()) << error;
    return c ? std::make_shared<const AnimatorController>(std::move(*c)) : nullptr;
}

// The first transition names no "from" state; the tests fire it from Run. With no "default" given,
// the machine starts in Idle, the first state listed.
const char* kHero = R"({"name": "Hero",
  "parameters": [{"name": "MoveSpeed", "type": "float"}, {"name": "Level", "type": "int", "default": 2},
                 {"name": "IsFrozen", "type": "bool"}, {"name": "Die", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 0.5,
             "events": [{"time": 0.1, "function": "Footstep"}, {"time": 0.35, "function": "Footstep", "int": 7}]},
            {"name": "Die", "length": 0.4, "loop": false}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "speed": 2}, {"name": "Dead", "clip": "Die"},
             {"name": "Gone"}],
  "transitions": [{"to": "Dead", "conditions": [{"trigger": "Die"}]},
                  {"from": "Dead", "to": "Gone", "exitTime": 1},
                  {"from": "Idle", "to": "Run", "conditions": [{"parameter": "MoveSpeed", "greater": 0.5},
                                                               {"parameter": "IsFrozen", "is": false}]},
                  {"from": "Run", "to": "Idle", "conditions": [{"parameter": "MoveSpeed", "less": 0.5}]}]})";

// Must sit on the Animator's own object to hear its events. Names are copied into strings, so the
// record outlives the string_view.
struct Steps : dm::engine::scene::Component, dm::engine::render::IAnimationEventReceiver
{
    std::vector<std::pair<std::string, int>> heard;
    void OnAnimationEvent(std::string_view f, std::int32_t i) override { heard.emplace_back(f, i); }
};

TEST(Animator, ParametersAreTypedAndNamesItLacksAreIgnored)
{
    dm::engine::scene::World world;
    auto& a = world.CreateGameObject().AddComponent<Animator>();
    // Without a controller there is no parameter to write, and the value is not held back for
    // later: MoveSpeed still reads 0 after SetController.
    a.SetFloat("MoveSpeed", 1.0f);
    EXPECT_EQ(a.GetFloat("MoveSpeed"), 0.0f);
    a.SetController(Controller(kHero));
    EXPECT_EQ(a.GetInteger("Level"), 2);
    EXPECT_EQ(a.CurrentState(), "Idle");
    a.SetInteger("MoveSpeed", 3);
    a.SetFloat("Level", 9.0f);
    a.SetFloat("Nothing", 1.0f);
    EXPECT_EQ(a.GetFloat("MoveSpeed"), 0.0f);
    EXPECT_EQ(a.GetInteger("Level"), 2);
    ASSERT_EQ(a.parameters().size(), 4u);
    EXPECT_EQ(static_cast<int>(a.parameters()[3].type), 9);
}

TEST(Animator, TransitionsFollowConditionsTriggersAndExitTimes)
{
    dm::engine::scene::World world;
    auto& go = world.CreateGameObject();
    auto& a = go.AddComponent<Animator>();
    auto& steps = go.AddComponent<Steps>();
    a.SetController(Controller(kHero));
    // Both conditions of Idle to Run must hold: 1.0 is above 0.5, but IsFrozen blocks the move
    // until it is cleared.
    a.SetBool("IsFrozen", true);
    a.SetFloat("MoveSpeed", 1.0f);
    a.Step(0.1f);
    EXPECT_EQ(a.CurrentState(), "Idle");
    a.SetBool("IsFrozen", false);
    a.Step(0.01f);
    EXPECT_EQ(a.CurrentState(), "Run");
    // The run plays at twice its speed: 0.2 s of it heard one footstep.
    a.Step(0.1f);
    ASSERT_EQ(steps.heard.size(), 1u);
    EXPECT_EQ(steps.heard[0], (std::pair<std::string, int>{"Footstep", 0}));
    // Another 0.6 s of clip takes the run from about 0.2 to 0.8 s. It passes the event at 0.35,
    // wraps at 0.5 and passes the one at 0.1 again, which makes three.
    a.Step(0.3f);
    ASSERT_EQ(steps.heard.size(), 3u);
    EXPECT_EQ(steps.heard[1].second, 7);
    // A trigger is taken by the transition it fires.
    a.SetTrigger("Die");
    a.Step(0.01f);
    EXPECT_EQ(a.CurrentState(), "Dead");
    EXPECT_FALSE(a.GetTrigger("Die"));
    // An exitTime of 1 means one full length of the 0.4 s clip: 0.2 s is too early, and 0.25 s
    // more makes 0.45 s.
    a.Step(0.2f);
    EXPECT_EQ(a.CurrentState(), "Dead");
    a.Step(0.25f);
    EXPECT_EQ(a.CurrentState(), "Gone");
    // A trigger reset before a step fires nothing.
    a.Play("Idle");
    a.SetTrigger("Die");
    a.ResetTrigger("Die");
    // Holds the Idle to Run condition false, so a leftover trigger is all that could move the
    // state.
    a.SetFloat("MoveSpeed", 0.0f);
    a.Step(0.1f);
    EXPECT_EQ(a.CurrentState(), "Idle");
    // Speed 0 (paused) stands still.
    a.speed = 0.0f;
    a.SetFloat("MoveSpeed", 1.0f);
    a.Step(1.0f);
    EXPECT_EQ(a.StateTime(), 0.0f);
}

TEST(Animator, UnscaledAnimatorsPlayOnAtTimeScaleZero)
{
    dm::engine::scene::World world;
    auto& go = world.CreateGameObject();
    auto& scaled = go.AddComponent<Animator>();
    auto& real = world.CreateGameObject().AddComponent<Animator>();
    scaled.SetController(Controller(kHero));
    real.SetController(Controller(kHero));
    real.updateMode = dm::engine::render::AnimatorUpdateMode::UnscaledTime;
    world.MutableTime().deltaTime = 0.0f;
    world.MutableTime().unscaledDeltaTime = 0.25f;
    world.RunStarts();
    world.RunUpdate();
    EXPECT_EQ(scaled.StateTime(), 0.0f);
    EXPECT_FLOAT_EQ(real.StateTime(), 0.25f);
}

TEST(AnimatorController, RefusesAControllerOfAnotherShapeNamingTheEntry)
{
    struct Case
    {
        const char* json;
        const char* fault;
    };
    // All these texts are valid JSON, so each refusal comes from the controller's shape.
    // Transitions have no name, so the error gives their index instead.
    const Case cases[] = {
        {R"({"parameters": [{"name": "A", "type": "colour"}]})", "parameters/A: unknown type"},
        {R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "bool"}]})", "named twice"},
        {R"({"clips": [{"name": "Run", "length": -1}]})", "clips/Run: a negative length"},
        {R"({"states": [{"name": "Run", "clip": "Sprint"}]})", "no clip \"Sprint\""},
        {R"({"states": [{"name": "Run"}], "transitions": [{"to": "Walk"}]})", "transitions/0"},
        {R"({"states": [{"name": "Run"}], "transitions": [{"to": "Run", "conditions": [{"trigger": "Go"}]}]})",
         "no parameter \"Go\""},
        {R"({"states": [{"name": "Run"}], "default": "Walk"})", "default: no state"},
        {R"({"clips": [{"name": 5}]})", "clips"},
        {R"([1, 2])", "a JSON object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(nlohmann::json::parse(c.json), "bad.controller", error));
        EXPECT_NE(error.find("bad.controller"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(Animation, PlaysQueuedClipsWhenTheCurrentOneEnds)
{
    dm::engine::scene::World world;
    auto& a = world.CreateGameObject().AddComponent<Animation>();
    a.clips = {{"Spawn", 0.5f, false, {}}, {"Idle", 1.0f, true, {}}};
    EXPECT_FALSE(a.Play("Wave"));
    // Nothing is playing, so the queued clip starts at once; Idle then has to wait. Spawn lasts
    // 0.5 s: it is still playing at 0.4 and over at 0.6. Idle loops, so 5 s does not end it.
    a.PlayQueued("Spawn");
    EXPECT_TRUE(a.IsPlaying("Spawn"));
    a.PlayQueued("Idle");
    a.Step(0.4f);
    EXPECT_TRUE(a.IsPlaying("Spawn"));
    a.Step(0.2f);
    EXPECT_TRUE(a.IsPlaying("Idle"));
    a.Step(5.0f);
    EXPECT_TRUE(a.IsPlaying("Idle"));
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
}

}  // namespace
