#include "tables/blob/BlobStore.h"

#include "tables/blob/ValueDecoder.h"

#include <utility>

namespace dm::tables
{

namespace
{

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

TableStatus BlobStore::Load(std::vector<std::uint8_t> allbytes, Check check)
{
    return Load(std::move(allbytes), nullptr, check);
}

TableStatus BlobStore::Load(std::vector<std::uint8_t> allbytes, const Acceptor& accept, Check check)
{
    Ostrel::Tool::FastBytesArray incoming(std::move(allbytes));
    try
    {
        TableMap tables = TableMap::Build(incoming, check == Check::Rows);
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
    const auto it = meta.union3keys.find(UnionKey3{TableMetaData::UnionKey(k1, k2), k3});
    return it == meta.union3keys.end() ? -1 : it->second;
}

std::int32_t BlobStore::GetCount(std::string_view tbname) const
{
    return static_cast<std::int32_t>(Find(tbname).idlist.size());
}

std::span<const std::int32_t> BlobStore::GetIdList(std::string_view tbname) const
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
