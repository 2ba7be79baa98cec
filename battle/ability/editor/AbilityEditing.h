#pragma once

#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Record.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AbilitySystem::Editor
{

/// Where an edit applies: an event of the document's root (an ability or a modifier), or of one of
/// the ability's modifiers; an action by its place in the event's list, then in the nested lists of
/// the actions that hold actions ("2/0": the first action inside the event's third).
struct EditPlace
{
    AbilityEventType event = AbilityEventType::None;
    std::string modifier;
    std::vector<std::size_t> path;
};

/// Field values as an author writes them: "damage=12.5", "type=MAGICAL", "ignoreObstacle=true",
/// "offset=(0, 1, 0)", or JSON for an object field ("targetSelector={...}").
using FieldValues = std::vector<std::pair<std::string, std::string>>;

/// The edits of the authoring tool on a document tree. Each throws AbilityError with a message for
/// the author when the request does not fit the document; the tree is then unchanged.
class AbilityEditing
{
public:
    /// A new document of that root class (Ability, Modifier or AbilityGroup) with the defaults an
    /// author starts from and the name.
    static std::shared_ptr<Record> NewDocument(const ClassInfo& root, std::string_view name);

    /// "OnSpellStart" and the like; throws for a name that is no event type.
    static AbilityEventType ParseEvent(std::string_view text);
    /// "2/0" into {2, 0}.
    static std::vector<std::size_t> ParsePath(std::string_view text);

    static void AddEvent(Record& root, AbilityEventType type, std::string_view modifier);
    static void RemoveEvent(Record& root, AbilityEventType type, std::string_view modifier);
    static void AddModifier(Record& root, std::string_view name);
    static void RemoveModifier(Record& root, std::string_view name);
    /// A new action of the class with the fields set, in the list at `place` (its path names the
    /// action whose list takes it, empty for the event's own list), before `at` (none: at the end).
    static void AddAction(Record& root, const EditPlace& place, std::string_view className,
                          const FieldValues& fields, std::optional<std::size_t> at);
    /// Removes the action at the place's path (never empty).
    static void RemoveAction(Record& root, const EditPlace& place);

    /// The tree written in the canonical layout, once the reader has taken it back: an edit never
    /// leaves a file the battle would refuse.
    static std::string Write(const Record& root, std::string_view source);
};

}  // namespace AbilitySystem::Editor
