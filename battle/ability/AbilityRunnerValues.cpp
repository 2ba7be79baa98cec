// The values, passive modifiers and attachments of an ability runner.
#include "battle/ability/Ability.h"
#include "battle/ability/AbilityHelper.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/FieldPath.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ReferenceNames.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleExtension.h"

#include <functional>
#include <string>

namespace AbilitySystem
{

// Nothing is read from the owner here: each value holds a function that fetches the property when
// it is evaluated, so expressions follow the unit's current state. The function keeps a raw actor
// pointer and a shared copy of the live flag, and tests the flag first because the pointer may no
// longer be valid once the runner is gone.
RefList<ReferenceValue> AbilityRunner::GetReferenceValues()
{
    auto* actor = dynamic_cast<GamePlay::Actor*>(owner);
    if (!actor)
    {
        return nullptr;
    }
    auto list = std::make_shared<std::vector<std::shared_ptr<ReferenceValue>>>();
    list->reserve(ReferenceNames().size());
    for (const auto& [name, type] : ReferenceNames())
    {
        list->push_back(std::make_shared<ReferenceValue>(
            name, [actor, type = type, live = ownerLive_]
            { return *live ? GamePlay::BattleExtension::GetProperty(*actor, type).ToFloat() : 0.0f; }));
    }
    return list;
}

// Merging b=5, c=3 into a=1, b=2 gives a=1, b=5, c=3: b keeps its position and c goes to the end.
// Null entries are skipped, and within one list the later of two equal names wins.
void AbilityRunner::AddCustomValues(const NamedValueList& values,
                                    std::vector<std::shared_ptr<NamedValue>>& merged)
{
    if (!values)
    {
        return;
    }
    for (const auto& v : *values)
    {
        if (!v)
        {
            continue;
        }
        bool replaced = false;
        for (auto& entry : merged)
        {
            if (entry && entry->name == v->name)
            {
                entry = v;
                replaced = true;
                break;
            }
        }
        if (!replaced)
        {
            merged.push_back(v);
        }
    }
}

// References are handed out first, null when the owner is not an actor. Then data's values are
// merged, followed by the attachments' in attach order, so the newest attachment wins. With dmg=10
// in data and dmg=20, slow=1 attached, both abilities end with dmg=20, slow=1.
void AbilityRunner::ResetValues()
{
    const RefList<ReferenceValue> references = GetReferenceValues();
    if (data)
    {
        data->Reset(references);
    }
    for (const auto& attached : attachAbilities)
    {
        if (attached)
        {
            attached->Reset(references);
        }
    }

    // Collected apart from the abilities, since refill overwrites the very lists the values come
    // from. The abilities then share the same value objects, not copies of them.
    std::vector<std::shared_ptr<NamedValue>> merged;
    if (data)
    {
        AddCustomValues(data->values, merged);
    }
    for (const auto& attached : attachAbilities)
    {
        if (attached)
        {
            AddCustomValues(attached->values, merged);
        }
    }
    // The ability and every attachment end with the same named values.
    const auto refill = [&merged](const std::shared_ptr<Ability>& ability)
    {
        if (!ability)
        {
            return;
        }
        if (!ability->values)
        {
            ability->values = std::make_shared<std::vector<std::shared_ptr<NamedValue>>>();
        }
        ability->values->assign(merged.begin(), merged.end());
    };
    refill(data);
    for (const auto& attached : attachAbilities)
    {
        refill(attached);
    }
}

namespace
{

// Every expression below a record, with where it sits.
// The path of each expression is spelt out only for a message: almost none has one.
void EachExpression(Record& record, const FieldPath& path, int depth,
                    const std::function<void(const Expression&, const FieldPath&)>& visit)
{
    // Bounds the recursion, also for records that lead back to themselves. The root has depth 0,
    // so records nested more than 64 levels below it are not visited.
    if (depth > 64)
    {
        return;
    }
    for (const FieldInfo* f : record.Class().all)
    {
        // Each path part points to its parent on the call stack, so a visitor has to turn it into
        // text during the visit and must not keep it.
        const FieldPath at{.parent = &path, .name = f->name};
        if (f->kind == FieldKind::Expression)
        {
            visit(*static_cast<const Expression*>(f->address(record)), at);
        }
        else if (f->kind == FieldKind::Record)
        {
            if (const auto child = f->getRecord(record))
            {
                EachExpression(*child, at, depth + 1, visit);
            }
        }
        else if (f->kind == FieldKind::RecordList)
        {
            const std::size_t n = f->listSize(record);
            // A size of -1 is taken as no list; without that test, the unsigned value would be an
            // enormous count.
            for (std::size_t i = 0; n != static_cast<std::size_t>(-1) && i < n; ++i)
            {
                if (const auto child = f->listAt(record, i))
                {
                    EachExpression(*child, FieldPath{.parent = &at, .index = i}, depth + 1, visit);
                }
            }
        }
    }
}

}  // namespace

// Needs ResetValues to have run, because names are looked up in the value and reference lists it
// gives each ability. Only data and the attachments are checked, each against its own lists.
void AbilityRunner::PrebuildExpressions() const
{
    if (!data)
    {
        return;
    }
    // The one value a trigger brings stands in for itself.
    std::vector<std::shared_ptr<NamedValue>> trigger{
        std::make_shared<FloatValue>(std::string(kAttackDamageName), 0.0f)};
    const auto check = [&](const std::shared_ptr<Ability>& ability)
    {
        EachExpression(*ability, FieldPath{.name = ability->name, .leads = true}, 0,
                       [&](const Expression& e, const FieldPath& at)
                       {
                           if (!e)
                           {
                               return;
                           }
                           // Caught for each expression, so one that fails does not keep the rest
                           // from being checked. The message is the key for LogOnce: the same
                           // error in two places is logged with the path of the first. Exceptions
                           // other than AbilityError pass through to whoever called ResetData.
                           try
                           {
                               AbilityHelper::Build(e->ToString(), ability->values.get(),
                                                    ability->referenceValues.get(), &trigger);
                           }
                           catch (const AbilityError& error)
                           {
                               AbilityBattle::Current().LogOnce(error.what(),
                                                                "ability " + at.Text() + ": " + error.what());
                           }
                       });
    };
    check(data);
    for (const auto& attached : attachAbilities)
    {
        if (attached)
        {
            check(attached);
        }
    }
}

void AbilityRunner::ApplyPassiveModifier(const std::shared_ptr<Ability>& ability)
{
    IUnitModifiers* managers = AbilityBattle::Current().modifiers;
    if (!ability || !ability->modifiers || !managers || !owner)
    {
        return;
    }
    if (!passiveModifiers)
    {
        passiveModifiers = std::make_shared<std::vector<std::shared_ptr<Modifier>>>();
        passiveModifiers->reserve(8);
    }
    // Holds the list itself, so the loop stays valid if applying a modifier makes the ability let
    // go of it.
    const auto list = ability->modifiers;
    for (const auto& m : *list)
    {
        // Only modifiers the manager accepted are recorded, since Destroy later removes what this
        // list names.
        if (m && m->isPassive && managers->Apply(*owner, m))
        {
            passiveModifiers->push_back(m);
        }
    }
}

// The unit's modifier is found by name, but the runner's own record by pointer, so a different
// modifier object with an equal name stays recorded.
void AbilityRunner::RemovePassiveModifier(const std::shared_ptr<Ability>& ability)
{
    IUnitModifiers* managers = AbilityBattle::Current().modifiers;
    if (!managers || !owner)
    {
        return;
    }
    if (!passiveModifiers)
    {
        passiveModifiers = std::make_shared<std::vector<std::shared_ptr<Modifier>>>();
        passiveModifiers->reserve(8);
    }
    if (!ability || !ability->modifiers)
    {
        return;
    }
    const auto list = ability->modifiers;
    for (const auto& m : *list)
    {
        if (!m || !m->isPassive)
        {
            continue;
        }
        managers->Remove(*owner, m->name);
        const auto it = std::find(passiveModifiers->begin(), passiveModifiers->end(), m);
        if (it != passiveModifiers->end())
        {
            passiveModifiers->erase(it);
        }
    }
}

}  // namespace AbilitySystem
