#include "battle/ability/Ability.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/AreaActions.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/RunScript.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetSelector.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace AbilitySystem;

// Damage 'x*2' on OnSpellStart, a circle selector of radius 'x', a modifier 'm' lasting 'x' seconds
// with one property, and the named value x = 3.
const char* kDocument = R"({
  "name": "Strike",
  "castPoint": "x",
  "events": [{"name": "OnSpellStart", "actions": [
    {"$type": "Damage", "damage": "x*2",
     "targetSelector": {"$type": "TargetSelectorAreaCircle", "radius": "x"}},
    {"$type": "Area", "radius": "x", "actions": [{"$type": "Damage", "damage": "%attackdamage"}]}]}],
  "modifiers": [{"name": "m", "duration": "x", "properties": [{"type": "Attack", "value": "x+1"}, {"type": "Hp"}],
                 "events": [{"name": "OnCreated", "actions": [{"$type": "Heal", "hp": "x"}]}]}],
  "values": [{"$type": "FloatValue", "name": "x", "value": 3}]
})";

std::shared_ptr<Ability> Load()
{
    auto a = Serializer::Read<Ability>(kDocument);
    a->Reset(nullptr);
    return a;
}

template <typename T>
std::shared_ptr<T> Action(const Ability& a, std::size_t i)
{
    return std::static_pointer_cast<T>((*(*a.events)[0]->actions)[i]);
}

TEST(AbilityTree, ResetBindsEveryLinkAndExpression)
{
    const auto a = Load();
    const auto event = (*a->events)[0];
    EXPECT_EQ(event->ability.lock(), a);
    EXPECT_FALSE(event->isInModifier());
    const auto damage = Action<Damage>(*a, 0);
    EXPECT_EQ(damage->owner.lock(), event);
    EXPECT_EQ(damage->ability.lock(), a);
    EXPECT_EQ(ToFloat(damage->damage), 6.0f);
    EXPECT_EQ(damage->targetSelector->owner.lock(), damage);
    EXPECT_EQ(ToFloat(std::static_pointer_cast<TargetSelectorAreaCircle>(damage->targetSelector)->radius),
              3.0f);
    EXPECT_EQ(ToFloat(a->castPoint), 3.0f);

    const auto m = a->GetModifier("m");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->owner.lock(), a);
    EXPECT_EQ(ToFloat(m->duration), 3.0f);
    EXPECT_EQ(ToFloat((*m->properties)[0]->value), 4.0f);
    EXPECT_EQ(ToFloat((*m->properties)[1]->value), 0.0f) << "a property without a value reads 0";
    const auto modifierEvent = (*m->events)[0];
    EXPECT_TRUE(modifierEvent->isInModifier());
    EXPECT_EQ(modifierEvent->GetModifier("m"), m);
    EXPECT_EQ(ToFloat(std::static_pointer_cast<Heal>((*modifierEvent->actions)[0])->hp), 3.0f);

    EXPECT_EQ(a->GetEvent(AbilityEventType::OnSpellStart), event);
    EXPECT_EQ(a->GetEvent(AbilityEventType::OnAnyDeath), nullptr);
    EXPECT_EQ(a->GetModifier("M"), nullptr) << "names are exact";
}

TEST(AbilityTree, TemporaryValuesGoToNestedActionsOnlyForActionOnTargets)
{
    const auto a = Load();
    auto temp = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>();
    temp->push_back(std::make_shared<FloatValue>("%attackdamage", 40.0f));
    temp->push_back(std::make_shared<FloatValue>("x", 10.0f));

    const auto area = Action<Area>(*a, 1);
    area->ApplyTempValues(temp);
    EXPECT_EQ(ToFloat(area->radius), 3.0f) << "the area's own expression keeps its values";
    EXPECT_EQ(ToFloat(std::static_pointer_cast<Damage>((*area->actions)[0])->damage), 40.0f);

    const auto damage = Action<Damage>(*a, 0);
    damage->ApplyTempValues(temp);
    EXPECT_EQ(ToFloat(damage->damage), 20.0f) << "a temporary x shadows the custom one";
    damage->ApplyTempValues(nullptr);
    EXPECT_EQ(ToFloat(damage->damage), 6.0f);
}

TEST(AbilityTree, MergeSharesListsAndRecordsWithoutCopying)
{
    const auto a = std::make_shared<Ability>();  // no events, no modifiers
    const auto b = Load();
    a->Merge(b);
    EXPECT_EQ(a->events, b->events) << "an ability without events shares the other's list";
    EXPECT_EQ(a->modifiers, b->modifiers);
    b->events->push_back(std::make_shared<AbilityEvent>());
    EXPECT_EQ(a->events->size(), 2u);

    // Same event type and modifier name merge into the first match; others are appended.
    const auto c = Load();
    const auto d = Load();
    auto extra = std::make_shared<Modifier>();
    extra->name = "other";
    d->modifiers->push_back(extra);
    c->Merge(d);
    ASSERT_EQ(c->events->size(), 1u);
    EXPECT_EQ((*c->events)[0]->actions->size(), 4u);
    EXPECT_EQ((*(*c->events)[0]->actions)[2], (*(*d->events)[0]->actions)[0])
        << "actions are shared, not copied";
    ASSERT_EQ(c->modifiers->size(), 2u);
    EXPECT_EQ((*c->modifiers)[1], extra);
    EXPECT_EQ((*c->modifiers)[0]->properties->size(), 4u);
    EXPECT_EQ(c->values->size(), 1u) << "named values are not merged";
}

TEST(AbilityTree, DestroyingOneOfTwoMergedTreesLeavesTheOtherWhole)
{
    auto main = Load();
    const auto donor = Load();
    main->Merge(donor);
    auto sharedAction = (*(*donor->events)[0]->actions)[0];

    donor->Destroy();
    EXPECT_TRUE(donor->name.empty());
    EXPECT_EQ(donor->events, nullptr);

    // The records the main tree shares survive intact and evaluate after a new reset.
    main->Reset(nullptr);
    ASSERT_EQ((*main->events)[0]->actions->size(), 4u);
    auto damage = std::static_pointer_cast<Damage>((*(*main->events)[0]->actions)[2]);
    EXPECT_EQ(damage, sharedAction);
    ASSERT_TRUE(damage->damage);
    EXPECT_EQ(ToFloat(damage->damage), 6.0f);
    EXPECT_TRUE(damage->targetSelector);

    // A record someone still holds is left whole; once nobody does, it is freed.
    const std::weak_ptr<Damage> watch = damage;
    main->Destroy();
    EXPECT_TRUE(damage->damage);
    damage.reset();
    EXPECT_FALSE(watch.expired()) << "the test still holds sharedAction";
    sharedAction.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(AbilityTree, LinksDoNotKeepADestroyedAbilityAlive)
{
    std::weak_ptr<Ability> gone;
    std::shared_ptr<Damage> survivor;
    {
        const auto a = Load();
        gone = a;
        survivor = Action<Damage>(*a, 0);
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_THROW(survivor->damage->GetValue(), AbilityError) << "no owner: refused, never a dangling read";
}

TEST(AbilityGroup, MergesByNameAndSharesWhenEmpty)
{
    auto first = std::make_shared<AbilityGroup>();
    auto second = std::make_shared<AbilityGroup>();
    second->abilities = std::make_shared<std::vector<std::shared_ptr<Ability>>>();
    const auto strike = Load();
    second->abilities->push_back(strike);
    first->Merge(second);
    EXPECT_EQ(first->abilities, second->abilities);

    auto third = std::make_shared<AbilityGroup>();
    third->abilities = std::make_shared<std::vector<std::shared_ptr<Ability>>>();
    const auto namesake = Load();
    auto stranger = std::make_shared<Ability>();
    stranger->name = "Other";
    third->abilities->push_back(namesake);
    third->abilities->push_back(stranger);
    first->Merge(third);
    ASSERT_EQ(first->abilities->size(), 2u);
    EXPECT_EQ((*first->abilities)[1], stranger);
    EXPECT_EQ((*(*strike->events)[0]->actions).size(), 4u) << "the namesake merged into Strike";

    auto empty = std::make_shared<AbilityGroup>();
    empty->Merge(stranger);
    ASSERT_TRUE(empty->abilities);
    EXPECT_EQ(empty->abilities->front(), stranger);
}

TEST(RunScript, ArgumentsAreResetWithTheActionAndReadByName)
{
    const auto a = Serializer::Read<Ability>(R"({"values": [{"$type": "FloatValue", "name": "k", "value": 2}],
      "events": [{"name": "OnSpellStart", "actions": [{"$type": "RunScript", "script": "RunScriptsTrack",
        "function": "Run", "args": [{"$type": "ExpressionValue", "name": "speed", "value": "k*5"}]}]}]})");
    a->Reset(nullptr);
    const auto run = Action<RunScript>(*a, 0);
    EXPECT_EQ(run->GetArgument("speed"), 10.0f);
    a->SetValue("k", 3.0f);
    a->Reset(nullptr);
    EXPECT_EQ(run->GetArgument("speed"), 15.0f) << "arguments re-read the values after each reset";
    EXPECT_THROW(run->GetArgument("distance"), AbilityError);
}

}  // namespace
