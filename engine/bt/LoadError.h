#pragma once

#include <string>

namespace dm::engine::bt
{

/// Why a tree file was refused: the file (the sub-tree's own name when the fault is inside one), the
/// node path inside it ("root.children[1].fields.distance") and what was wrong.
struct LoadError
{
    std::string file;
    std::string node;
    std::string message;

    /// "file: node: message", leaving out the empty parts.
    std::string Describe() const;
};

}  // namespace dm::engine::bt
