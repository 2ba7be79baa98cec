#include "battle/ability/editor/AbilityTreeDump.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetSelector.h"
#include "battle/ability/Value.h"

#include <limits>

namespace AbilitySystem::Editor
{

namespace
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

constexpr std::size_t kNoList = std::numeric_limits<std::size_t>::max();

const FieldInfo* NameField(const ClassInfo& cls)
{
    for (const FieldInfo* f : cls.all)
    {
        if (f->name == "name")
        {
            return f;
        }
    }
    return nullptr;
}

std::string ObjectName(const Record& constRecord)
{
    Record& record = const_cast<Record&>(constRecord);
    const ClassInfo& cls = record.Class();
    if (cls.IsA(TargetSelector::StaticClass()))
    {
        std::string n(cls.name);
        n.erase(0, std::string_view("TargetSelector").size());
        return "[" + n + "]";
    }
    if (&cls == &ModifierProperty::StaticClass())
    {
        const auto& p = static_cast<const ModifierProperty&>(record);
        return Serializer::EnumText(EnumInfoOf<ModifierPropertyType>(), static_cast<std::int32_t>(p.type));
    }
    const FieldInfo* name = NameField(cls);
    if (!name)
    {
        return std::string(cls.name);
    }
    if (name->kind == FieldKind::Enum)
    {
        return Serializer::EnumText(*name->enumInfo, name->getEnum(record));
    }
    const auto& text = *static_cast<const std::string*>(name->address(record));
    return text.empty() ? std::string(cls.name) : text;
}

void Line(std::string& out, int level, const std::string& text)
{
    out.append(static_cast<std::size_t>(level) * 2, ' ');
    out += text;
    out += '\n';
}

std::string ScalarText(Record& record, const FieldInfo& f)
{
    switch (f.kind)
    {
        case FieldKind::String:
            return Serializer::Quote(*static_cast<const std::string*>(f.address(record)));
        case FieldKind::Bool:
            return *static_cast<const bool*>(f.address(record)) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(*static_cast<const std::int32_t*>(f.address(record)));
        case FieldKind::Float:
            return Serializer::FloatText(*static_cast<const float*>(f.address(record)));
        case FieldKind::Enum:
            return Serializer::EnumText(*f.enumInfo, f.getEnum(record));
        case FieldKind::Vector2:
            return Serializer::VectorText(*static_cast<const FloatVector2*>(f.address(record)));
        case FieldKind::Vector3:
            return Serializer::VectorText(*static_cast<const FloatVector3*>(f.address(record)));
        case FieldKind::Expression:
        {
            const auto& e = *static_cast<const Expression*>(f.address(record));
            return Serializer::Quote(e ? e->ToString() : std::string("0"));
        }
        case FieldKind::ExpressionList:
        {
            std::string s = "[";
            for (std::size_t i = 0; i < f.listSize(record); ++i)
            {
                const auto e = std::static_pointer_cast<NoNameExpressionValue>(f.listAt(record, i));
                s += (i ? ", " : "") + Serializer::Quote(e ? e->ToString() : std::string("0"));
            }
            return s + "]";
        }
        case FieldKind::FloatList:
        {
            std::string s = "[";
            const auto& list = **static_cast<const PlainList<float>*>(f.address(record));
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                s += (i ? ", " : "") + Serializer::FloatText(list[i]);
            }
            return s + "]";
        }
        case FieldKind::Vector3List:
        {
            std::string s = "[";
            const auto& list = **static_cast<const PlainList<FloatVector3>*>(f.address(record));
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                s += (i ? ", " : "") + Serializer::VectorText(list[i]);
            }
            return s + "]";
        }
        case FieldKind::EnumList:
        {
            std::string s = "[";
            for (std::size_t i = 0; i < f.enumListSize(record); ++i)
            {
                s += (i ? ", " : "") +
                     Serializer::Quote(Serializer::EnumText(*f.enumInfo, f.enumListAt(record, i)));
            }
            return s + "]";
        }
        default:
            return {};
    }
}

void Dump(std::string& out, const Record& constRecord, int level)
{
    Record& record = const_cast<Record&>(constRecord);
    const ClassInfo& cls = record.Class();
    const std::string name = ObjectName(record);
    Line(out, level, name == cls.name ? name : name + " (" + std::string(cls.name) + ")");
    if (cls.asText)
    {
        return;
    }
    const FieldInfo* nameField = NameField(cls);
    // Values first, then the children, as the layout puts child objects below their owner's fields.
    for (const FieldInfo* f : cls.all)
    {
        if (f == nameField || f->kind == FieldKind::Record || f->kind == FieldKind::RecordList ||
            Serializer::IsDefault(record, *f))
        {
            continue;
        }
        Line(out, level + 1, std::string(f->name) + ": " + ScalarText(record, *f));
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
