#pragma once

#include "battle/ability/Record.h"

#include <string>
#include <string_view>

namespace AbilitySystem::Editor
{

/// The mirror class that stands for a data class in the authoring layout: "Mono" before the short
/// name ("Damage" becomes "MonoDamage"); `add` false takes the prefix off again.
std::string FixMonoName(std::string_view className, bool add);

/// The authoring layout of a document as text: one scene object a line with its mirror component
/// ("Strike <MonoAbility>"), its mirror's fields below it, base fields first, as the inspector shows
/// them (references by the names of the objects they point at), then its child objects. Actions and
/// single objects (a selector, a value) sit directly under their owner; the entries of any other list
/// under a child object named after the field. Target selectors are named "[Area]" and inactive.
std::string MirrorDump(const Record& root);

}  // namespace AbilitySystem::Editor
