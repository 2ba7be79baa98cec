/*
 * Serves table rows by id, by two-int key or all at once, decoding a row when it is first needed
 * and keeping its record. Lookups take the shared lock, then call Sync to drop what an earlier
 * ClearTableCaches made stale. For rows not cached yet, Meta finds the table's directory entry and
 * Build fills the record through the keep_ hook. Decode faults end in Build as a log line and
 * nullptr.
 */
#include "lobby/base/tables/ILTableCache.h"

#include "core/log/BDebug.h"

#include <utility>

namespace dm::lobby::tables
{

namespace
{

// Moved by ClearTableCaches; a cache whose own count differs was cleared since its last call.
std::uint64_t g_clearEpoch = 0;

}  // namespace

void ReportTableFault(std::string_view table, dm::tables::TableError error, std::int32_t pos)
{
    if (error.table.empty())
    {
        error.table = std::string(table);
    }
    // A negative pos means there is no row to decode again. The second read is made only for its
    // exception, which names the column.
    if (pos >= 0 && error.column.empty())
    {
        try
        {
            TableMgr::Store().ReadRow(table, pos);
        }
        catch (const dm::tables::TableException& e)
        {
            error.column = e.error().column;
        }
    }
    BDebug::LogError("ILCfgMgr: " + error.Describe());
}

void ClearTableCaches()
{
    std::lock_guard guard(TableCacheLock());
    // Only the count moves here; each cache compares it with its own in Sync, so the caches need
    // not be registered anywhere.
    ++g_clearEpoch;
}

ILTableCacheBase::ILTableCacheBase(std::string_view table, FreshRows fresh, KeepRow keep)
    : table_(table), fresh_(fresh), keep_(keep), rows_(fresh())
{
    std::lock_guard guard(TableCacheLock());
    epoch_ = g_clearEpoch;
}

const void* ILTableCacheBase::Find(std::int32_t id)
{
    std::lock_guard guard(TableCacheLock());
    Sync();
    // A cached record answers without a look at the blob, so it outlives a newly loaded blob until
    // ClearTableCaches is called.
    if (const auto it = cached_.find(id); it != cached_.end())
    {
        return it->second;
    }
    const TableMetaData* meta = Meta();
    if (meta == nullptr)
    {
        return nullptr;
    }
    const auto row = meta->ids.find(id);
    return row == meta->ids.end() ? nullptr : Build(id, row->second);
}

const void* ILTableCacheBase::FindByUnionKey(std::int32_t k1, std::int32_t k2)
{
    std::lock_guard guard(TableCacheLock());
    Sync();
    const TableMetaData* meta = UnionMeta();
    if (meta == nullptr)
    {
        return nullptr;
    }
    const auto key = meta->union2keys.find(TableMetaData::UnionKey(k1, k2));
    // Going through Find gives the same object as a lookup by id; it takes the lock a second time,
    // which the recursive mutex allows.
    return key == meta->union2keys.end() ? nullptr : Find(key->second);
}

void* ILTableCacheBase::ReadAll()
{
    std::lock_guard guard(TableCacheLock());
    Sync();
    const TableMetaData* meta = Meta();
    // Meta must run first because it refreshes generation_. An empty walked_ equals no generation,
    // so the first call does walk.
    if (meta == nullptr || cached_.size() >= meta->idlist.size() || walked_ == generation_)
    {
        return rows_.get();
    }
    // Marked before the loop, so a nested whole-table call from a record's fill returns the rows
    // so far instead of walking again.
    walked_ = generation_;
    for (const std::int32_t id : meta->idlist)
    {
        if (cached_.contains(id))
        {
            continue;
        }
        if (const auto row = meta->ids.find(id); row != meta->ids.end())
        {
            Build(id, row->second);
        }
    }
    return rows_.get();
}

void ILTableCacheBase::Sync()
{
    if (epoch_ == g_clearEpoch)
    {
        return;
    }
    epoch_ = g_clearEpoch;
    // cached_ points into rows_, so the two must be dropped together.
    rows_ = fresh_();
    cached_.clear();
    meta_ = nullptr;
    walked_.reset();
    reported_ = false;
}

const void* ILTableCacheBase::Build(std::int32_t id, std::int32_t pos)
{
    const void* record = nullptr;
    try
    {
        record = keep_(rows_.get(), id, pos);
    }
    catch (const dm::tables::TableException& e)
    {
        dm::tables::TableError error = e.error();
        error.rowId = id;
        ReportTableFault(table_, std::move(error), pos);
        return nullptr;
    }
    // Reached only after a full read; a failed row stays uncached, and Find tries and logs it
    // again.
    cached_.emplace(id, record);
    return record;
}

const TableMetaData* ILTableCacheBase::Meta()
{
    const std::uint64_t generation = TableMgr::Store().Generation();
    // A table that was not found is looked up again on every call, but logged once.
    if (meta_ == nullptr || generation_ != generation)
    {
        generation_ = generation;
        const auto& tables = TableMgr::GetTBMetaDatas();
        const auto it = tables.find(table_);
        meta_ = it == tables.end() ? nullptr : &it->second;
        if (meta_ == nullptr)
        {
            dm::tables::TableError error;
            error.kind = dm::tables::TableErrorKind::NotFound;
            error.table = table_;
            ReportOnce(std::move(error));
        }
    }
    return meta_;
}

const TableMetaData* ILTableCacheBase::UnionMeta()
{
    const TableMetaData* meta = Meta();
    if (meta == nullptr || meta->unionkeytype == 2)
    {
        return meta;
    }
    dm::tables::TableError error;
    error.kind = dm::tables::TableErrorKind::SchemaMismatch;
    error.table = table_;
    error.detail = "the table is not stored with a two-int union key";
    ReportOnce(std::move(error));
    return nullptr;
}

void ILTableCacheBase::ReportOnce(dm::tables::TableError error)
{
    // Both table-wide faults share this flag, so only the first is logged until Sync resets it.
    if (!reported_)
    {
        reported_ = true;
        ReportTableFault(table_, std::move(error));
    }
}

}  // namespace dm::lobby::tables
