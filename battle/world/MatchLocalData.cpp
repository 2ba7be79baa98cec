/*
 * Turns the match counters into JSON and back, and moves them through LocalStorage under a single
 * table name. The three storage calls rely on the two conversion functions, so both must agree on
 * the keys.
 */
#include "battle/world/MatchLocalData.h"

#include "core/storage/LocalStorage.h"

void from_json(const dm::core::JsonRecord::Json& j, MatchLocalData& r)
{
    using dm::core::JsonRecord;
    JsonRecord::Read(j, "completeCount", r.completeCount);
    JsonRecord::Read(j, "defeatedCount", r.defeatedCount);
    JsonRecord::Read(j, "triggerAutoThrow", r.triggerAutoThrow);
    // Absent or null keeps the map unmade.
    std::map<std::int32_t, bool> chapters;
    // Read into a local map first, so the optional is filled only when the key holds a value; an
    // empty object gives a made but empty map.
    const auto it = j.find("chapterTriggerAutoThrow");
    if (it != j.end() && !it->is_null())
    {
        JsonRecord::Read(j, "chapterTriggerAutoThrow", chapters);
        r.chapterTriggerAutoThrow = std::move(chapters);
    }
}

void to_json(dm::core::JsonRecord::Json& j, const MatchLocalData& r)
{
    j = {
        {"completeCount", r.completeCount},
        {"defeatedCount", r.defeatedCount},
        {"triggerAutoThrow", r.triggerAutoThrow},
    };
    if (r.chapterTriggerAutoThrow)
    {
        j["chapterTriggerAutoThrow"] = *r.chapterTriggerAutoThrow;
    }
    else
    {
        // Written as null, which from_json reads back as unmade, so unmade and empty stay
        // distinct.
        j["chapterTriggerAutoThrow"] = nullptr;
    }
}

MatchLocalData MatchLocalData::Load()
{
    return Quillmere::Tools::LocalStorage::ReadTable<MatchLocalData>(kTable).value_or(MatchLocalData{});
}

bool MatchLocalData::Save(const MatchLocalData& record)
{
    return Quillmere::Tools::LocalStorage::WriteTable(record, kTable);
}

void MatchLocalData::SaveInBackground(const MatchLocalData& record)
{
    Quillmere::Tools::LocalStorage::WriteTableInBackground(record, kTable);
}
