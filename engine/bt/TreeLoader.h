#pragma once

#include "engine/bt/LoadError.h"
#include "engine/bt/NodeRegistry.h"
#include "engine/bt/TreeAsset.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dm::engine::bt
{

/// What one load accepts; a tree past any limit is refused.
struct LoadLimits
{
    std::size_t maxBytes = std::size_t{1} << 20;  ///< text of one file
    std::size_t maxJsonDepth = 256;               ///< arrays and objects nested in one file
    std::size_t maxDepth = 64;                    ///< node levels from the root, sub-trees included
    std::size_t maxNodes = 4096;                  ///< nodes once every sub-tree is inlined
};

/// The text of the tree file called `name`, or none when there is no such file. Names come from tree
/// files; the loader passes only plain relative ones (no "..", no leading "/", no backslash).
using TreeSource = std::function<std::optional<std::string>(std::string_view name)>;

/// Whether a name a tree file gives a field that refers outside the tree (`refersTo`, such as
/// "ability") names something there: empty when it does, else what is wrong.
using NameCheck = std::function<std::string(std::string_view refersTo, std::string_view name)>;

/// Whether a tree name is a plain relative one: no leading "/", no ".", ".." or empty segment, no
/// backslash or control character, at most 256 bytes. Sources that map names to files check it.
bool IsPlainTreeName(std::string_view name);

/// Reads tree files (the format is in docs/behaviour-trees.md) into checked assets. Tree files are
/// outside input: every fault (bad JSON, an unknown class or field, a value of the wrong type, an
/// unknown variable, a sub-tree cycle, a limit) refuses the whole tree with a LoadError naming the
/// file and the node; nothing is thrown.
class TreeLoader
{
public:
    /// The registry must outlive the loader; assets keep what they need of it. Without a name check,
    /// names that refer outside the tree are taken as they are.
    explicit TreeLoader(const NodeRegistry& registry, TreeSource source = {}, LoadLimits limits = {},
                        NameCheck names = {});

    /// The tree `name` from the source; none with `error` filled when it is missing or refused.
    std::shared_ptr<const TreeAsset> Load(std::string_view name, LoadError& error) const;
    /// The tree `name` from `text`; its sub-trees come from the source.
    std::shared_ptr<const TreeAsset> Parse(std::string_view name, std::string_view text,
                                           LoadError& error) const;

private:
    const NodeRegistry& registry_;
    TreeSource source_;
    LoadLimits limits_;
    NameCheck names_;
};

}  // namespace dm::engine::bt
