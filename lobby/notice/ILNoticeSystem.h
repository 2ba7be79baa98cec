#pragma once

#include "core/pools/ILModuleSystem.h"
#include "core/storage/JsonRecord.h"

#include "lobby/base/define/ILRequests.h"
#include "lobby/base/tables/NoticeRules.h"
#include "lobby/base/window/BaseFragment.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// One role's entry of the local table "noticeLocal".
struct ILNoticeLocalData
{
    std::int64_t roleID = 0;
    std::int64_t time = 0;
};

/// The local table "noticeLocal": kept and saved, not consulted by the lobby.
struct ILNoticeLocalDatas
{
    std::vector<ILNoticeLocalData> timeInfo;
};

void from_json(const dm::core::JsonRecord::Json& j, ILNoticeLocalData& r);
void to_json(dm::core::JsonRecord::Json& j, const ILNoticeLocalData& r);
void from_json(const dm::core::JsonRecord::Json& j, ILNoticeLocalDatas& r);
void to_json(dm::core::JsonRecord::Json& j, const ILNoticeLocalDatas& r);

/// The notices of the "Notice" table that are open now, by kind (1 the activity window's pages, 2 the
/// pop-ups, any other value all of them), and which of them the player has read as the server keeps it.
/// Read ids are a set: marking a notice read twice keeps it once. Main thread.
class ILNoticeSystem : public Quillmere::Core::ILModuleSystem<ILNoticeSystem>
{
public:
    using Callback = std::function<void()>;
    /// The activity window's page id of a notice is this plus the notice's ID.
    static constexpr std::int32_t STEP_NOTICE = 1000;
    static constexpr std::string_view NOTICE_PAGE = "Notice/ILNoticeUI";

    void Init() override;
    void Destroy() override;

    /// The open notices of a kind at the server time, in table order reversed until a window sorts it.
    std::vector<const ILNoticeCfg*>& GetNoticeIndexList(std::int32_t type);
    /// Replaces both read sets with the server's.
    void ReciveReadData(std::span<const std::int32_t> clientIds, std::span<const std::int32_t> gmIds);
    /// Type 0 a notice of the table read, 1 one of the server's own; another type changes nothing.
    void UpdateReadState(std::int32_t type, std::int32_t id);
    bool NoticeIsRead(std::int32_t id) const { return clientIds.contains(id); }
    /// True when every open page notice is read (also when there is none).
    bool PermanentNoticeIdIsRead();
    /// The page notice at `index` of the page list; null past its end.
    const ILNoticeCfg* GetNoticeData(std::int32_t index);
    /// Page id to page path, one per page notice.
    const std::map<std::int32_t, std::string>& NoticeUIName() const { return noticeUIName; }
    /// Page id to what makes the page, one per page notice (the activity window's page table).
    const std::map<std::int32_t, ILMutexFragment::Factory>& NoticeUIClass() const { return noticeUIClass; }
    const ILNoticeLocalDatas& LocalData() const { return localData; }
    void ReadILNoticeLocalData();
    void SaveILNoticeLocalData();
    /// Whether the role has not seen the pop-up notices on this server day (UTC) yet, by its
    /// "noticeLocal" record, and there is a pop-up notice open.
    bool PopupDue(std::int64_t roleId, std::int64_t serverNowMs);
    /// Records that the role saw the pop-up notices now, and saves "noticeLocal".
    void MarkPopupShown(std::int64_t roleId, std::int64_t serverNowMs);

    /// The read marks (482 answered by 483), stored here; `done` once stored, `fail` otherwise.
    static void SendGCxBulletinReadRequest(Callback done, ILRequests::Fail fail);
    /// Marks a notice read on the server (484 answered by 485); "NoticeReadChange" follows the answer.
    static void SendGCxBulletinSignRequest(std::int32_t type, std::int32_t bulletinId);

    std::int32_t nowSelectNoticeIndex = 0;

private:
    std::unique_ptr<dm::lobby::tables::NoticeRules> rules_;
    std::vector<const ILNoticeCfg*> _noticeAlllist;
    std::vector<const ILNoticeCfg*> _noticePermanentlist;
    std::vector<const ILNoticeCfg*> _noticePopUplist;
    std::map<std::int32_t, std::string> noticeUIName;
    std::map<std::int32_t, ILMutexFragment::Factory> noticeUIClass;
    std::set<std::int32_t> clientIds;
    std::set<std::int32_t> gmIds;
    ILNoticeLocalDatas localData;
};

}  // namespace Quillmere::UI
