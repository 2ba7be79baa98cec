#pragma once

#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Record.h"
#include "battle/ability/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace AbilitySystem
{

class IAbilityTexts;

class AbilityEvent;
class Modifier;

/// One ability of a unit: phase lengths, flags, events with their actions, modifiers and named values.
class Ability : public Record
{
    DM_ABILITY_RECORD(Ability)

public:
    /// The document of that name from the source; none (logged) when missing or refused.
    static std::shared_ptr<Ability> Load(std::string_view documentName, IAbilityTexts& texts);
    /// The same from the current battle's documents (AbilityBattle::texts).
    static std::shared_ptr<Ability> Load(std::string_view documentName);

    std::string name;
    std::string image;
    AbilityPriority priority = AbilityPriority::Low;
    BehaviorType behavior = BehaviorType::ATTACK;
    DamageType damageType = DamageType::PHYSICAL;
    TargetTeamType targetTeamType = TargetTeamType::ENEMY;
    TargetUnitType targetUnitType = TargetUnitType::ALL;
    Expression castPoint;
    Expression baskswing;
    Expression castRange;
    Expression duration;
    Expression cooldown;
    Expression channelTime;
    Expression spCost;
    AbilityAttachType attachType = AbilityAttachType::ORIGIN;
    RefList<AbilityEvent> events;
    RefList<Modifier> modifiers;
    NamedValueList values;

    /// Run-time: the live values of the owner that Reset installs.
    RefList<ReferenceValue> referenceValues;

    /// Binds the whole tree to this ability and installs the reference values (copied into
    /// referenceValues; null installs none). Evaluates nothing.
    void Reset(const RefList<ReferenceValue>& references);
    /// Resets every expression field of the record against this ability, then every named value.
    void ApplyValue(Record& record);
    std::shared_ptr<Modifier> GetModifier(std::string_view modifierName) const;
    std::shared_ptr<AbilityEvent> GetEvent(AbilityEventType type) const;
    /// Merges the other ability's events and modifiers into this one without copying records.
    void Merge(const std::shared_ptr<Ability>& other);
    /// Replaces the first named value of that name with a number; false when there is none.
    bool SetValue(std::string_view valueName, float value);
    void Destroy() override;
};

}  // namespace AbilitySystem
