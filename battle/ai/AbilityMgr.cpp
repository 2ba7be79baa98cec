/*
 * Holds a monster's ability runners, decides which may start, and drives them on every unpaused
 * step. A cast must pass CanCast(), breaks the ability in progress unless the new one is
 * IMMEDIATE, and becomes current_; OnSimulate() steps the runners and releases current_ once it
 * has stopped running. A runner may reach back into the manager while it acts, so casts, breaks
 * and steps hold their own handle to it.
 */
#include "battle/ai/AbilityMgr.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ai/ModifierMgr.h"
#include "battle/ai/Monster.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

namespace
{

// The step's length as the runners count it: through single precision and back.
Fixed RunnerStep(Fixed dt)
{
    // A float keeps 24 significant bits, so the round trip can drop low bits of dt; the runners'
    // time can therefore differ slightly from a sum of the raw steps.
    return Fixed::FromFloat(dt.ToFloat());
}

}  // namespace

AbilityTarget AbilityTarget::Unit(Entity& unit)
{
    const auto p = unit.position();
    return {&unit, {p.x, p.y, 0.0f}, true};
}

AbilityMgr::AbilityMgr()
{
    abilities_.reserve(8);
}

void AbilityMgr::Init(Monster& owner)
{
    owner_ = &owner;
}

AbilityMgr::Runner AbilityMgr::AddAbility(Runner runner)
{
    if (runner)
    {
        abilities_.push_back(runner);
    }
    return runner;
}

void AbilityMgr::Pause()
{
    isPause_ = true;
    if (current_)
    {
        current_->PasueAllDrawArea(true);
    }
}

void AbilityMgr::Resume()
{
    isPause_ = false;
    if (current_)
    {
        current_->PasueAllDrawArea(false);
    }
}

// Without an owner, SP counts as zero and the disabling buffs are not looked at. While another
// ability is current, one that is not IMMEDIATE needs that ability to be in its backswing and a
// priority at least as high: against a current priority of 5, a 5 gets in and a 4 does not.
bool AbilityMgr::CanCast(const IAbilityRunner& runner) const
{
    if (!runner.castable())
    {
        return false;
    }
    const Fixed sp = owner_ != nullptr ? owner_->SP() : Fixed::Zero();
    if (runner.SpCost() > sp)
    {
        return false;
    }
    const std::int32_t behavior = runner.Behavior();
    if (!AbilityBehavior::Has(behavior, AbilityBehavior::ABNORMAL) && owner_ != nullptr &&
        (owner_->HasBuff(BuffType::Stun) || owner_->HasBuff(BuffType::Freeze) ||
         owner_->HasBuff(BuffType::Immovable)))
    {
        return false;
    }
    if (AbilityBehavior::Has(behavior, AbilityBehavior::IMMEDIATE) || !current_)
    {
        return true;
    }
    return current_->isBackswing() && runner.Priority() >= current_->Priority();
}

bool AbilityMgr::Cast(const Runner& runner, const AbilityTarget& target)
{
    if (!runner || !CanCast(*runner))
    {
        return false;
    }
    // Kept alive through the cast: the runner's actions may reach back into this manager.
    const Runner cast = runner;
    const std::int32_t behavior = cast->Behavior();
    if (!AbilityBehavior::Has(behavior, AbilityBehavior::IMMEDIATE) && current_)
    {
        const Runner previous = current_;
        previous->Break();
    }
    cast->SetTarget(target);
    cast->Cast();
    current_ = cast;
    if (AbilityBehavior::Has(behavior, AbilityBehavior::ATTACK))
    {
        TriggerOwnerEvent(MonsterAbilityEvent::OnOwnerAttackStart, AbilityTarget::None());
        if (owner_ != nullptr && owner_->modifierMgr())
        {
            owner_->modifierMgr()->OnAttack();
        }
    }
    return true;
}

bool AbilityMgr::Cast(std::string_view abilityName, const AbilityTarget& target)
{
    for (const Runner& runner : abilities_)
    {
        if (runner && runner->Name() == abilityName)
        {
            // The loop variable refers into abilities_, which an action during the cast may grow
            // or empty; the copy stays valid through that.
            const Runner found = runner;
            return Cast(found, target);
        }
    }
    BDebug::Log("Can not find ability: " + dm::engine::text::Printable(abilityName));
    return false;
}

void AbilityMgr::BreakCurr()
{
    if (current_)
    {
        const Runner runner = current_;
        runner->Break();
    }
}

AbilityMgr::Runner AbilityMgr::GetAbility(std::string_view abilityName) const
{
    for (std::size_t i = abilities_.size(); i-- > 0;)
    {
        if (abilities_[i] && abilities_[i]->Name() == abilityName)
        {
            return abilities_[i];
        }
    }
    return nullptr;
}

void AbilityMgr::OnSimulate(Fixed dt)
{
    EComponent::OnSimulate(dt);
    if (isPause_)
    {
        return;
    }
    const Fixed step = RunnerStep(dt);
    for (std::size_t i = abilities_.size(); i-- > 0;)
    {
        // A runner's step may shrink the list. If three runners are present and the one at index 2
        // empties the list, indices 1 and 0 fail this check and are passed over. Runners appended
        // during the walk wait for the next step.
        if (i >= abilities_.size())
        {
            continue;
        }
        const Runner runner = abilities_[i];
        if (runner)
        {
            runner->OnSimulate(step);
        }
    }
    // Released only after the walk, so a finished or broken runner stays current until here, and
    // CanCast() still weighs other casts against it.
    if (current_ && !current_->isRunning())
    {
        current_.reset();
    }
}

void AbilityMgr::OnOwerDead()
{
    BreakCurr();
    TriggerOwnerEvent(MonsterAbilityEvent::OnOwnerDied, AbilityTarget::None());
}

void AbilityMgr::TriggerOwnerEvent(MonsterAbilityEvent event, const AbilityTarget& target)
{
    for (std::size_t i = abilities_.size(); i-- > 0;)
    {
        if (i >= abilities_.size())
        {
            continue;
        }
        const Runner runner = abilities_[i];
        if (runner)
        {
            runner->TriggerEvent(event, target);
        }
    }
}

void AbilityMgr::Dispose()
{
    std::vector<Runner> runners;
    // Emptying the member first means that a callback from Destroy() finds no runners to walk or
    // cast by name. The local list keeps them alive until each has been destroyed, and owner_ is
    // still set meanwhile.
    runners.swap(abilities_);
    for (std::size_t i = runners.size(); i-- > 0;)
    {
        if (runners[i])
        {
            runners[i]->Destroy();
        }
    }
    owner_ = nullptr;
    current_.reset();
    EComponent::Dispose();
}

void AbilityMgr::FoldState(StateHasher& hasher) const
{
    hasher.Fold(static_cast<std::uint64_t>(abilities_.size()));
    for (const Runner& runner : abilities_)
    {
        if (runner)
        {
            runner->FoldState(hasher);
        }
    }
    hasher.Fold(current_ ? current_->Name() : std::string_view{});
}

}  // namespace GamePlay
