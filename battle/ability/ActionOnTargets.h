#pragma once

#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Value.h"

#include <cstdint>
#include <string>

namespace AbilitySystem
{

// Actions that run nested actions on their targets.

class ActionOnTargets : public AbilityAction
{
    DM_ABILITY_RECORD(ActionOnTargets)

public:
    RefList<AbilityAction> actions;

    /// The base reset, then every nested action with the same event.
    void Reset(const std::shared_ptr<AbilityEvent>& event) override;
    /// Only the nested actions take the temporary values; this record's own expressions keep theirs.
    void ApplyTempValues(const NamedValueList& temp) override;
};

class DelayedAction : public ActionOnTargets
{
    DM_ABILITY_RECORD(DelayedAction)

public:
    Expression delay;
};

class SummonMagic : public ActionOnTargets
{
    DM_ABILITY_RECORD(SummonMagic)

public:
    Expression minInterval = MakeExpression("0");
    Expression maxInterval = MakeExpression("0");
};

}  // namespace AbilitySystem
