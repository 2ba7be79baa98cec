#include "battle/ability/AbilityGroup.h"
#include "battle/ability/AbilityGroupRunner.h"
#include "battle/ability/timer/Timer.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "AbilityFixture.h"

using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace ability_test;

TEST(AbilityGroupRunner, HoldsOneRunnerPerAbilityAndMergesByName)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    const auto group = Serializer::Read<AbilityGroup>(
        std::string(R"({"name": "g", "abilities": [{"name": "a", "castPoint": "0.2", "events": [)") +
        LabelEvent("OnSpellStart", "a") + R"(]}, {"name": "b", "events": [)" +
        LabelEvent("OnSpellStart", "b") + "]}]}");
    AbilityGroupRunner runner;
    runner.Init(&owner, group);
    ASSERT_EQ(runner.abilities.size(), 2u);
    runner.abilities[0]->Cast();
    for (int i = 0; i < 3; ++i)
    {
        runner.OnUpdate(kStep.ToFloat());
    }
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"a@unit1"}))
        << "0.2 s: the spell starts in step 3";

    const auto extra = Serializer::Read<AbilityGroup>(
        std::string(R"({"abilities": [{"name": "b", "attachType": "ATTACH", "events": [)") +
        LabelEvent("OnSpellStart", "b+") + "]}]}");
    runner.Merge(extra);
    arena.handler.log.clear();
    runner.abilities[1]->Cast();
    runner.abilities[0]->Cast();
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"b@unit1", "b+@unit1"}))
        << "only b has a namesake";
    runner.Destroy();
    EXPECT_EQ(runner.abilities[0]->data, nullptr);
}

TEST(AbilityTimer, FiresOncePerFramePastEachIntervalAndEndsAtItsDuration)
{
    // The passes are driven by hand here; the battle has no engine loop to run them.
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Warning, "no engine loop");
    const struct
    {
        float frame;
        float interval;
        float duration;
        int calls;
    } cases[] = {
        {1.0f / 60.0f, 0.5f, 2.0f, 5},  // first frame, then past 0.5, 1.0, 1.5 and 2.0
        {0.0f, 0.5f, 0.0f, 1},          // duration 0: once, as soon as any time has passed
    };
    for (const auto& c : cases)
    {
        AbilityArena arena;
        float now = 0.0f;
        AbilityBattle::Current().gameTime = [&now] { return now; };
        auto& host = arena.battle.Slot<TimerHost>();
        int calls = 0;
        Timer::CreateTimer(c.interval, c.duration, [&] { ++calls; });
        for (int frame = 0; frame < 400; ++frame)
        {
            now += c.frame > 0.0f ? c.frame : 0.01f;
            host.Pass(c.frame);
        }
        EXPECT_EQ(calls, c.calls) << c.interval << " " << c.duration;
        EXPECT_TRUE(host.timers.empty());
    }

    // A frame of 1.2 s fires one interval; the missed ones follow one a frame.
    AbilityArena arena;
    float now = 0.0f;
    AbilityBattle::Current().gameTime = [&now] { return now; };
    auto& host = arena.battle.Slot<TimerHost>();
    int calls = 0;
    const auto timer = Timer::CreateTimer(0.5f, 10.0f, [&] { ++calls; });
    now = 1.2f;
    host.Pass(1.2f);
    EXPECT_EQ(calls, 1);
    host.Pass(0.0f);
    host.Pass(0.0f);
    EXPECT_EQ(calls, 3);
    host.Pass(0.0f);
    EXPECT_EQ(calls, 3) << "1.2 s covers the intervals up to 1.0 only";
}

TEST(RunScripts, KnockbackForgetsItsTableAfterMoreThanOneAndAHalfSeconds)
{
    AbilityArena arena;
    float now = 0.0f;
    AbilityBattle::Current().gameTime = [&now] { return now; };
    auto& owner = arena.AddActor(0, 0);
    auto runner =
        arena.Runner(&owner, R"({"events": [{"name": "OnSpellStart", "actions": [{"$type": "RunScript",
        "script": "RunScriptHoldAttackKnockback", "function": "Run", "args": [
        {"$type": "FloatValue", "name": "offset", "value": 1}, {"$type": "FloatValue", "name": "hitDamage", "value": 2}]}]}]})");
    auto& state = arena.battle.Slot<RunScriptHoldAttackKnockback::State>();
    now = 10.0f;
    runner->Cast();
    EXPECT_EQ(state.lastTime, 10.0f);
    state.firstHitPos[5] = {1.0f, 1.0f};
    now = 11.5f;
    runner->Cast();
    EXPECT_EQ(state.firstHitPos.size(), 1u) << "exactly 1.5 s later the table stays";
    now = 11.6f;
    runner->Cast();
    EXPECT_TRUE(state.firstHitPos.empty());
    EXPECT_EQ(state.lastTime, 11.6f);
    EXPECT_EQ(arena.handler.log.back(), "ran RunScriptHoldAttackKnockback");
}

TEST(RunScripts, OnlyListedScriptsRunAndAMissingArgumentStopsAtTheRunner)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "run-script argument not found");
    EXPECT_NE(RunScripts::Find("RunScriptDodgeHudHint", "Show"), nullptr);
    EXPECT_EQ(RunScripts::Find("RunScriptDodgeHudHint", "Run"), nullptr);
    EXPECT_EQ(RunScripts::Find("Client.World.RageAttack", "Run"), nullptr);
    EXPECT_EQ(RunScripts::Find("", "Run"), nullptr);

    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(&owner, R"({"events": [{"name": "OnSpellStart", "actions": [
        {"$type": "RunScript", "script": "RunScriptsTrack", "function": "Run"},
        {"$type": "Empty", "name": "after"}]}]})");
    runner->Cast();
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"after@unit1"}));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "run-script argument not found: speed"));
}

}  // namespace
