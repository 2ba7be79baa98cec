/*
 * Prints a record tree as indented text, and converts class names to mirror names and back. Object
 * writes a record's heading, then its field lines, then calls itself for the child records one or
 * two levels deeper. References appear by name in the field lines, while the records themselves
 * follow as children.
 */
#include "battle/ability/editor/MirrorDump.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/TargetSelector.h"
#include "battle/ability/editor/TreeText.h"

#include <limits>
#include <vector>

namespace AbilitySystem::Editor
{

namespace
{

// Marks a list that is absent, as opposed to one with zero entries; a loop bounded by it would
// never end in practice, so it is tested before counting.
constexpr std::size_t kNoList = std::numeric_limits<std::size_t>::max();

// The mirror declares its class's own fields after its base's: the inspector shows base fields first.
std::vector<const FieldInfo*> InspectorOrder(const ClassInfo& cls)
{
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &cls; c; c = c->base)
    {
        // The walk goes from the class up to its base, so putting each one in front leaves the
        // topmost base first.
        chain.insert(chain.begin(), c);
    }
    std::vector<const FieldInfo*> fields;
    for (const ClassInfo* c : chain)
    {
        for (const FieldInfo& f : c->own)
        {
            fields.push_back(&f);
        }
    }
    return fields;
}

bool IsActionList(const FieldInfo& f)
{
    return f.kind == FieldKind::RecordList && f.declared()->IsA(AbilityAction::StaticClass());
}

std::string Reference(const std::shared_ptr<Record>& r)
{
    return r ? ObjectName(*r) : std::string("None");
}

void Object(std::string& out, const Record& constRecord, int level)
{
    // The field accessors take a mutable record; the dump only reads through them.
    Record& record = const_cast<Record&>(constRecord);
    const ClassInfo& cls = record.Class();
    const bool selector = cls.IsA(TargetSelector::StaticClass());
    Line(out, level,
         ObjectName(record) + " <" + FixMonoName(cls.name, true) + ">" + (selector ? " (inactive)" : ""));
    const FieldInfo* nameField = NameField(cls);
    const auto fields = InspectorOrder(cls);
    for (const FieldInfo* f : fields)
    {
        // Only a text name is left out. A name field of another kind, such as an enum, still gets
        // its line.
        if (f == nameField && f->kind == FieldKind::String)
        {
            continue;  // the object's name stands for it
        }
        std::string value;
        if (f->kind == FieldKind::Record)
        {
            value = Reference(f->getRecord(record));
        }
        else if (f->kind == FieldKind::RecordList)
        {
            const std::size_t n = f->listSize(record);
            value = "[";
            for (std::size_t i = 0; n != kNoList && i < n; ++i)
            {
                // A null entry keeps its place as "None". An absent list and an empty one both
                // come out as "[]".
                value += (i ? ", " : "") + Reference(f->listAt(record, i));
            }
            value += "]";
        }
        else
        {
            value = FieldText(record, *f);
        }
        Line(out, level + 1, std::string(f->name) + ": " + value);
    }
    // A second pass, so that the whole block of field lines stands before the first child.
    for (const FieldInfo* f : fields)
    {
        if (f->kind == FieldKind::Record)
        {
            if (const auto child = f->getRecord(record))
            {
                Object(out, *child, level + 1);
            }
            continue;
        }
        const std::size_t n = f->kind == FieldKind::RecordList ? f->listSize(record) : kNoList;
        if (n == kNoList || n == 0)
        {
            continue;
        }
        // Actions sit under their owner; other entries under a child object named after the list.
        const bool actions = IsActionList(*f);
        if (!actions)
        {
            Line(out, level + 1, std::string(f->name));
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            if (const auto child = f->listAt(record, i))
            {
                // With the owner at level 0, an action goes to level 1; an entry of another list
                // goes to level 2, below the list's own line at level 1.
                Object(out, *child, actions ? level + 1 : level + 2);
            }
        }
    }
}

}  // namespace

std::string FixMonoName(std::string_view className, bool add)
{
    const std::size_t dot = className.rfind('.');
    const std::string_view head =
        dot == std::string_view::npos ? std::string_view() : className.substr(0, dot + 1);
    const std::string_view last = dot == std::string_view::npos ? className : className.substr(dot + 1);
    if (add)
    {
        return std::string(head) + "Mono" + std::string(last);
    }
    // Drops four characters without comparing them, so pass only mirror names: "A.MonoDamage"
    // gives "A.Damage". A short name of four characters or fewer leaves just the head.
    return std::string(head) + std::string(last.size() > 4 ? last.substr(4) : std::string_view());
}

std::string MirrorDump(const Record& root)
{
    std::string out;
    Object(out, root, 0);
    return out;
}

}  // namespace AbilitySystem::Editor
