#pragma once

#include "tables/blob/IdIndex.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// The directory entry of one table of a blob: its columns, its row positions and its key maps. Every
/// member views storage its directory owns (see TableDirectory), so an entry stays valid while the store
/// holds that directory: until its next successful load.
struct TableMetaData
{
    /// Column names in row order. They view the store's own copy of the blob (or, for the rare name that
    /// is not well-formed UTF-8, the directory's replacement text).
    std::span<const std::string_view> fields;
    /// Type codes, parallel to `fields`.
    std::span<const std::uint8_t> types;
    /// The column entries as the blob stores them (per column: a 2-byte length, the name, the type
    /// code), so a schema check can compare a whole table at once.
    std::span<const std::uint8_t> columnEntries;
    /// Row id to the absolute position of the row in the blob.
    dm::tables::IdIndex<std::int32_t> ids;
    /// Row ids in stored row order.
    std::span<const std::int32_t> idlist;
    /// The key kind byte: 0 by id, 2 with a two-int union key, 3 with a three-int one.
    std::int32_t unionkeytype = 0;
    /// Key kind 2 only: the union key of (k1, k2) to the row id.
    dm::tables::IdIndex<std::uint64_t> union2keys;
    /// Key kind 3 only: the union key of (k1, k2) with k3 to the row id.
    dm::tables::IdIndex<dm::tables::UnionKey3> union3keys;

    /// Low 32 bits the raw bits of k1, high 32 bits those of k2 (no sign extension).
    static constexpr std::uint64_t UnionKey(std::int32_t k1, std::int32_t k2)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k2)) << 32) |
               static_cast<std::uint32_t>(k1);
    }
};
