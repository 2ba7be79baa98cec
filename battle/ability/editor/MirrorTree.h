#pragma once

#include "battle/ability/Record.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem::Editor
{

/// One scene object of the authoring layout: its name, whether it is active, and the mirror component
/// it carries (none for a plain container named after a list field). The hierarchy is the truth: the
/// references are rebuilt from the children by MirrorTree::FixMonoReference.
struct MirrorObject
{
    std::string name;
    bool active = true;
    /// The data class the mirror stands for; none for a plain object.
    const ClassInfo* dataClass = nullptr;
    /// The mirror's plain field values, kept in an object of the data class (its record fields unused).
    std::shared_ptr<Record> values;
    /// The mirror's references into the tree by field name: one entry for a single reference.
    std::map<std::string, std::vector<MirrorObject*>, std::less<>> refs;
    MirrorObject* parent = nullptr;
    std::vector<std::unique_ptr<MirrorObject>> children;

    /// The first child of that name, or none.
    MirrorObject* Child(std::string_view childName);
    /// A new last child.
    MirrorObject& AddChild(std::string childName);
    /// Destroys the child and everything below it (references to them go at the next repair).
    void Destroy(const MirrorObject& child);
};

/// The conversions between data objects and the mirror tree of the authoring layout.
class MirrorTree
{
public:
    /// The mirror tree of a data object: actions and single objects sit under their owner, the entries
    /// of any other list under a child named after the field.
    static std::unique_ptr<MirrorObject> ClassToMono(const Record& data);
    /// Renames the object and rebuilds its references from its children, as the editor does every
    /// frame: a target selector is named "[Area]" and deactivated, and is left alone from then on.
    static void FixMonoReference(MirrorObject& mirror);
    /// FixMonoReference over every active object with a mirror, parents first.
    static void FixAll(MirrorObject& root);
    /// The data object of a mirror tree; none (logged "未知类型：" + name) for an object without a data
    /// class or of an abstract one.
    static std::shared_ptr<Record> MonoToClass(const MirrorObject& mirror);
};

}  // namespace AbilitySystem::Editor
