/*
 * Picks the notices to show at a given time and decides which links may be opened. The constructor
 * collects the matching rows into three lists; All, Tabs and Popups each pass their own list to
 * Ask, which prunes it and returns a sorted copy. A dropped notice does not return, even if a
 * later call passes an earlier time.
 */
#include "lobby/base/tables/NoticeRules.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace dm::lobby::tables
{

namespace
{

std::int64_t Millis(const Table::Timestamp& stamp)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(stamp.dateTime.time_since_epoch()).count();
}

// Only text is lowered, so prefix must be given in lower case. The cast is needed because tolower
// is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
        {
            return false;
        }
    }
    return true;
}

}  // namespace

NoticeRules::NoticeRules(std::int64_t serverNowMs)
{
    const auto& rows = ILCfgMgr::GetILNoticeCfgList();
    // The backward walk shows through in the results: among equal noticeOrder values the stable
    // sort keeps the later table row first.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        const ILNoticeCfg* notice = *row;
        if (!Shows(*notice, serverNowMs))
        {
            continue;
        }
        all_.push_back(notice);
        // Type 3 passes both tests and lands in both lists.
        if (notice->noticeType == 1 || notice->noticeType == 3)
        {
            tabs_.push_back(notice);
        }
        if (notice->noticeType == 2 || notice->noticeType == 3)
        {
            popups_.push_back(notice);
        }
    }
}

bool NoticeRules::Shows(const ILNoticeCfg& notice, std::int64_t serverNowMs)
{
    return notice.noticeOpen && Millis(notice.startTime) <= serverNowMs &&
           serverNowMs <= Millis(notice.endTime);
}

std::vector<const ILNoticeCfg*> NoticeRules::Ask(std::vector<const ILNoticeCfg*>& list,
                                                 std::int64_t serverNowMs)
{
    // Erases from the caller's member list, so each of the three is pruned only when it is asked
    // for.
    std::erase_if(list, [serverNowMs](const ILNoticeCfg* notice) { return !Shows(*notice, serverNowMs); });
    // Sorting a copy leaves the stored list in collection order.
    std::vector<const ILNoticeCfg*> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ILNoticeCfg* a, const ILNoticeCfg* b)
                     { return a->noticeOrder < b->noticeOrder; });
    return sorted;
}

std::vector<const ILNoticeCfg*> NoticeRules::All(std::int64_t serverNowMs)
{
    return Ask(all_, serverNowMs);
}

std::vector<const ILNoticeCfg*> NoticeRules::Tabs(std::int64_t serverNowMs)
{
    return Ask(tabs_, serverNowMs);
}

std::vector<const ILNoticeCfg*> NoticeRules::Popups(std::int64_t serverNowMs)
{
    return Ask(popups_, serverNowMs);
}

bool NoticeRules::CanOpenLink(std::string_view url)
{
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
    {
        // The length of the matched scheme prefix, so that tail starts at the host.
        rest = 8;
    }
    else if (StartsWithNoCase(url, "http://"))
    {
        rest = 7;
    }
    else
    {
        return false;
    }
    const std::string_view tail = url.substr(rest);
    // Only the first character is tested: a tail of ":80" is refused.
    if (tail.empty() || tail.front() == '/' || tail.front() == '@' || tail.front() == ':')
    {
        return false;  // no host
    }
    return std::none_of(tail.begin(), tail.end(),
                        [](char c)
                        {
                            // As unsigned, bytes from 0x80 up pass; as negative chars they would
                            // fall under the 0x20 test and non-ASCII text would be refused.
                            const auto u = static_cast<unsigned char>(c);
                            return u <= 0x20 || u == 0x7f || c == '\\' || c == '"' || c == '<' || c == '>' ||
                                   c == '`';
                        });
}

}  // namespace dm::lobby::tables
