#pragma once

#include "battle/entity/PropertyType.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AbilitySystem
{

/// The names under which an ability reads its owner's properties: "%" and the lower-case member name
/// of each PropertyType, in value order ("%rolemass", "%hp", ..., "%throwcd"). Built once.
const std::vector<std::pair<std::string, PropertyType>>& ReferenceNames();

/// The temporary value a damage notification carries.
inline constexpr std::string_view kAttackDamageName = "%attackdamage";

}  // namespace AbilitySystem
