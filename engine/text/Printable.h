#pragma once

#include <string>
#include <string_view>

namespace dm::engine::text
{

/// Outside text made safe to print on a terminal: control characters (C0, DEL and the C1 range),
/// and bytes that are not UTF-8, become \xNN escapes, so a name from a hostile file cannot move the
/// cursor, recolour the screen or retitle the window. Printable UTF-8 passes unchanged.
std::string Printable(std::string_view text);

}  // namespace dm::engine::text
