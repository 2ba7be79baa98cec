#include "tables/blob/BlobStore.h"

#include "core/storage/Utf8.h"

#include "tables/blob/ValueDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace dm::tables
{

namespace
{

using Ostrel::Tool::FastBytesArray;

// Builds a directory from a blob; every failure throws TableException with the place it failed. It reads
// the bytes directly, checking each read against the blob's size once, and names what it was reading
// only when it fails: a directory holds a name per column and an entry per row, so per-entry work is
// what loading costs.
class DirectoryBuilder
{
public:
    DirectoryBuilder(const FastBytesArray& bytes, std::vector<std::unique_ptr<std::string>>& replaced)
        : data_(bytes.bytes ? bytes.bytes->data() : nullptr),
          size_(bytes.BytesAvailable()),
          replaced_(replaced)
    {
    }

    BlobStore::TableMap Build()
    {
        BlobStore::TableMap tables;
        std::int32_t pos = 0;
        const std::int32_t count = Int(pos, "table count");
        if (count < 0 || static_cast<std::int64_t>(count) * 4 > size_ - 4)
        {
            Fail(TableErrorKind::BadCount, 0, "table count " + std::to_string(count));
        }
        std::vector<std::int32_t> offsets(static_cast<std::size_t>(count));
        for (auto& offset : offsets)
        {
            offset = Int(pos, "table offset");
        }
        std::vector<std::string> names(static_cast<std::size_t>(count));
        for (auto& name : names)
        {
            name = Text(pos, "table name");
        }
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            table_ = &names[i];
            // try_emplace leaves the name alone when the key is there already.
            auto [it, fresh] = tables.try_emplace(std::move(names[i]));
            if (!fresh)
            {
                Fail(TableErrorKind::DuplicateName, offsets[i], "");
            }
            table_ = &it->first;
            ReadTable(offsets[i], static_cast<std::int32_t>(4 + 4 * i), it->second);
        }
        return tables;
    }

private:
    // `entry` is where the directory holds the table's offset, which an error names.
    void ReadTable(std::int32_t start, std::int32_t entry, TableMetaData& meta)
    {
        if (start < 0 || static_cast<std::int64_t>(start) + 8 > size_)
        {
            Fail(TableErrorKind::BadOffset, entry,
                 "table block at " + std::to_string(start) + " outside the blob of " + std::to_string(size_) +
                     " bytes");
        }
        std::int32_t pos = start + 4;
        const std::int32_t fieldCount = Int(pos, "field count");
        // A field entry takes at least 3 bytes: an empty name and its type code.
        if (fieldCount < 0 || static_cast<std::int64_t>(fieldCount) * 3 > size_ - pos)
        {
            Fail(TableErrorKind::BadCount, pos - 4, "field count " + std::to_string(fieldCount));
        }
        Spend(static_cast<std::int64_t>(fieldCount) * 3, pos - 4, "field count", fieldCount);
        meta.fields.resize(static_cast<std::size_t>(fieldCount));
        meta.types.resize(static_cast<std::size_t>(fieldCount));
        for (std::int32_t i = 0; i < fieldCount; ++i)
        {
            field_ = i;
            // The whole entry at once when it fits: a 2-byte length, the name, the type code.
            std::int32_t n = 0;
            if (pos >= 0 && pos + 2 <= size_)
            {
                n = std::max<std::int16_t>(static_cast<std::int16_t>(data_[pos] << 8 | data_[pos + 1]), 0);
            }
            std::string_view name;
            std::uint8_t code = 0;
            if (pos >= 0 && pos + 3 + static_cast<std::int64_t>(n) <= size_)
            {
                const std::uint8_t* bytes = data_ + pos + 2;
                name = Name(bytes, n);
                code = bytes[n];
                pos += 3 + n;
            }
            else
            {
                name = Name(pos);  // fails, naming what ran out
                column_ = name;
                named_ = true;
                code = Byte(pos, "type code");
            }
            column_ = name;
            named_ = true;
            if (code < 1 || code > kLastTypeCode)
            {
                Fail(TableErrorKind::UnknownType, pos - 1, "type code " + std::to_string(code));
            }
            meta.fields[static_cast<std::size_t>(i)] = name;
            meta.types[static_cast<std::size_t>(i)] = code;
        }
        field_ = -1;
        named_ = false;
        const std::int32_t rowCountAt = pos;
        const std::int32_t rowCount = Int(pos, "row count");
        // The row offsets and the key kind byte must fit in what remains.
        if (rowCount < 0 || static_cast<std::int64_t>(rowCount) * 4 + 1 > size_ - pos)
        {
            Fail(TableErrorKind::BadCount, rowCountAt, "row count " + std::to_string(rowCount));
        }
        Spend(static_cast<std::int64_t>(rowCount) * 4, rowCountAt, "row count", rowCount);
        const std::int32_t offsetsAt = pos;
        pos += rowCount * 4;
        meta.unionkeytype = Byte(pos, "key kind");
        meta.idlist.resize(static_cast<std::size_t>(rowCount));
        const int keyInts = meta.unionkeytype == 2 ? 2 : meta.unionkeytype == 3 ? 3 : 0;
        const bool keyed = meta.unionkeytype == 0 || keyInts != 0;
        if (keyed)
        {
            meta.ids.reserve(static_cast<std::size_t>(rowCount));
            if (keyInts == 2)
            {
                meta.union2keys.reserve(static_cast<std::size_t>(rowCount));
            }
        }
        for (std::int32_t j = 0; j < rowCount; ++j)
        {
            const std::int32_t at = offsetsAt + 4 * j;
            const std::int64_t absolute = static_cast<std::int64_t>(start) + Big32(at);
            if (absolute < 0 || absolute + 4 > size_)
            {
                Fail(TableErrorKind::BadOffset, at, "row offset leads to " + std::to_string(absolute));
            }
            if (!keyed)
            {
                continue;  // another key kind has no id map: ids stay empty, the id list holds zeros
            }
            const auto row = static_cast<std::int32_t>(absolute);
            std::int32_t cell = row;
            const std::int32_t id = Int(cell, "row id");
            rowId_ = id;
            if (!meta.ids.emplace(id, row).second)
            {
                Fail(TableErrorKind::DuplicateId, row, "");
            }
            meta.idlist[static_cast<std::size_t>(j)] = id;
            if (keyInts == 0)
            {
                continue;
            }
            const std::int32_t k1 = Int(cell, "union key");
            const std::int32_t k2 = Int(cell, "union key");
            const std::uint64_t key = TableMetaData::UnionKey(k1, k2);
            bool fresh = true;
            if (keyInts == 2)
            {
                fresh = meta.union2keys.emplace(key, id).second;
            }
            else
            {
                const std::int32_t k3 = Int(cell, "union key");
                fresh = meta.union3keys[key].emplace(k3, id).second;
            }
            if (!fresh)
            {
                Fail(TableErrorKind::DuplicateKey, row + 4, "");
            }
        }
        rowId_.reset();
    }

    // Refuses a read of `size` bytes at `pos` that would leave the blob, naming what it was.
    void Need(std::int32_t pos, std::int64_t size, const char* what) const
    {
        if (pos < 0 || pos + size > size_)
        {
            Fail(TableErrorKind::OutOfRange, pos,
                 std::string(what) + ": needs " + std::to_string(size) + " bytes, the blob holds " +
                     std::to_string(size_));
        }
    }

    std::int32_t Big32(std::int32_t at) const
    {
        const std::uint8_t* p = data_ + at;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 |
                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                         static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
    }

    std::int32_t Int(std::int32_t& pos, const char* what) const
    {
        Need(pos, 4, what);
        const std::int32_t v = Big32(pos);
        pos += 4;
        return v;
    }

    std::uint8_t Byte(std::int32_t& pos, const char* what) const
    {
        Need(pos, 1, what);
        return data_[pos++];
    }

    // A directory text as every reader of the blob sees it: a count below 1 is empty, bad UTF-8 is
    // replaced; well-formed names (nearly all of them) are copied as they are.
    std::string Text(std::int32_t& pos, const char* what) const
    {
        Need(pos, 2, what);
        const auto n = static_cast<std::int16_t>(data_[pos] << 8 | data_[pos + 1]);
        if (n < 1)
        {
            pos += 2;
            return {};
        }
        Need(pos + 2, n, what);
        std::string text = dm::core::Utf8::Sanitize(data_ + pos + 2, static_cast<std::size_t>(n));
        pos += 2 + n;
        return text;
    }

    // A column name at `pos`, checked against the blob's size.
    std::string_view Name(std::int32_t& pos)
    {
        Need(pos, 2, "field name");
        const auto n = std::max<std::int16_t>(static_cast<std::int16_t>(data_[pos] << 8 | data_[pos + 1]), 0);
        Need(pos + 2, n, "field name");
        const std::string_view name = Name(data_ + pos + 2, n);
        pos += 2 + n;
        return name;
    }

    // A column name of n bytes the blob holds: a view of the blob when they are well-formed UTF-8 (plain
    // ASCII is told at a glance), else of their replacement text.
    std::string_view Name(const std::uint8_t* bytes, std::int32_t n)
    {
        const std::string_view raw(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
        // Eight bytes at a time: any byte's top bit set means the name may need a closer look.
        std::uint64_t high = 0;
        std::int32_t k = 0;
        for (; k + 8 <= n; k += 8)
        {
            std::uint64_t word;
            std::memcpy(&word, bytes + k, sizeof word);
            high |= word;
        }
        for (; k < n; ++k)
        {
            high |= bytes[k];
        }
        if ((high & 0x8080808080808080ull) == 0 || dm::core::Utf8::IsWellFormed(bytes, raw.size()))
        {
            return raw;
        }
        return *replaced_.emplace_back(
            std::make_unique<std::string>(dm::core::Utf8::Sanitize(bytes, raw.size())));
    }

    // Field entries and row offsets of a sound blob take bytes of their own, so all tables together hold
    // no more of them than the blob has bytes. Table blocks that share bytes to multiply that work (and
    // the memory of the directory) are refused.
    void Spend(std::int64_t bytes, std::int64_t offset, const char* what, std::int32_t count)
    {
        budget_ -= bytes;
        if (budget_ < 0)
        {
            Fail(TableErrorKind::BadCount, offset,
                 std::string(what) + " " + std::to_string(count) +
                     ": the tables claim more entries than the blob holds");
        }
    }

    [[noreturn]] void Fail(TableErrorKind kind, std::int64_t offset, std::string detail) const
    {
        TableError error;
        error.kind = kind;
        error.table = table_ != nullptr ? *table_ : std::string();
        error.column = named_ ? std::string(column_) : field_ >= 0 ? "field " + std::to_string(field_) : "";
        error.rowId = rowId_;
        error.offset = offset;
        error.detail = std::move(detail);
        throw TableException(std::move(error));
    }

    const std::uint8_t* data_;
    const std::int64_t size_;
    const std::string* table_ = nullptr;
    std::vector<std::unique_ptr<std::string>>& replaced_;
    std::string_view column_;  // the field being read, once its name is known
    bool named_ = false;
    std::int32_t field_ = -1;  // its index, which names it before that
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
    std::vector<std::unique_ptr<std::string>> replaced;
    try
    {
        TableMap tables = DirectoryBuilder(incoming, replaced).Build();
        if (accept)
        {
            if (TableStatus status = accept(tables); !status)
            {
                return status;
            }
        }
        // The names view the incoming bytes, which move here without moving in memory.
        barray_ = std::move(incoming);
        tables_ = std::move(tables);
        replacedNames_ = std::move(replaced);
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
