#pragma once

#include "battle/ability/Record.h"

#include <string_view>
#include <vector>

namespace AbilitySystem
{

/// Every record and value class of the ability format, by short name.
class RecordRegistry
{
public:
    RecordRegistry() = delete;

    /// Roots first, then selectors, values and actions.
    static const std::vector<const ClassInfo*>& AllClasses();
    /// The class of that short name ("Damage"), abstract ones included; none when there is no such class.
    static const ClassInfo* Find(std::string_view shortName);
};

}  // namespace AbilitySystem
