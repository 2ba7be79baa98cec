#pragma once

#include "tables/blob/TableError.h"
#include "tables/blob/TableMgr.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::lobby::tables
{

/// Logs a fault of a lobby table read as one error line: the error, and for a row that did not decode the
/// column, found by decoding the row at `pos` cell by cell.
void ReportTableFault(std::string_view table, dm::tables::TableError error, std::int32_t pos = -1);

/// Held by every lobby table cache around its lookups and fills, which all read through TableMgr's one
/// cursor (re-entrant: a record's fill may look up another record).
inline std::recursive_mutex& TableCacheLock()
{
    static std::recursive_mutex lock;
    return lock;
}

/// Drops the records of every lobby table cache: each cache finds itself cleared at its next call and reads
/// again from the blob TableMgr then holds. For tests, benchmarks and fuzzers that load several blobs in
/// one process; records handed out before are gone.
void ClearTableCaches();

/// What a lobby table cache keeps apart from its records: the table's directory entry and its faults,
/// one copy of that code for every table.
class ILTableCacheBase
{
protected:
    explicit ILTableCacheBase(std::string_view table);

    /// True once after ClearTableCaches (the caller then drops its records); the directory entry and the
    /// fault report start over.
    bool Cleared();
    /// The table's directory entry in the blob TableMgr holds, looked up by name once per loaded blob;
    /// nullptr (and one log line) when the blob has no such table.
    const TableMetaData* Meta();
    /// Meta(), when the table is stored with a two-int union key; otherwise nullptr and one log line.
    const TableMetaData* UnionMeta();
    /// Whether a whole-table call still has rows to read: once per loaded blob, and never when every row
    /// is cached (a row that failed is not retried by every later call).
    bool Walk(const TableMetaData& meta, std::size_t cached);
    void ReportRow(std::int32_t id, std::int32_t pos, dm::tables::TableError error) const;

private:
    // A table-wide fault (no such table, no union key) repeats on every call; one line says it.
    void ReportOnce(dm::tables::TableError error);

    std::string table_;
    const TableMetaData* meta_ = nullptr;
    std::uint64_t generation_ = 0;
    std::optional<std::uint64_t> walked_;
    std::uint64_t epoch_;
    bool reported_ = false;
};

/// The records of one lobby table read so far: a map by row id and a list in the order of first reading,
/// holding the same records, each once. A record is added only after its whole row has been read; the
/// cache only grows and its records live as long as it does. Faults never leave it: a table the blob
/// lacks, a union key it does not store or a row that does not decode gives nullptr (or the collections
/// built so far) and a log line. Thread-safe (TableCacheLock); the collections Dic and List hand out stay
/// as they are until a later whole-table call or a new blob.
template <class Rec>
class ILTableCache : private ILTableCacheBase
{
public:
    explicit ILTableCache(std::string_view table) : ILTableCacheBase(table) {}

    /// The record of row `id`, read on first request; nullptr when the table has no such row (nothing is
    /// cached, so the next request looks again).
    const Rec* Get(std::int32_t id)
    {
        std::lock_guard guard(TableCacheLock());
        Sync();
        if (const auto it = dic_.find(id); it != dic_.end())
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

    /// The record whose two key columns (the two after `ID`) hold k1 and k2; the same object as Get of its
    /// id.
    const Rec* GetByUnionKey(std::int32_t k1, std::int32_t k2)
    {
        std::lock_guard guard(TableCacheLock());
        Sync();
        const TableMetaData* meta = UnionMeta();
        if (meta == nullptr)
        {
            return nullptr;
        }
        const auto key = meta->union2keys.find(TableMetaData::UnionKey(k1, k2));
        return key == meta->union2keys.end() ? nullptr : Get(key->second);
    }

    /// Every row of the table, by id; the rows not read yet are read in stored order.
    const std::map<std::int32_t, const Rec*>& Dic()
    {
        std::lock_guard guard(TableCacheLock());
        Complete();
        return dic_;
    }

    /// Every row of the table in the order of first reading: rows fetched one by one first, in the order of
    /// those calls, then the others in stored order.
    const std::vector<const Rec*>& List()
    {
        std::lock_guard guard(TableCacheLock());
        Complete();
        return list_;
    }

    /// Completes the list and reorders it for good, for the systems that sort a table once at their start.
    template <class Less>
    void SortList(Less less)
    {
        std::lock_guard guard(TableCacheLock());
        Complete();
        std::stable_sort(list_.begin(), list_.end(), less);
    }

private:
    // Every call starts here, so a cleared cache drops its records before it answers.
    void Sync()
    {
        if (Cleared())
        {
            dic_.clear();
            list_.clear();
            records_.clear();
        }
    }

    // Reads the rows not cached yet, in stored order. An empty table asks for no id list.
    void Complete()
    {
        Sync();
        const TableMetaData* meta = Meta();
        if (meta == nullptr || !Walk(*meta, dic_.size()))
        {
            return;
        }
        for (const std::int32_t id : meta->idlist)
        {
            if (dic_.contains(id))
            {
                continue;
            }
            if (const auto row = meta->ids.find(id); row != meta->ids.end())
            {
                Build(id, row->second);
            }
        }
    }

    const Rec* Build(std::int32_t id, std::int32_t pos)
    {
        Rec& record = records_.emplace_back();
        try
        {
            record.Init(pos);
        }
        catch (const dm::tables::TableException& e)
        {
            records_.pop_back();
            ReportRow(id, pos, e.error());
            return nullptr;
        }
        dic_.emplace(id, &record);
        list_.push_back(&record);
        return &record;
    }

    std::map<std::int32_t, const Rec*> dic_;
    std::vector<const Rec*> list_;
    std::deque<Rec> records_;  // stable addresses
};

}  // namespace dm::lobby::tables
