#include "tables/blob/BlobStore.h"

#include "tables/blob/ValueDecoder.h"

#include <memory>
#include <utility>

namespace dm::tables
{

namespace
{

using Ostrel::Tool::FastBytesArray;

// Builds a directory from a blob; every failure throws TableException with the place it failed.
class DirectoryBuilder
{
public:
    explicit DirectoryBuilder(const FastBytesArray& bytes) : bytes_(bytes), size_(bytes.BytesAvailable()) {}

    BlobStore::TableMap Build()
    {
        BlobStore::TableMap tables;
        std::int32_t pos = 0;
        const std::int32_t count = Read(pos, &ValueDecoder::ReadInt, "table count");
        if (count < 0 || static_cast<std::int64_t>(count) * 4 > size_ - 4)
        {
            Fail(TableErrorKind::BadCount, 0, "table count " + std::to_string(count));
        }
        std::vector<std::int32_t> offsets(static_cast<std::size_t>(count));
        for (auto& offset : offsets)
        {
            offset = Read(pos, &ValueDecoder::ReadInt, "table offset");
        }
        std::vector<std::string> names(static_cast<std::size_t>(count));
        for (auto& name : names)
        {
            name = Read(pos, &ValueDecoder::ReadUTF, "table name");
        }
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            table_ = names[i];
            if (tables.contains(names[i]))
            {
                Fail(TableErrorKind::DuplicateName, offsets[i], "");
            }
            tables.emplace(names[i], ReadTable(offsets[i], static_cast<std::int32_t>(4 + 4 * i)));
        }
        return tables;
    }

private:
    // `entry` is where the directory holds the table's offset, which an error names.
    TableMetaData ReadTable(std::int32_t start, std::int32_t entry)
    {
        if (start < 0 || static_cast<std::int64_t>(start) + 8 > size_)
        {
            Fail(TableErrorKind::BadOffset, entry,
                 "table block at " + std::to_string(start) + " outside the blob of " + std::to_string(size_) +
                     " bytes");
        }
        TableMetaData meta;
        std::int32_t pos = start + 4;
        const std::int32_t fieldCount = Read(pos, &ValueDecoder::ReadInt, "field count");
        // A field entry takes at least 3 bytes: an empty name and its type code.
        if (fieldCount < 0 || static_cast<std::int64_t>(fieldCount) * 3 > size_ - pos)
        {
            Fail(TableErrorKind::BadCount, pos - 4, "field count " + std::to_string(fieldCount));
        }
        Spend(static_cast<std::int64_t>(fieldCount) * 3, pos - 4,
              "field count " + std::to_string(fieldCount));
        meta.fields.reserve(static_cast<std::size_t>(fieldCount));
        meta.types.reserve(static_cast<std::size_t>(fieldCount));
        for (std::int32_t i = 0; i < fieldCount; ++i)
        {
            column_ = "field " + std::to_string(i);
            std::string name = Read(pos, &ValueDecoder::ReadUTF, "field name");
            column_ = name;
            const std::int32_t at = pos;
            const std::uint8_t code = Read(pos, &ValueDecoder::ReadByte, "type code");
            if (code < 1 || code > kLastTypeCode)
            {
                Fail(TableErrorKind::UnknownType, at, "type code " + std::to_string(code));
            }
            meta.fields.push_back(std::move(name));
            meta.types.push_back(code);
        }
        column_.clear();
        const std::int32_t rowCountAt = pos;
        const std::int32_t rowCount = Read(pos, &ValueDecoder::ReadInt, "row count");
        // The row offsets and the key kind byte must fit in what remains.
        if (rowCount < 0 || static_cast<std::int64_t>(rowCount) * 4 + 1 > size_ - pos)
        {
            Fail(TableErrorKind::BadCount, rowCountAt, "row count " + std::to_string(rowCount));
        }
        Spend(static_cast<std::int64_t>(rowCount) * 4, rowCountAt, "row count " + std::to_string(rowCount));
        std::vector<std::int32_t> rows(static_cast<std::size_t>(rowCount));
        for (auto& row : rows)
        {
            const std::int32_t at = pos;
            const std::int64_t absolute =
                static_cast<std::int64_t>(start) + Read(pos, &ValueDecoder::ReadInt, "row offset");
            if (absolute < 0 || absolute + 4 > size_)
            {
                Fail(TableErrorKind::BadOffset, at, "row offset leads to " + std::to_string(absolute));
            }
            row = static_cast<std::int32_t>(absolute);
        }
        meta.unionkeytype = Read(pos, &ValueDecoder::ReadByte, "key kind");
        meta.idlist.assign(rows.size(), 0);
        const int keyInts = meta.unionkeytype == 2 ? 2 : meta.unionkeytype == 3 ? 3 : 0;
        if (meta.unionkeytype != 0 && keyInts == 0)
        {
            return meta;  // another key kind has no id map: ids stay empty, the id list holds zeros
        }
        meta.ids.reserve(rows.size());
        for (std::size_t j = 0; j < rows.size(); ++j)
        {
            std::int32_t at = rows[j];
            const std::int32_t id = Read(at, &ValueDecoder::ReadInt, "row id");
            rowId_ = id;
            if (!meta.ids.emplace(id, rows[j]).second)
            {
                Fail(TableErrorKind::DuplicateId, rows[j], "");
            }
            meta.idlist[j] = id;
            if (keyInts == 0)
            {
                continue;
            }
            const std::int32_t k1 = Read(at, &ValueDecoder::ReadInt, "union key");
            const std::int32_t k2 = Read(at, &ValueDecoder::ReadInt, "union key");
            const std::uint64_t key = TableMetaData::UnionKey(k1, k2);
            bool fresh = true;
            if (keyInts == 2)
            {
                fresh = meta.union2keys.emplace(key, id).second;
            }
            else
            {
                const std::int32_t k3 = Read(at, &ValueDecoder::ReadInt, "union key");
                fresh = meta.union3keys[key].emplace(k3, id).second;
            }
            if (!fresh)
            {
                Fail(TableErrorKind::DuplicateKey, rows[j] + 4, "");
            }
        }
        rowId_.reset();
        return meta;
    }

    // One directory value; a read outside the blob names what was being read.
    template <class T>
    T Read(std::int32_t& pos, T (*decode)(const FastBytesArray&, std::int32_t&), const char* what)
    {
        try
        {
            return decode(bytes_, pos);
        }
        catch (const TableException& e)
        {
            Fail(e.error().kind, e.error().offset, std::string(what) + ": " + e.error().detail);
        }
    }

    // Field entries and row offsets of a sound blob take bytes of their own, so all tables together hold
    // no more of them than the blob has bytes. Table blocks that share bytes to multiply that work (and
    // the memory of the directory) are refused.
    void Spend(std::int64_t bytes, std::int64_t offset, const std::string& what)
    {
        budget_ -= bytes;
        if (budget_ < 0)
        {
            Fail(TableErrorKind::BadCount, offset,
                 what + ": the tables claim more entries than the blob holds");
        }
    }

    [[noreturn]] void Fail(TableErrorKind kind, std::int64_t offset, std::string detail) const
    {
        TableError error;
        error.kind = kind;
        error.table = table_;
        error.column = column_;
        error.rowId = rowId_;
        error.offset = offset;
        error.detail = std::move(detail);
        throw TableException(std::move(error));
    }

    const FastBytesArray& bytes_;
    const std::int64_t size_;
    std::string table_;
    std::string column_;
    std::optional<std::int32_t> rowId_;
    std::int64_t budget_ = size_;
};

// FNV-1a over whatever the caller feeds.
struct Hasher
{
    std::uint64_t value = 1469598103934665603ull;

    void Bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
        {
            value = (value ^ p[i]) * 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v)
    {
        Bytes(&v, sizeof v);
    }
};

}  // namespace

TableStatus BlobStore::Load(std::vector<std::uint8_t> allbytes)
{
    return Load(std::move(allbytes), nullptr);
}

TableStatus BlobStore::Load(std::vector<std::uint8_t> allbytes, const Acceptor& accept)
{
    FastBytesArray incoming(std::move(allbytes));
    try
    {
        TableMap tables = DirectoryBuilder(incoming).Build();
        if (accept)
        {
            if (TableStatus status = accept(tables); !status)
            {
                return status;
            }
        }
        barray_ = std::move(incoming);
        tables_ = std::move(tables);
        readpos_ = 0;
        ++generation_;
        return {};
    }
    catch (const TableException& e)
    {
        return {e.error()};
    }
}

const TableMetaData& BlobStore::Find(std::string_view tbname) const
{
    const auto it = tables_.find(tbname);
    if (it == tables_.end())
    {
        TableError error;
        error.kind = TableErrorKind::NotFound;
        error.table = std::string(tbname);
        throw TableException(std::move(error));
    }
    return it->second;
}

std::int32_t BlobStore::GetReadStartPos(std::string_view tbname, std::int32_t id) const
{
    const TableMetaData& meta = Find(tbname);
    const auto it = meta.ids.find(id);
    return it == meta.ids.end() ? -1 : it->second;
}

std::int32_t BlobStore::GetIdByUnionKey(std::string_view tbname, std::int32_t k1, std::int32_t k2) const
{
    const TableMetaData& meta = Find(tbname);
    const auto it = meta.union2keys.find(TableMetaData::UnionKey(k1, k2));
    return it == meta.union2keys.end() ? -1 : it->second;
}

std::int32_t BlobStore::GetIdByUnionKey(std::string_view tbname, std::int32_t k1, std::int32_t k2,
                                        std::int32_t k3) const
{
    const TableMetaData& meta = Find(tbname);
    const auto outer = meta.union3keys.find(TableMetaData::UnionKey(k1, k2));
    if (outer == meta.union3keys.end())
    {
        return -1;
    }
    const auto inner = outer->second.find(k3);
    return inner == outer->second.end() ? -1 : inner->second;
}

std::int32_t BlobStore::GetCount(std::string_view tbname) const
{
    return static_cast<std::int32_t>(Find(tbname).idlist.size());
}

const std::vector<std::int32_t>& BlobStore::GetIdList(std::string_view tbname) const
{
    return Find(tbname).idlist;
}

const TableMetaData& BlobStore::GetTableMetaData(std::string_view tbname) const
{
    return Find(tbname);
}

TableValue BlobStore::ReadObject(int code)
{
    return ValueDecoder::ReadValue(barray_, readpos_, code);
}

std::vector<TableValue> BlobStore::ReadRow(std::string_view tbname, std::int32_t pos)
{
    const TableMetaData& meta = Find(tbname);
    std::vector<TableValue> row;
    row.reserve(meta.types.size());
    readpos_ = pos;
    for (std::size_t i = 0; i < meta.types.size(); ++i)
    {
        try
        {
            row.push_back(ReadObject(meta.types[i]));
        }
        catch (const TableException& e)
        {
            TableError error = e.error();
            error.table = std::string(tbname);
            error.column = meta.fields[i];
            throw TableException(std::move(error));
        }
    }
    return row;
}

std::uint64_t BlobStore::StateHash() const
{
    Hasher h;
    if (barray_.bytes)
    {
        h.Bytes(barray_.bytes->data(), barray_.bytes->size());
    }
    h.Value(readpos_);
    for (const auto& [name, meta] : tables_)
    {
        h.Bytes(name.data(), name.size());
        for (const auto& field : meta.fields)
        {
            h.Bytes(field.data(), field.size());
        }
        h.Bytes(meta.types.data(), meta.types.size());
        h.Bytes(meta.idlist.data(), meta.idlist.size() * sizeof(std::int32_t));
        h.Value(meta.unionkeytype);
        h.Value(meta.ids.size());
        h.Value(meta.union2keys.size());
        h.Value(meta.union3keys.size());
    }
    return h.value;
}

}  // namespace dm::tables
