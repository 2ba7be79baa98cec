#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace dm::tables
{

enum class TableErrorKind
{
    NotFound,        // a table name the store does not hold
    OutOfRange,      // a value runs past the end of the blob, or a position outside it
    BadCount,        // a negative count, or one the remaining bytes cannot hold
    BadOffset,       // a table or row offset outside the blob
    UnknownType,     // a type code outside 1 to 22
    DuplicateName,   // two tables of one name
    DuplicateId,     // two rows of one id
    DuplicateKey,    // two rows of one union key
    MissingRow,      // a row the caller needs is not in the table
    SchemaMismatch,  // a table, column or key kind other than the schema declares
};

const char* ToString(TableErrorKind kind);

/// Where a blob failed: the table, the column and the row when known, and the byte offset from the start
/// of the blob.
struct TableError
{
    TableErrorKind kind = TableErrorKind::OutOfRange;
    std::string table;
    std::string column;
    std::optional<std::int32_t> rowId;
    std::int64_t offset = -1;
    std::string detail;

    /// One line: kind, table, column, row, offset and detail, each only when known.
    std::string Describe() const;
};

/// The error the stores and record accessors raise; it carries the structured TableError.
class TableException : public std::runtime_error
{
public:
    explicit TableException(TableError error);

    const TableError& error() const noexcept { return error_; }

private:
    TableError error_;
};

/// Success, or the error that stopped an operation. A failed operation has changed nothing.
struct [[nodiscard]] TableStatus
{
    std::optional<TableError> error;

    bool ok() const noexcept { return !error.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
};

}  // namespace dm::tables
