/*
 * Keeps the player's fund progress over rows taken from the configuration table, and answers
 * whether a reward can be claimed. Init builds the rows and an index of pointers to them by type
 * and stage. After that a full answer replaces a type's state, a pushed change adds to it, and a
 * claim answer updates one row. Two views are kept in step: allFundInfo_ holds what the server
 * reported, while the cached rows and stages hold the reward and purchase flags. Ids the table
 * lacks are logged and left out.
 */
#include "lobby/growthfund/ILGrowthFundSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tables/ILMapFind.h"
#include "lobby/growthfund/ILGrowthFundMsg.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/commerce.dm.h"

#include <algorithm>
#include <string>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

void ILFundCommodityCacheInfo::SetState(std::int32_t rewardStatus)
{
    // A status outside the known range is ignored and the row keeps its flags.
    if (rewardStatus < static_cast<std::int32_t>(ILFundGetState::AllNoGet) ||
        rewardStatus > static_cast<std::int32_t>(ILFundGetState::AllGet))
    {
        return;
    }
    // The status is a bit mask with one bit for each reward: 1 means only the common one is taken,
    // 2 only the advanced one. Both flags are rewritten, so a lower status can also clear them.
    commonRewardIsGet = (rewardStatus & 1) != 0;
    advancedRewardIsGet = (rewardStatus & 2) != 0;
}

void ILGrowthFundSystem::Init()
{
    ILModuleSystem::Init();
    // Clearing first lets Init run again: otherwise each row would already be present and be
    // reported as listed twice.
    Clear();
    SetGrowFundData();
    // Registered after the table is loaded, because a push handled earlier would find no fund type
    // and be dropped.
    ILGameNetwork::RegisterMsg(
        ILMessageID::GCxSyncFundChangeEvent,
        OnPush<Msg::GCxSyncFundChangeEvent>([](const Msg::GCxSyncFundChangeEvent& change)
                                            { Instance()->ReceiveFundStateInfo(change); }));
    registered_ = true;
}

void ILGrowthFundSystem::Destroy()
{
    // The flag keeps Destroy from unregistering a handler that Init has not registered.
    if (registered_)
    {
        ILGameNetwork::UnRegisterMsg(ILMessageID::GCxSyncFundChangeEvent);
        registered_ = false;
    }
    // The next account starts from the table alone.
    Clear();
    ILGrowthFundMsg::Reset();
    ILModuleSystem::Destroy();
}

void ILGrowthFundSystem::Clear()
{
    // The stage index points into rows_, so these maps are emptied together; clearing rows_ alone
    // would leave dangling pointers in cacheList and cacheDic.
    allFundInfo_.clear();
    allCacheFundInfo_.clear();
    rows_.clear();
}

void ILGrowthFundSystem::SetGrowFundData()
{
    for (const ILFundCfg* cfg : ILCfgMgr::GetILFundCfgList())
    {
        // rows_ owns the row objects and the stage index only points to them, so rows_ must be a
        // container whose elements stay in place when others are added.
        auto [row, added] = rows_.try_emplace(cfg->ID);
        if (!added)
        {
            BDebug::LogError("growth fund: row " + std::to_string(cfg->ID) +
                             " is listed twice; the first counts");
            continue;
        }
        row->second.cfg = cfg;
        // The brackets create a type or stage when its first row appears, so a stage is in the
        // index only if the table has a row for it. KnownStages relies on this to check the
        // server's ids.
        ILFundCacheInfo& stage = allCacheFundInfo_[cfg->type][cfg->stage];
        stage.cacheList.push_back(&row->second);
        stage.cacheDic[cfg->ID] = &row->second;
    }
}

ILFundCommodityCacheInfo* ILGrowthFundSystem::Row(std::int32_t fundId)
{
    auto it = rows_.find(fundId);
    return it == rows_.end() ? nullptr : &it->second;
}

ILFundCacheInfo* ILGrowthFundSystem::Stage(std::int32_t type, std::int32_t stage)
{
    // FindIn is used instead of brackets so that asking for an unknown stage gives null and does
    // not create an empty one, which KnownStages would then accept.
    auto* stages = FindIn(allCacheFundInfo_, type);
    return stages != nullptr ? FindIn(*stages, stage) : nullptr;
}

const ILFundCacheInfo* ILGrowthFundSystem::Stage(std::int32_t type, std::int32_t stage) const
{
    const auto* stages = FindIn(allCacheFundInfo_, type);
    return stages != nullptr ? FindIn(*stages, stage) : nullptr;
}

// Keeps the ids that the table has for this type, sorted and without repeats. With table stages 1,
// 2 and 3, the ids 3, 1, 3, 9 come out as 1, 3 and the 9 is logged. For an unknown type the result
// is empty.
std::vector<std::int32_t> ILGrowthFundSystem::KnownStages(std::int32_t type,
                                                          std::span<const std::int32_t> ids) const
{
    std::vector<std::int32_t> stages;
    const auto byType = allCacheFundInfo_.find(type);
    for (const std::int32_t id : ids)
    {
        if (byType == allCacheFundInfo_.end() || !byType->second.contains(id))
        {
            BDebug::LogError("growth fund: type " + std::to_string(type) + " has no stage " +
                             std::to_string(id));
            continue;
        }
        stages.push_back(id);
    }
    // std::unique removes only neighbouring repeats, so the sort comes first. ReceiveAllFundInfo
    // also needs sorted ids for its binary search.
    std::sort(stages.begin(), stages.end());
    stages.erase(std::unique(stages.begin(), stages.end()), stages.end());
    return stages;
}

void ILGrowthFundSystem::ReceiveAllFundInfo(std::span<const Msg::SubRoleFundInfo> list)
{
    // Records are applied from last to first and each one replaces its type's state, so if a type
    // is listed twice, the first record in the list wins.
    for (auto record = list.rbegin(); record != list.rend(); ++record)
    {
        const std::int32_t type = record->Type();
        auto byType = allCacheFundInfo_.find(type);
        if (byType == allCacheFundInfo_.end())
        {
            BDebug::LogError("growth fund: the table has no fund type " + std::to_string(type));
            continue;
        }
        ILFundInfo& info = allFundInfo_[type];
        info = ILFundInfo{};
        info.type = type;
        info.canShowIds = KnownStages(type, record->CanShowIds());
        info.buyStageIds = KnownStages(type, record->BuyStageIds());
        // The answer is the type's whole state: what was said before no longer holds.
        for (auto& [number, stage] : byType->second)
        {
            // Rewritten for each stage of the type, so a stage the answer leaves out goes back to
            // not bought.
            stage.isBuyFund = std::binary_search(info.buyStageIds.begin(), info.buyStageIds.end(), number);
            // Only the table record survives the reset; the rows named in the answer get their
            // flags again below.
            for (ILFundCommodityCacheInfo* row : stage.cacheList)
            {
                *row = ILFundCommodityCacheInfo{.cfg = row->cfg};
            }
        }
        for (const Msg::SubRoleFundStatusInfo& status : record->InfoList())
        {
            ILFundCommodityCacheInfo* row = Row(status.FundId());
            // Row ids are shared by all types, so an id can be known and still belong to another
            // fund. Such a status must not touch that row.
            if (row == nullptr || row->cfg->type != type)
            {
                BDebug::LogError("growth fund: type " + std::to_string(type) + " has no row " +
                                 std::to_string(status.FundId()));
                continue;
            }
            // The first status for a row counts; a repeat is dropped, so infoList names a row at
            // most once.
            const bool seen = std::any_of(info.infoList.begin(), info.infoList.end(),
                                          [&](const ILFundStatus& s) { return s.fundId == status.FundId(); });
            if (seen)
            {
                continue;
            }
            info.infoList.push_back({status.FundId(), status.RewardStatus()});
            // Being listed is what marks the row as reached; the status says only which rewards
            // are taken.
            row->IsConditions = true;
            row->SetState(status.RewardStatus());
        }
    }
}

void ILGrowthFundSystem::ReceiveFundStateInfo(const Msg::GCxSyncFundChangeEvent& change)
{
    const std::int32_t type = change.Type();
    if (!allCacheFundInfo_.contains(type))
    {
        BDebug::LogError("growth fund: the table has no fund type " + std::to_string(type));
        return;
    }
    ILFundInfo& info = allFundInfo_[type];
    info.type = type;
    // An empty list in a push means no change to that part, so the stored ids stay. A list with
    // entries replaces them.
    if (!change.CanShowIds().empty())
    {
        info.canShowIds = KnownStages(type, change.CanShowIds());
    }
    if (!change.BuyStageIds().empty())
    {
        info.buyStageIds = KnownStages(type, change.BuyStageIds());
        // This loop only adds purchases; taking isBuyFund back is left to a full answer or to
        // Clear.
        for (const std::int32_t stage : info.buyStageIds)
        {
            LocalBuyNewFund(type, stage);
        }
    }
    const auto& ids = change.FundIds();
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
    {
        const ILFundCommodityCacheInfo* row = Row(*id);
        if (row == nullptr || row->cfg->type != type)
        {
            BDebug::LogError("growth fund: type " + std::to_string(type) + " has no row " +
                             std::to_string(*id));
            continue;
        }
        const bool seen = std::any_of(info.infoList.begin(), info.infoList.end(),
                                      [&](const ILFundStatus& s) { return s.fundId == *id; });
        // A newly reached row starts with no reward taken. One already listed keeps its status, so
        // a repeated push cannot make a claimed reward look open again.
        if (!seen)
        {
            info.infoList.push_back({*id, static_cast<std::int32_t>(ILFundGetState::AllNoGet)});
        }
        LocalUnlockNewFundId(*id);
    }
    // Published once all parts are applied, so listeners read the finished state. A push for an
    // unknown type has already returned without an event.
    EventsManager::Publish(ILEventDefine::GROWTHFUND_UPDATE);
}

void ILGrowthFundSystem::ReceiveFundCommodityInfo(const Msg::GCxGetFundRewardResponse& answer)
{
    // The status may be absent; the rewards below are applied and the event is sent all the same.
    if (const Msg::SubRoleFundStatusInfo* status = answer.StatusInfo())
    {
        ILFundCommodityCacheInfo* row = Row(status->FundId());
        if (row == nullptr || row->cfg->type != answer.Type())
        {
            BDebug::LogError("growth fund: a claim answer names row " + std::to_string(status->FundId()) +
                             " of type " + std::to_string(answer.Type()) + ", which the table lacks");
        }
        else
        {
            ILFundInfo& info = allFundInfo_[answer.Type()];
            info.type = answer.Type();
            auto last = std::find_if(info.infoList.rbegin(), info.infoList.rend(),
                                     [&](const ILFundStatus& s) { return s.fundId == status->FundId(); });
            // A claim for a row not yet listed adds an entry, so the stored list and the row's
            // flags agree.
            if (last != info.infoList.rend())
            {
                last->rewardStatus = status->RewardStatus();
            }
            else
            {
                info.infoList.push_back({status->FundId(), status->RewardStatus()});
            }
            row->IsConditions = true;
            row->SetState(status->RewardStatus());
        }
    }
    // What the server granted is the player's whatever the row: possessions follow the server.
    ILItemSystem::Instance()->ApplyAndShowDrop(answer.Rewards());
    // Comes after the drop is handed over, and also when the row was unknown, since the rewards
    // were applied either way.
    EventsManager::Publish(ILEventDefine::GROWTHFUND_REWARDGET_UPDATE);
}

const ILFundInfo* ILGrowthFundSystem::FundInfo(std::int32_t type) const
{
    // An entry appears only once the server has reported on the type, so null can be returned even
    // for a type the table knows.
    auto it = allFundInfo_.find(type);
    return it == allFundInfo_.end() ? nullptr : &it->second;
}

int ILGrowthFundSystem::GetStageNum(std::int32_t type) const
{
    const ILFundInfo* info = FundInfo(type);
    return info != nullptr ? static_cast<int>(info->canShowIds.size()) : 0;
}

std::vector<std::int32_t> ILGrowthFundSystem::OpenStages(std::int32_t type) const
{
    // Returns a copy, so a caller's list is not altered by a later answer.
    const ILFundInfo* info = FundInfo(type);
    return info != nullptr ? info->canShowIds : std::vector<std::int32_t>{};
}

// Counts the table's stages, whereas GetStageNum counts those the server lets the player see: with
// five in the table and two shown, this gives 5 and GetStageNum gives 2.
int ILGrowthFundSystem::GetCacheStageNum(std::int32_t type) const
{
    auto it = allCacheFundInfo_.find(type);
    return it == allCacheFundInfo_.end() ? 0 : static_cast<int>(it->second.size());
}

// The result points into the index itself, so it must not be kept past a Clear, which both Init
// and Destroy run.
const ILGrowthFundSystem::StageMap* ILGrowthFundSystem::GetLocalFundInfoByStageNum(std::int32_t type) const
{
    auto it = allCacheFundInfo_.find(type);
    if (it == allCacheFundInfo_.end())
    {
        BDebug::LogError("不存在该类型基金");
        return nullptr;
    }
    return &it->second;
}

const ILFundCacheInfo* ILGrowthFundSystem::GetLocalFundInfoByStageNum(std::int32_t type,
                                                                      std::int32_t stage) const
{
    const StageMap* stages = GetLocalFundInfoByStageNum(type);
    // An unknown type has been logged by the overload above; an unknown stage gives null without a
    // log line.
    return stages != nullptr ? FindIn(*stages, stage) : nullptr;
}

const ILFundCommodityCacheInfo* ILGrowthFundSystem::GetLocalFundInfoByFundId(std::int32_t fundId) const
{
    auto it = rows_.find(fundId);
    if (it == rows_.end())
    {
        BDebug::LogError("不存在该类型基金奖励: " + std::to_string(fundId));
        return nullptr;
    }
    return &it->second;
}

bool ILGrowthFundSystem::StageIsBuy(std::int32_t type, std::int32_t stage) const
{
    const ILFundCacheInfo* info = Stage(type, stage);
    return info != nullptr && info->isBuyFund;
}

// Takes the stage first and the type second, the reverse of StageIsBuy. Both are std::int32_t, so
// a call with them swapped still compiles.
bool ILGrowthFundSystem::IsHaveCanGetGrowthFundRewardInStage(std::int32_t stage, std::int32_t type) const
{
    const ILFundCacheInfo* info = Stage(type, stage);
    // The purchase flag is kept on the stage, so it is handed to each row's Claimable. An unknown
    // stage gives false.
    return info != nullptr &&
           std::any_of(info->cacheList.rbegin(), info->cacheList.rend(),
                       [&](const ILFundCommodityCacheInfo* row) { return row->Claimable(info->isBuyFund); });
}

bool ILGrowthFundSystem::IsHaveCanGetGrowthFundReward(std::int32_t type) const
{
    // Only the stages the player sees count: a reached row of a stage not yet open has no tab to claim in.
    const std::vector<std::int32_t> stages = OpenStages(type);
    // Before the server has reported on the type the list is empty and the answer is false,
    // whatever the table holds.
    return std::any_of(stages.rbegin(), stages.rend(),
                       [&](std::int32_t stage) { return IsHaveCanGetGrowthFundRewardInStage(stage, type); });
}

// Marks the row as reached and leaves its reward flags alone; publishing the event is up to the
// caller.
void ILGrowthFundSystem::LocalUnlockNewFundId(std::int32_t fundId)
{
    if (ILFundCommodityCacheInfo* row = Row(fundId))
    {
        row->IsConditions = true;
    }
}

void ILGrowthFundSystem::LocalBuyNewFund(std::int32_t type, std::int32_t stage)
{
    // One flag on the stage covers all its rows, so a purchase needs no loop over them.
    if (ILFundCacheInfo* info = Stage(type, stage))
    {
        info->isBuyFund = true;
    }
}

}  // namespace Quillmere::UI
