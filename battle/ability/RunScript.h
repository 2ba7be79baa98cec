#pragma once

#include "battle/ability/AbilityAction.h"
#include "battle/ability/Value.h"

#include <string>
#include <string_view>

namespace AbilitySystem
{

/// Names a script class and one of its operations, with named arguments.
class RunScript : public AbilityAction
{
    DM_ABILITY_RECORD(RunScript)

public:
    std::string script;
    std::string function;
    NamedValueList args;

    /// The action reset, then every argument against the action's ability.
    void Reset(const std::shared_ptr<AbilityEvent>& event) override;
    /// The value of the first argument of that name. Throws AbilityError when there is none or it
    /// cannot be evaluated.
    float GetArgument(std::string_view argumentName) const;
};

}  // namespace AbilitySystem
