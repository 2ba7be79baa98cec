#pragma once

#include "battle/ai/MonsterAbilityRunner.h"
#include "battle/entity/EComponent.h"

#include <memory>
#include <string_view>
#include <vector>

namespace GamePlay
{

/// The modifiers applied to an entity: a repeated non-stackable modifier restarts the runner already
/// there, runners step and the inactive ones leave, owner events reach the active ones. Walks go from
/// the last runner to the first, re-reading the length, since a runner's work may change the list.
class ModifierMgr : public EComponent
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Runner = std::shared_ptr<IModifierRunner>;

    ModifierMgr();

    using EComponent::Init;
    virtual void Init(Entity& owner);
    virtual void Pause() { isPause_ = true; }
    virtual void Resume() { isPause_ = false; }
    virtual void Apply(Entity* caster, const IModifierData& modifier, const AbilityTarget& target);
    /// Unapplies and drops every runner of that name; none is destroyed.
    virtual void Remove(std::string_view modifierName);
    /// Destroys every runner and empties the list.
    virtual void RemoveAll();
    /// The attack counters of the active runners.
    virtual void OnAttack();
    virtual void TriggerOwnerEvent(MonsterAbilityEvent event, const AbilityTarget& target);

    void Restart(std::string_view modifierName);
    /// The most recently applied runner of that name, or none.
    Runner GetModifier(std::string_view modifierName) const;
    bool HasModifier(std::string_view modifierName) const { return GetModifier(modifierName) != nullptr; }
    /// The live list itself.
    const std::vector<Runner>& GetModifiers() const { return modifiers_; }
    void ApplyAllModifierProperties();
    /// OnOwnerDied to the active runners, then RemoveAll.
    void OnOwnerDead();

    Entity* owner() const { return owner_; }
    bool isPause() const { return isPause_; }
    bool isRemoveAll() const { return isRemoveAll_; }

    /// The component first, then RemoveAll, then the owner cleared.
    void Dispose() override;
    void FoldState(StateHasher& hasher) const;

protected:
    void OnSimulate(Fixed dt) override;

private:
    std::vector<Runner> modifiers_;
    Entity* owner_ = nullptr;
    bool isPause_ = false;
    bool isRemoveAll_ = false;
};

}  // namespace GamePlay
