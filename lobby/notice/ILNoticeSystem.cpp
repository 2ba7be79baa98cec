/*
 * Keeps the lists of open notices, the ids the player has read and a saved record of when each
 * role last saw the pop-ups. Init builds the lists from one server time, and later each lookup
 * drops what has expired since. Read marks come from the server: one request replaces both sets,
 * another adds a single id and publishes an event so that windows can refresh. The pop-up record
 * is local and goes through PopupDue and MarkPopupShown.
 */
#include "lobby/notice/ILNoticeSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/define/LocalTableDefine.h"
#include "lobby/notice/ILNoticeUI.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <algorithm>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;

// The key names here and in to_json are the saved format; changing one side alone would cut the
// game off from records already stored.
void from_json(const dm::core::JsonRecord::Json& j, ILNoticeLocalData& r)
{
    dm::core::JsonRecord::Read(j, "roleID", r.roleID);
    dm::core::JsonRecord::Read(j, "time", r.time);
}

void to_json(dm::core::JsonRecord::Json& j, const ILNoticeLocalData& r)
{
    j = dm::core::JsonRecord::Json{{"roleID", r.roleID}, {"time", r.time}};
}

void from_json(const dm::core::JsonRecord::Json& j, ILNoticeLocalDatas& r)
{
    dm::core::JsonRecord::Read(j, "timeInfo", r.timeInfo);
}

void to_json(dm::core::JsonRecord::Json& j, const ILNoticeLocalDatas& r)
{
    j = dm::core::JsonRecord::Json{{"timeInfo", r.timeInfo}};
}

void ILNoticeSystem::Init()
{
    ILModuleSystem::Init();
    // One time serves the rules and all three lists, so they agree on which notices are open.
    const std::int64_t now = TimeTool::ServerMillisec();
    rules_ = std::make_unique<dm::lobby::tables::NoticeRules>(now);
    _noticeAlllist = rules_->All(now);
    _noticePermanentlist = rules_->Tabs(now);
    _noticePopUplist = rules_->Popups(now);
    noticeUIName.clear();
    noticeUIClass.clear();
    for (const ILNoticeCfg* notice : _noticePermanentlist)
    {
        // A notice with ID 7 gets page id 1007. All pages share one path and one factory; only the
        // id tells them apart.
        noticeUIName[STEP_NOTICE + notice->ID] = std::string(NOTICE_PAGE);
        noticeUIClass[STEP_NOTICE + notice->ID] = &ILNoticeUI::Make;
    }
    ReadILNoticeLocalData();
}

void ILNoticeSystem::Destroy()
{
    // The lists hold plain pointers, so they are emptied before the rules that supplied them are
    // released.
    _noticeAlllist.clear();
    _noticePermanentlist.clear();
    _noticePopUplist.clear();
    noticeUIName.clear();
    noticeUIClass.clear();
    clientIds.clear();
    gmIds.clear();
    rules_.reset();
}

std::vector<const ILNoticeCfg*>& ILNoticeSystem::GetNoticeIndexList(std::int32_t type)
{
    auto& list = type == 1 ? _noticePermanentlist : type == 2 ? _noticePopUplist : _noticeAlllist;
    const std::int64_t now = TimeTool::ServerMillisec();
    // Expired notices are erased from the member list itself, and only Init fills it again. The
    // caller gets a reference to that list, so sorting it lasts, and a later call may shift its
    // positions.
    std::erase_if(list, [now](const ILNoticeCfg* notice)
                  { return !dm::lobby::tables::NoticeRules::Shows(*notice, now); });
    return list;
}

void ILNoticeSystem::ReciveReadData(std::span<const std::int32_t> client, std::span<const std::int32_t> gm)
{
    // Both sets are replaced whole, so a mark missing from the server's answer is gone here too.
    clientIds = std::set<std::int32_t>(client.begin(), client.end());
    gmIds = std::set<std::int32_t>(gm.begin(), gm.end());
}

void ILNoticeSystem::UpdateReadState(std::int32_t type, std::int32_t id)
{
    if (type == 0)
    {
        clientIds.insert(id);
    }
    else if (type == 1)
    {
        gmIds.insert(id);
    }
}

bool ILNoticeSystem::PermanentNoticeIdIsRead()
{
    const auto& pages = GetNoticeIndexList(1);
    // Only the ids of type 0 count, since NoticeIsRead does not look at gmIds.
    return std::all_of(pages.begin(), pages.end(),
                       [this](const ILNoticeCfg* notice) { return NoticeIsRead(notice->ID); });
}

const ILNoticeCfg* ILNoticeSystem::GetNoticeData(std::int32_t index)
{
    // Expired pages are dropped before the index is used, so an index can come to mean another
    // notice: with pages A, B, C and index 1, B becomes C once A expires.
    const auto& pages = GetNoticeIndexList(1);
    return index >= 0 && static_cast<std::size_t>(index) < pages.size()
               ? pages[static_cast<std::size_t>(index)]
               : nullptr;
}

void ILNoticeSystem::ReadILNoticeLocalData()
{
    using Ostrel::Tool::ILLocalStorage;
    if (auto read =
            ILLocalStorage::ReadTable<ILNoticeLocalDatas>(Ostrel::Tool::LocalTableDefine::NOTICE_DATA_PATH))
    {
        localData = std::move(*read);
        return;
    }
    // When no table can be read, an empty one is saved at once, so a record exists from the first
    // run.
    localData = {};
    SaveILNoticeLocalData();
}

bool ILNoticeSystem::PopupDue(std::int64_t roleId, std::int64_t serverNowMs)
{
    constexpr std::int64_t kDayMs = 86'400'000;
    // With no pop-up open the answer is no, whatever the record says, and the role's day is not
    // used up.
    if (GetNoticeIndexList(2).empty())
    {
        return false;
    }
    for (const ILNoticeLocalData& seen : localData.timeInfo)
    {
        // Whole division turns milliseconds into a UTC day number. 1,700,000,000,000 gives day
        // 19675 and 1,700,006,400,000 gives 19676, so these two count as different days although
        // they are under two hours apart.
        if (seen.roleID == roleId && seen.time / kDayMs == serverNowMs / kDayMs)
        {
            return false;
        }
    }
    return true;
}

void ILNoticeSystem::MarkPopupShown(std::int64_t roleId, std::int64_t serverNowMs)
{
    auto& times = localData.timeInfo;
    // Each role keeps one entry whose time is overwritten, so the table grows with the number of
    // roles, not with the days played.
    const auto it = std::find_if(times.begin(), times.end(),
                                 [roleId](const ILNoticeLocalData& seen) { return seen.roleID == roleId; });
    if (it != times.end())
    {
        it->time = serverNowMs;
    }
    else
    {
        times.push_back({roleId, serverNowMs});
    }
    SaveILNoticeLocalData();
}

void ILNoticeSystem::SaveILNoticeLocalData()
{
    Ostrel::Tool::ILLocalStorage::WriteTable(localData, Ostrel::Tool::LocalTableDefine::NOTICE_DATA_PATH);
}

void ILNoticeSystem::SendGCxBulletinReadRequest(Callback done, ILRequests::Fail fail)
{
    Send(
        Msg::GCxBulletinReadRequest{},
        [](const Msg::GCxBulletinReadResponse& read)
        { Instance()->ReciveReadData(read.ClientIds(), read.GmIds()); },
        std::move(done), std::move(fail));
}

void ILNoticeSystem::SendGCxBulletinSignRequest(std::int32_t type, std::int32_t bulletinId)
{
    // The id is not marked locally when the request goes out. Until the answer arrives
    // NoticeIsRead still says no, and showing the notice again can send another request.
    Send(Msg::GCxBulletinSignRequest({.Type = type, .BulletinId = bulletinId}),
         [](const Msg::GCxBulletinSignResponse& signed_)
         {
             // The mark is stored before the event is published, because listeners ask
             // NoticeIsRead while handling it. Type and id are taken from the answer, not from the
             // request.
             Instance()->UpdateReadState(signed_.Type(), signed_.BulletinId());
             Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::NOTICE_READ_CHANGE);
         });
}

}  // namespace Quillmere::UI
