#pragma once

#include "battle/ability/Record.h"
#include "battle/ability/Value.h"

#include <memory>

namespace AbilitySystem
{

class Ability;
class AbilityEvent;
class TargetSelector;

/// Base of every action record: a parameter set that the action handler carries out.
class AbilityAction : public Record
{
    DM_ABILITY_RECORD(AbilityAction)

public:
    std::shared_ptr<TargetSelector> targetSelector;

    /// Run-time: the event holding the action (for a nested action, that of the outermost one) and its
    /// ability.
    std::weak_ptr<AbilityEvent> owner;
    std::weak_ptr<Ability> ability;

    /// Binds the action to its event, resets its expressions and its target selector.
    virtual void Reset(const std::shared_ptr<AbilityEvent>& event);
    /// Gives every expression field the temporary values of the current trigger (the list itself).
    virtual void ApplyTempValues(const NamedValueList& temp);
    void Destroy() override;
};

}  // namespace AbilitySystem
