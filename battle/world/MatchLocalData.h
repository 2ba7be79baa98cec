#pragma once

#include "core/storage/JsonRecord.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

/// The match counters kept on this device, stored as the local table "matchrecord".
class MatchLocalData
{
public:
    static constexpr std::string_view kTable = "matchrecord";

    /// Matches finished on this device.
    std::int32_t completeCount = 0;
    /// Matches lost.
    std::int32_t defeatedCount = 0;
    /// The hold-to-throw hint has been shown.
    bool triggerAutoThrow = false;
    /// The same per breakthrough chapter; made on first use.
    std::optional<std::map<std::int32_t, bool>> chapterTriggerAutoThrow;

    /// The stored record; a fresh one when none is stored or the file does not read (logged).
    static MatchLocalData Load();
    /// Replaces the stored record; false when the write failed (the old file stays).
    static bool Save(const MatchLocalData& record);
    /// Replaces it as durably on the background writer, so a match's end does not wait for the disk;
    /// Load() and the process's end wait for the write.
    static void SaveInBackground(const MatchLocalData& record);
};

void from_json(const dm::core::JsonRecord::Json& j, MatchLocalData& r);
void to_json(dm::core::JsonRecord::Json& j, const MatchLocalData& r);
