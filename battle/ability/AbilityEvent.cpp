#include "battle/ability/AbilityEvent.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityAction.h"
#include "battle/ability/FieldTable.h"
#include "battle/ability/Modifier.h"

namespace AbilitySystem
{

const ClassInfo& AbilityEvent::StaticClass()
{
    static const ClassInfo info("AbilityEvent", nullptr, detail::Make<AbilityEvent>,
                                {DM_FIELD(AbilityEvent, name), DM_FIELD(AbilityEvent, actions)});
    return info;
}

std::shared_ptr<Modifier> AbilityEvent::GetModifier(std::string_view modifierName) const
{
    const auto owner = ability.lock();
    return owner ? owner->GetModifier(modifierName) : nullptr;
}

void AbilityEvent::Reset(const std::shared_ptr<Ability>& owner,
                         const std::shared_ptr<Modifier>& owningModifier)
{
    ability = owner;
    modifier = owningModifier;
    if (actions)
    {
        const auto self = SelfAs<AbilityEvent>();
        for (const auto& a : *actions)
        {
            if (a)
            {
                a->Reset(self);
            }
        }
    }
}

void AbilityEvent::Merge(const std::shared_ptr<AbilityEvent>& other)
{
    if (!other)
    {
        return;
    }
    if (!actions)
    {
        actions = other->actions;
    }
    else if (other->actions && other->actions != actions)
    {
        actions->insert(actions->end(), other->actions->begin(), other->actions->end());
    }
}

void AbilityEvent::Destroy()
{
    ability.reset();
    modifier.reset();
    DestroyFields();
}

void MergeEvents(RefList<AbilityEvent>& into, const RefList<AbilityEvent>& from)
{
    if (!into)
    {
        into = from;
        return;
    }
    if (!from || from == into)
    {
        return;
    }
    const auto theirs = *from;
    for (const auto& e : theirs)
    {
        if (!e)
        {
            continue;
        }
        std::shared_ptr<AbilityEvent> mine;
        for (const auto& candidate : *into)
        {
            if (candidate && candidate->name == e->name)
            {
                mine = candidate;
                break;
            }
        }
        if (mine)
        {
            if (mine != e)
            {
                mine->Merge(e);
            }
        }
        else
        {
            into->push_back(e);
        }
    }
}

}  // namespace AbilitySystem
