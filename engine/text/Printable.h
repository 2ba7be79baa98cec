#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dm::engine::text
{

/// Outside text made safe to print on a terminal: control characters (C0, DEL and the C1 range),
/// and bytes that are not UTF-8, become \xNN escapes, so a name from a hostile file cannot move the
/// cursor, recolour the screen or retitle the window. Printable UTF-8 passes unchanged.
std::string Printable(std::string_view text);

/// The same, cut after about `most` bytes of the text (never inside a UTF-8 sequence) with "..." and
/// the whole length after the cut: an echo of a hostile file's megabyte token stays one short line.
std::string Printable(std::string_view text, std::size_t most);

}  // namespace dm::engine::text
