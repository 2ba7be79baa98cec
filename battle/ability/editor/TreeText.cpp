/*
 * Turns reflected records into display text by walking their class information, so no record class
 * needs printing code of its own. ObjectName picks a label by testing special classes first, then
 * a field called "name", then falling back to the class name. FieldText switches on the field
 * kind, reads the value through the field's accessors and leaves the formatting to Serializer.
 * Nothing is kept between calls; Line appends to a string the caller owns.
 */
#include "battle/ability/editor/TreeText.h"

#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetSelector.h"
#include "battle/ability/Value.h"

namespace AbilitySystem::Editor
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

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
    // The const is cast away to use the field accessors with the record; this function only reads
    // through them.
    Record& record = const_cast<Record&>(constRecord);
    const ClassInfo& cls = record.Class();
    // IsA also accepts derived selectors, and this test comes before the name field, so a
    // selector's own name is not shown. The prefix is cut by length (14 characters) without being
    // compared: TargetSelectorArea becomes "[Area]".
    if (cls.IsA(TargetSelector::StaticClass()))
    {
        std::string n(cls.name);
        n.erase(0, std::string_view("TargetSelector").size());
        return "[" + n + "]";
    }
    // Compares class identity, so a class derived from ModifierProperty goes on to the name field
    // below.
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
    // Any name field that is not an enum is read as a std::string without a check, so it must be
    // declared as one.
    const auto& text = *static_cast<const std::string*>(name->address(record));
    return text.empty() ? std::string(cls.name) : text;
}

namespace
{

// A list size as the accessors give it: no list at all counts as empty.
std::size_t Count(std::size_t n)
{
    // The accessors report a missing list as the largest size_t; passed on unchanged, it would
    // send Joined through an almost endless loop.
    return n == static_cast<std::size_t>(-1) ? 0 : n;
}

// Calls text(i) in index order and puts the separator before each entry but the first: three
// entries give "[a, b, c]", none give "[]". The callable must return a std::string for the
// concatenation to work.
template <typename Text>
std::string Joined(std::size_t n, Text&& text)
{
    std::string s = "[";
    for (std::size_t i = 0; i < n; ++i)
    {
        s += (i ? ", " : "") + text(i);
    }
    return s + "]";
}

}  // namespace

std::string FieldText(Record& record, const FieldInfo& f)
{
    // The kind alone decides the cast, so it must match the member's real type.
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
            // An unset expression is shown as a quoted "0".
            const auto& e = *static_cast<const Expression*>(f.address(record));
            return Serializer::Quote(e ? e->ToString() : std::string("0"));
        }
        case FieldKind::ExpressionList:
            return Joined(Count(f.listSize(record)),
                          [&](std::size_t i)
                          {
                              // A null entry also becomes "0", which keeps the later entries at
                              // their positions.
                              const auto e =
                                  std::static_pointer_cast<NoNameExpressionValue>(f.listAt(record, i));
                              return Serializer::Quote(e ? e->ToString() : std::string("0"));
                          });
        case FieldKind::FloatList:
        {
            // A null list prints "[]", just like an empty one.
            const auto& list = *static_cast<const PlainList<float>*>(f.address(record));
            return Joined(list ? list->size() : 0,
                          [&](std::size_t i) { return Serializer::FloatText((*list)[i]); });
        }
        case FieldKind::Vector3List:
        {
            const auto& list = *static_cast<const PlainList<FloatVector3>*>(f.address(record));
            return Joined(list ? list->size() : 0,
                          [&](std::size_t i) { return Serializer::VectorText((*list)[i]); });
        }
        // Entries are quoted here, while a single enum value is written bare.
        case FieldKind::EnumList:
            return Joined(
                Count(f.enumListSize(record)), [&](std::size_t i)
                { return Serializer::Quote(Serializer::EnumText(*f.enumInfo, f.enumListAt(record, i))); });
        default:
            return {};
    }
}

void Line(std::string& out, int level, const std::string& text)
{
    // The level must not be negative, because the cast would make it a huge count; level 3 gives
    // six blanks.
    out.append(static_cast<std::size_t>(level) * 2, ' ');
    out += text;
    out += '\n';
}

}  // namespace AbilitySystem::Editor
