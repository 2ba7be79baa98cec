#pragma once

#include "battle/ability/Record.h"

#include <string>

namespace AbilitySystem::Editor
{

// How the authoring views name objects and show values.

/// The class's field "name", or none.
const FieldInfo* NameField(const ClassInfo& cls);
/// An event by its type, a property by the property it changes, a target selector as "[Area]", an
/// object with a name field by that name (its class when empty), anything else by its class.
std::string ObjectName(const Record& record);
/// A value field as the documents write it (texts and expressions quoted); empty for record fields.
std::string FieldText(Record& record, const FieldInfo& field);
/// One line of text at two blanks a level.
void Line(std::string& out, int level, const std::string& text);

}  // namespace AbilitySystem::Editor
