#pragma once

#include "battle/ability/BaseRunner.h"
#include "battle/entity/StateHasher.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace AbilitySystem
{

class Ability;
class Modifier;

/// One ability of one unit: the phases of a cast (cast point, spell, channel, backswing) and the
/// cooldown as single-precision countdowns, their events, breaking, the dispatch table, the prepared
/// values, passive modifiers and merged abilities.
class AbilityRunner : public BaseRunner
{
public:
    AbilityRunner();
    ~AbilityRunner() override;

    // Seconds left in each phase; above 0 means the runner is in it.
    float castPoint = 0.0f;
    float backswing = 0.0f;
    float cooldown = 0.0f;
    float duration = 0.0f;
    float channel = 0.0f;
    /// Casts left; -1 is unlimited.
    std::int32_t castCount = -1;
    /// Cast points started since the last Reset.
    std::int32_t castableCount = 0;
    /// The ability in force, and the one the runner was made with.
    std::shared_ptr<Ability> data;
    std::shared_ptr<Ability> originData;
    std::vector<std::shared_ptr<Ability>> attachAbilities;
    /// The passive modifiers the runner applied to its owner; none until first needed.
    RefList<Modifier> passiveModifiers;
    /// The dispatch table: the events of each type, those of `data` first.
    std::map<AbilityEventType, RefList<AbilityEvent>> events;

    bool isCasting() const { return castPoint > 0.0f; }
    bool isStiff() const { return duration > 0.0f; }
    bool isChannelling() const { return channel > 0.0f; }
    bool isBackswing() const { return backswing > 0.0f; }
    bool isCooldown() const { return cooldown > 0.0f; }
    bool isRunning() const { return isStiff() || isCasting() || isChannelling() || isBackswing(); }
    bool castable() const { return !isCooldown() && !isRunning() && castCount != 0; }

    using BaseRunner::Init;
    /// Binds the runner to the unit and the ability: values, dispatch table, counters, passive modifiers.
    void Init(IUnit* unit, std::shared_ptr<Ability> ability);
    /// Clears the counters and the pending delayed actions.
    void Reset() override;
    /// ResetValues, then the dispatch table again.
    void ResetData();
    /// Reference values of the owner, then the named values of the ability and its attachments.
    void ResetValues();
    /// One reference value per owner property ("%hp", "%meleedamage", ...); none when the owner is not
    /// an actor.
    RefList<ReferenceValue> GetReferenceValues();
    /// Merges named values by name: a later one replaces an earlier one in its place.
    static void AddCustomValues(const NamedValueList& values,
                                std::vector<std::shared_ptr<NamedValue>>& merged);
    virtual void ApplyPassiveModifier(const std::shared_ptr<Ability>& ability);
    virtual void RemovePassiveModifier(const std::shared_ptr<Ability>& ability);
    /// Starts a cast; breaks a running cast point or channel first.
    virtual void Cast();
    /// Interrupts every running phase, ends the indicators and drops the delayed actions.
    void Break();
    /// Attaches the ability or puts it in place of `data`, by its attachType.
    void Merge(const std::shared_ptr<Ability>& ability);
    RefList<AbilityEvent> GetEvents(AbilityEventType e) override;
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;
    void Destroy() override;
    /// The counters, for the world state hash (the float bits).
    void FoldState(GamePlay::StateHasher& hasher) const;
    /// Builds every expression of the ability once, so names that cannot be resolved are reported when
    /// the runner is made rather than in the middle of a fight. Nothing stays built.
    void PrebuildExpressions() const;

private:
    void PhaseStart();
    void SpellStart();
    void SpellFinish();
    void ChannelSucceed();
    void BreakCasting();
    void BreakSpelling();
    void BreakChannelling();
    void BreakBackswing();
    float Length(const Expression& value, const char* what) const;

    // The owner's properties are read only while this runner lives: Destroy turns it off, so an
    // expression kept by work that outlives the runner reads 0 instead of a unit that is gone.
    std::shared_ptr<bool> ownerLive_ = std::make_shared<bool>(false);
};

}  // namespace AbilitySystem
