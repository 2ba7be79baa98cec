#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "AbilityFixture.h"

using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace ability_test;

// Every phase event labelled with its own name.
std::string PhaseDocument(const std::string& fields)
{
    const char* phases[] = {"OnAbilityPhaseStart", "OnPhaseInterrupt", "OnSpellStart",
                            "OnSpellFinish",       "OnSpellInterrupt", "OnChannelInterrupted",
                            "OnChannelSucceeded",  "OnChannelFinish"};
    std::string events;
    for (const char* p : phases)
    {
        events += (events.empty() ? "" : ",") + LabelEvent(p, p);
    }
    return "{" + fields + (fields.empty() ? "" : ",") + R"("events": [)" + events + "]}";
}

// The step (counted from 1) in which `label` is first logged, stepping up to `limit` times.
int StepOf(AbilityArena& arena, AbilityRunner& runner, const std::string& label, int limit = 40)
{
    for (int step = 1; step <= limit; ++step)
    {
        arena.handler.log.clear();
        runner.OnSimulate(kStep);
        for (const auto& line : arena.handler.log)
        {
            if (line.rfind(label + "@", 0) == 0)
            {
                return step;
            }
        }
    }
    return -1;
}

TEST(AbilityRunner, PhasesCountDownInSinglePrecisionSteps)
{
    const struct
    {
        const char* length;
        int step;
    } cases[] = {{"1.0", 16}, {"0.5", 8}, {"0.2", 3}, {"0.3", 5}, {"0.06666667", 1}, {"0.1", 2}};
    for (const auto& c : cases)
    {
        AbilityArena arena;
        auto& owner = arena.AddActor(0, 0);
        auto runner = arena.Runner(&owner, PhaseDocument(std::string(R"("duration": ")") + c.length + "\""));
        runner->Cast();
        EXPECT_EQ(StepOf(arena, *runner, "OnSpellFinish"), c.step) << c.length << " s of spell";

        auto cast = arena.Runner(&owner, PhaseDocument(std::string(R"("castPoint": ")") + c.length + "\""));
        cast->Cast();
        EXPECT_EQ(StepOf(arena, *cast, "OnSpellStart"), c.step) << c.length << " s of cast point";
    }
}

TEST(AbilityRunner, ACastWithoutLengthsRunsItsPhasesWithinTheCall)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(&owner, PhaseDocument(R"("baskswing": "0.2", "cooldown": "1")"));
    runner->Cast();
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"OnAbilityPhaseStart@unit1", "OnSpellStart@unit1",
                                                           "OnSpellFinish@unit1"}));
    EXPECT_TRUE(runner->isBackswing());
    EXPECT_TRUE(runner->isCooldown());
    EXPECT_EQ(runner->castableCount, 1);
    EXPECT_FALSE(runner->castable());
}

TEST(AbilityRunner, ASpellStartedInsideAStepIsCountedDownByThatStep)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner =
        arena.Runner(&owner, PhaseDocument(R"("castPoint": "0.06666667", "duration": "1", "cooldown": "2")"));
    runner->Cast();
    runner->OnSimulate(kStep);
    const float dt = kStep.ToFloat();
    EXPECT_EQ(runner->duration, 1.0f - dt);
    EXPECT_EQ(runner->cooldown, 2.0f - dt);
    // The spell began in step 1 and was counted down by it: a 1.0 s spell then ends in step 16.
    int steps = 1;
    while (runner->isRunning())
    {
        runner->OnSimulate(kStep);
        ++steps;
    }
    EXPECT_EQ(steps, 16);
    EXPECT_FALSE(runner->castable()) << "the cooldown runs on";
}

TEST(AbilityRunner, BreakInEachPhaseRaisesItsEvents)
{
    const struct
    {
        const char* fields;
        int stepsBefore;
        std::vector<std::string> events;
        bool cooldownStarted;
    } cases[] = {
        {R"("castPoint": "1", "cooldown": "5")", 2, {"OnPhaseInterrupt@unit1"}, false},
        {R"("duration": "1", "cooldown": "5")", 2, {"OnSpellInterrupt@unit1"}, true},
        {R"("behavior": "CHANNELLED", "duration": "1", "channelTime": "2")",
         2,
         {"OnSpellInterrupt@unit1", "OnChannelInterrupted@unit1", "OnChannelFinish@unit1"},
         false},
        {R"("behavior": "CHANNELLED", "duration": "0.1", "channelTime": "2")",
         3,
         {"OnChannelInterrupted@unit1", "OnChannelFinish@unit1"},
         false},
        {R"("baskswing": "1")", 2, {}, false},
    };
    for (const auto& c : cases)
    {
        AbilityArena arena;
        auto& owner = arena.AddActor(0, 0);
        auto runner = arena.Runner(&owner, PhaseDocument(c.fields));
        runner->Cast();
        for (int i = 0; i < c.stepsBefore; ++i)
        {
            runner->OnSimulate(kStep);
        }
        arena.handler.log.clear();
        runner->Break();
        EXPECT_EQ(arena.handler.log, c.events) << c.fields;
        EXPECT_FALSE(runner->isRunning()) << c.fields;
        EXPECT_EQ(runner->isCooldown(), c.cooldownStarted) << c.fields;
        EXPECT_EQ(runner->castableCount, 1) << c.fields;
        for (int i = 0; i < 40; ++i)
        {
            runner->OnSimulate(kStep);
        }
        EXPECT_EQ(arena.handler.log, c.events) << "no finish and no backswing follow: " << c.fields;
    }
}

TEST(AbilityRunner, ChannelRunsOutAfterTheSpellAndCastingInABackswingBreaksNothing)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(
        &owner,
        PhaseDocument(
            R"("behavior": "ATTACK | CHANNELLED", "duration": "0.2", "channelTime": "0.5", "baskswing": "1")"));
    runner->Cast();
    EXPECT_EQ(StepOf(arena, *runner, "OnChannelSucceeded"), 8);
    EXPECT_TRUE(runner->isBackswing());

    arena.handler.log.clear();
    runner->Cast();
    EXPECT_EQ(arena.handler.log,
              (std::vector<std::string>{"OnAbilityPhaseStart@unit1", "OnSpellStart@unit1"}))
        << "no interrupt: the old backswing runs beside the new cast";
    EXPECT_TRUE(runner->isBackswing());
}

TEST(AbilityRunner, EventsRunOnTheTargetOrTheOwner)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    arena.AddActor(3, 0);
    auto runner = arena.Runner(&owner, PhaseDocument(""));
    auto point = TargetWrapper::Wrapper(4.0f, 5.0f);
    runner->SetTarget(point);
    runner->Cast();
    EXPECT_EQ(arena.handler.log.front(), "OnAbilityPhaseStart@(4,5)");
    arena.handler.log.clear();
    runner->TriggerEvent(AbilityEventType::OnSpellStart, &*arena.all[1], nullptr);
    runner->TriggerEvent(AbilityEventType::OnSpellStart, dm::engine::fixmath::FloatVector3{1, 2, 9}, nullptr);
    runner->TriggerEvent(AbilityEventType::OnSpellStart, std::shared_ptr<TargetWrapper>(), nullptr);
    EXPECT_EQ(arena.handler.log,
              (std::vector<std::string>{"OnSpellStart@unit2", "OnSpellStart@(1,2)", "OnSpellStart@(0,0)"}))
        << "no target: the action's own copy is a point at the origin";
    runner->TriggerEvent(AbilityEventType::OnAnyDeath, nullptr);
    EXPECT_EQ(arena.handler.log.size(), 3u) << "an event the ability does not list runs nothing";
}

TEST(AbilityRunner, DispatchOrderIsReverseDeclarationThenAttachmentsNewestFirst)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(&owner, R"({"events": [)" + LabelEvent("OnSpellStart", "a1") + "," +
                                           LabelEvent("OnSpellStart", "a2") + "]}");
    runner->Merge(AbilityArena::Read(R"({"attachType": "ATTACH", "events": [)" +
                                     LabelEvent("OnSpellStart", "b") + "]}"));
    runner->Merge(AbilityArena::Read(R"({"attachType": "ATTACH", "events": [)" +
                                     LabelEvent("OnSpellStart", "c") + "]}"));
    runner->Cast();
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"a2@unit1", "a1@unit1", "c@unit1", "b@unit1"}));
}

TEST(AbilityRunner, DelayedActionsFireWhenTheirTimeIsReachedAndLeaveTheNextStep)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(&owner, R"({"events": [{"name": "OnSpellStart", "actions": [
        {"$type": "DelayedAction", "delay": "0.13333334", "actions": [{"$type": "Empty", "name": "late"}]}]}]})");
    runner->Cast();
    ASSERT_EQ(runner->delayedActions.size(), 1u);
    EXPECT_EQ(StepOf(arena, *runner, "late"), 2);
    EXPECT_EQ(runner->delayedActions.size(), 1u) << "fired, still listed";
    runner->OnSimulate(kStep);
    EXPECT_TRUE(runner->delayedActions.empty());

    // Break drops a pending one without running it.
    runner->Cast();
    arena.handler.log.clear();
    runner->Break();
    for (int i = 0; i < 5; ++i)
    {
        runner->OnSimulate(kStep);
    }
    EXPECT_TRUE(arena.handler.log.empty());

    // A delay of 0 or less is removed at the next step without running.
    runner->RunDelayedAction(0.0f, [&] { arena.handler.log.push_back("never"); });
    runner->OnSimulate(kStep);
    EXPECT_TRUE(runner->delayedActions.empty());
    EXPECT_TRUE(arena.handler.log.empty());
}

TEST(AbilityRunner, AnActionMayBreakOrDestroyItsRunnerWhileItRuns)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(&owner, PhaseDocument(R"("duration": "1")"));
    std::weak_ptr<AbilityRunner> watch = runner;
    arena.handler.onAction = [&](BaseRunner& r, const std::shared_ptr<AbilityAction>&)
    {
        if (arena.handler.log.size() == 1)
        {
            r.Destroy();
            runner.reset();  // the last outside holder lets go in the middle of the dispatch
        }
    };
    runner->Cast();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(arena.handler.log.size(), 2u) << "the dispatch that began runs its list to the end";
}

TEST(AbilityRunner, ContentFaultsAreReadAsZeroOrSkippedAndLoggedOnce)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "");
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner =
        arena.Runner(&owner, R"({"duration": "nothing*2", "events": [{"name": "OnSpellStart", "actions": [
        {"$type": "Damage", "damage": "missing+1"}, {"$type": "Empty", "name": "after"}]}]})");
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error,
                             "ability .events[0].actions[0].damage: 引用数据不存在: missing"))
        << "reported when the runner is made";
    runner->Cast();
    runner->Cast();
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"after@unit1", "after@unit1"}));
    EXPECT_FALSE(runner->isStiff()) << "a duration that cannot be read is 0";
    EXPECT_EQ(log.Count(dm::engine::platform::LogType::Error), 2u)
        << "one line per fault, however often it occurs";
}

TEST(AbilityRunner, TheStateHashFollowsTheCounters)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto a = arena.Runner(&owner, PhaseDocument(R"("castPoint": "0.5", "cooldown": "2")"));
    auto b = arena.Runner(&owner, PhaseDocument(R"("castPoint": "0.5", "cooldown": "2")"));
    const auto digest = [](const AbilityRunner& r)
    {
        GamePlay::StateHasher h;
        r.FoldState(h);
        return h.Value();
    };
    a->Cast();
    b->Cast();
    EXPECT_EQ(digest(*a), digest(*b));
    a->OnSimulate(kStep);
    EXPECT_NE(digest(*a), digest(*b));
    b->OnSimulate(kStep);
    EXPECT_EQ(digest(*a), digest(*b));
}

TEST(AbilityRunner, ReferenceValuesReadTheOwnersPropertiesLive)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    owner.property->Set(PropertyType::meleeDamage, Fixed::FromInt(12));
    auto runner = arena.Runner(&owner, R"({"events": [{"name": "OnSpellStart", "actions": [
        {"$type": "Damage", "damage": "%meleedamage*2+%hp"}]}]})");
    runner->Cast();
    owner.property->Set(PropertyType::meleeDamage, Fixed::FromInt(20));
    runner->Cast();
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"damage 124", "damage 140"}));
    EXPECT_EQ(runner->data->referenceValues->size(), 61u);
    EXPECT_EQ((*runner->data->referenceValues)[16]->name, "%walkspeed");

    // A unit that is not an actor has no reference values.
    GamePlay::Entity plain;
    auto other = std::make_shared<AbilityRunner>();
    other->Init(&plain, AbilityArena::Read("{}"));
    EXPECT_TRUE(other->data->referenceValues->empty());

    // Kept past the runner (by work that waits), a built expression reads 0 instead of a unit that may
    // be gone.
    const auto kept = std::static_pointer_cast<Damage>((*(*runner->data->events)[0]->actions)[0]);
    runner->Destroy();
    ASSERT_TRUE(kept->damage && kept->damage->builtValue);
    EXPECT_EQ(kept->damage->builtValue->GetValue(), 0.0f);
}

TEST(AbilityRunner, AttachedValuesOverrideInPlaceAndMergesFollowTheAttachType)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "不能替换为原始技能");
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(&owner, R"({"name": "main", "castPoint": "1", "values": [
        {"$type": "FloatValue", "name": "a", "value": 1}, {"$type": "FloatValue", "name": "b", "value": 2}],
        "events": [{"name": "OnSpellStart", "actions": [{"$type": "Damage", "damage": "a*10+b"}]}]})");
    runner->Cast();
    runner->OnSimulate(kStep);
    ASSERT_TRUE(runner->isCasting());
    arena.handler.log.clear();

    runner->Merge(AbilityArena::Read(R"({"attachType": "ATTACH", "values": [
        {"$type": "FloatValue", "name": "c", "value": 3}, {"$type": "FloatValue", "name": "a", "value": 7}]})"));
    EXPECT_FALSE(runner->isCasting()) << "a merge clears the counters";
    EXPECT_TRUE(arena.handler.log.empty()) << "without interrupt events";
    ASSERT_EQ(runner->data->values->size(), 3u);
    EXPECT_EQ((*runner->data->values)[0]->name, "a") << "the attached value takes the first position";
    EXPECT_EQ((*runner->data->values)[0]->GetValue(), 7.0f);
    EXPECT_EQ(*runner->data->values, *runner->attachAbilities[0]->values);

    runner->Merge(AbilityArena::Read(R"({"attachType": "ORIGIN"})"));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "不能替换为原始技能"));
    EXPECT_EQ(runner->attachAbilities.size(), 1u);

    const auto replacement = AbilityArena::Read(R"({"name": "other", "attachType": "REPLACE"})");
    runner->Merge(replacement);
    EXPECT_EQ(runner->data, replacement);
    EXPECT_EQ(runner->originData->name, "main");
}

// A unit's modifier managers that write what they are asked.
class RecordingModifiers : public IUnitModifiers
{
public:
    std::vector<std::string> calls;
    bool Apply(IUnit& owner, const std::shared_ptr<Modifier>& m) override
    {
        calls.push_back("apply " + m->name + " to " + std::to_string(owner.guid));
        return true;
    }
    bool Remove(IUnit& owner, std::string_view name) override
    {
        calls.push_back("remove " + std::string(name) + " from " + std::to_string(owner.guid));
        return true;
    }
};

TEST(AbilityRunner, PassiveModifiersComeWithInitAndGoWithReplaceAndDestroy)
{
    AbilityArena arena;
    RecordingModifiers managers;
    AbilityBattle::Current().modifiers = &managers;
    auto& owner = arena.AddActor(0, 0);
    auto runner = arena.Runner(&owner, R"({"modifiers": [{"name": "p1", "isPassive": "1"}, {"name": "active"},
        {"name": "p2", "isPassive": "1", "isStackable": "1"}]})");
    EXPECT_EQ(managers.calls, (std::vector<std::string>{"apply p1 to 1", "apply p2 to 1"}));
    managers.calls.clear();
    runner->Merge(
        AbilityArena::Read(R"({"attachType": "REPLACE", "modifiers": [{"name": "q", "isPassive": "1"}]})"));
    EXPECT_EQ(managers.calls,
              (std::vector<std::string>{"remove p1 from 1", "remove p2 from 1", "apply q to 1"}));
    managers.calls.clear();
    runner->Destroy();
    EXPECT_EQ(managers.calls, (std::vector<std::string>{"remove q from 1"}));
    EXPECT_EQ(runner->passiveModifiers, nullptr);
}

}  // namespace
