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
    ++g_clearEpoch;
}

ILTableCacheBase::ILTableCacheBase(std::string_view table) : table_(table)
{
    std::lock_guard guard(TableCacheLock());
    epoch_ = g_clearEpoch;
}

bool ILTableCacheBase::Cleared()
{
    if (epoch_ == g_clearEpoch)
    {
        return false;
    }
    epoch_ = g_clearEpoch;
    meta_ = nullptr;
    walked_.reset();
    reported_ = false;
    return true;
}

const TableMetaData* ILTableCacheBase::Meta()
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

bool ILTableCacheBase::Walk(const TableMetaData& meta, std::size_t cached)
{
    if (cached >= meta.idlist.size() || walked_ == generation_)
    {
        return false;
    }
    walked_ = generation_;
    return true;
}

void ILTableCacheBase::ReportRow(std::int32_t id, std::int32_t pos, dm::tables::TableError error) const
{
    error.rowId = id;
    ReportTableFault(table_, std::move(error), pos);
}

void ILTableCacheBase::ReportOnce(dm::tables::TableError error)
{
    if (!reported_)
    {
        reported_ = true;
        ReportTableFault(table_, std::move(error));
    }
}

}  // namespace dm::lobby::tables
