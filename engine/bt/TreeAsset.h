#pragma once

#include "engine/bt/FieldTable.h"
#include "engine/bt/NodeRegistry.h"
#include "engine/bt/Variable.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dm::engine::bt
{

/// A loaded and checked tree file with its sub-trees inlined: what a BehaviorTree runs as its
/// external behaviour. Immutable; one asset serves any number of trees at once.
class TreeAsset
{
public:
    struct Node
    {
        std::shared_ptr<const NodeClass> nodeClass;
        std::string name;
        /// Each field with the value the file gives it, already checked against the field's type.
        std::vector<std::pair<const FieldBinding*, nlohmann::json>> fields;
        std::vector<std::uint32_t> children;
    };

    /// The name the tree was loaded under.
    const std::string& Name() const { return name_; }
    /// Root first, then each node before its children.
    const std::vector<Node>& Nodes() const { return nodes_; }
    /// Every variable of the tree and its sub-trees with its initial value, in name order.
    const std::vector<std::pair<std::string, VariableValue>>& Variables() const { return variables_; }

private:
    friend class TreeLoader;

    std::string name_;
    std::vector<Node> nodes_;
    std::vector<std::pair<std::string, VariableValue>> variables_;
};

}  // namespace dm::engine::bt
