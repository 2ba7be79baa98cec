#pragma once

#include "engine/nav/GridGraph.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dm::engine::nav
{

/// Why a baked graph file was refused: the field being read and the byte offset where it failed.
struct NavFileError
{
    std::string field;
    std::size_t offset = 0;
    std::string message;

    /// "<field> at byte <offset>: <message>".
    std::string ToString() const;
};

/// Most nodes over all graphs of one file.
inline constexpr std::int64_t kMaxFileNodes = std::int64_t{1} << 22;

/// The baked format, little-endian:
///   "DMNV", u16 version (1), u16 graph count (1..32), then per graph: u16 name length (<= 64) and
///   the name, f32 origin x, f32 origin y, f32 node size, u32 width, u32 depth, u8 cut corners (0/1),
///   u32 obstacle mask, f32 collision diameter, u32 floor mask, and width x depth nodes of
///   u8 walkable (0/1), u8 tag (< 32), u32 penalty; last a u64 FNV-1a of every byte before it.
/// Connections and regions are not stored: they follow from the nodes.
std::vector<std::uint8_t> EncodeNavGraphs(std::span<const GridGraph> graphs);

/// Reads a baked file into out (replacing its content) with every count and size checked before
/// anything is allocated; on an error out is left as it was.
std::optional<NavFileError> DecodeNavGraphs(std::span<const std::uint8_t> bytes, std::vector<GridGraph>& out);

}  // namespace dm::engine::nav
