/*
 * Describes the group's fields for generic record code and merges groups or single abilities into
 * this one. Merging works on shared pointers: a list or an ability taken over from the other side
 * stays the same object in both groups, so a later change through one shows in the other. The Load
 * overloads pass the work to AbilityLoader.
 */
#include "battle/ability/AbilityGroup.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& AbilityGroup::StaticClass()
{
    // Built on the first call and reused afterwards. The loader's document check walks the fields
    // listed here, so a member left out is not checked.
    static const ClassInfo info(
        "AbilityGroup", nullptr, detail::Make<AbilityGroup>,
        {DM_FIELD(AbilityGroup, name), DM_FIELD(AbilityGroup, image), DM_FIELD(AbilityGroup, abilities),
         DM_FIELD(AbilityGroup, continueIntervals)});
    return info;
}

void AbilityGroup::Merge(const std::shared_ptr<AbilityGroup>& other)
{
    if (!other || other.get() == this)
    {
        return;
    }
    if (!abilities)
    {
        abilities = other->abilities;
        return;
    }
    // Both sides hold the same list after an earlier merge shared it; there is nothing left to
    // add.
    if (!other->abilities || other->abilities == abilities)
    {
        return;
    }
    // With [A, B] here and [B, C] there, B merges into B and C is appended, giving [A, B, C]. The
    // loop runs over a copy, so a change to the other's list during the merges cannot invalidate
    // it.
    const auto theirs = *other->abilities;
    for (const auto& a : theirs)
    {
        if (!a)
        {
            continue;
        }
        std::shared_ptr<Ability> mine;
        for (const auto& candidate : *abilities)
        {
            if (candidate && candidate->name == a->name)
            {
                mine = candidate;
                break;
            }
        }
        if (mine)
        {
            if (mine != a)
            {
                mine->Merge(a);
            }
        }
        else
        {
            abilities->push_back(a);
        }
    }
}

void AbilityGroup::Merge(const std::shared_ptr<Ability>& ability)
{
    if (!ability)
    {
        return;
    }
    if (!abilities)
    {
        abilities = std::make_shared<std::vector<std::shared_ptr<Ability>>>();
        abilities->push_back(ability);
        return;
    }
    for (const auto& a : *abilities)
    {
        // The ability may already be in this group; it is not merged into itself. A list that
        // exists but is empty stays empty.
        if (a && a != ability)
        {
            a->Merge(ability);
        }
    }
}

std::shared_ptr<AbilityGroup> AbilityGroup::Load(std::string_view documentName, IAbilityTexts& texts)
{
    return AbilityLoader::LoadGroup(documentName, texts);
}

std::shared_ptr<AbilityGroup> AbilityGroup::Load(std::string_view documentName)
{
    IAbilityTexts* texts = AbilityLoader::BattleTexts();
    return texts ? Load(documentName, *texts) : nullptr;
}

}  // namespace AbilitySystem
