#pragma once

#include "generated/lobby/tables/ILRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dm::lobby::tables
{

/// The client-side notices of the "Notice" table: the open ones whose display window (`startTime` to
/// `endTime`, both inclusive, in milliseconds since 1970 UTC against the server time) holds the time they
/// are collected at. Each ask drops, for good, the notices whose window has passed. Main thread only.
class NoticeRules
{
public:
    /// Walks the rows from last to first and keeps the open notices shown at `serverNowMs`: all of them,
    /// the tabs (`noticeType` 1 or 3) and the pop-ups (2 or 3). A notice that starts later waits for the
    /// next collection, as the notice system collects once at its start.
    explicit NoticeRules(std::int64_t serverNowMs);

    /// The lists at `serverNowMs`, sorted by `noticeOrder` (stable).
    std::vector<const ILNoticeCfg*> All(std::int64_t serverNowMs);
    std::vector<const ILNoticeCfg*> Tabs(std::int64_t serverNowMs);
    std::vector<const ILNoticeCfg*> Popups(std::int64_t serverNowMs);

    /// Whether `notice` is open and its window holds the moment.
    static bool Shows(const ILNoticeCfg& notice, std::int64_t serverNowMs);
    /// The module key the notice window of a tab is registered under: 1000 + `ID`.
    static std::int32_t ModuleKey(const ILNoticeCfg& notice) { return 1000 + notice.ID; }

    /// Whether a link tapped in a notice's text may be handed to the system to open: only an http or
    /// https address with a host, and nothing that could smuggle another scheme or a command.
    static bool CanOpenLink(std::string_view url);

private:
    static std::vector<const ILNoticeCfg*> Ask(std::vector<const ILNoticeCfg*>& list,
                                               std::int64_t serverNowMs);

    std::vector<const ILNoticeCfg*> all_;
    std::vector<const ILNoticeCfg*> tabs_;
    std::vector<const ILNoticeCfg*> popups_;
};

}  // namespace dm::lobby::tables
