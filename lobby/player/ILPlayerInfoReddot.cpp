/*
 * Keeps the list of head icons a role has already seen and turns it into badge counts. The
 * start-up data handler names the role's table and reads or starts the list; after that, a newly
 * obtained head triggers a recount, and CancelNewHead adds a head, saves and recounts. The list is
 * static, so the head cells can ask IsNewHead without an instance.
 */
#include "lobby/player/ILPlayerInfoReddot.h"

#include "engine/text/SafeJson.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/base/define/LocalTableDefine.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/player/ILPlayerSystem.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

constexpr std::int32_t kGuestLogin = 1;

bool Unlocked(std::int32_t moduleId)
{
    return Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlockCache(moduleId);
}

std::size_t UnlockedHeads()
{
    // The player system may hold no list of unlocked heads yet; that counts as 0.
    const auto& have = ILPlayerSystem::Instance()->HaveHeadIds();
    return have ? have->size() : 0;
}

// The seen list of a table, or none when it is missing or is not a seen list.
std::optional<ILNewPlayerHeadLocalData> ReadSeen(const std::string& table)
{
    const auto text = Ostrel::Tool::ILLocalStorage::ReadTxtFile(table);
    if (!text || text->empty())
    {
        // None makes the caller start a new list and write it over the table. An object without a
        // "newPlayerHeads" array gives an empty record instead, which leaves every head new.
        // Entries that are not integers are skipped: [3, "x", 7] is read as 3 and 7.
        return std::nullopt;
    }
    dm::engine::text::JsonError error;
    const auto json = dm::engine::text::ParseJson(*text, error);
    if (!json || !json->is_object())
    {
        BDebug::LogError(table + ": " + (json ? std::string("not a JSON object") : error.message));
        return std::nullopt;
    }
    ILNewPlayerHeadLocalData record;
    const auto heads = json->find("newPlayerHeads");
    if (heads != json->end() && heads->is_array())
    {
        for (const auto& id : *heads)
        {
            if (id.is_number_integer())
            {
                record.newPlayerHeads.push_back(id.get<std::int32_t>());
            }
        }
    }
    return record;
}

}  // namespace

std::string ILPlayerInfoReddot::GetEventName()
{
    return std::string(ILEventDefine::UPDATE_PLAYERINFO_REDDOT);
}

void ILPlayerInfoReddot::Init()
{
    Subscribe(true);
}

void ILPlayerInfoReddot::Destroy()
{
    Subscribe(false);
    // The start-up handler appends to this shared list, so ids left here would count as seen for
    // the next role.
    _newPlayerHeadIds.clear();
    _localPlayerHeadData.reset();
}

void ILPlayerInfoReddot::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    const std::pair<std::string_view, H> handlers[] = {
        {ILEventDefine::RECIVE_ALL_PREDATA, H::Bind<&ILPlayerInfoReddot::ReciveAllPreDataHandle>(this)},
        {ILEventDefine::OBTAIN_NEW_HEAD, H::Bind<&ILPlayerInfoReddot::ObtainNewHeadHandle>(this)},
        {ILEventDefine::ACCOUNT_BIND_COMPLETE, H::Bind<&ILPlayerInfoReddot::AccountBindCompleteHandle>(this)},
    };
    HookEvents(handlers, on);
}

int ILPlayerInfoReddot::NewHeadCount()
{
    const std::size_t unlocked = UnlockedHeads();
    // Only the sizes are compared. With 5 seen, 5 unlocked heads give 0 and 6 give 6, not 1, so
    // the result tells whether something is new, not how much.
    return unlocked == _newPlayerHeadIds.size() ? 0 : static_cast<int>(unlocked);
}

void ILPlayerInfoReddot::Save()
{
    if (NEW_PLAYEHEAD_DATA_NAME.empty())
    {
        return;
    }
    ILNewPlayerHeadLocalData& record = _localPlayerHeadData.emplace();
    record.newPlayerHeads = _newPlayerHeadIds;
    nlohmann::json json;
    json["newPlayerHeads"] = record.newPlayerHeads;
    Ostrel::Tool::ILLocalStorage::WriteTxtFile(json.dump(), NEW_PLAYEHEAD_DATA_NAME);
}

void ILPlayerInfoReddot::ReciveAllPreDataHandle(Quillmere::Core::EventData&)
{
    if (!Unlocked(kSeenListModule))
    {
        return;
    }
    const auto player = ILPlayerSystem::Instance();
    NEW_PLAYEHEAD_DATA_NAME = std::string("newplayerhead_") + std::to_string(ILPlayerSystem::RoleID());
    _localPlayerHeadData = ReadSeen(NEW_PLAYEHEAD_DATA_NAME);
    if (_localPlayerHeadData)
    {
        const auto& seen = _localPlayerHeadData->newPlayerHeads;
        _newPlayerHeadIds.insert(_newPlayerHeadIds.end(), seen.begin(), seen.end());
    }
    else
    {
        // Every head owned when the list starts counts as seen.
        const auto& have = player->HaveHeadIds();
        // The list now matches the unlocked heads, so the count below is 0 and only heads obtained
        // later raise the badge.
        _newPlayerHeadIds = have ? *have : std::vector<std::int32_t>{};
        Save();
    }
    UpdateReddotData(kNewHead, NewHeadCount());
    UpdateReddotData(kGuest, player->GetILAccountData().lastLoginType == kGuestLogin ? 1 : 0);
}

void ILPlayerInfoReddot::ObtainNewHeadHandle(Quillmere::Core::EventData&)
{
    if (Unlocked(kNewHeadModule))
    {
        UpdateReddotData(kNewHead, NewHeadCount());
    }
}

void ILPlayerInfoReddot::AccountBindCompleteHandle(Quillmere::Core::EventData& data)
{
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // and the badge then stays as it is.
    const auto* result = std::any_cast<std::string>(&data.data);
    if (result != nullptr && *result == "0")
    {
        UpdateReddotData(kGuest, 0);
    }
}

bool ILPlayerInfoReddot::IsNewHead(std::int32_t headId)
{
    return std::find(_newPlayerHeadIds.begin(), _newPlayerHeadIds.end(), headId) == _newPlayerHeadIds.end();
}

void ILPlayerInfoReddot::CancelNewHead(std::int32_t headId)
{
    // Keeps the list free of duplicates; a second copy of an id would upset the size comparison in
    // NewHeadCount.
    if (!IsNewHead(headId))
    {
        return;
    }
    _newPlayerHeadIds.push_back(headId);
    Save();
    UpdateReddotData(kNewHead, NewHeadCount());
}

}  // namespace Quillmere::UI
