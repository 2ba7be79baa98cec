#pragma once

#include "tables/blob/TableError.h"
#include "tables/blob/TableMgr.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

/// The work of every lobby table cache, one copy for all tables: the table's directory entry, which rows
/// are cached, the reads and the faults. The records themselves and their typed map and list live in the
/// table's own rows object, which the two hooks of ILTableCache make and fill.
class ILTableCacheBase
{
protected:
    /// A new empty rows object of the table; called at construction and after ClearTableCaches.
    using FreshRows = std::shared_ptr<void> (*)();
    /// Reads the row at blob position `pos` into a record of `rows` and adds it to their map (under `id`)
    /// and list; throws dm::tables::TableException and then adds nothing.
    using KeepRow = const void* (*)(void* rows, std::int32_t id, std::int32_t pos);

    ILTableCacheBase(std::string_view table, FreshRows fresh, KeepRow keep);

    /// The record of row `id`, read on first request; nullptr when the table has no such row (nothing is
    /// cached, so the next request looks again).
    const void* Find(std::int32_t id);
    /// The record whose two key columns (the two after `ID`) hold k1 and k2.
    const void* FindByUnionKey(std::int32_t k1, std::int32_t k2);
    /// Reads the rows not cached yet, in stored order (an empty table asks for no id list); the rows object.
    void* ReadAll();

private:
    // Every call starts here, so a cleared cache drops its records before it answers.
    void Sync();
    // The table's directory entry in the blob TableMgr holds, looked up by name once per loaded blob;
    // nullptr (and one log line) when the blob has no such table.
    const TableMetaData* Meta();
    // Meta(), when the table is stored with a two-int union key; otherwise nullptr and one log line.
    const TableMetaData* UnionMeta();
    const void* Build(std::int32_t id, std::int32_t pos);
    // A table-wide fault (no such table, no union key) repeats on every call; one line says it.
    void ReportOnce(dm::tables::TableError error);

    std::string table_;
    FreshRows fresh_;
    KeepRow keep_;
    std::shared_ptr<void> rows_;
    std::map<std::int32_t, const void*> cached_;  // the records of rows_, by row id
    const TableMetaData* meta_ = nullptr;
    std::uint64_t generation_ = 0;
    // A whole-table call reads once per loaded blob: a row that failed is not retried by every later call.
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
    explicit ILTableCache(std::string_view table) : ILTableCacheBase(table, &Fresh, &Keep) {}

    /// The record of row `id`, read on first request; nullptr when the table has no such row.
    const Rec* Get(std::int32_t id) { return static_cast<const Rec*>(Find(id)); }

    /// The record whose two key columns (the two after `ID`) hold k1 and k2; the same object as Get of its
    /// id.
    const Rec* GetByUnionKey(std::int32_t k1, std::int32_t k2)
    {
        return static_cast<const Rec*>(FindByUnionKey(k1, k2));
    }

    /// Every row of the table, by id; the rows not read yet are read in stored order.
    const std::map<std::int32_t, const Rec*>& Dic() { return static_cast<Rows*>(ReadAll())->dic; }

    /// Every row of the table in the order of first reading: rows fetched one by one first, in the order of
    /// those calls, then the others in stored order.
    const std::vector<const Rec*>& List() { return static_cast<Rows*>(ReadAll())->list; }

    /// Completes the list and reorders it for good, for the systems that sort a table once at their start.
    template <class Less>
    void SortList(Less less)
    {
        std::lock_guard guard(TableCacheLock());
        std::vector<const Rec*>& list = static_cast<Rows*>(ReadAll())->list;
        std::stable_sort(list.begin(), list.end(), less);
    }

private:
    struct Rows
    {
        std::map<std::int32_t, const Rec*> dic;
        std::vector<const Rec*> list;
        std::deque<Rec> records;  // stable addresses
    };

    static std::shared_ptr<void> Fresh() { return std::make_shared<Rows>(); }

    static const void* Keep(void* rows, std::int32_t id, std::int32_t pos)
    {
        Rec record;
        record.Init(pos);
        Rows& kept = *static_cast<Rows*>(rows);
        const Rec* added = &kept.records.emplace_back(std::move(record));
        kept.dic.emplace(id, added);
        kept.list.push_back(added);
        return added;
    }
};

}  // namespace dm::lobby::tables
