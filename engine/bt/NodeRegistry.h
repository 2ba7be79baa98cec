#pragma once

#include "engine/bt/FieldTable.h"
#include "engine/bt/Task.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::bt
{

enum class NodeRole : std::uint8_t
{
    Action,
    Conditional,
    Composite,
    Decorator,
};

/// A task class a tree file may name: how to make one and which fields a file may set.
class NodeClass
{
public:
    NodeClass(std::string name, NodeRole role, std::function<std::unique_ptr<Task>()> make,
              std::vector<FieldBinding> fields);

    const std::string& Name() const { return name_; }
    NodeRole Role() const { return role_; }
    std::unique_ptr<Task> Create() const { return make_(); }
    /// The field called `name`, or none.
    const FieldBinding* FindField(std::string_view name) const;
    const std::vector<FieldBinding>& Fields() const { return fields_; }

private:
    std::string name_;
    NodeRole role_;
    std::function<std::unique_ptr<Task>()> make_;
    std::vector<FieldBinding> fields_;
};

/// Every task class tree files may name, by class name; a closed list filled by code, never by a file.
/// It starts with the composites Sequence, Selector and Parallel and the decorators Inverter, Repeat
/// and UntilFailure.
class NodeRegistry
{
public:
    NodeRegistry();

    /// Registers T under `className`; T's static Describe(FieldTable<T>&), when it has one, lists the
    /// fields. False, and the first class stays, when the name is taken.
    template <class T>
    requires std::derived_from<T, Task> && std::default_initializable<T>
    bool Register(std::string_view className)
    {
        static_assert(!std::derived_from<T, ParentTask> || std::derived_from<T, Composite> ||
                          std::derived_from<T, Decorator>,
                      "a parent task derives from Composite or Decorator");
        FieldTable<T> table;
        if constexpr (requires(FieldTable<T> & t) { T::Describe(t); })
        {
            T::Describe(table);
        }
        NodeRole role = NodeRole::Action;
        if constexpr (std::derived_from<T, Decorator>)
        {
            role = NodeRole::Decorator;
        }
        else if constexpr (std::derived_from<T, Composite>)
        {
            role = NodeRole::Composite;
        }
        else if constexpr (std::derived_from<T, Conditional>)
        {
            role = NodeRole::Conditional;
        }
        return Add(std::make_shared<const NodeClass>(
            std::string(className), role, [] { return std::unique_ptr<Task>(new T()); },
            std::move(table).Take()));
    }

    /// The class registered as `className`, or none.
    std::shared_ptr<const NodeClass> Find(std::string_view className) const;
    /// Every registered name, in name order.
    std::vector<std::string> Names() const;

private:
    bool Add(std::shared_ptr<const NodeClass> nodeClass);

    std::map<std::string, std::shared_ptr<const NodeClass>, std::less<>> classes_;
};

}  // namespace dm::engine::bt
