#pragma once

#include "battle/ability/Record.h"

#include <filesystem>
#include <string>
#include <vector>

namespace AbilitySystem::Editor
{

/// The source of the authoring mirrors: one class per data class, named "Mono" + its name, deriving
/// from its base's mirror (the scene component base for the classes right below the root), declaring
/// the class's own fields with their defaults and labels. The text is for the authoring editor; the
/// program compiles none of it.
class MirrorSource
{
public:
    /// The data classes: every class of the format that is or derives from one of the eight roots
    /// (Ability, AbilityGroup, AbilityEvent, Modifier, AbilityAction, ModifierProperty, TargetSelector,
    /// Value), except those written as text. Built once.
    static const std::vector<const ClassInfo*>& GetAllTypes();
    /// The class is a data class or derives from one.
    static bool IsFixType(const ClassInfo& cls);
    /// The root the class derives from directly (itself for a root): the folder its mirror goes in.
    static const ClassInfo& RootBelow(const ClassInfo& cls);

    /// The whole mirror source of a data class; labels in Chinese when `chinese`.
    static std::string GenMonoClass(const ClassInfo& cls, bool chinese = false);
    /// One field's declaration: its markers and label, its mirror type, its name and default.
    static std::string GenFieldStr(const ClassInfo& declaring, const FieldInfo& field, bool chinese = false);
    /// The field's value in a new object of its class as source text after " = "; empty when it has
    /// none worth writing (a zero vector, a "0" expression, an abstract class).
    static std::string GetDefaultValue(const ClassInfo& declaring, const FieldInfo& field);

    /// Writes every mirror below `out` ("<root class>/Mono<name>.h"), creating the folders, and answers
    /// the files written in the order of the classes. Throws std::filesystem::filesystem_error when a
    /// folder or file cannot be written.
    static std::vector<std::filesystem::path> BuildScripts(const std::filesystem::path& out,
                                                           bool chinese = false);
};

}  // namespace AbilitySystem::Editor
