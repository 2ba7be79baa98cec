/*
 * Turns a record tree into a tree of editable mirror objects and back. ClassToMono copies plain
 * values into a separate record per object and makes child objects for nested records, with refs
 * pointing at those children. After the children are edited, FixAll rebuilds names and refs from
 * them. MonoToClass then reads plain values from the copies and nested records through refs, not
 * through the children, so the repair has to run before it. Children are owned by their parent;
 * refs only point.
 */
#include "battle/ability/editor/MirrorTree.h"

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "core/log/BDebug.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetSelector.h"
#include "battle/ability/Value.h"
#include "battle/ability/editor/TreeText.h"

#include <algorithm>
#include <limits>

namespace AbilitySystem::Editor
{

namespace
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

constexpr std::size_t kNoList = std::numeric_limits<std::size_t>::max();

// The field's address is untyped, so T must be exactly the type stored for that field kind; a
// mismatch would not be caught by the compiler.
template <typename T>
void CopyAt(const FieldInfo& f, Record& from, Record& to)
{
    *static_cast<T*>(f.address(to)) = *static_cast<const T*>(f.address(from));
}

// A plain value from one object to another; expressions and lists are copied, never shared.
void CopyPlain(const FieldInfo& f, Record& from, Record& to)
{
    switch (f.kind)
    {
        case FieldKind::String:
            CopyAt<std::string>(f, from, to);
            break;
        case FieldKind::Bool:
            CopyAt<bool>(f, from, to);
            break;
        case FieldKind::Int:
            CopyAt<std::int32_t>(f, from, to);
            break;
        case FieldKind::Float:
            CopyAt<float>(f, from, to);
            break;
        case FieldKind::Vector2:
            CopyAt<FloatVector2>(f, from, to);
            break;
        case FieldKind::Vector3:
            CopyAt<FloatVector3>(f, from, to);
            break;
        case FieldKind::Enum:
            f.setEnum(to, f.getEnum(from));
            break;
        case FieldKind::Expression:
        {
            // Copied by way of its text, so the target gets an expression object of its own. A
            // null one stays null.
            const auto& e = *static_cast<const Expression*>(f.address(from));
            *static_cast<Expression*>(f.address(to)) = e ? MakeExpression(e->ToString()) : nullptr;
            break;
        }
        case FieldKind::ExpressionList:
        {
            const std::size_t n = f.listSize(from);
            // Dropped before the source is looked at, so an absent source list leaves the target
            // without one, even if its construction had made one.
            if (f.listDrop != nullptr)
            {
                f.listDrop(to);
            }
            if (n == kNoList)
            {
                break;
            }
            f.listNew(to);
            for (std::size_t i = 0; i < n; ++i)
            {
                const auto e = std::static_pointer_cast<NoNameExpressionValue>(f.listAt(from, i));
                // A null entry is appended as null, which keeps the later entries at their
                // positions.
                f.listAppend(to, e ? MakeExpression(e->ToString()) : nullptr);
            }
            break;
        }
        case FieldKind::FloatList:
        {
            const auto& list = *static_cast<const PlainList<float>*>(f.address(from));
            *static_cast<PlainList<float>*>(f.address(to)) =
                list ? std::make_shared<std::vector<float>>(*list) : nullptr;
            break;
        }
        case FieldKind::Vector3List:
        {
            const auto& list = *static_cast<const PlainList<FloatVector3>*>(f.address(from));
            *static_cast<PlainList<FloatVector3>*>(f.address(to)) =
                list ? std::make_shared<std::vector<FloatVector3>>(*list) : nullptr;
            break;
        }
        case FieldKind::EnumList:
        {
            const std::size_t n = f.enumListSize(from);
            for (std::size_t i = 0; n != kNoList && i < n; ++i)
            {
                // Appends without clearing, so the target's list must start empty; both callers
                // pass a record straight from its factory.
                f.enumListAppend(to, f.enumListAt(from, i));
            }
            break;
        }
        // Nested records are carried by the child objects and refs, not by the copied values.
        case FieldKind::Record:
        case FieldKind::RecordList:
            break;
    }
}

bool IsNameText(const FieldInfo& f)
{
    return f.name == "name" && f.kind == FieldKind::String;
}

bool HoldsActions(const FieldInfo& f)
{
    return f.declared()->IsA(AbilityAction::StaticClass());
}

void Build(const Record& constData, MirrorObject& mo)
{
    Record& data = const_cast<Record&>(constData);
    const ClassInfo& cls = data.Class();
    mo.dataClass = &cls;
    mo.values = cls.make != nullptr ? cls.make() : nullptr;
    for (const FieldInfo* f : cls.all)
    {
        if (IsNameText(*f))
        {
            const auto& text = *static_cast<const std::string*>(f->address(data));
            // An empty name leaves the object the class name it was given when it was added.
            if (!text.empty())
            {
                mo.name = text;
            }
        }
        else if (f->kind == FieldKind::Record)
        {
            if (const auto value = f->getRecord(data))
            {
                MirrorObject& child = mo.AddChild(std::string(value->Class().name));
                Build(*value, child);
                // The pointer stays good while more children are added, since each child is a
                // separate allocation and only the vector of owners grows.
                mo.refs[std::string(f->name)] = {&child};
            }
        }
        else if (f->kind == FieldKind::RecordList)
        {
            const std::size_t n = f->listSize(data);
            // An absent list gets neither a container nor a refs entry; an empty one gets its
            // entry and, unless it holds actions, a container.
            if (n == kNoList)
            {
                continue;
            }
            MirrorObject& container = HoldsActions(*f) ? mo : mo.AddChild(std::string(f->name));
            auto& list = mo.refs[std::string(f->name)];
            for (std::size_t i = 0; i < n; ++i)
            {
                // Null entries have no object to stand for them, so a list of three with a null in
                // the middle gives two refs.
                if (const auto element = f->listAt(data, i))
                {
                    MirrorObject& child = container.AddChild(std::string(element->Class().name));
                    Build(*element, child);
                    list.push_back(&child);
                }
            }
        }
        else if (mo.values)
        {
            CopyPlain(*f, data, *mo.values);
        }
    }
}

}  // namespace

MirrorObject* MirrorObject::Child(std::string_view childName)
{
    // Looks at direct children only, and the first of several with the same name wins.
    for (const auto& c : children)
    {
        if (c->name == childName)
        {
            return c.get();
        }
    }
    return nullptr;
}

MirrorObject& MirrorObject::AddChild(std::string childName)
{
    auto child = std::make_unique<MirrorObject>();
    child->name = std::move(childName);
    child->parent = this;
    children.push_back(std::move(child));
    return *children.back();
}

void MirrorObject::Destroy(const MirrorObject& child)
{
    // Matches by address, not by name, and frees the child with all below it. Refs to it are not
    // touched here, so FixMonoReference must run on the object holding them before they are read;
    // for an entry in a container, that is the container's parent.
    std::erase_if(children, [&](const std::unique_ptr<MirrorObject>& c) { return c.get() == &child; });
}

std::unique_ptr<MirrorObject> MirrorTree::ClassToMono(const Record& data)
{
    auto root = std::make_unique<MirrorObject>();
    root->name = std::string(data.Class().name);
    Build(data, *root);
    return root;
}

void MirrorTree::FixMonoReference(MirrorObject& mirror)
{
    const ClassInfo* cls = mirror.dataClass;
    // Containers named after a list carry no data class; their names must stay as they are, since
    // lists are found by them.
    if (cls == nullptr)
    {
        return;
    }
    if (cls->IsA(TargetSelector::StaticClass()))
    {
        std::string n = mirror.name;
        // "AreaTargetSelector" becomes "Area" and then "[Area]". A name without that word is only
        // put in brackets.
        if (const auto at = n.find("TargetSelector"); at != std::string::npos)
        {
            n.erase(at, std::string_view("TargetSelector").size());
        }
        mirror.name = "[" + n + "]";
        mirror.active = false;
        return;
    }
    const FieldInfo* nameField = NameField(*cls);
    // These names are derived from the values, so a changed value renames the object. An object
    // with a text name field gets past both branches and keeps the name it has.
    if (mirror.values &&
        (cls == &ModifierProperty::StaticClass() || (nameField && nameField->kind == FieldKind::Enum)))
    {
        mirror.name = ObjectName(*mirror.values);
    }
    else if (nameField == nullptr)
    {
        mirror.name = std::string(cls->name);
    }
    // The references follow the children: what the editor reorders, adds or deletes changes them.
    for (const FieldInfo* f : cls->all)
    {
        if (f->kind != FieldKind::Record && f->kind != FieldKind::RecordList)
        {
            continue;
        }
        const ClassInfo& declared = *f->declared();
        auto& ref = mirror.refs[std::string(f->name)];
        ref.clear();
        if (f->kind == FieldKind::RecordList)
        {
            // Actions are looked for among the object's own children, other entries in the
            // container named after the field.
            MirrorObject* container = HoldsActions(*f) ? &mirror : mirror.Child(f->name);
            if (container == nullptr)
            {
                container = &mirror.AddChild(std::string(f->name));
            }
            for (const auto& c : container->children)
            {
                // Children of an unrelated class are passed over, and the order of the rest
                // becomes the order of the list.
                if (c->dataClass != nullptr && c->dataClass->IsA(declared))
                {
                    ref.push_back(c.get());
                }
            }
            continue;
        }
        for (const auto& c : mirror.children)
        {
            if (c->dataClass != nullptr && c->dataClass->IsA(declared))
            {
                // A single reference takes the first child of a fitting class; later ones are not
                // referenced.
                ref.push_back(c.get());
                break;
            }
        }
    }
}

void MirrorTree::FixAll(MirrorObject& root)
{
    // A selector is made inactive by its first repair. Stopping here keeps a second run from
    // turning "[Area]" into "[[Area]]".
    if (!root.active)
    {
        return;
    }
    FixMonoReference(root);
    // Indexed: a repair may add a container child.
    for (std::size_t i = 0; i < root.children.size(); ++i)
    {
        FixAll(*root.children[i]);
    }
}

std::shared_ptr<Record> MirrorTree::MonoToClass(const MirrorObject& mirror)
{
    const ClassInfo* cls = mirror.dataClass;
    // An object that can't be turned into a record gives null, after logging. The calls below
    // leave out a null result and go on, so one such object costs its own branch and not the whole
    // document.
    if (cls == nullptr || cls->make == nullptr || !mirror.values)
    {
        BDebug::LogError("未知类型：" + mirror.name);
        return nullptr;
    }
    std::shared_ptr<Record> data = cls->make();
    for (const FieldInfo* f : cls->all)
    {
        if (IsNameText(*f))
        {
            *static_cast<std::string*>(f->address(*data)) = mirror.name;
            continue;
        }
        if (f->kind != FieldKind::Record && f->kind != FieldKind::RecordList)
        {
            CopyPlain(*f, *mirror.values, *data);
            continue;
        }
        const auto it = mirror.refs.find(f->name);
        // With no refs entry, the field keeps what the factory gave it.
        if (it == mirror.refs.end())
        {
            continue;
        }
        if (f->kind == FieldKind::Record)
        {
            if (!it->second.empty())
            {
                if (auto value = MonoToClass(*it->second.front()))
                {
                    f->setRecord(*data, std::move(value));
                }
            }
            continue;
        }
        if (it->second.empty())
        {
            continue;  // an empty list is written as none
        }
        f->listNew(*data);
        for (const MirrorObject* element : it->second)
        {
            if (auto value = MonoToClass(*element))
            {
                f->listAppend(*data, std::move(value));
            }
        }
    }
    return data;
}

}  // namespace AbilitySystem::Editor
