#pragma once

#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Record.h"

#include <memory>
#include <string_view>

namespace AbilitySystem
{

class Ability;
class AbilityAction;
class Modifier;

/// The actions an ability or a modifier runs when one event is raised.
class AbilityEvent : public Record
{
    DM_ABILITY_RECORD(AbilityEvent)

public:
    AbilityEventType name = AbilityEventType::None;
    RefList<AbilityAction> actions;

    /// Run-time links, set by Reset.
    std::weak_ptr<Ability> ability;
    std::weak_ptr<Modifier> modifier;

    bool isInModifier() const { return !modifier.expired(); }
    /// The owning ability's modifier of that name.
    virtual std::shared_ptr<Modifier> GetModifier(std::string_view modifierName) const;
    void Reset(const std::shared_ptr<Ability>& owner, const std::shared_ptr<Modifier>& owningModifier);
    /// Shares the other's action list when this has none, else appends its actions.
    void Merge(const std::shared_ptr<AbilityEvent>& other);
    void Destroy() override;
};

/// Merges `from` into `into` by event type: an event of the same type (first match) merges, others
/// are appended; with no list of its own, `into` shares the other's list.
void MergeEvents(RefList<AbilityEvent>& into, const RefList<AbilityEvent>& from);

}  // namespace AbilitySystem
