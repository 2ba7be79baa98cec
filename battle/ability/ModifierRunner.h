#pragma once

#include "battle/ability/BaseRunner.h"
#include "battle/entity/StateHasher.h"

#include <memory>
#include <vector>

namespace AbilitySystem
{

class Modifier;
class ModifierProperty;

/// One application of a modifier to one unit: its property changes, duration, attack allowance,
/// interval and events.
class ModifierRunner : public BaseRunner
{
public:
    /// An effect an action attached to the owner while the modifier is on.
    class IAttachedEffect
    {
    public:
        virtual ~IAttachedEffect() = default;
        /// Back to the scene-object pool.
        virtual void Recycle() = 0;
    };

    /// The unit that applied the modifier (for a passive modifier, the owner).
    IUnit* caster = nullptr;
    /// The caster's guid when it applied the modifier.
    std::int64_t casterGuid = 0;
    std::shared_ptr<Modifier> data;
    bool isActive = false;
    /// Seconds of duration left, attacks left, seconds to the next interval event.
    float cooldown = 0.0f;
    float attackCount = 0.0f;
    float intervalCD = 0.0f;
    std::vector<std::shared_ptr<IAttachedEffect>> attachEffects;

    using BaseRunner::Init;
    void Init(IUnit* casterUnit, IUnit* ownerUnit, std::shared_ptr<Modifier> modifier);
    void Reset() override;
    void Apply();
    void Unapply();
    void Restart();
    void ApplyProperties();
    void UnapplyProperties();
    void ApplyProperty(const ModifierProperty& property);
    void UnapplyProperty(const ModifierProperty& property);
    void ApplyStates() {}
    void UnapplyStates() {}
    void OnCreated();
    void OnDestroy();
    void OnTimerInterval();
    /// Counts one attack of the owner against the allowance.
    void OnAttack();
    void AddAttachEffect(std::shared_ptr<IAttachedEffect> effect);
    void DetachEffects();
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;
    /// The modifier's whole event list; the dispatch keeps the events of the raised type.
    RefList<AbilityEvent> GetEvents(AbilityEventType e) override;
    void Destroy() override;
    /// The counters, for the world state hash (the float bits).
    void FoldState(GamePlay::StateHasher& hasher) const;

    /// The engine's float comparison: |b − a| < max(1e-6 × max(|a|, |b|), 8 × the smallest float).
    static bool Approximately(float a, float b);

private:
    /// Every property from the last to the first.
    template <typename Change>
    void EachProperty(Change&& change);
};

}  // namespace AbilitySystem
