/*
 * Owns the registered component types by name, with a second map of plain pointers by class that
 * must stay in step.
 */
#include "engine/scene/ComponentRegistry.h"

namespace dm::engine::scene
{

const ComponentRegistry::Field* ComponentRegistry::Type::FindField(std::string_view field) const
{
    for (const Field& f : fields)
    {
        if (f.name == field)
        {
            return &f;
        }
    }
    return nullptr;
}

ComponentRegistry::Type& ComponentRegistry::Add(Type type)
{
    auto owned = std::make_unique<Type>(std::move(type));
    Type& ref = *owned;
    if (auto old = byName_.find(ref.name); old != byName_.end())
    {
        // Must precede the assignment to byName_, which destroys the old Type and would leave this
        // pointer dangling.
        byType_.erase(old->second->type);
    }
    byType_[ref.type] = &ref;
    byName_[ref.name] = std::move(owned);
    return ref;
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const
{
    auto it = byName_.find(name);
    return it != byName_.end() ? it->second.get() : nullptr;
}

const ComponentRegistry::Type* ComponentRegistry::Find(const Component& component) const
{
    // typeid gives the object's runtime class, so an unregistered subclass finds nothing.
    auto it = byType_.find(std::type_index(typeid(component)));
    return it != byType_.end() ? it->second : nullptr;
}

}  // namespace dm::engine::scene
