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

/// The records of one lobby table read so far: a map by row id and a list in the order of first reading,
/// holding the same records, each once. A record is added only after its whole row has been read; the
/// cache only grows and its records live as long as it does. Faults never leave it: a table the blob
/// lacks, a union key it does not store or a row that does not decode gives nullptr (or the collections
/// built so far) and a log line. Thread-safe (TableCacheLock); the collections Dic and List hand out stay
/// as they are until a later whole-table call or a new blob.
template <class Rec>
class ILTableCache
{
public:
    explicit ILTableCache(std::string_view table) : table_(table) {}

    /// The record of row `id`, read on first request; nullptr when the table has no such row (nothing is
    /// cached, so the next request looks again).
    const Rec* Get(std::int32_t id)
    {
        std::lock_guard guard(TableCacheLock());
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
        const TableMetaData* meta = Meta();
        if (meta == nullptr)
        {
            return nullptr;
        }
        if (meta->unionkeytype != 2)
        {
            dm::tables::TableError error;
            error.kind = dm::tables::TableErrorKind::SchemaMismatch;
            error.table = table_;
            error.detail = "the table is not stored with a two-int union key";
            ReportOnce(std::move(error));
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

    void Clear()
    {
        std::lock_guard guard(TableCacheLock());
        dic_.clear();
        list_.clear();
        records_.clear();
        walked_.reset();
        meta_ = nullptr;
        reported_ = false;
    }

private:
    // Reads the rows not cached yet, once per loaded blob: a row that failed stays out and is not retried
    // by every later whole-table call. An empty table asks for no id list.
    void Complete()
    {
        const TableMetaData* meta = Meta();
        if (meta == nullptr || dic_.size() >= meta->idlist.size() || walked_ == generation_)
        {
            return;
        }
        walked_ = generation_;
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

    // The table's directory entry in the blob TableMgr holds, looked up by name once per loaded blob;
    // nullptr (and one log line) when the blob has no such table.
    const TableMetaData* Meta()
    {
        const std::uint64_t generation = TableMgr::Store().Generation();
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
            dm::tables::TableError error = e.error();
            error.rowId = id;
            ReportTableFault(table_, std::move(error), pos);
            return nullptr;
        }
        dic_.emplace(id, &record);
        list_.push_back(&record);
        return &record;
    }

    // A table-wide fault (no such table, no union key) repeats on every call; one line says it.
    void ReportOnce(dm::tables::TableError error)
    {
        if (!reported_)
        {
            reported_ = true;
            ReportTableFault(table_, std::move(error));
        }
    }

    std::string table_;
    std::map<std::int32_t, const Rec*> dic_;
    std::vector<const Rec*> list_;
    std::deque<Rec> records_;  // stable addresses
    const TableMetaData* meta_ = nullptr;
    std::uint64_t generation_ = 0;
    std::optional<std::uint64_t> walked_;
    bool reported_ = false;
};

}  // namespace dm::lobby::tables
