#pragma once

#include "tables/blob/BlobStore.h"
#include "tables/blob/TableError.h"
#include "tables/blob/TableValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dm::tables
{

/// One member of a record that a column of the same name fills.
template <class Rec>
struct MemberSlot
{
    std::string_view name;
    void (*assign)(Rec&, TableValue&&);
};

/// Which member each column of a table fills (-1: none), resolved once per loaded directory.
struct ColumnBinding
{
    std::uint64_t generation = 0;
    const TableMetaData* meta = nullptr;
    std::vector<std::int32_t> member;
};

/// Stores a decoded cell in a member. A cell of another type than the member's (a blob made against
/// another schema) leaves the member at its empty value rather than guessing a conversion.
template <class T>
void AssignValue(T& slot, TableValue&& value)
{
    if (auto* held = std::get_if<T>(&value))
    {
        slot = std::move(*held);
    }
    else
    {
        slot = T{};
    }
}

inline void AssignValue(std::optional<Table::Timestamp>& slot, TableValue&& value)
{
    if (auto* held = std::get_if<Table::Timestamp>(&value))
    {
        slot = std::move(*held);
    }
    else
    {
        slot.reset();
    }
}

/// The next cell, of column `i`; a cell that does not decode throws naming the table and the column.
inline TableValue ReadColumn(BlobStore& store, std::string_view table, const TableMetaData& meta,
                             std::size_t i)
{
    try
    {
        return store.ReadObject(meta.types[i]);
    }
    catch (const TableException& e)
    {
        TableError error = e.error();
        error.table = std::string(table);
        error.column = meta.fields[i];
        throw TableException(std::move(error));
    }
}

/// Reads the row at `pos` column by column and stores each cell in the member of its exact name; a column
/// without a member is read and dropped, so the cursor walks the whole row. A cell that does not decode
/// throws TableException naming the table, the column and the offset; `rec` may then be partly filled.
template <class Rec, std::size_t N>
void FillByName(Rec& rec, BlobStore& store, std::string_view table, std::int32_t pos,
                const std::array<MemberSlot<Rec>, N>& slots, ColumnBinding& binding)
{
    const TableMetaData& meta = store.GetTableMetaData(table);
    if (binding.generation != store.Generation() || binding.meta != &meta)
    {
        binding.member.assign(meta.fields.size(), -1);
        // Each column's first slot of its name. A scan of the slots is quickest for the usual few
        // dozen; the constants' hundreds are hashed once (emplace keeps a name's first slot).
        if constexpr (N > 64)
        {
            std::unordered_map<std::string_view, std::int32_t> slotOf;
            slotOf.reserve(N);
            for (std::size_t m = 0; m < N; ++m)
            {
                slotOf.emplace(slots[m].name, static_cast<std::int32_t>(m));
            }
            for (std::size_t i = 0; i < meta.fields.size(); ++i)
            {
                if (const auto it = slotOf.find(meta.fields[i]); it != slotOf.end())
                {
                    binding.member[i] = it->second;
                }
            }
        }
        else
        {
            for (std::size_t i = 0; i < meta.fields.size(); ++i)
            {
                for (std::size_t m = 0; m < N; ++m)
                {
                    if (slots[m].name == meta.fields[i])
                    {
                        binding.member[i] = static_cast<std::int32_t>(m);
                        break;
                    }
                }
            }
        }
        binding.generation = store.Generation();
        binding.meta = &meta;
    }
    store.SetReadStartPos(pos);
    for (std::size_t i = 0; i < meta.fields.size(); ++i)
    {
        // Made in place by the read, not assigned over an empty value.
        TableValue value = ReadColumn(store, table, meta, i);
        if (const std::int32_t m = binding.member[i]; m >= 0)
        {
            slots[static_cast<std::size_t>(m)].assign(rec, std::move(value));
        }
    }
}

/// Fills a holder of constants from the row `rowId` of `table`. The fill runs on a copy, so a missing table
/// or row, or a row that does not decode, leaves `values` exactly as it was and returns the error.
template <class Values, std::size_t N>
TableStatus FillConstants(Values& values, BlobStore& store, std::string_view table, std::int32_t rowId,
                          const std::array<MemberSlot<Values>, N>& slots, ColumnBinding& binding)
{
    try
    {
        const std::int32_t pos = store.GetReadStartPos(table, rowId);
        if (pos < 0)
        {
            TableError error;
            error.kind = TableErrorKind::MissingRow;
            error.table = std::string(table);
            error.rowId = rowId;
            error.detail = "the constants row is missing";
            return {std::move(error)};
        }
        Values staged = values;
        FillByName(staged, store, table, pos, slots, binding);
        values = std::move(staged);
        return {};
    }
    catch (const TableException& e)
    {
        TableError error = e.error();
        error.rowId = rowId;
        return {std::move(error)};
    }
}

}  // namespace dm::tables
