/*
 * Drives a group in battle by making an AbilityRunner for each entry of its list and passing
 * updates, merges, resets and destruction on to them. Init must come first, since the other
 * methods work only on the runners it made. Merges reach the runners and leave the group's own
 * list as it is.
 */
#include "battle/ability/AbilityGroupRunner.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/AbilityRunner.h"

namespace AbilitySystem
{

void AbilityGroupRunner::Init(IUnit* unit, std::shared_ptr<AbilityGroup> group)
{
    owner = unit;
    data = std::move(group);
    if (!data || !data->abilities)
    {
        return;
    }
    for (const auto& ability : *data->abilities)
    {
        // A null entry gets a runner too, so the runners keep the order and number of the list.
        auto runner = std::make_shared<AbilityRunner>();
        runner->Init(owner, ability);
        abilities.push_back(std::move(runner));
    }
}

void AbilityGroupRunner::OnUpdate(float dt)
{
    const auto step = dm::engine::fixmath::Fixed::FromFloat(dt);
    // Steps a copy of the list: a step that adds or removes runners cannot invalidate the loop,
    // and the copied pointers keep each runner alive until it ends.
    const auto runners = abilities;
    for (const auto& runner : runners)
    {
        runner->OnSimulate(step);
    }
}

void AbilityGroupRunner::Merge(const std::shared_ptr<AbilityGroup>& group)
{
    if (!group || !group->abilities)
    {
        return;
    }
    for (const auto& runner : abilities)
    {
        // A runner without an ability has no name to match. Abilities of the group that match no
        // runner are ignored; no new runner is made for them.
        if (!runner->data)
        {
            continue;
        }
        for (const auto& candidate : *group->abilities)
        {
            if (candidate && candidate->name == runner->data->name)
            {
                runner->Merge(candidate);
                break;
            }
        }
    }
}

void AbilityGroupRunner::Merge(const std::shared_ptr<Ability>& ability)
{
    for (const auto& runner : abilities)
    {
        runner->Merge(ability);
    }
}

void AbilityGroupRunner::ResetChildrenData()
{
    for (const auto& runner : abilities)
    {
        runner->ResetData();
    }
}

void AbilityGroupRunner::Destroy()
{
    for (const auto& runner : abilities)
    {
        runner->Destroy();
    }
}

}  // namespace AbilitySystem
