/*
 * Registers the fields of the run-script action, passes its ability on to the named arguments at
 * reset, and evaluates an argument by name when a script asks for it.
 */
#include "battle/ability/RunScript.h"

#include "battle/ability/AbilityHelper.h"
#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& RunScript::StaticClass()
{
    static const ClassInfo info(
        "RunScript", &AbilityAction::StaticClass(), detail::Make<RunScript>,
        {DM_FIELD(RunScript, script), DM_FIELD(RunScript, function), DM_FIELD(RunScript, args)});
    return info;
}

void RunScript::Reset(const std::shared_ptr<AbilityEvent>& event)
{
    AbilityAction::Reset(event);
    if (!args)
    {
        return;
    }
    // Read after the base reset, so the arguments get the ability as it stands once that has run.
    const auto bound = ability.lock();
    for (const auto& a : *args)
    {
        if (a)
        {
            a->Reset(bound);
        }
    }
}

float RunScript::GetArgument(std::string_view argumentName) const
{
    const auto found = AbilityHelper::FindFirst(args.get(), argumentName);
    if (!found)
    {
        throw AbilityError("run-script argument not found: " + std::string(argumentName));
    }
    return found->GetValue();
}

}  // namespace AbilitySystem
