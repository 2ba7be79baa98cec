/*
 * Casts small JSON abilities in a test battle and checks what their control actions do, from
 * dispatch and delays to damage, raised events and scripts. A test adds actors to an ActionArena,
 * builds a runner from JSON and raises an event on it; the actions leave text lines that are read
 * through view.log, Spawns or Take. Actors get the guids 1, 2, 3 in the order they are added, so
 * moving an AddActor call changes the expected lines. Take also empties the record, which keeps
 * two casts in one test apart. FireEffect often serves as the probe that shows which unit was
 * reached.
 */
#include "battle/ability/RunScripts.h"
#include "battle/entity/BattleBus.h"
#include "battle/world/BattleHooks.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ActionFixture.h"

using namespace ability_test;
using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace action_test;

// Names no team and relies on the selector's default, which has to pick the Red actors around a
// caster added without a team. The radius of 10 matters to DelayedAction, where an actor at 30
// must fall outside.
const std::string kEnemies = R"({"$type": "TargetSelectorAreaCircle", "radius": "10"})";
// Resolves to the target the event was raised with, or to the one that an enclosing action is
// serving at that moment.
const std::string kTarget = R"({"$type": "TargetSelectorSingle", "target": "TARGET"})";

// A fired effect named `label` on each target of the selector (its spawn records the target).
std::string Fire(const std::string& label, const std::string& selector)
{
    // The label goes into the JSON unescaped, and the selector must be a complete JSON object
    // because it is pasted in without quotes.
    return R"({"$type": "FireEffect", "effectName": ")" + label +
           R"(", "duration": "1", "targetSelector": )" + selector + "}";
}

// Reduces the view's log to effect name and place, in spawn order, so that tests of targeting need
// not repeat offsets. Lines of other kinds, such as indicators, are dropped.
std::vector<std::string> Spawns(ActionArena& arena)
{
    std::vector<std::string> out;
    for (const auto& line : arena.view.log)
    {
        if (line.rfind("spawn ", 0) == 0)
        {
            // Six is the length of "spawn ". For "spawn a at (4,0) offset (0,0)" the offset part
            // is found at 16, so 10 characters remain: "a at (4,0)". A line without an offset part
            // is kept to its end, since substr clamps the length.
            out.push_back(line.substr(6, line.find(" offset") - 6));
        }
    }
    return out;
}

TEST(ActionDispatch, EachRecordGoesToTheOperationOfItsOwnClass)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    arena.GiveView(caster);
    auto runner = arena.Ability(caster, OnSpell(R"(
        {"$type": "DrawSectorArea", "duration": "1", "radius": "3", "angle": "60"},
        {"$type": "DrawRectanglArea", "duration": "1", "length": "3", "width": "1"},
        {"$type": "Laser", "effectName": "beam", "duration": "1"},
        {"$type": "FireEffect", "effectName": "flash", "duration": "1"})"));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    // The log is compared whole and in order, so a line left by the laser record would fail the
    // test as surely as a missing one.
    EXPECT_EQ(arena.view.log, (std::vector<std::string>{"indicator Powerup/AttackArea/CircleArea on 1",
                                                        "indicator Powerup/AttackArea/RectangleArea on 1",
                                                        "spawn flash at (0,0) offset (0,0)"}))
        << "a sector draws the circle indicator, a laser (a fired effect's kind) does nothing";
}

// A failed lookup is stored as a null entry under the class name, so the warning comes once per
// handler and not once per action.
TEST(ActionDispatch, AClassWithoutAnOperationIsLookedUpOnceAndForgottenByDestroy)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    auto runner = arena.Ability(caster, OnSpell(R"({"$type": "Projectile"}, {"$type": "Projectile"})"));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    // Two casts of two records make four dispatches of "Projectile", yet only the first may warn;
    // the other three must find the stored null.
    EXPECT_EQ(logs.Count(dm::engine::platform::LogType::Warning), 1u);
    // This reference belongs to the present handler and must not be read after Destroy below,
    // which is why the later size check asks Ins() again.
    const auto& cache = AbilityActionHander::Ins().handler_methods();
    ASSERT_EQ(cache.count("Projectile"), 1u);
    EXPECT_EQ(cache.at("Projectile"), nullptr);

    AbilityActionHander::Destroy();
    // FindSlot only looks, so it can show that the slot is empty; the next raise then brings a new
    // handler with an empty cache.
    EXPECT_EQ(arena.battle.FindSlot<AbilityActionHander>(), nullptr);
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(AbilityActionHander::Ins().handler_methods().size(), 1u)
        << "a fresh handler looks the name up again";
    // The count runs on from the first handler: one warning from it and one from its successor,
    // although the last cast again held two records.
    EXPECT_EQ(logs.Count(dm::engine::platform::LogType::Warning), 2u);

    // The battle's tear-down drops the handler too.
    arena.battle.Slot<GamePlay::World::BattleHooks>().Run(GamePlay::World::BattleHook::DestroyManager);
    EXPECT_EQ(arena.battle.FindSlot<AbilityActionHander>(), nullptr);
}

// Handle must report a null action and return, not dereference it. The ability has an empty action
// list and is there only to give the wrapper a runner.
TEST(ActionDispatch, ANullActionIsReported)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto runner = arena.Ability(caster, OnSpell(""));
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    // Taken by hand because Handle is called directly here. Recycle takes the wrapper over by
    // move, so w must not be used after it.
    auto w = ActionWrapper::Wrapper(*runner, nullptr, nullptr, nullptr);
    AbilityActionHander::Ins().Handle(*w, nullptr);
    ActionWrapper::Recycle(std::move(w));
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "Handle Action is null"));
}

TEST(ActionOnTargets, EachSubActionServesEveryTargetLastFirstBeforeTheNext)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    for (float x : {1.0f, 2.0f, 3.0f})
    {
        // The view is needed for the probe: FireEffect ends its walk at a unit without one, and
        // the order would come out short.
        arena.GiveView(arena.AddActor(x, 0, GamePlay::TeamType::Red));
    }
    // The selector's own order, as a single fired effect walks it.
    auto probe = arena.Ability(caster, OnSpell(Fire("probe", kEnemies)));
    ActionArena::Raise(*probe, AbilityEventType::OnSpellStart, nullptr);
    // The order is measured instead of written down, so the test does not depend on how the area
    // query happens to sort its hits. The size check that follows keeps an empty probe from making
    // an empty expectation.
    std::vector<std::string> order = Spawns(arena);
    ASSERT_EQ(order.size(), 3u);
    arena.Take();

    auto runner = arena.Ability(
        caster, OnSpell(R"({"$type": "ActionOnTargets", "targetSelector": )" + kEnemies +
                        R"(, "actions": [)" + Fire("a", kTarget) + "," + Fire("b", kTarget) + "]}"));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    // If the probe met the actors at 1, 2, 3, the expected list is a3, a2, a1, b3, b2, b1: the
    // sub-actions form the outer loop and the targets run backwards within it.
    std::vector<std::string> expected;
    for (const char* label : {"a", "b"})
    {
        for (auto it = order.rbegin(); it != order.rend(); ++it)
        {
            // Cuts the five letters of "probe" and puts the new label in front, so "probe at
            // (1,0)" becomes "a at (1,0)".
            expected.push_back(label + it->substr(5));
        }
    }
    EXPECT_EQ(Spawns(arena), expected);
}

TEST(ActionOnTargets, WithoutASelectorEachSubActionRunsOnceOnTheOwnTarget)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& aim = arena.AddActor(4, 0, GamePlay::TeamType::Red);
    arena.GiveView(aim);
    arena.AddActor(1, 0, GamePlay::TeamType::Red);
    auto runner = arena.Ability(caster, OnSpell(R"({"$type": "ActionOnTargets", "actions": [)" +
                                                Fire("a", kTarget) + "," + Fire("b", kTarget) + "]}"));
    // The aim passed here reaches both sub-actions through their TARGET selector, once for "a" and
    // then once for "b".
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, &aim);
    EXPECT_EQ(Spawns(arena), (std::vector<std::string>{"a at (4,0)", "b at (4,0)"}));
}

// Targets are selected at the end of the wait, not at the cast. The two actors swap places in
// between, so an early selection would show up as an effect on the wrong one.
TEST(DelayedAction, WaitsItsDelayAndPicksItsTargetsWhenTheWaitEnds)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& near = arena.AddActor(2, 0, GamePlay::TeamType::Red);
    auto& far = arena.AddActor(30, 0, GamePlay::TeamType::Red);
    arena.GiveView(near);
    arena.GiveView(far);

    auto now =
        arena.Ability(caster, OnSpell(R"({"$type": "DelayedAction", "delay": "0", "targetSelector": )" +
                                      kEnemies + R"(, "actions": [)" + Fire("now", kTarget) + "]}"));
    ActionArena::Raise(*now, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(Spawns(arena), (std::vector<std::string>{"now at (2,0)"})) << "no delay runs at once";
    // Without this the spawn of the first ability would still be in the log, and the loop below
    // would stop at step 1.
    arena.Take();

    auto later =
        arena.Ability(caster, OnSpell(R"({"$type": "DelayedAction", "delay": "0.5", "targetSelector": )" +
                                      kEnemies + R"(, "actions": [)" + Fire("later", kTarget) + "]}"));
    ActionArena::Raise(*later, AbilityEventType::OnSpellStart, nullptr);
    // The near one leaves and the far one comes while the action waits.
    near.position({50, 0, 0});
    far.position({3, 0, 0});
    // Position and physics body are separate state, so both are moved by hand, and SyncTransforms
    // then brings the physics world up to date before the selection.
    arena.world.SetTransform(arena.world.BodyOf(near.physicsCollider), {50, 0}, 0);
    arena.world.SetTransform(arena.world.BodyOf(far.physicsCollider), {3, 0}, 0);
    arena.world.SyncTransforms();
    int firedIn = 0;
    // Stops at the first step that leaves a spawn. If ten steps pass without one, firedIn stays 0
    // and the check for 8 fails.
    for (int step = 1; step <= 10 && firedIn == 0; ++step)
    {
        later->OnSimulate(kStep);
        if (!Spawns(arena).empty())
        {
            firedIn = step;
        }
    }
    EXPECT_EQ(firedIn, 8) << "0.5 s runs out in the eighth step";
    EXPECT_EQ(Spawns(arena), (std::vector<std::string>{"later at (3,0)"}));
}

// Of three enemies within the radius only guid 2 may be damaged: guid 3 refuses damage and guid 4
// accepts it but is dashing.
TEST(Damage, TheRecordTypeChoosesTheSourceAndUntouchableActorsAreSkipped)
{
    const struct
    {
        const char* type;
        // The number expected after "source" in the damage line. NONE shares 1 with MAGICAL, and
        // PURE shares 0 with RETURN.
        int source;
    } cases[] = {{"NONE", 1}, {"PHYSICAL", 2}, {"MAGICAL", 1}, {"PURE", 0}, {"RETURN", 0}};
    for (const auto& c : cases)
    {
        ActionArena arena;
        auto& caster = arena.AddActor(0, 0);
        auto& hit = arena.AddActor(1, 0, GamePlay::TeamType::Red);
        auto& shielded = arena.AddActor(2, 0, GamePlay::TeamType::Red);
        auto& dashing = arena.AddActor(3, 0, GamePlay::TeamType::Red);
        hit.canBeDamageHit = true;
        dashing.canBeDamageHit = true;
        dashing.IsDashing(true);
        shielded.canBeDamageHit = false;  // can be hit, but not by damage
        auto runner =
            arena.Ability(caster, OnSpell(std::string(R"({"$type": "Damage", "type": ")") + c.type +
                                          R"(", "damage": "12.5", "targetSelector": )" + kEnemies + "}"));
        ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
        EXPECT_EQ(arena.Take(),
                  (std::vector<std::string>{"damage 2 12.5 source " + std::to_string(c.source) + " by 0"}))
            << c.type;
    }
}

// The damage equals the hp given to the actor, 70 and 40. The second actor has canBeDamageHit off
// and is still hit, unlike with the Damage action above.
TEST(Damage, SeckillTakesTheWholeHpOfEveryActorThatCanBeHit)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& a = arena.AddActor(1, 0, GamePlay::TeamType::Red, 70);
    arena.AddActor(2, 0, GamePlay::TeamType::Red, 40).canBeDamageHit = false;
    a.canBeDamageHit = true;
    auto runner =
        arena.Ability(caster, OnSpell(R"({"$type": "Seckill", "targetSelector": )" + kEnemies + "}"));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    auto log = arena.Take();
    // The order of the two hits is not under test, so sorting removes the dependence on the
    // selector's order.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"damage 2 70 source 0 by 0", "damage 3 40 source 0 by 0"}));
}

// The selector takes both teams and the action's own targetTeamType does the filtering: Red at
// (1,0) passes as ENEMY and Blue at (2,0) does not. The raised OnAttackHit carries the unit that
// passed, which is where "hit" appears.
TEST(IsTarget, RaisesItsEventForTargetsOfTheSideAndNeverItsOwnEvent)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    arena.GiveView(arena.AddActor(1, 0, GamePlay::TeamType::Red));
    arena.GiveView(arena.AddActor(2, 0, GamePlay::TeamType::Blue));
    const std::string all =
        R"({"$type": "TargetSelectorAreaCircle", "radius": "10", "targetTeamType": "ALL"})";
    auto runner = arena.Runner(&caster, R"({"events": [
        {"name": "OnSpellStart", "actions": [{"$type": "IsTarget", "targetTeamType": "ENEMY",
            "onSatisfyCall": "OnAttackHit", "targetSelector": )" +
                                            all + R"(}]},
        {"name": "OnAttackHit", "actions": [)" +
                                            Fire("hit", kTarget) + R"(,
            {"$type": "IsTarget", "onSatisfyCall": "OnAttackHit", "targetSelector": )" +
                                            all + R"(}]}]})");
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(Spawns(arena), (std::vector<std::string>{"hit at (1,0)"})) << "only the enemy";
    // The second IsTarget sits inside OnAttackHit and names that same event. Raising it would run
    // the action again without end, so it is refused with this message, and "hit" appears just
    // once.
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "不能call 自己的父级 event"));
}

TEST(Attack, RaisesAttackHitForEveryTargetInOrder)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    for (float x : {1.0f, 2.0f})
    {
        arena.GiveView(arena.AddActor(x, 0, GamePlay::TeamType::Red));
    }
    // Uses the label "hit" like the runner below, so the two spawn lists can be compared directly.
    // Here the order is the selector's own, not reversed as with ActionOnTargets.
    auto probe = arena.Ability(caster, OnSpell(Fire("hit", kEnemies)));
    ActionArena::Raise(*probe, AbilityEventType::OnSpellStart, nullptr);
    const auto order = Spawns(arena);
    arena.Take();
    auto runner = arena.Runner(&caster, R"({"events": [
        {"name": "OnSpellStart", "actions": [{"$type": "Attack", "targetSelector": )" +
                                            kEnemies + R"(}]},
        {"name": "OnAttackHit", "actions": [)" +
                                            Fire("hit", kTarget) + "]}]}");
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(Spawns(arena), order);
}

TEST(CastAbility, AnEmptyNameCastsTheHoldingAbilityAgainAtTheOwnTarget)
{
    ActionArena arena;
    auto& monster = arena.AddActor(0, 0, GamePlay::TeamType::Red);
    auto& hero = arena.AddActor(3, 0);
    arena.MakeMonster(monster);
    auto runner = arena.Ability(monster, OnSpell(R"({"$type": "CastAbility"}, {"$type": "CastAbility",
        "abilityName": "Other"})"));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, &hero);
    // The first record has no abilityName and falls back to the ability that holds it, "A"; the
    // second casts the name it gives. Both pass on the hero, guid 2, as the target.
    EXPECT_EQ(arena.Take(), (std::vector<std::string>{"cast A at unit2", "cast Other at unit2"}));

    // A unit without an ability manager casts nothing.
    auto plain = arena.Ability(hero, OnSpell(R"({"$type": "CastAbility"})"));
    ActionArena::Raise(*plain, AbilityEventType::OnSpellStart, &monster);
    EXPECT_TRUE(arena.Take().empty());

    // The owner's object reused for another unit (a new guid): that unit does not cast the old ability.
    monster.guid += 100;
    // The owner pointer still matches, so only the guid can tell the new unit from the old one.
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, &hero);
    EXPECT_TRUE(arena.Take().empty());
}

TEST(BreakAndPause, BreakStopsAMonstersCastAndPauseSparesWhatCannotBeBroken)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& monster = arena.AddActor(1, 0, GamePlay::TeamType::Red);
    auto& fake = arena.MakeMonster(monster);
    // A castPoint of 1 leaves the ability casting after Cast, which gives BreakAbility something
    // to stop. Without that state the last check would pass for nothing.
    fake.running = arena.Ability(monster, R"({"castPoint": "1", "behavior": "ATTACK"})");
    fake.running->Cast();
    ASSERT_TRUE(fake.running->isCasting());

    auto pause = arena.Ability(caster, OnSpell(R"({"$type": "Pause", "targetSelector": )" + kEnemies + "}"));
    ActionArena::Raise(*pause, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(arena.Take(), (std::vector<std::string>{"pause"}));
    // Changes the data of the ability already running, so the same pause runner can be raised
    // again with the flag as the only difference.
    fake.running->data->behavior = CombineFlags(BehaviorType::ATTACK, BehaviorType::CANT_BREAK);
    ActionArena::Raise(*pause, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_TRUE(arena.Take().empty()) << "CANT_BREAK is not paused";

    auto breaking =
        arena.Ability(caster, OnSpell(R"({"$type": "BreakAbility", "targetSelector": )" + kEnemies + "}"));
    ActionArena::Raise(*breaking, AbilityEventType::OnSpellStart, nullptr);
    // CANT_BREAK is still set at this point, and the cast ends all the same: the flag holds off
    // Pause but not BreakAbility.
    EXPECT_FALSE(fake.running->isCasting());
}

TEST(SendEvent, PublishesTheNameWithTheCasterOnTheBattlesBus)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    // Declared before the subscription, so it is destroyed after it and the handler never writes
    // to a dead vector. A null unit would be recorded as -1.
    std::vector<std::int64_t> got;
    GamePlay::BusSubscription subscription(
        arena.battle, GamePlay::BattleBus::Current().Register<IUnit*>(
                          "Ability.Test.Roar", [&got](IUnit* u) { got.push_back(u ? u->guid : -1); }));
    auto runner =
        arena.Ability(caster, OnSpell(R"({"$type": "SendEvent", "eventName": "Ability.Test.Roar"})"));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(got, (std::vector<std::int64_t>{1}));
}

TEST(RunScript, ScriptsAreFoundUnderTheGamesPrefixAndByTheirOwnName)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    // Captured by reference, so changing it moves the battle's game time. The script stores that
    // time in lastTime, which is how the test sees that it ran.
    float clock = 5.0f;
    AbilityBattle::Current().gameTime = [&clock] { return clock; };
    auto& state = arena.battle.Slot<RunScriptHoldAttackKnockback::State>();
    const auto script = [](const std::string& name)
    {
        return OnSpell(R"({"$type": "RunScript", "script": ")" + name + R"(", "function": "Run", "args": [
            {"$type": "FloatValue", "name": "offset", "value": 1}, {"$type": "FloatValue", "name": "hitDamage", "value": 2}]})");
    };
    auto prefixed = arena.Ability(caster, script("Client.World.RunScriptHoldAttackKnockback"));
    ActionArena::Raise(*prefixed, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(state.lastTime, 5.0f);

    clock = 10.0f;
    // The clock has moved to 10 by now, so a script that ran by mistake would overwrite the 5 in
    // lastTime.
    auto unknown = arena.Ability(caster, script("Client.World.NoSuchScript"));
    ActionArena::Raise(*unknown, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(state.lastTime, 5.0f) << "an unlisted script does nothing";

    auto bare = arena.Ability(caster, script("RunScriptHoldAttackKnockback"));
    ActionArena::Raise(*bare, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(state.lastTime, 10.0f);
}

}  // namespace
