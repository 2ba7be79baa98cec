/*
 * Builds objects through a class's factory, stamping each with its class, and looks methods up
 * along the base chain.
 */
#include "engine/module/ModuleClass.h"

namespace dm::engine::module
{

std::shared_ptr<ModuleObject> ModuleClass::Make() const
{
    if (!factory_)
    {
        return nullptr;
    }
    std::shared_ptr<ModuleObject> object = factory_();
    if (object)
    {
        object->class_ = this;
    }
    return object;
}

ModuleClass& ModuleClass::Add(ModuleMethod method)
{
    methods_.push_back(std::move(method));
    return *this;
}

// The nearest class wins, then the method added first; overloads differ by parameter count, not
// types. A later Add may invalidate the pointer.
const ModuleMethod* ModuleClass::Find(std::string_view name, std::size_t parameterCount) const
{
    for (const ModuleClass* c = this; c != nullptr; c = c->base_)
    {
        for (const ModuleMethod& m : c->methods_)
        {
            if (m.name == name && m.parameters.size() == parameterCount)
            {
                return &m;
            }
        }
    }
    return nullptr;
}

}  // namespace dm::engine::module
