#pragma once

#include "tables/blob/BlobStore.h"
#include "tables/blob/TableError.h"
#include "tables/blob/TableMetaData.h"
#include "tables/blob/TableMgrMain.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dm::tables
{

/// Held by every core record cache around its lookups and fills: they all read through the one cursor
/// of the core store, and battles on several threads look records up (re-entrant, since a record's fill
/// may look up another record).
inline std::recursive_mutex& RecordCacheLock()
{
    static std::recursive_mutex lock;
    return lock;
}

/// The records of one core table built so far: a map by row id and a list in build order, holding the same
/// records, each once. A record is added only after its fill finished; the caches only grow. The records
/// live as long as the cache, which is for the run. Thread-safe (RecordCacheLock); the collections Dic and
/// List hand out are whole, so no later fill changes them.
///
/// A cache is one table's for the whole run (a static of the table accessors), so its going at exit
/// leaves its records in place: freeing plain records then changes nothing anyone sees, and the cache's
/// storage still points at them, so a leak check finds them reachable.
template <class Rec>
class RecordCache
{
public:
    explicit RecordCache(std::string_view table) : table_(table) {}
    RecordCache(const RecordCache&) = delete;
    RecordCache& operator=(const RecordCache&) = delete;

    /// The record of row `id`, built on first request; nullptr when the table has no such row (not cached,
    /// so the next request looks again).
    const Rec* Get(std::int32_t id)
    {
        std::lock_guard guard(RecordCacheLock());
        if (const auto it = records_.dic.find(id); it != records_.dic.end())
        {
            return it->second;
        }
        const std::int32_t pos = PositionOf(Meta(), id);
        return pos < 0 ? nullptr : Build(id, pos);
    }

    const Rec* GetByUnionKey(std::int32_t k1, std::int32_t k2)
    {
        std::lock_guard guard(RecordCacheLock());
        const std::int32_t id = TableMgrMain::GetIdByUnionKey(table_, k1, k2);
        return id == -1 ? nullptr : Get(id);
    }

    const std::map<std::int32_t, const Rec*>& Dic()
    {
        std::lock_guard guard(RecordCacheLock());
        Complete();
        return records_.dic;
    }

    const std::vector<const Rec*>& List()
    {
        std::lock_guard guard(RecordCacheLock());
        Complete();
        return records_.list;
    }

    void Clear()
    {
        std::lock_guard guard(RecordCacheLock());
        records_.dic.clear();
        records_.list.clear();
        records_.owned.clear();
        records_.room = 0;
    }

private:
    // Builds every row not yet cached, in stored order. Rows of a key kind without an id map have no
    // position and are skipped, so such a table completes empty instead of failing.
    void Complete()
    {
        const TableMetaData& meta = Meta();
        if (records_.dic.size() >= meta.idlist.size())
        {
            return;
        }
        for (const std::int32_t id : meta.idlist)
        {
            if (records_.dic.contains(id))
            {
                continue;
            }
            const std::int32_t pos = PositionOf(meta, id);
            if (pos >= 0)
            {
                Build(id, pos);
            }
        }
    }

    const Rec* Build(std::int32_t id, std::int32_t pos)
    {
        // Records are made a block at a time, each block as large as all before it (up to kMostBlock):
        // one allocation for several rows, and at most as many made ahead as were built. A fill that
        // fails leaves its slot to the next row, made afresh.
        if (records_.room == 0)
        {
            records_.block = std::clamp<std::size_t>(records_.list.size(), 1, kMostBlock);
            records_.owned.push_back(std::make_unique<Rec[]>(records_.block));
            records_.room = records_.block;
        }
        Rec& record = records_.owned.back()[records_.block - records_.room];
        try
        {
            record.Init(pos);
        }
        catch (const TableException& e)
        {
            record = Rec{};
            TableError error = e.error();
            error.rowId = id;
            throw TableException(std::move(error));
        }
        --records_.room;
        records_.dic.emplace(id, &record);
        records_.list.push_back(&record);
        return &record;
    }

    // The table's directory entry, looked up by name once per loaded blob: an entry stays where it is
    // until the store's next successful load. An unknown table throws TableException(NotFound).
    const TableMetaData& Meta()
    {
        const BlobStore& store = TableMgrMain::Store();
        if (meta_ == nullptr || store_ != &store || generation_ != store.Generation())
        {
            meta_ = &store.GetTableMetaData(table_);
            store_ = &store;
            generation_ = store.Generation();
        }
        return *meta_;
    }

    static std::int32_t PositionOf(const TableMetaData& meta, std::int32_t id)
    {
        const auto it = meta.ids.find(id);
        return it == meta.ids.end() ? -1 : it->second;
    }

    static constexpr std::size_t kMostBlock = 16;

    struct Records
    {
        std::map<std::int32_t, const Rec*> dic;
        std::vector<const Rec*> list;
        std::vector<std::unique_ptr<Rec[]>> owned;
        std::size_t block = 0;  ///< records in the last block
        std::size_t room = 0;   ///< of them not yet built
    };

    std::string table_;
    const TableMetaData* meta_ = nullptr;
    const BlobStore* store_ = nullptr;
    std::uint64_t generation_ = 0;
    // Never freed (see above).
    Records& records_ = *new Records;
};

}  // namespace dm::tables
