#pragma once

#include "battle/ability/Record.h"

#include <memory>
#include <string>
#include <string_view>

namespace AbilitySystem
{

class IAbilityTexts;

class Ability;

/// A set of abilities held together by a group runner.
class AbilityGroup : public Record
{
    DM_ABILITY_RECORD(AbilityGroup)

public:
    /// The document of that name from the source; none (logged) when missing or refused.
    static std::shared_ptr<AbilityGroup> Load(std::string_view documentName, IAbilityTexts& texts);
    /// The same from the current battle's documents (AbilityBattle::texts).
    static std::shared_ptr<AbilityGroup> Load(std::string_view documentName);

    std::string name;
    std::string image;
    RefList<Ability> abilities;
    PlainList<float> continueIntervals;

    /// Shares the other's list when this group has none, else merges each of its abilities into this
    /// group's first namesake or appends it.
    void Merge(const std::shared_ptr<AbilityGroup>& other);
    /// Merges the ability into every ability of the group; a group without a list gets one holding it.
    void Merge(const std::shared_ptr<Ability>& ability);
};

}  // namespace AbilitySystem
