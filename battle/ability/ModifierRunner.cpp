/*
 * Runs one modifier on a unit, from Apply to Unapply. Init stores the data without starting
 * anything; Apply then reads the duration and attack count, changes properties and states and
 * raises OnCreated. OnSimulate counts down the duration and the timer interval, and OnAttack uses
 * up the attack count; when either runs out, Unapply reverses the changes and raises OnDestroy.
 * Event handlers can drop the last reference to the runner, so the methods that raise events hold
 * a shared pointer to it, and the runner must itself be owned by one.
 */
#include "battle/ability/ModifierRunner.h"

#include "battle/ability/AbilityEvent.h"
#include "battle/ability/Modifier.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleExtension.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace AbilitySystem
{

using dm::engine::fixmath::Fixed;

bool ModifierRunner::Approximately(float a, float b)
{
    const float epsilon = std::numeric_limits<float>::denorm_min();
    // The margin is relative, a millionth of the larger value. Against 0 it almost vanishes, so
    // only 0 itself or a value of a few denormal steps matches; 0.001 does not count as 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), epsilon * 8.0f);
}

void ModifierRunner::Init(IUnit* casterUnit, IUnit* ownerUnit, std::shared_ptr<Modifier> modifier)
{
    BaseRunner::Init(ownerUnit);
    caster = casterUnit;
    // The guid is stored beside the pointer, with 0 standing for no caster.
    casterGuid = casterUnit ? casterUnit->guid : 0;
    data = std::move(modifier);
    Reset();
}

void ModifierRunner::Reset()
{
    BaseRunner::Reset();
    cooldown = 0.0f;
    intervalCD = 0.0f;
    isActive = false;
}

void ModifierRunner::Apply()
{
    if (isActive || !data)
    {
        return;
    }
    const auto self = shared_from_this();
    // Reset clears isActive, so it has to run before the flag is set. It also zeroes intervalCD,
    // which makes the first simulated step fire the timer at once.
    Reset();
    isActive = true;
    cooldown = Read(data->duration, "modifier duration");
    attackCount = Read(data->attackCount, "modifier attackCount");
    ApplyProperties();
    ApplyStates();
    OnCreated();
}

void ModifierRunner::Unapply()
{
    if (!isActive)
    {
        return;
    }
    const auto self = shared_from_this();
    // Cleared before the cleanup, so a handler that calls Unapply again returns at the top and the
    // properties are not reversed twice.
    isActive = false;
    StopAllDrawArea();
    ClearDelayedAction();
    DetachEffects();
    UnapplyProperties();
    UnapplyStates();
    // Raised last, when properties and states are already back and the effects are detached.
    OnDestroy();
}

void ModifierRunner::Restart()
{
    Unapply();
    Apply();
}

namespace
{

// Property changes act on monsters only.
GamePlay::Actor* Changeable(IUnit* owner)
{
    auto* actor = dynamic_cast<GamePlay::Actor*>(owner);
    return actor && actor->Kind() == GamePlay::ActorKind::Monster ? actor : nullptr;
}

}  // namespace

template <typename Change>
void ModifierRunner::EachProperty(Change&& change)
{
    if (!data || !data->properties || !owner)
    {
        return;
    }
    // The local pointer keeps the vector alive even if a change makes the runner let go of its
    // data.
    const auto list = data->properties;
    for (std::size_t i = list->size(); i-- > 0;)
    {
        if ((*list)[i])
        {
            change(*(*list)[i]);
        }
    }
}

void ModifierRunner::ApplyProperties()
{
    EachProperty([this](const ModifierProperty& p) { ApplyProperty(p); });
}

void ModifierRunner::UnapplyProperties()
{
    EachProperty([this](const ModifierProperty& p) { UnapplyProperty(p); });
}

void ModifierRunner::ApplyProperty(const ModifierProperty& property)
{
    GamePlay::Actor* actor = Changeable(owner);
    const auto code = static_cast<std::int32_t>(property.type);
    // Owners other than monsters and codes above 99 are skipped. UnapplyProperty makes the same
    // test, and the two must agree or a change would be reversed that was never made.
    if (!actor || code > 99)
    {
        return;
    }
    const auto type = static_cast<PropertyType>(code);
    const float v = Read(property.value, "modifier property");
    const float old = GamePlay::BattleExtension::GetProperty(*actor, type).ToFloat();
    float now = 0.0f;
    // From 100, Add with 20 gives 120, Mul with 1.5 gives 150, and MulAdd with 0.5 also gives 150,
    // since its value is the share added on top.
    switch (property.calc)
    {
        case ModifierPropertyCalcType::Add:
            now = old + v;
            break;
        case ModifierPropertyCalcType::Mul:
            now = old * v;
            break;
        case ModifierPropertyCalcType::MulAdd:
            now = old * (v + 1.0f);
            break;
        default:
            return;
    }
    GamePlay::BattleExtension::SetProperty(*actor, type, Fixed::FromFloat(now));
}

void ModifierRunner::UnapplyProperty(const ModifierProperty& property)
{
    GamePlay::Actor* actor = Changeable(owner);
    const auto code = static_cast<std::int32_t>(property.type);
    if (!actor || code > 99)
    {
        return;
    }
    const auto type = static_cast<PropertyType>(code);
    // The value is read afresh, not remembered from ApplyProperty.
    const float v = Read(property.value, "modifier property");
    const Fixed old = GamePlay::BattleExtension::GetProperty(*actor, type);
    Fixed now;
    switch (property.calc)
    {
        case ModifierPropertyCalcType::Add:
            now = Fixed::FromFloat(old.ToFloat() - v);
            break;
        case ModifierPropertyCalcType::Mul:
            if (v == 0.0f)
            {
                return;  // a factor of 0 cannot be undone: the property keeps what it has
            }
            now = Fixed::FromFloat(old.ToFloat() / v);
            break;
        case ModifierPropertyCalcType::MulAdd:
            // Tested after conversion because the division below is in fixed point: a value of -1,
            // or one so near that the sum converts to zero, would divide by zero.
            if (Fixed::FromFloat(v + 1.0f) == Fixed::Zero())
            {
                return;
            }
            now = old / Fixed::FromFloat(v + 1.0f);
            break;
        default:
            return;
    }
    GamePlay::BattleExtension::SetProperty(*actor, type, now);
}

void ModifierRunner::OnCreated()
{
    TriggerEvent(AbilityEventType::OnCreated, nullptr);
}

void ModifierRunner::OnDestroy()
{
    TriggerEvent(AbilityEventType::OnDestroy, nullptr);
}

void ModifierRunner::OnTimerInterval()
{
    TriggerEvent(AbilityEventType::OnTimerInterval, nullptr);
}

void ModifierRunner::OnAttack()
{
    // An attack count that reads 0 means attacks do not wear the modifier out. The last test stops
    // the counting once the remaining count is used up.
    if (!data || Read(data->attackCount, "modifier attackCount") == 0.0f || !(attackCount > 0.0f))
    {
        return;
    }
    attackCount -= 1.0f;
    // Whole counts reach 0 exactly: 3 goes to 2, 1 and 0, and the third attack ends the modifier.
    if (attackCount == 0.0f)
    {
        Unapply();
    }
}

void ModifierRunner::AddAttachEffect(std::shared_ptr<IAttachedEffect> effect)
{
    attachEffects.push_back(std::move(effect));
}

void ModifierRunner::DetachEffects()
{
    // The list is moved out first, so an effect added or a second detach during Recycle cannot
    // disturb the loop. The newest effect goes first.
    auto effects = std::move(attachEffects);
    attachEffects.clear();
    for (std::size_t i = effects.size(); i-- > 0;)
    {
        if (effects[i])
        {
            effects[i]->Recycle();
        }
    }
}

void ModifierRunner::OnSimulate(dm::engine::fixmath::Fixed dt)
{
    const auto self = shared_from_this();
    BaseRunner::OnSimulate(dt);
    if (!isActive || !data)
    {
        return;
    }
    // Passive modifiers and those with a duration of 0 do not run out with time.
    if (!data->isPassive && !Approximately(Read(data->duration, "modifier duration"), 0.0f))
    {
        cooldown = std::max(cooldown - dt.ToFloat(), 0.0f);
        if (Approximately(cooldown, 0.0f))
        {
            Unapply();
        }
    }
    // Unapply raises OnDestroy, whose handlers may have destroyed this runner and dropped its
    // data, so it is tested again.
    if (!data)
    {
        return;
    }
    // The interval runs even when the duration has just ended the modifier.
    const float interval = Read(data->timerInterval, "modifier timerInterval");
    // An interval of 0 means no timer.
    if (Approximately(interval, 0.0f))
    {
        return;
    }
    intervalCD = std::max(intervalCD - dt.ToFloat(), 0.0f);
    if (Approximately(intervalCD, 0.0f))
    {
        // With an interval of 0.5 and steps of 0.25, the timer fires on steps 1, 3 and 5. It fires
        // at most once a step, however long the step, and time past zero is not carried over.
        intervalCD += interval;
        OnTimerInterval();
    }
}

RefList<AbilityEvent> ModifierRunner::GetEvents(AbilityEventType)
{
    // The requested type is not looked at: the whole list comes back, or null without data.
    return data ? data->events : nullptr;
}

void ModifierRunner::FoldState(GamePlay::StateHasher& hasher) const
{
    hasher.Fold(isActive);
    for (const float v : {cooldown, attackCount, intervalCD})
    {
        // Folding the raw bits makes the smallest difference count, even 0 against -0. The order
        // of the values is part of the result, so changing it changes the hash.
        hasher.Fold(std::bit_cast<std::uint32_t>(v));
    }
    hasher.Fold(static_cast<std::uint32_t>(delayedActions.size()));
}

void ModifierRunner::Destroy()
{
    const auto self = shared_from_this();
    // Must come before data and caster are cleared, since reversing the properties and raising
    // OnDestroy still need the data.
    Unapply();
    caster = nullptr;
    casterGuid = 0;
    data.reset();
    BaseRunner::Destroy();
}

}  // namespace AbilitySystem
