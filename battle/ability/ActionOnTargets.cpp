/*
 * Describes actions that carry nested actions and passes resets and temporary values down to them.
 * A nested action may be of the same kind, so both calls can travel through a whole tree; null
 * lists and null entries are skipped.
 */
#include "battle/ability/ActionOnTargets.h"

#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& ActionOnTargets::StaticClass()
{
    static const ClassInfo info("ActionOnTargets", &AbilityAction::StaticClass(),
                                detail::Make<ActionOnTargets>, {DM_FIELD(ActionOnTargets, actions)});
    return info;
}

const ClassInfo& DelayedAction::StaticClass()
{
    // The base's StaticClass is called as an argument, so its description is complete before this
    // one is built. Both are made once, on first use, and a field has to be listed here to be part
    // of the description.
    static const ClassInfo info("DelayedAction", &ActionOnTargets::StaticClass(), detail::Make<DelayedAction>,
                                {DM_FIELD(DelayedAction, delay)});
    return info;
}

const ClassInfo& SummonMagic::StaticClass()
{
    static const ClassInfo info("SummonMagic", &ActionOnTargets::StaticClass(), detail::Make<SummonMagic>,
                                {DM_FIELD(SummonMagic, minInterval), DM_FIELD(SummonMagic, maxInterval)});
    return info;
}

void ActionOnTargets::Reset(const std::shared_ptr<AbilityEvent>& event)
{
    AbilityAction::Reset(event);
    if (actions)
    {
        for (const auto& a : *actions)
        {
            if (a)
            {
                a->Reset(event);
            }
        }
    }
}

void ActionOnTargets::ApplyTempValues(const NamedValueList& temp)
{
    if (actions)
    {
        for (const auto& a : *actions)
        {
            if (a)
            {
                a->ApplyTempValues(temp);
            }
        }
    }
}

}  // namespace AbilitySystem
