#pragma once

#include "tables/blob/TableError.h"
#include "tables/blob/TableMgrMain.h"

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
template <class Rec>
class RecordCache
{
public:
    explicit RecordCache(std::string_view table) : table_(table) {}

    /// The record of row `id`, built on first request; nullptr when the table has no such row (not cached,
    /// so the next request looks again).
    const Rec* Get(std::int32_t id)
    {
        std::lock_guard guard(RecordCacheLock());
        if (const auto it = dic_.find(id); it != dic_.end())
        {
            return it->second;
        }
        const std::int32_t pos = TableMgrMain::GetReadStartPos(table_, id);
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
        return dic_;
    }

    const std::vector<const Rec*>& List()
    {
        std::lock_guard guard(RecordCacheLock());
        Complete();
        return list_;
    }

    void Clear()
    {
        std::lock_guard guard(RecordCacheLock());
        dic_.clear();
        list_.clear();
        owned_.clear();
    }

private:
    // Builds every row not yet cached, in stored order. Rows of a key kind without an id map have no
    // position and are skipped, so such a table completes empty instead of failing.
    void Complete()
    {
        if (dic_.size() >= static_cast<std::size_t>(TableMgrMain::GetCount(table_)))
        {
            return;
        }
        for (const std::int32_t id : TableMgrMain::GetIdList(table_))
        {
            if (dic_.contains(id))
            {
                continue;
            }
            const std::int32_t pos = TableMgrMain::GetReadStartPos(table_, id);
            if (pos >= 0)
            {
                Build(id, pos);
            }
        }
    }

    const Rec* Build(std::int32_t id, std::int32_t pos)
    {
        auto record = std::make_unique<Rec>();
        try
        {
            record->Init(pos);
        }
        catch (const TableException& e)
        {
            TableError error = e.error();
            error.rowId = id;
            throw TableException(std::move(error));
        }
        const Rec* built = record.get();
        owned_.push_back(std::move(record));
        dic_.emplace(id, built);
        list_.push_back(built);
        return built;
    }

    std::string table_;
    std::map<std::int32_t, const Rec*> dic_;
    std::vector<const Rec*> list_;
    std::vector<std::unique_ptr<Rec>> owned_;
};

}  // namespace dm::tables
