#pragma once

#include "battle/ability/Record.h"

#include <string>

namespace AbilitySystem::Editor
{

/// The tree of a record as the authoring layout shows it, one object a line, two blanks of indent a
/// level: an object is named after its name field (an event after its type, a property after the
/// property it changes, a target selector as "[Area]", anything without a name after its class);
/// its non-default values follow as "field: value"; the actions of an event or action sit directly
/// under it, and the entries of any other list under a line named after the list.
std::string TreeDump(const Record& root);

}  // namespace AbilitySystem::Editor
