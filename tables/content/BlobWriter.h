#pragma once

#include "tables/blob/TableError.h"
#include "tables/blob/TableValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm::tables
{

/// One table to write: columns with their type codes, the key kind and the rows, each one value per
/// column in column order. A value left as std::monostate is written as its type's empty form.
struct TableDraft
{
    struct Column
    {
        std::string name;
        int type = 0;
    };

    std::string name;
    std::vector<Column> columns;
    std::uint8_t keyKind = 0;
    std::vector<std::vector<TableValue>> rows;
};

/// Writes table blobs in the byte format the stores read: the header, the table directory, then each
/// table block with its rows right after the key kind byte.
class BlobWriter
{
public:
    void AddTable(TableDraft table) { tables_.push_back(std::move(table)); }

    /// The blob, or an error naming the table, column and row of a value the format cannot hold (a text
    /// past 32767 bytes, an array past 32767 elements, a value of another type than its column).
    TableStatus Write(std::vector<std::uint8_t>& out) const;

    /// The blob of these tables, in this order.
    static TableStatus Write(std::vector<TableDraft> tables, std::vector<std::uint8_t>& out);

    /// Appends one value in the encoding of type `code`.
    static TableStatus Encode(std::vector<std::uint8_t>& out, const TableValue& value, int code);

private:
    std::vector<TableDraft> tables_;
};

}  // namespace dm::tables
