#include "battle/ability/AbilityAction.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/FieldTable.h"
#include "battle/ability/TargetSelector.h"

namespace AbilitySystem
{

const ClassInfo& AbilityAction::StaticClass()
{
    static const ClassInfo info("AbilityAction", nullptr, detail::Make<AbilityAction>,
                                {DM_FIELD(AbilityAction, targetSelector)});
    return info;
}

void AbilityAction::Reset(const std::shared_ptr<AbilityEvent>& event)
{
    owner = event;
    ability = event ? event->ability : std::weak_ptr<Ability>();
    if (const auto a = ability.lock())
    {
        a->ApplyValue(*this);
    }
    if (targetSelector)
    {
        targetSelector->Reset(SelfAs<AbilityAction>());
    }
}

void AbilityAction::ApplyTempValues(const NamedValueList& temp)
{
    for (const FieldInfo* f : Class().expressions)
    {
        const auto& e = *static_cast<Expression*>(f->address(*this));
        if (e)
        {
            e->SetTempValues(temp);
        }
    }
}

void AbilityAction::Destroy()
{
    DestroyFields();
    owner.reset();
    ability.reset();
}

}  // namespace AbilitySystem
