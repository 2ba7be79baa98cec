/*
 * Defines the field tables of a modifier and its property changes, and the operations on a loaded
 * modifier. Load fetches one through AbilityLoader, Reset ties it and its parts to an ability,
 * Merge adds another modifier's lists to its own, and Destroy lets go of everything. The ability
 * is held weakly, so a modifier does not keep its owner alive.
 */
#include "battle/ability/Modifier.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& ModifierProperty::StaticClass()
{
    static const ClassInfo info("ModifierProperty", nullptr, detail::Make<ModifierProperty>,
                                {DM_FIELD(ModifierProperty, type), DM_FIELD(ModifierProperty, calc),
                                 DM_FIELD(ModifierProperty, value)});
    return info;
}

void ModifierProperty::Destroy()
{
    DestroyFields();
}

const ClassInfo& Modifier::StaticClass()
{
    // Each entry takes its name from the member, so renaming a member also renames its field. The
    // run-time owner is deliberately absent from the table; a new member has to be listed here to
    // become a field.
    static const ClassInfo info("Modifier", nullptr, detail::Make<Modifier>,
                                {
                                    DM_FIELD(Modifier, name),
                                    DM_FIELD(Modifier, image),
                                    DM_FIELD(Modifier, isPassive),
                                    DM_FIELD(Modifier, isHidden),
                                    DM_FIELD(Modifier, isDebuff),
                                    DM_FIELD(Modifier, isStackable),
                                    DM_FIELD(Modifier, duration),
                                    DM_FIELD(Modifier, attackCount),
                                    DM_FIELD(Modifier, timerInterval),
                                    DM_FIELD(Modifier, events),
                                    DM_FIELD(Modifier, properties),
                                    DM_FIELD(Modifier, states),
                                });
    return info;
}

void Modifier::Reset(const std::shared_ptr<Ability>& ability)
{
    owner = ability;
    const auto self = SelfAs<Modifier>();
    if (events)
    {
        for (const auto& e : *events)
        {
            // Lists may hold null entries, so each one is tested before use.
            if (e)
            {
                e->Reset(ability, self);
            }
        }
    }
    // A null ability still reaches the events above, which clears their link as well, but the
    // values below can only be set up against a real one.
    if (!ability)
    {
        return;
    }
    ability->ApplyValue(*this);
    if (properties)
    {
        for (const auto& p : *properties)
        {
            if (p && p->value)
            {
                p->value->Reset(ability);
            }
        }
    }
}

namespace
{

template <typename T>
void AppendOrShare(std::shared_ptr<std::vector<T>>& into, const std::shared_ptr<std::vector<T>>& from)
{
    // With no list of its own, the modifier takes the other's pointer, and both then hold one
    // vector. The test against into matters after that: inserting a vector's own range into itself
    // is undefined behaviour.
    if (!into)
    {
        into = from;
    }
    else if (from && from != into)
    {
        into->insert(into->end(), from->begin(), from->end());
    }
}

}  // namespace

void Modifier::Merge(const std::shared_ptr<Modifier>& other)
{
    // Only the three lists are merged; name, flags, duration and the other fields stay as they
    // are. Properties and states are appended without looking for duplicates, so lists of 2 and 3
    // entries give 5.
    if (!other || other.get() == this)
    {
        return;
    }
    MergeEvents(events, other->events);
    AppendOrShare(properties, other->properties);
    AppendOrShare(states, other->states);
}

void Modifier::Destroy()
{
    DestroyFields();
    // The owner is not in the field table, so it is released separately.
    owner.reset();
}

std::shared_ptr<Modifier> Modifier::Load(std::string_view documentName, IAbilityTexts& texts)
{
    return AbilityLoader::LoadModifier(documentName, texts);
}

std::shared_ptr<Modifier> Modifier::Load(std::string_view documentName)
{
    IAbilityTexts* texts = AbilityLoader::BattleTexts();
    // Without a current set of battle texts the result is null, so callers must test it.
    return texts ? Load(documentName, *texts) : nullptr;
}

}  // namespace AbilitySystem
