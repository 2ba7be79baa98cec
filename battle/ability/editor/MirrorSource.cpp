/*
 * Generates C++ header text for the mirror classes from the reflected class information, and
 * writes it to disk. BuildScripts goes through GetAllTypes and writes one header per class;
 * GenMonoClass builds the class around the declarations from GenFieldStr, which in turn asks
 * ElementType for the type and GetDefaultValue for the initial value. Names stay dotted while the
 * mirror prefix is put in, and only then become C++ names. The class list is kept after the first
 * call, so the registry has to be complete by then.
 */
#include "battle/ability/editor/MirrorSource.h"

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/RecordRegistry.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetSelector.h"
#include "battle/ability/Value.h"
#include "battle/ability/editor/AbilityTitles.h"
#include "battle/ability/editor/MirrorDump.h"

#include <array>
#include <fstream>
#include <system_error>

namespace AbilitySystem::Editor
{

namespace
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

// The markers the authoring editor draws its own field editors by.
constexpr std::string_view kEnumFlagsAttribute = "    // [EnumFlags]\n";
constexpr std::string_view kExpressionAttribute = "    // [ExpressionValue]\n";
constexpr std::string_view kTargetSelectorAttribute = "    // [TargetSelector]\n";
constexpr std::string_view kListAttribute = "    // [ReorderableList]\n";

// A class belongs to the format's data classes when it is, or derives from, one of these, so a new
// family of records needs its root added here to get mirrors.
const std::array<const ClassInfo*, 8>& Roots()
{
    static const std::array<const ClassInfo*, 8> roots = {
        &Ability::StaticClass(),        &AbilityGroup::StaticClass(),  &AbilityEvent::StaticClass(),
        &Modifier::StaticClass(),       &AbilityAction::StaticClass(), &ModifierProperty::StaticClass(),
        &TargetSelector::StaticClass(), &Value::StaticClass(),
    };
    return roots;
}

bool IsRecordKind(FieldKind kind)
{
    return kind == FieldKind::Record || kind == FieldKind::RecordList;
}

bool IsList(FieldKind kind)
{
    switch (kind)
    {
        case FieldKind::RecordList:
        case FieldKind::ExpressionList:
        case FieldKind::FloatList:
        case FieldKind::Vector3List:
        case FieldKind::EnumList:
            return true;
        default:
            return false;
    }
}

std::string EnumName(const EnumInfo& info)
{
    return "AbilitySystem::" + std::string(info.name);
}

// The element type of the field as its mirror declares it.
std::string ElementType(const FieldInfo& f)
{
    switch (f.kind)
    {
        case FieldKind::String:
        case FieldKind::Expression:
        case FieldKind::ExpressionList:
            return "std::string";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "std::int32_t";
        case FieldKind::Float:
        case FieldKind::FloatList:
            return "float";
        case FieldKind::Enum:
        case FieldKind::EnumList:
            return EnumName(*f.enumInfo);
        case FieldKind::Vector2:
            return "FloatVector2";
        case FieldKind::Vector3:
        case FieldKind::Vector3List:
            return "FloatVector3";
        case FieldKind::Record:
        case FieldKind::RecordList:
        {
            // A class written as text is edited as text, so its mirror field is a string, whatever
            // the class holds.
            const ClassInfo& declared = *f.declared();
            if (declared.asText)
            {
                return "std::string";
            }
            // The result is still dotted because FixMonoName looks for the last dot: "A.Damage"
            // becomes "A.MonoDamage" here and "A::MonoDamage" in CppName later. Swapping the two
            // steps would put the prefix in front of the whole name.
            return MirrorSource::IsFixType(declared) ? FixMonoName(declared.FullName(), true)
                                                     : declared.FullName();
        }
    }
    return "std::string";
}

std::string CppName(std::string name)
{
    // The search goes on from the place just replaced, which now holds a colon, so the loop moves
    // forward: "A.B.C" becomes "A::B.C", then "A::B::C".
    for (std::size_t at = name.find('.'); at != std::string::npos; at = name.find('.', at))
    {
        name.replace(at, 1, "::");
    }
    return name;
}

bool FlagsEnum(const FieldInfo& f)
{
    if (f.kind != FieldKind::Enum || f.enumInfo == nullptr)
    {
        return false;
    }
    // An enum counts as flags when it has a member for no bits (0) and one for all bits (-1).
    // Members 0, 1, 2, -1 qualify; 0, 1, 2 alone do not. Lists of enums are turned away above.
    bool zero = false;
    bool all = false;
    for (const EnumMember& m : f.enumInfo->members)
    {
        zero = zero || m.value == 0;
        all = all || m.value == -1;
    }
    return zero && all;
}

bool IsExpressionField(const ClassInfo& declaring, const FieldInfo& f)
{
    if (f.kind == FieldKind::Expression || f.kind == FieldKind::ExpressionList)
    {
        return true;
    }
    // Fields declared by ExpressionValue itself count whatever their kind. The test is on the
    // declaring class's identity, so the own fields of a class derived from it don't.
    return &declaring == &ExpressionValue::StaticClass();
}

// The class's own serialised fields as its mirror declares them: the object's name stands for a text
// field "name".
std::vector<const FieldInfo*> OwnMirrorFields(const ClassInfo& cls)
{
    std::vector<const FieldInfo*> fields;
    for (const FieldInfo& f : cls.own)
    {
        if (f.name == "name" && f.kind == FieldKind::String)
        {
            continue;
        }
        fields.push_back(&f);
    }
    return fields;
}

}  // namespace

const std::vector<const ClassInfo*>& MirrorSource::GetAllTypes()
{
    static const std::vector<const ClassInfo*> all = []
    {
        std::vector<const ClassInfo*> found;
        for (const ClassInfo* c : RecordRegistry::AllClasses())
        {
            if (c->asText)
            {
                continue;
            }
            for (const ClassInfo* root : Roots())
            {
                if (c->IsA(*root))
                {
                    found.push_back(c);
                    // One matching root is enough; going on could list the class twice and have
                    // its header written twice.
                    break;
                }
            }
        }
        return found;
    }();
    return all;
}

bool MirrorSource::IsFixType(const ClassInfo& cls)
{
    for (const ClassInfo* c : GetAllTypes())
    {
        // Wider than membership of the list: a class written as text is not in the list, yet
        // passes here if it derives from a class that is.
        if (cls.IsA(*c))
        {
            return true;
        }
    }
    return false;
}

const ClassInfo& MirrorSource::RootBelow(const ClassInfo& cls)
{
    const ClassInfo* c = &cls;
    // Climbs to the class that has no base; a class without one is its own answer.
    while (c->base != nullptr)
    {
        c = c->base;
    }
    return *c;
}

std::string MirrorSource::GetDefaultValue(const ClassInfo& declaring, const FieldInfo& f)
{
    // A class without a factory can't be instantiated, so there is no object to read a default
    // from.
    if (declaring.make == nullptr)
    {
        return {};
    }
    // The default is read from a new object rather than kept in a table, so it follows what the
    // data class's construction sets.
    const std::shared_ptr<Record> fresh = declaring.make();
    Record& r = *fresh;
    std::string text;
    switch (f.kind)
    {
        case FieldKind::Bool:
            text = *static_cast<const bool*>(f.address(r)) ? "true" : "false";
            break;
        case FieldKind::Enum:
            // Written as a cast from the number, so a combination of flags that no single member
            // names can be written too: a value of 3 ends in ")(3)".
            text = "(" + EnumName(*f.enumInfo) + ")(" + std::to_string(f.getEnum(r)) + ")";
            break;
        case FieldKind::Int:
            text = std::to_string(*static_cast<const std::int32_t*>(f.address(r)));
            break;
        case FieldKind::Float:
            text = Serializer::FloatText(*static_cast<const float*>(f.address(r)));
            break;
        case FieldKind::Vector2:
        {
            const auto& v = *static_cast<const FloatVector2*>(f.address(r));
            // Compares the squared length, so a vector shorter than about 0.00001 counts as zero:
            // (0.000001, 0) has a squared length of 1e-12 and is left out. The three-component
            // case below tests for exact zeros instead, and would write the same small value.
            if (v.x * v.x + v.y * v.y >= 9.9999994e-11f)
            {
                text = "FloatVector2(" + Serializer::FloatText(v.x) + ", " + Serializer::FloatText(v.y) + ")";
            }
            break;
        }
        case FieldKind::Vector3:
        {
            const auto& v = *static_cast<const FloatVector3*>(f.address(r));
            if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f)
            {
                text = "FloatVector3(" + Serializer::FloatText(v.x) + ", " + Serializer::FloatText(v.y) +
                       ", " + Serializer::FloatText(v.z) + ")";
            }
            break;
        }
        case FieldKind::String:
            text = Serializer::Quote(*static_cast<const std::string*>(f.address(r)));
            break;
        case FieldKind::Expression:
        {
            const auto& e = *static_cast<const Expression*>(f.address(r));
            // A null expression and one that reads "0" are treated alike: neither gets an initial
            // value.
            if (e && e->ToString() != "0")
            {
                text = Serializer::Quote(e->ToString());
            }
            break;
        }
        // Records and lists of every kind are declared without an initial value.
        default:
            break;
    }
    return text.empty() ? text : " = " + text;
}

std::string MirrorSource::GenFieldStr(const ClassInfo& declaring, const FieldInfo& f, bool chinese)
{
    std::string attributes;
    if (FlagsEnum(f))
    {
        attributes += kEnumFlagsAttribute;
    }
    if (IsExpressionField(declaring, f))
    {
        attributes += kExpressionAttribute;
    }
    // The kind is tested first, so that the declared class is asked for only on fields that hold
    // records.
    if (IsRecordKind(f.kind) && f.declared()->IsA(TargetSelector::StaticClass()))
    {
        attributes += kTargetSelectorAttribute;
    }
    if (const AbilityTitleAttribute* title = TitleOf(declaring, f.name))
    {
        attributes += "    // [Label(\"" + std::string(title->title(chinese)) + "\")]\n";
    }
    if (const AbilityHeaderAttribute* header = HeaderOf(declaring, f.name))
    {
        attributes += "    // [Header(\"" + std::string(header->header(chinese)) + "\")]\n";
    }
    std::string type = CppName(ElementType(f));
    // The marker and the vector go together. By now the element type is already a C++ name, so a
    // list of "A::MonoDamage" is declared as "std::vector<A::MonoDamage>".
    if (IsList(f.kind))
    {
        attributes += kListAttribute;
        type = "std::vector<" + type + ">";
    }
    return attributes + "    " + type + " " + std::string(f.name) + GetDefaultValue(declaring, f) + ";\n";
}

std::string MirrorSource::GenMonoClass(const ClassInfo& cls, bool chinese)
{
    const std::string mirror = FixMonoName(cls.name, true);
    // A base that has a mirror is inherited as a mirror, which is why only the class's own fields
    // are declared below; repeating inherited ones would hide the base mirror's.
    const std::string base = cls.base != nullptr && IsFixType(*cls.base) ? FixMonoName(cls.base->name, true)
                                                                         : "dm::engine::scene::Component";
    // Collected before the class text, because the blank line after the fields is written only
    // when there are some.
    std::string fields;
    for (const FieldInfo* f : OwnMirrorFields(cls))
    {
        fields += GenFieldStr(cls, *f, chinese);
    }
    std::string out;
    out += "// Generated by `drakmoor ability gen-mirrors`: the authoring mirror of " +
           CppName(cls.FullName()) + ".\n";
    out += "#pragma once\n\nnamespace AbilitySystem\n{\n\n";
    out += "/// Add-component menu: \"AbilitySystem/" + std::string(cls.name) + "\".\n";
    out += "class " + mirror + " : public " + base + "\n{\npublic:\n";
    out += fields;
    if (!fields.empty())
    {
        out += "\n";
    }
    out += "    /// Every frame, in the editor too: the object's name and references follow its children.\n";
    out += "    void Update() { AbilityEditorRoot::FixMonoReference(*this); }\n";
    out += "};\n\n}  // namespace AbilitySystem\n";
    return out;
}

std::vector<std::filesystem::path> MirrorSource::BuildScripts(const std::filesystem::path& out, bool chinese)
{
    std::vector<std::filesystem::path> written;
    for (const ClassInfo* cls : GetAllTypes())
    {
        const std::filesystem::path folder = out / std::string(RootBelow(*cls).name);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (FixMonoName(cls->name, true) + ".h");
        // Binary mode keeps the line ends as "\n" on every platform, and truncation replaces the
        // whole of an earlier header.
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << GenMonoClass(*cls, chinese);
        // Closed before the test, so that a failure while the last buffered text is written out
        // shows up as well; a file that could not be opened is caught by the same test. Headers
        // written before the failure stay on disk.
        stream.close();
        if (!stream)
        {
            throw std::filesystem::filesystem_error("cannot write the mirror", file,
                                                    std::make_error_code(std::errc::io_error));
        }
        written.push_back(file);
    }
    return written;
}

}  // namespace AbilitySystem::Editor
