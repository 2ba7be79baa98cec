#include <gtest/gtest.h>

#include "AbilityFixture.h"

using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace ability_test;

// The abilities the modifiers belong to (their expressions are evaluated for them).
std::vector<std::shared_ptr<Ability>> keep;

// A runner of the modifier document on `owner`, cast by `caster` (the owner when none).
std::shared_ptr<ModifierRunner> ModifierOn(TestActor& owner, const std::string& json,
                                           TestActor* caster = nullptr)
{
    auto runner = std::make_shared<ModifierRunner>();
    auto modifier = Serializer::Read<Modifier>(json);
    auto ability = std::make_shared<Ability>();
    ability->modifiers = std::make_shared<std::vector<std::shared_ptr<Modifier>>>(1, modifier);
    ability->Reset(nullptr);
    runner->Init(caster ? caster : &owner, &owner, modifier);
    keep.push_back(ability);
    return runner;
}

std::string Events(std::initializer_list<const char*> types)
{
    std::string events;
    for (const char* t : types)
    {
        events += (events.empty() ? "" : ",") + LabelEvent(t, t);
    }
    return R"("events": [)" + events + "]";
}

std::vector<int> StepsOf(AbilityArena& arena, ModifierRunner& runner, const std::string& label, int steps)
{
    std::vector<int> at;
    for (int step = 1; step <= steps; ++step)
    {
        arena.handler.log.clear();
        runner.OnSimulate(kStep);
        for (const auto& line : arena.handler.log)
        {
            if (line.rfind(label + "@", 0) == 0)
            {
                at.push_back(step);
            }
        }
    }
    return at;
}

TEST(ModifierRunner, IntervalsFireInTheFirstStepThenEveryInterval)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = ModifierOn(owner, R"({"timerInterval": "0.5", )" + Events({"OnTimerInterval"}) + "}");
    runner->Apply();
    EXPECT_EQ(StepsOf(arena, *runner, "OnTimerInterval", 25), (std::vector<int>{1, 9, 17, 25}));
}

TEST(ModifierRunner, ADurationEndsTheModifierBeforeTheIntervalOfTheSameStep)
{
    const struct
    {
        const char* duration;
        int endStep;
        std::vector<std::string> lastStep;
    } cases[] = {
        {"1", 16, {"OnDestroy@unit1"}},
        // Left with 0.5 after step 1, as the interval counter refilled then: both run out in step 9.
        {"0.56666667", 9, {"OnDestroy@unit1", "OnTimerInterval@unit1"}},
    };
    for (const auto& c : cases)
    {
        AbilityArena arena;
        auto& owner = arena.AddActor(0, 0);
        auto runner = ModifierOn(owner, std::string(R"({"duration": ")") + c.duration +
                                            R"(", "timerInterval": "0.5", )" +
                                            Events({"OnCreated", "OnDestroy", "OnTimerInterval"}) + "}");
        runner->Apply();
        EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"OnCreated@unit1"}));
        int step = 0;
        while (runner->isActive && step < 100)
        {
            arena.handler.log.clear();
            runner->OnSimulate(kStep);
            ++step;
        }
        EXPECT_EQ(step, c.endStep) << c.duration;
        EXPECT_EQ(arena.handler.log, c.lastStep) << c.duration;
        arena.handler.log.clear();
        runner->OnSimulate(kStep);
        EXPECT_TRUE(arena.handler.log.empty()) << "an ended modifier raises nothing";
    }
}

TEST(ModifierRunner, PassiveAndZeroDurationNeverRunOutByTime)
{
    for (const char* json : {R"({"isPassive": "1", "duration": "0.2"})", R"({"duration": "0"})", "{}"})
    {
        AbilityArena arena;
        auto& owner = arena.AddActor(0, 0);
        auto runner = ModifierOn(owner, json);
        runner->Apply();
        for (int i = 0; i < 100; ++i)
        {
            runner->OnSimulate(kStep);
        }
        EXPECT_TRUE(runner->isActive) << json;
    }
}

TEST(ModifierRunner, AttackAllowanceEndsTheModifierOnTheLastAttack)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto two = ModifierOn(owner, R"({"attackCount": "2"})");
    two->Apply();
    two->OnAttack();
    EXPECT_TRUE(two->isActive);
    two->OnAttack();
    EXPECT_FALSE(two->isActive);

    auto unlimited = ModifierOn(owner, "{}");
    unlimited->Apply();
    for (int i = 0; i < 10; ++i)
    {
        unlimited->OnAttack();
    }
    EXPECT_TRUE(unlimited->isActive);
}

TEST(ModifierRunner, RestartRaisesDestroyThenCreatedAndApplyOnAnActiveRunnerDoesNothing)
{
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto& caster = arena.AddActor(2, 0);
    auto runner = ModifierOn(owner, "{" + Events({"OnCreated", "OnDestroy"}) + "}", &caster);
    runner->Restart();
    runner->Apply();
    runner->Restart();
    runner->Unapply();
    runner->Unapply();
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"OnCreated@unit1", "OnDestroy@unit1",
                                                           "OnCreated@unit1", "OnDestroy@unit1"}));
    runner->SetTarget(TargetWrapper::Wrapper(caster));
    runner->Apply();
    EXPECT_EQ(arena.handler.log.back(), "OnCreated@unit2") << "events go to the target when one is set";
}

TEST(ModifierRunner, PropertyChangesActOnMonstersAndUndoOnTheCurrentValue)
{
    AbilityArena arena;
    auto& monster = arena.AddActor(0, 0);
    monster.kind = GamePlay::ActorKind::Monster;
    monster.property->Set(PropertyType::walkSpeed, Fixed::FromInt(5));
    monster.property->Set(PropertyType::meleeDamage, Fixed::FromInt(10));
    monster.property->Set(PropertyType::roleMass, Fixed::FromInt(4));

    auto add =
        ModifierOn(monster, R"({"properties": [{"type": "MoveSpeed", "calc": "Add", "value": "10"}]})");
    add->Apply();
    EXPECT_EQ(monster.property->Get(PropertyType::walkSpeed).ToFloat(), 15.0f);
    add->Unapply();
    EXPECT_NEAR(monster.property->Get(PropertyType::walkSpeed).ToFloat(), 5.0f, 1e-6f);

    auto mulAdd =
        ModifierOn(monster, R"({"properties": [{"type": "Attack", "calc": "MulAdd", "value": "0.5"}]})");
    mulAdd->Apply();
    EXPECT_EQ(monster.property->Get(PropertyType::meleeDamage).ToFloat(), 15.0f);
    mulAdd->Unapply();
    EXPECT_EQ(monster.property->Get(PropertyType::meleeDamage), Fixed::FromInt(15) / Fixed::FromFloat(1.5f));

    // Add then Mul, removed in the order applied: each undo works on the value of that moment.
    auto first = ModifierOn(monster, R"({"properties": [{"type": "Weight", "calc": "Add", "value": "2"}]})");
    auto second = ModifierOn(monster, R"({"properties": [{"type": "Weight", "calc": "Mul", "value": "3"}]})");
    first->Apply();
    second->Apply();
    EXPECT_EQ(monster.property->Get(PropertyType::roleMass).ToFloat(), 18.0f);
    first->Unapply();
    second->Unapply();
    EXPECT_NEAR(monster.property->Get(PropertyType::roleMass).ToFloat(), 16.0f / 3.0f, 1e-5f);

    // A factor of 0 cannot be undone: the property keeps what the change left.
    auto zero = ModifierOn(monster, R"({"properties": [{"type": "Weight", "calc": "Mul", "value": "0"}]})");
    zero->Apply();
    zero->Unapply();
    EXPECT_EQ(monster.property->Get(PropertyType::roleMass), Fixed::Zero());

    // Units that are not monsters keep their properties.
    auto& hero = arena.AddActor(3, 0);
    hero.property->Set(PropertyType::walkSpeed, Fixed::FromInt(5));
    auto onHero =
        ModifierOn(hero, R"({"properties": [{"type": "MoveSpeed", "calc": "Add", "value": "10"}]})");
    onHero->Apply();
    EXPECT_EQ(hero.property->Get(PropertyType::walkSpeed), Fixed::FromInt(5));
}

TEST(ModifierRunner, DestroyEndsTheModifierAndReleasesItsEffects)
{
    struct Effect : ModifierRunner::IAttachedEffect
    {
        int* recycled;
        explicit Effect(int* count) : recycled(count) {}
        void Recycle() override { ++*recycled; }
    };
    AbilityArena arena;
    auto& owner = arena.AddActor(0, 0);
    auto runner = ModifierOn(owner, "{" + Events({"OnDestroy"}) + "}");
    runner->Apply();
    int recycled = 0;
    runner->AddAttachEffect(std::make_shared<Effect>(&recycled));
    runner->AddAttachEffect(std::make_shared<Effect>(&recycled));
    runner->RunDelayedAction(1.0f, [&] { arena.handler.log.push_back("never"); });
    runner->Destroy();
    EXPECT_EQ(recycled, 2);
    EXPECT_EQ(arena.handler.log, (std::vector<std::string>{"OnDestroy@unit1"}));
    EXPECT_TRUE(runner->delayedActions.empty());
    EXPECT_EQ(runner->data, nullptr);
    EXPECT_EQ(runner->owner, nullptr);
}

TEST(ModifierRunner, ApproximatelyIsTheEngineComparison)
{
    EXPECT_TRUE(ModifierRunner::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(ModifierRunner::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(ModifierRunner::Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(ModifierRunner::Approximately(1.0f, 1.00001f));
}

}  // namespace
