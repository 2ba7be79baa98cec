/*
 * Checks the actions that show something: fired and attached effects, animator parameters, camera
 * shake and area indicators. Abilities are built from JSON and raised in an ActionArena, whose
 * view records spawns as text and keeps the spawned objects, so a test can ask later whether they
 * were recycled. Lifetimes are driven by hand through different clocks: arena.Frames for fired
 * effects, DrawAreaHost::Pass for indicators, and Unapply for effects tied to a modifier.
 */
#include "battle/actions/DrawAreaBind.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "ActionFixture.h"

using namespace ability_test;
using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace action_test;

const std::string kTarget = R"({"$type": "TargetSelectorSingle", "target": "TARGET"})";

// The fields are pasted between two commas, so they must not be empty or bring a comma of their
// own at either end.
std::string Fire(const std::string& fields)
{
    return OnSpell(R"({"$type": "FireEffect", "effectName": "fx", )" + fields + R"(, "targetSelector": )" +
                   kTarget + "}");
}

// The frame (of 0.1 s) in which the first spawned effect went back to its pool; -1 when it did not.
int RecycledInFrame(ActionArena& arena, int limit)
{
    // The frame runs before the check, so a result of 7 means that 0.7 s have passed. At least one
    // effect must have been spawned, because front() on an empty list is undefined.
    for (int frame = 1; frame <= limit; ++frame)
    {
        arena.Frames(1);
        if (arena.view.effects.front()->recycled)
        {
            return frame;
        }
    }
    return -1;
}

TEST(FireEffect, IsParentedFromPointType10AndPlacedOnceBelow)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& target = arena.AddActor(3, 2, GamePlay::TeamType::Red);
    arena.GiveView(target);
    const struct
    {
        // Fields with a vector use the raw string delimiter j, because the text )" inside a value
        // such as "(1.0, 0.0, 0.5)" would end a plain raw string early.
        const char* fields;
        // "under 2" marks an effect parented to the target, guid 2, with a place relative to it,
        // hence (0,0). The lines without it give the target's world position (3,2).
        const char* spawn;
    } cases[] = {
        {R"("pointType": "ATTACH_ORIGIN", "duration": "1")", "spawn fx under 2 at (0,0) offset (0,0)"},
        {R"("pointType": "ORIGIN", "duration": "1")", "spawn fx at (3,2) offset (0,0)"},
        {R"j("offset": "(1.0, 0.0, 0.5)", "targetDirection": 1, "duration": "1")j",
         "spawn fx at (3,2) offset (1,0) z 0.5"},  // facing north: one to the right is east
        {R"("angle": "90", "scale": "2", "duration": "1")",
         "spawn fx at (3,2) offset (0,0) scale 2 turned 90"},
    };
    for (const auto& c : cases)
    {
        ActionArena::Raise(*arena.Ability(caster, Fire(c.fields)), AbilityEventType::OnSpellStart, &target);
        EXPECT_EQ(arena.view.log, (std::vector<std::string>{c.spawn})) << c.fields;
        arena.Take();
    }
    // Facing east, the right hand points south.
    target.RotateSnapTo({Fixed::One(), Fixed::Zero()});
    // With the target facing east, the offset (1,0) turns a quarter clockwise into (0,-1), whereas
    // the north-facing case above leaves it at (1,0).
    ActionArena::Raise(*arena.Ability(caster, Fire(R"j("offset": "(1.0, 0.0, 0.0)", "targetDirection": 1)j")),
                       AbilityEventType::OnSpellStart, &target);
    ASSERT_EQ(arena.view.log.size(), 1u);
    EXPECT_EQ(arena.view.log[0], "spawn fx at (3,2) offset (0,-1)");
}

TEST(FireEffect, GoesBackAfterItsOwnTimeOnTheRealClock)
{
    const struct
    {
        const char* duration;
        float particle;
        bool loops;
        // Frames last 0.1 s, so this is the lifetime in seconds times ten: 0.7 s gives 7, the
        // ten-second cap gives 100, and a duration of 2 gives 20 even though the particles end at
        // 0.7 s.
        int frame;
    } cases[] = {
        {"0", 0.7f, false, 7},   // the particle system's own length
        {"0", 0.7f, true, 100},  // looping: the ten-second cap
        {"2", 0.7f, false, 20},  // the record's duration
    };
    for (const auto& c : cases)
    {
        ActionArena arena;
        auto& caster = arena.AddActor(0, 0);
        arena.GiveView(caster);
        arena.view.particleLength = c.particle;
        arena.view.particleLoops = c.loops;
        arena.loop.SetTimeScale(0.0f);  // a paused battle does not hold the effect back
        ActionArena::Raise(
            *arena.Ability(caster, OnSpell(R"({"$type": "FireEffect", "effectName": "fx", "duration": ")" +
                                           std::string(c.duration) + R"("})")),
            AbilityEventType::OnSpellStart, nullptr);
        ASSERT_EQ(arena.view.effects.size(), 1u);
        // The limit of 120 lies above the largest expected frame, so an effect returned somewhat
        // late reports its real frame instead of -1.
        EXPECT_EQ(RecycledInFrame(arena, 120), c.frame) << c.duration << (c.loops ? " looping" : "");
    }
}

TEST(FireEffect, AMissingResourceIsReportedAndAUnitWithoutAViewEndsTheWalk)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    arena.GiveView(arena.AddActor(1, 0, GamePlay::TeamType::Red));
    arena.AddActor(2, 0, GamePlay::TeamType::Red);  // no view
    arena.GiveView(arena.AddActor(3, 0, GamePlay::TeamType::Red));
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    // Makes the view fail to deliver this one path, which must lead to both the error naming the
    // path and the log line about a configuration error.
    arena.view.missing = "nope";
    const std::string enemies = R"({"$type": "TargetSelectorAreaCircle", "radius": "10"})";
    ActionArena::Raise(*arena.Ability(caster, OnSpell(R"({"$type": "FireEffect", "effectName": "nope",
        "targetSelector": )" + enemies + "}")),
                       AbilityEventType::OnSpellStart, nullptr);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "create effectName is null,path : nope"));
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "FireEffect 配置错误"));

    arena.view.missing.clear();
    ActionArena::Raise(*arena.Ability(caster, OnSpell(R"({"$type": "FireEffect", "effectName": "fx",
        "targetSelector": )" + enemies + "}")),
                       AbilityEventType::OnSpellStart, nullptr);
    // Only an upper bound, because the selector's order is left open: depending on where the unit
    // without a view comes, none, one or both of the others are served before the walk ends.
    EXPECT_LE(arena.view.effects.size(), 2u) << "the entries after the one without a view are not served";
}

// The same record is run twice, first from OnSpellStart, where it is refused and spawns nothing,
// and then from a modifier's OnCreated, where it belongs.
TEST(AttachEffect, BelongsToTheModifiersCreationAndGoesWithTheModifier)
{
    ActionArena arena;
    auto& owner = arena.AddActor(0, 0);
    arena.GiveView(owner);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    const std::string attach =
        R"({"$type": "AttachEffect", "effectName": "aura", "pointType": "ATTACH_ORIGIN",
        "angle": "90"})";
    ActionArena::Raise(*arena.Ability(owner, OnSpell(attach)), AbilityEventType::OnSpellStart, nullptr);
    EXPECT_TRUE(
        logs.Contains(dm::engine::platform::LogType::Error, "AttachEffect is not in OnCreated Event."));
    EXPECT_TRUE(arena.view.log.empty());

    auto ability =
        AbilityArena::Read(R"({"name": "A", "modifiers": [{"name": "Glow", "duration": "1", "events": [
        {"name": "OnCreated", "actions": [)" +
                           attach + "]}]}]}");
    ability->Reset(nullptr);
    auto runner = std::make_shared<ModifierRunner>();
    runner->Init(&owner, &owner, ability->GetModifier("Glow"));
    // Applying the modifier raises OnCreated, which spawns the effect.
    runner->Apply();
    EXPECT_EQ(arena.view.log, (std::vector<std::string>{"spawn aura under 1 at (0,0) offset (0,0)"}))
        << "parented and not turned: an attached effect has no rotation axis";
    // The runner holds on to the effect so that it can return it when the modifier ends.
    EXPECT_EQ(runner->attachEffects.size(), 1u);
    runner->Unapply();
    // Checked before Destroy and without any time passing, so the return can only come from
    // Unapply and not from the modifier's duration of 1.
    EXPECT_TRUE(arena.view.effects.front()->recycled);
    runner->Destroy();
}

TEST(Animation, SetsTheCastersParameterByItsKind)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    arena.GiveView(caster);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    // The value is text and is parsed by parameterType: "TRUE" becomes true, and a Trigger takes
    // no value, so "ignored" causes no error. The last record cannot be read as a float and must
    // leave Speed untouched, so one float line is expected and not two.
    ActionArena::Raise(*arena.Ability(caster, OnSpell(R"(
        {"$type": "Animation", "parameterName": "Angry", "parameterType": "Bool", "parameterValue": "TRUE"},
        {"$type": "Animation", "parameterName": "Speed", "parameterType": "Float", "parameterValue": "1.5"},
        {"$type": "Animation", "parameterName": "Stage", "parameterType": "Int", "parameterValue": "3"},
        {"$type": "Animation", "parameterName": "Roar", "parameterType": "Trigger", "parameterValue": "ignored"},
        {"$type": "Animation", "parameterName": "Speed", "parameterType": "Float", "parameterValue": "fast"})")),
                       AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(arena.Take(), (std::vector<std::string>{"bool Angry=true", "float Speed=1.5", "int Stage=3",
                                                      "trigger Roar"}));
    EXPECT_EQ(logs.Count(dm::engine::platform::LogType::Error), 1u) << "the value that does not parse";
}

TEST(Animation, LeavesAnotherUnitAtTheCastersAddressAlone)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    arena.GiveView(caster);
    auto runner = arena.Ability(caster, OnSpell(R"(
        {"$type": "Animation", "parameterName": "Angry", "parameterType": "Bool", "parameterValue": "TRUE"})"));
    // The caster's object reused for another unit, which has a guid of its own.
    caster.guid += 100;
    // The view is still in place, so an unguarded action would set the parameter; the changed guid
    // is what has to stop it.
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_TRUE(arena.Take().empty());
}

TEST(CameraShake, HandsItsStrengthAndDurationToTheCamera)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    ActionArena::Raise(*arena.Ability(caster, OnSpell(R"({"$type": "CameraShake"}, {"$type": "CameraShake",
        "strength": "2", "duration": "0.5"})")),
                       AbilityEventType::OnSpellStart, nullptr);
    // The first record gives no values and shows the defaults, strength 0.5 and duration 0.1.
    EXPECT_EQ(arena.view.log, (std::vector<std::string>{"shake 0.5 for 0.1", "shake 2 for 0.5"}));
}

// An indicator is listed both in its runner's drawAreas and in the host's binds. It has to leave
// both when it ends, and its view has to be recycled.
TEST(Indicators, FillOverTheirDurationHoldWhilePausedAndLeaveTheirRunner)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    // No duration is given, so it counts as 0. Such an indicator is reported and never added to
    // the runner.
    auto none = arena.Ability(caster, OnSpell(R"({"$type": "DrawCircleArea", "radius": "2"})"));
    ActionArena::Raise(*none, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "duration is 0"));
    EXPECT_TRUE(none->drawAreas.empty());

    auto runner =
        arena.Ability(caster, OnSpell(R"({"$type": "DrawCircleArea", "radius": "2", "duration": "1"})"));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    ASSERT_EQ(runner->drawAreas.size(), 1u);
    // The host advances the indicators; calling Pass directly lets the test choose the elapsed
    // seconds.
    auto& host = arena.battle.Slot<DrawAreaHost>();
    host.Pass(0.5f);
    EXPECT_FLOAT_EQ(arena.view.indicators.back()->fill, 0.5f);
    runner->PasueAllDrawArea(true);
    // Five times the full duration passes during the pause. None of it may count, so the indicator
    // is still half filled afterwards.
    host.Pass(5.0f);
    EXPECT_EQ(runner->drawAreas.size(), 1u) << "a paused indicator neither fills nor ends";
    runner->PasueAllDrawArea(false);
    // Together with the 0.5 before the pause this reaches the duration of 1, which ends the
    // indicator.
    host.Pass(0.5f);
    EXPECT_TRUE(runner->drawAreas.empty());
    EXPECT_TRUE(arena.view.indicators.back()->recycled);
    EXPECT_TRUE(host.binds().empty());

    // A break ends the indicators of the runner at once.
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    // No time has passed since the new cast, so only the break can have ended this second
    // indicator, which is now the last one in the view's list.
    runner->Break();
    EXPECT_TRUE(runner->drawAreas.empty());
    EXPECT_TRUE(arena.view.indicators.back()->recycled);
}

}  // namespace
