#pragma once

#include <iosfwd>
#include <string>

namespace GamePlay
{

/// Loads a level file into a battle of its own (standard layers, no heroes), prepares it as a battle
/// would (boundary, path graph, out-of-bounds tags, teleporter links, drop cells) and prints what
/// loaded: colliders by layer, the parts, map elements, graphs with their walkable and tagged nodes,
/// the out-of-bounds ring and the teleporter links. 0 when it loaded, 2 (with the reason on err) when not.
int DumpLevel(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace GamePlay
