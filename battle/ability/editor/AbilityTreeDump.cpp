/*
 * Renders a record tree as indented text by recursing through the field tables of the record
 * classes. Each record writes its heading, then its plain values, then its children one or two
 * levels deeper, appending to one shared string.
 */
#include "battle/ability/editor/AbilityTreeDump.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetSelector.h"
#include "battle/ability/Value.h"
#include "battle/ability/editor/TreeText.h"

#include <limits>

namespace AbilitySystem::Editor
{

namespace
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

constexpr std::size_t kNoList = std::numeric_limits<std::size_t>::max();

void Dump(std::string& out, const Record& constRecord, int level)
{
    // The cast gives the field accessors a mutable record; Dump itself assigns nothing through it.
    Record& record = const_cast<Record&>(constRecord);
    const ClassInfo& cls = record.Class();
    const std::string name = ObjectName(record);
    Line(out, level, name == cls.name ? name : name + " (" + std::string(cls.name) + ")");
    // A class marked asText is done after its heading, so its fields are not listed.
    if (cls.asText)
    {
        return;
    }
    const FieldInfo* nameField = NameField(cls);
    // Values first, then the children, as the layout puts child objects below their owner's fields.
    for (const FieldInfo* f : cls.all)
    {
        // The name field is left out because the heading comes from it; records and lists wait for
        // the second loop.
        if (f == nameField || f->kind == FieldKind::Record || f->kind == FieldKind::RecordList ||
            Serializer::IsDefault(record, *f))
        {
            continue;
        }
        Line(out, level + 1, std::string(f->name) + ": " + FieldText(record, *f));
    }
    for (const FieldInfo* f : cls.all)
    {
        if (f->kind == FieldKind::Record)
        {
            if (const auto child = f->getRecord(record))
            {
                Dump(out, *child, level + 1);
            }
        }
        else if (f->kind == FieldKind::RecordList)
        {
            const std::size_t n = f->listSize(record);
            // listSize can return the largest size_t in place of a count, so it must be caught
            // before the loop.
            if (n == kNoList || n == 0)
            {
                continue;
            }
            const bool actions = f->declared()->IsA(AbilityAction::StaticClass());
            if (!actions)
            {
                Line(out, level + 1, std::string(f->name));
            }
            for (std::size_t i = 0; i < n; ++i)
            {
                if (const auto child = f->listAt(record, i))
                {
                    // With the owner at level 1, an action is written at level 2. An entry of
                    // another list goes to level 3, because the list's name takes level 2.
                    Dump(out, *child, actions ? level + 1 : level + 2);
                }
                else
                {
                    Line(out, actions ? level + 1 : level + 2, "(none)");
                }
            }
        }
    }
}

}  // namespace

std::string TreeDump(const Record& root)
{
    std::string out;
    Dump(out, root, 0);
    return out;
}

}  // namespace AbilitySystem::Editor
