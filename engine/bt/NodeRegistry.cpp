#include "engine/bt/NodeRegistry.h"

#include "engine/bt/Composites.h"

namespace dm::engine::bt
{

NodeClass::NodeClass(std::string name, NodeRole role, std::function<std::unique_ptr<Task>()> make,
                     std::vector<FieldBinding> fields)
    : name_(std::move(name)), role_(role), make_(std::move(make)), fields_(std::move(fields))
{
}

const FieldBinding* NodeClass::FindField(std::string_view name) const
{
    for (const FieldBinding& field : fields_)
    {
        if (field.name == name)
        {
            return &field;
        }
    }
    return nullptr;
}

NodeRegistry::NodeRegistry()
{
    Register<Sequence>("Sequence");
    Register<Selector>("Selector");
    Register<Parallel>("Parallel");
    Register<Inverter>("Inverter");
    Register<Repeat>("Repeat");
    Register<UntilFailure>("UntilFailure");
}

std::shared_ptr<const NodeClass> NodeRegistry::Find(std::string_view className) const
{
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> NodeRegistry::Names() const
{
    std::vector<std::string> names;
    names.reserve(classes_.size());
    for (const auto& entry : classes_)
    {
        names.push_back(entry.first);
    }
    return names;
}

bool NodeRegistry::Add(std::shared_ptr<const NodeClass> nodeClass)
{
    const std::string& name = nodeClass->Name();
    if (name.empty() || classes_.contains(name))
    {
        return false;
    }
    classes_.emplace(name, std::move(nodeClass));
    return true;
}

}  // namespace dm::engine::bt
