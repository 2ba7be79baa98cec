#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/ability/AbilityBattle.h"

#include <memory>
#include <vector>

namespace AbilitySystem
{

class Ability;
class AbilityGroup;
class AbilityRunner;

/// One ability runner per ability of a group.
class AbilityGroupRunner
{
public:
    IUnit* owner = nullptr;
    std::shared_ptr<AbilityGroup> data;
    std::vector<std::shared_ptr<AbilityRunner>> abilities;

    void Init(IUnit* unit, std::shared_ptr<AbilityGroup> group);
    /// Steps every runner; the length in float seconds goes to them as fixed point.
    void OnUpdate(float dt);
    /// Each runner merges the first ability of the group with its ability's name.
    void Merge(const std::shared_ptr<AbilityGroup>& group);
    /// Every runner merges the ability.
    void Merge(const std::shared_ptr<Ability>& ability);
    void ResetChildrenData();
    void Destroy();
};

}  // namespace AbilitySystem
