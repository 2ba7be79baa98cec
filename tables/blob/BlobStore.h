#pragma once

#include "core/storage/FastBytesArray.h"

#include "tables/blob/TableDirectory.h"
#include "tables/blob/TableError.h"
#include "tables/blob/TableMetaData.h"
#include "tables/blob/TableValue.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tables
{

/// One table blob held whole in memory with its directory: per table the columns, the row positions and
/// the key maps. Rows are decoded only when a caller reads them through the single cursor. The blob is
/// outside input: every count and offset is checked against its size, and a blob that fails leaves the
/// store as it was. Main thread only.
class BlobStore
{
public:
    using TableMap = TableDirectory;

    /// How much of a blob a load checks: its layout (every count and offset, the exact place of every
    /// table block and of the last row of each table, nothing after the last table), or every row as
    /// well, so that no read of a row can fail afterwards. Rows are for a blob whose readers would fail
    /// midway on a row that does not decode.
    enum class Check : std::uint8_t
    {
        Layout,
        Rows,
    };

    /// Replaces the blob and its directory. On failure the error names the table, the column or row and
    /// the byte offset, and the store keeps its earlier blob, directory and cursor.
    TableStatus Load(std::vector<std::uint8_t> allbytes, Check check = Check::Layout);
    /// As Load, and the blob is taken only when `accept` passes its directory; its error is returned
    /// otherwise, with the store unchanged.
    using Acceptor = std::function<TableStatus(const TableMap&)>;
    TableStatus Load(std::vector<std::uint8_t> allbytes, const Acceptor& accept, Check check = Check::Layout);

    // Lookups. An unknown table name throws TableException(NotFound); a missing id or key gives -1.
    std::int32_t GetReadStartPos(std::string_view tbname, std::int32_t id) const;
    std::int32_t GetIdByUnionKey(std::string_view tbname, std::int32_t k1, std::int32_t k2) const;
    std::int32_t GetIdByUnionKey(std::string_view tbname, std::int32_t k1, std::int32_t k2,
                                 std::int32_t k3) const;
    std::int32_t GetCount(std::string_view tbname) const;
    /// The table's id list itself, in stored row order.
    std::span<const std::int32_t> GetIdList(std::string_view tbname) const;
    const TableMetaData& GetTableMetaData(std::string_view tbname) const;
    /// The table map itself, in name order.
    const TableMap& GetTBMetaDatas() const { return tables_; }

    /// Sets the cursor, unchecked: the next read checks it.
    void SetReadStartPos(std::int32_t pos) { readpos_ = pos; }
    std::int32_t ReadStartPos() const { return readpos_; }

    /// Reads the value of type `code` at the cursor and moves the cursor past it. A value that does not fit
    /// in the blob, or a code outside 1 to 22, throws TableException with the offset; the cursor then stays.
    TableValue ReadObject(int code);

    /// Every cell of the row of `tbname` at absolute position `pos`, in column order, moving the cursor to
    /// the row's end. A cell that does not decode throws TableException naming the table, column and offset.
    std::vector<TableValue> ReadRow(std::string_view tbname, std::int32_t pos);

    const Ostrel::Tool::FastBytesArray& Bytes() const { return barray_; }
    std::int32_t& Cursor() { return readpos_; }
    /// Counts successful loads, so callers can tell a directory built from another blob.
    std::uint64_t Generation() const { return generation_; }
    /// A digest of the blob, the directory and the cursor, for tests that a rejected blob changed nothing.
    std::uint64_t StateHash() const;

private:
    const TableMetaData& Find(std::string_view tbname) const;

    Ostrel::Tool::FastBytesArray barray_{std::vector<std::uint8_t>{}};
    TableMap tables_;
    std::int32_t readpos_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace dm::tables
