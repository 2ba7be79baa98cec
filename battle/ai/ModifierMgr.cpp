/*
 * Keeps the list of modifier runners on one entity and passes steps, attacks and owner events on
 * to them. Apply either restarts a matching runner or appends a new one; OnSimulate steps the
 * runners and then drops those that are no longer active. Calls into a runner may change the list,
 * so the walks hold their own shared pointer and check the index again before each access. Init
 * must come first, since Apply does nothing without an owner.
 */
#include "battle/ai/ModifierMgr.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

ModifierMgr::ModifierMgr()
{
    modifiers_.reserve(16);
}

void ModifierMgr::Init(Entity& owner)
{
    owner_ = &owner;
    isRemoveAll_ = false;
}

void ModifierMgr::Apply(Entity* caster, const IModifierData& modifier, const AbilityTarget& target)
{
    if (owner_ == nullptr)
    {
        return;
    }
    if (!modifier.isStackable())
    {
        for (const Runner& runner : modifiers_)
        {
            if (runner && runner->Data() == modifier.Data())
            {
                // The copy keeps the runner alive and leaves the list's element alone, in case
                // Restart changes the list. The new caster is not used on this path.
                const Runner held = runner;
                held->SetTarget(target);
                held->Restart();
                return;
            }
        }
    }
    Runner runner = modifier.MakeRunner(caster, *owner_);
    if (!runner)
    {
        return;
    }
    // Listed before Apply, so the runner can already be found by name while its own start runs.
    modifiers_.push_back(runner);
    runner->SetTarget(target);
    runner->Apply();
}

void ModifierMgr::Restart(std::string_view modifierName)
{
    if (const Runner runner = GetModifier(modifierName))
    {
        runner->Restart();
    }
}

ModifierMgr::Runner ModifierMgr::GetModifier(std::string_view modifierName) const
{
    // Counts down from the newest: with three runners the indices are 2, 1, 0, and an empty list
    // is never entered.
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (modifiers_[i] && modifiers_[i]->Name() == modifierName)
        {
            return modifiers_[i];
        }
    }
    return nullptr;
}

void ModifierMgr::Remove(std::string_view modifierName)
{
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (i >= modifiers_.size())
        {
            continue;
        }
        const Runner runner = modifiers_[i];
        if (runner && runner->Name() == modifierName)
        {
            runner->Unapply();
            // Unapplying may have changed the list: remove this very runner wherever it now stands.
            for (std::size_t j = modifiers_.size(); j-- > 0;)
            {
                // Compared by pointer, not by name, so another runner of the same name is left for
                // the outer walk to unapply first.
                if (modifiers_[j] == runner)
                {
                    modifiers_.erase(modifiers_.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
            }
        }
    }
}

void ModifierMgr::RemoveAll()
{
    // The flag stays set after the list is emptied, until Init clears it.
    isRemoveAll_ = true;
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (i >= modifiers_.size())
        {
            continue;
        }
        const Runner runner = modifiers_[i];
        if (runner)
        {
            runner->Destroy();
        }
    }
    modifiers_.clear();
}

void ModifierMgr::OnAttack()
{
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (i >= modifiers_.size())
        {
            continue;
        }
        const Runner runner = modifiers_[i];
        if (runner && runner->isActive())
        {
            runner->OnAttack();
        }
    }
}

void ModifierMgr::ApplyAllModifierProperties()
{
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (i >= modifiers_.size())
        {
            continue;
        }
        const Runner runner = modifiers_[i];
        if (runner && runner->isActive())
        {
            runner->ApplyProperties();
        }
    }
}

void ModifierMgr::TriggerOwnerEvent(MonsterAbilityEvent event, const AbilityTarget& target)
{
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (i >= modifiers_.size())
        {
            continue;
        }
        const Runner runner = modifiers_[i];
        // A runner that has gone inactive may still be listed until the next OnSimulate, so
        // activity is tested here.
        if (runner && runner->isActive())
        {
            runner->TriggerEvent(event, target);
        }
    }
}

void ModifierMgr::OnOwnerDead()
{
    // The event goes first, since after RemoveAll no runner would be left to hear it.
    TriggerOwnerEvent(MonsterAbilityEvent::OnOwnerDied, AbilityTarget::None());
    RemoveAll();
}

void ModifierMgr::OnSimulate(Fixed dt)
{
    EComponent::OnSimulate(dt);
    if (isPause_)
    {
        return;
    }
    // The step goes through single precision, so runners may get a value that differs from dt in
    // its lowest bits.
    const Fixed step = Fixed::FromFloat(dt.ToFloat());
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (i >= modifiers_.size())
        {
            continue;
        }
        const Runner runner = modifiers_[i];
        if (runner)
        {
            runner->OnSimulate(step);
        }
    }
    // Inactive runners leave only after all have stepped. Going backwards, an erase shifts only
    // entries already visited: in A, B, C with B inactive, C is kept, B erased, then A is checked.
    for (std::size_t i = modifiers_.size(); i-- > 0;)
    {
        if (i < modifiers_.size() && (!modifiers_[i] || !modifiers_[i]->isActive()))
        {
            modifiers_.erase(modifiers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ModifierMgr::Dispose()
{
    EComponent::Dispose();
    RemoveAll();
    owner_ = nullptr;
}

void ModifierMgr::FoldState(StateHasher& hasher) const
{
    hasher.Fold(static_cast<std::uint64_t>(modifiers_.size()));
    for (const Runner& runner : modifiers_)
    {
        if (runner)
        {
            hasher.Fold(runner->isActive());
            runner->FoldState(hasher);
        }
    }
}

}  // namespace GamePlay
