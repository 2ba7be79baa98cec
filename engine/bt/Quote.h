#pragma once

#include <string>
#include <string_view>

namespace dm::engine::bt::detail
{

/// A name from a tree file, made fit for an error text: quoted, at most 64 bytes of it, control bytes
/// escaped, so a hostile file cannot flood or repaint the terminal that prints the error.
std::string Quote(std::string_view name);

}  // namespace dm::engine::bt::detail
