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

class Ability;
class AbilityEvent;

/// One property change of a modifier.
class ModifierProperty : public Record
{
    DM_ABILITY_RECORD(ModifierProperty)

public:
    ModifierPropertyType type = static_cast<ModifierPropertyType>(0);
    ModifierPropertyCalcType calc = ModifierPropertyCalcType::Add;
    Expression value;

    void Destroy() override;
};

/// A timed or passive effect an ability places on a unit.
class Modifier : public Record
{
    DM_ABILITY_RECORD(Modifier)

public:
    /// The document of that name from the source; none (logged) when missing or refused.
    static std::shared_ptr<Modifier> Load(std::string_view documentName, IAbilityTexts& texts);
    /// The same from the current battle's documents (AbilityBattle::texts).
    static std::shared_ptr<Modifier> Load(std::string_view documentName);

    std::string name;
    std::string image;
    bool isPassive = false;
    bool isHidden = false;
    bool isDebuff = false;
    bool isStackable = false;
    Expression duration;
    Expression attackCount;
    Expression timerInterval;
    RefList<AbilityEvent> events;
    RefList<ModifierProperty> properties;
    PlainList<ModifierState> states;

    /// Run-time: the ability the modifier belongs to.
    std::weak_ptr<Ability> owner;

    void Reset(const std::shared_ptr<Ability>& ability);
    void Merge(const std::shared_ptr<Modifier>& other);
    void Destroy() override;
};

}  // namespace AbilitySystem
