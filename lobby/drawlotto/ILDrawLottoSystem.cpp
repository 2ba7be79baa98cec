/*
 * Keeps the current role's lottos and asks the server for them again when the earliest of their
 * deadlines has passed. SetAllDrawLottoData stores a full list and arms timeMin; SecondUpdate,
 * driven by the second ticker, sends the next request through ILDrawLottoMsg, whose answer comes
 * back into SetAllDrawLottoData. The isOpen flag means that this check is armed. Draw windows may
 * hold raw pointers to the records, so records are updated in place or retired, and freed only by
 * Reset. The skip-animation choice goes through local storage, and LocateTo opens the lotto
 * windows through callbacks.
 */
#include "lobby/drawlotto/ILDrawLottoSystem.h"

#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/base/define/ILModuleDefinition.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/define/LocalTableDefine.h"
#include "lobby/drawlotto/ILDrawLottoMsg.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Ostrel::Tool::ILLocalStorage;
using Ostrel::Tool::LocalTableDefine;

ILDrawLottoInfo ILDrawLottoInfo::From(const Msg::SubRoleDrawLottoInfo& info)
{
    // The values are matched by position, so their order must follow the fields of
    // ILDrawLottoInfo; swapping two of the same type would still compile.
    return {info.LottoId(),         info.LottoEndTime(),       info.StageLoopEndTime(),
            info.StageLottoTimes(), info.MissGuaranteeTimes(), info.ReceivedStageAwardIds(),
            info.NextFreeTime(),    info.UsedFreeTimes()};
}

std::int32_t ILDrawLottoData::FreeLeft() const
{
    // Held at 0 when more free draws were used than the table now allows: 1 allowed and 2 used
    // gives 0, not -1. A lotto without a table row has none.
    return cfg != nullptr ? std::max(0, cfg->freeTimes - subRoleDrawLottoInfo.usedFreeTimes) : 0;
}

std::int32_t ILDrawLottoData::GuaranteeLeft() const
{
    // The plain difference: a guarantee at 10 with 3 misses so far leaves 7.
    return cfg != nullptr ? cfg->mustGuaranteeNum - subRoleDrawLottoInfo.missGuaranteeTimes : 0;
}

void from_json(const dm::core::JsonRecord::Json& j, ILDrawLottoLocalData& r)
{
    // The key must stay the same as in to_json below, or the stored choice is no longer found.
    dm::core::JsonRecord::Read(j, "isJumpAnim", r.isJumpAnim);
}

void to_json(dm::core::JsonRecord::Json& j, const ILDrawLottoLocalData& r)
{
    j = dm::core::JsonRecord::Json{{"isJumpAnim", r.isJumpAnim}};
}

// The handler is bound once and kept, so Init and Destroy add and remove the very same one.
ILDrawLottoSystem::ILDrawLottoSystem()
    : _tick(Quillmere::Core::Action::Bind<&ILDrawLottoSystem::SecondUpdate>(this))
{
}

void ILDrawLottoSystem::Init()
{
    ILModuleSystem::Init();
    ReadILDrawlottoData();
    // The skip choice holds only until the next start of the lobby.
    localData.isJumpAnim = false;
    SaveILDrawlottoData();
    if (!registered_)
    {
        ILDrawLottoMsg::Init();
        registered_ = true;
    }
    // Removing before adding keeps a repeated Init from ticking twice a second.
    SecondTicker::RemoveHandler(_tick);
    SecondTicker::AddHandler(_tick);
}

void ILDrawLottoSystem::Destroy()
{
    // The ticker goes first, so no refresh is sent for lottos that are about to be cleared.
    SecondTicker::RemoveHandler(_tick);
    if (registered_)
    {
        ILDrawLottoMsg::Destroy();
        registered_ = false;
    }
    // A log-out ends the previous role's lottos and its armed refresh with them.
    Reset();
    ILModuleSystem::Destroy();
}

// This frees every record, so pointers from GetDrawLottoData end here. Lowering isOpen also keeps
// the ticker quiet until a list arrives again.
void ILDrawLottoSystem::Reset()
{
    // Every draw window is gone with the role, so no one holds a retired record any more.
    retired_.clear();
    allDrawLottoData.clear();
    timeMin = 0;
    isOpen = false;
    lastCardNumber = 1;
    nowDrawLottoType = 1;
}

void ILDrawLottoSystem::SetAllDrawLottoData(const std::vector<ILDrawLottoInfo>& list)
{
    // A lotto still listed keeps its record: an open draw window holds it across the refresh.
    std::map<std::int32_t, std::unique_ptr<ILDrawLottoData>> before = std::move(allDrawLottoData);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly before
    // refilling.
    allDrawLottoData.clear();
    std::int64_t moment = 0;
    for (const ILDrawLottoInfo& info : list)
    {
        std::int64_t candidate = 0;
        // With a stage loop ending at 7000, a free draw at 5000 and the lotto ending at 9000, this
        // lotto's moment is 5000. If either of the first two is 0, the lotto's end alone counts.
        if (info.stageLoopEndTime != 0 && info.nextFreeTime != 0)
        {
            candidate = std::min(info.stageLoopEndTime, info.nextFreeTime);
        }
        const std::int64_t own = candidate == 0 ? info.lottoEndTime : std::min(info.lottoEndTime, candidate);
        // A moment of 0 means none has been taken yet. Without this seed, the minimum below would
        // stay at 0 whatever the list holds.
        if (moment <= 0)
        {
            moment = own;
        }
        moment = std::min(moment, own);
        // An id listed twice finds the record made the first time, so the later entry overwrites
        // it and no second record appears.
        std::unique_ptr<ILDrawLottoData>& data = allDrawLottoData[info.lottoId];
        if (!data)
        {
            auto kept = before.find(info.lottoId);
            data = kept != before.end() ? std::move(kept->second) : std::make_unique<ILDrawLottoData>();
        }
        data->modleId = info.lottoId;
        // Looked up again on each refresh. It can be null for an id without a table row, which is
        // why the counting methods test it.
        data->cfg = ILCfgMgr::GetILDrawLottoCfg(info.lottoId);
        data->subRoleDrawLottoInfo = info;
    }
    for (auto& [id, gone] : before)
    {
        // Records carried over left a null pointer behind, so only lottos no longer listed pass
        // this test. They wait in retired_ because an open window may still point at them.
        if (gone)
        {
            retired_.push_back(std::move(gone));
        }
    }
    // Arms the once-a-second check, which SecondUpdate disarms before it sends its request.
    isOpen = true;
    std::int64_t at = moment + REFRESH_MARGIN_MS;
    // No moment ahead (no lotto, moments of 0 or long past): asking every second would only repeat the
    // same answer, so wait the idle pace instead.
    const std::int64_t now = TimeTool::ServerMillisec();
    if (at <= now)
    {
        if (list.empty())
        {
            BDebug::LogWarning("draw lotto: the server lists no lotto");
        }
        at = now + IDLE_REFRESH_MS;
    }
    timeMin = static_cast<double>(at);
}

// Only the record's state changes; the refresh moment stays as the last full list set it. An
// unknown id is ignored.
void ILDrawLottoSystem::SetDrawLottoData(std::int32_t lottoId, const ILDrawLottoInfo& info)
{
    if (auto it = allDrawLottoData.find(lottoId); it != allDrawLottoData.end())
    {
        it->second->subRoleDrawLottoInfo = info;
    }
}

// The system keeps ownership. The pointer survives refreshes, even one that drops the lotto, but
// not Reset; null means the id is not listed.
ILDrawLottoData* ILDrawLottoSystem::GetDrawLottoData(std::int32_t lottoId)
{
    const auto it = allDrawLottoData.find(lottoId);
    return it != allDrawLottoData.end() ? it->second.get() : nullptr;
}

const std::map<std::int32_t, std::unique_ptr<ILDrawLottoData>>* ILDrawLottoSystem::GetAllDrawLottoData() const
{
    // An empty set is reported as null, so callers have to test the pointer before looping.
    return allDrawLottoData.empty() ? nullptr : &allDrawLottoData;
}

// Keeps the table's order, repeats included. An id without an item row is logged and skipped, so
// the result can be shorter than the table's list.
std::vector<const ILItemCfg*> ILDrawLottoSystem::GetAwrardItemIds(std::int32_t type)
{
    std::vector<const ILItemCfg*> items;
    const ILDrawLottoCfg* cfg = ILCfgMgr::GetILDrawLottoCfg(type);
    if (cfg == nullptr)
    {
        return items;
    }
    for (const int id : cfg->showAwrardItemIds.value_or(std::vector<int>{}))
    {
        if (const ILItemCfg* item = ILCfgMgr::GetILItemCfg(id))
        {
            items.push_back(item);
        }
        else
        {
            BDebug::LogWarning("draw lotto " + std::to_string(type) + ": prize item " + std::to_string(id) +
                               " has no item row");
        }
    }
    return items;
}

void ILDrawLottoSystem::SetLocalData(bool isJump)
{
    localData.isJumpAnim = isJump;
    SaveILDrawlottoData();
}

// A missing file and an unreadable one both end in defaults written back at once, so the next read
// finds a valid table; only the unreadable one is logged.
void ILDrawLottoSystem::ReadILDrawlottoData()
{
    std::optional<ILDrawLottoLocalData> stored;
    if (ILLocalStorage::IsExit(LocalTableDefine::DRAWLOTTO_DATA_PATH))
    {
        stored = ILLocalStorage::ReadTable<ILDrawLottoLocalData>(LocalTableDefine::DRAWLOTTO_DATA_PATH);
        if (!stored)
        {
            BDebug::LogError("draw lotto: the stored skip choice does not read; starting afresh");
        }
    }
    if (!stored)
    {
        localData = {};
        SaveILDrawlottoData();
        return;
    }
    localData = *stored;
}

void ILDrawLottoSystem::SaveILDrawlottoData() const
{
    ILLocalStorage::WriteTable(localData, LocalTableDefine::DRAWLOTTO_DATA_PATH);
}

void ILDrawLottoSystem::SecondUpdate()
{
    if (isOpen && timeMin - static_cast<double>(TimeTool::ServerMillisec()) <= 0)
    {
        // Lowered before sending, so the following seconds do not repeat the request while its
        // answer is still on the way.
        isOpen = false;
        // Its answer arms the check again; a refusal arms it at the idle pace, so it is not lost.
        ILDrawLottoMsg::SendDrawLottoDataRequest(
            {},
            [this](std::int32_t)
            {
                isOpen = true;
                timeMin = static_cast<double>(TimeTool::ServerMillisec() + IDLE_REFRESH_MS);
            });
    }
}

bool ILDrawLottoSystem::LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>&)
{
    using Quillmere::Define::ILModuleDefinition;
    // Only a target of the form {module, 0} opens something here. Shorter parameters or another
    // second value are still reported as handled, as are modules this method does not know.
    if (jumpParam.size() < 2 || jumpParam[1] != 0)
    {
        return true;
    }
    const int jump = jumpParam[0];
    if (jump == static_cast<int>(ILModuleDefinition::DrawLottoChoose))
    {
        if (openChooser)
        {
            openChooser();
        }
    }
    else if (jump == static_cast<int>(ILModuleDefinition::DrawLotto) ||
             jump == static_cast<int>(ILModuleDefinition::DrawLottoAdvance))
    {
        const auto kind = jump == static_cast<int>(ILModuleDefinition::DrawLotto) ? ILDrawLottoType::Common
                                                                                  : ILDrawLottoType::Advanced;
        if (openDrawWindow)
        {
            // The record is null when that lotto is not listed, for instance before the first list
            // has arrived, so the callback has to cope with that.
            openDrawWindow(static_cast<std::int32_t>(kind),
                           GetDrawLottoData(static_cast<std::int32_t>(kind)));
        }
    }
    return true;
}

}  // namespace Quillmere::UI
