#pragma once

#include "battle/ai/MonsterAbilityRunner.h"
#include "battle/entity/EComponent.h"

#include <memory>
#include <string_view>
#include <vector>

namespace GamePlay
{

class Monster;

/// The abilities of a monster: one runner per ability in the order added, the casting rule (cost,
/// disabling buffs, priorities and backswing), the ability being cast (`current`), the step of every
/// runner and the owner's events. Walks go from the last runner to the first. Main thread.
class AbilityMgr : public EComponent
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Runner = std::shared_ptr<IAbilityRunner>;

    AbilityMgr();

    using EComponent::Init;
    virtual void Init(Monster& owner);
    /// Appends an initialised runner and returns it (none is ignored).
    virtual Runner AddAbility(Runner runner);
    virtual void Pause();
    virtual void Resume();
    /// The first runner in list order whose ability has the name; a name no runner has is logged.
    virtual bool Cast(std::string_view abilityName, const AbilityTarget& target);
    virtual bool Cast(const Runner& runner, const AbilityTarget& target);
    /// Every runner, running or not, gets the event at the target (none stays none).
    virtual void TriggerOwnerEvent(MonsterAbilityEvent event, const AbilityTarget& target);

    /// The casting rule, without side effects.
    bool CanCast(const IAbilityRunner& runner) const;
    /// Breaks `current`; the next step clears it.
    void BreakCurr();
    /// The most recently added runner whose ability has the name, or none.
    Runner GetAbility(std::string_view abilityName) const;
    /// `current` broken, then OnOwnerDied to every runner.
    void OnOwerDead();

    const std::vector<Runner>& abilities() const { return abilities_; }
    const Runner& current() const { return current_; }
    Monster* owner() const { return owner_; }
    bool isPause() const { return isPause_; }

    /// Every runner destroyed, the list emptied, owner and current cleared, then the component.
    void Dispose() override;
    void FoldState(StateHasher& hasher) const;

protected:
    void OnSimulate(Fixed dt) override;

private:
    std::vector<Runner> abilities_;
    Monster* owner_ = nullptr;
    Runner current_;
    bool isPause_ = false;
};

}  // namespace GamePlay
