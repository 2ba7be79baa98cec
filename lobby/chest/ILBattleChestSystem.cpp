/*
 * Keeps the player's battle chest record and derives the slot states, the red point and the status
 * text from it. Answers to the requests at the end pass through Keep, which stores a copy of the
 * record and then applies the rewards. Storing a record restarts the refresh timer and recomputes
 * the slots, and the timer asks for the whole state again when the cycle turns over. Item changes
 * only mark the slots as stale; the next GetBattleChestState recomputes them.
 */
#include "lobby/chest/ILBattleChestSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"

#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// Init and Destroy use the same two names, so that what is subscribed is also unsubscribed.
constexpr std::string_view kItemResourceDataChange = "ItemResourceDataChange";
constexpr std::string_view kItemDataChange = "ItemDataChange";

// Applies a chest answer's rewards and shows them; items the tables do not know are applied but not
// shown, and the player is told.
void ApplyRewards(const Msg::SubRewards* rewards)
{
    if (rewards == nullptr)
    {
        return;
    }
    std::string unknown;
    for (const auto& item : rewards->Items())
    {
        if (ILCfgMgr::GetILItemCfg(item.ItemID()) == nullptr)
        {
            unknown += (unknown.empty() ? "" : ", ") + std::to_string(item.ItemID());
        }
    }
    // Comes before the test for unknown items, so the early return below skips only the display
    // and not the goods.
    ILItemSystem::Instance()->ReciveDropItem(rewards);
    if (!unknown.empty())
    {
        BDebug::LogError("ILBattleChestSystem: the chest gave items the tables do not know: " + unknown);
        Util::ShowAlert(UiTerms::Translate("BATTLECHEST_UNKNOWN_ITEMS"));
        return;
    }
    ILItemSystem::Instance()->ShowDropUI(rewards, ILItemDropModuleType::General);
}

// What every chest answer brings: the chest record (a copy, kept past the answer), then its rewards.
void Keep(const Msg::BattleChestInfo* info, const Msg::SubRewards* rewards)
{
    // An answer without a record clears the stored one. The slots are computed here with the score
    // as it stands before this answer's rewards are applied.
    ILBattleChestSystem::Instance()->SetBattleChestInfo(
        info != nullptr ? std::make_shared<Msg::BattleChestInfo>(CopyRecord(*info)) : nullptr);
    ApplyRewards(rewards);
}

// The whole chest state (the list, an opened chest): kept, then published.
template <class Answer>
void KeepAndPublish(const Answer& answer)
{
    Keep(answer.BattleChestInfo(), answer.RewardUnit());
    EventsManager::Publish(ILBattleChestSystem::BattleChestUpdate);
}

}  // namespace

void ILBattleChestSystem::Init()
{
    ILModuleSystem::Init();
    openBattleChestNeedScoreNum = ILConstCfg::openBattleChestNeedScoreNum();
    const auto& thresholds = ILConstCfg::battleChestCumulativeChestNeedOpenBoxNums();
    // Without thresholds the list stays empty, and the red point then skips the cumulative chests.
    battleChestCumulativeChestNeedOpenBoxNums = thresholds ? *thresholds : std::vector<std::int32_t>{};
    battleChestRemoveCDItemId = ILConstCfg::battleChestRemoveCDItemId();
    const ILItemCfg* skipItem = ILCfgMgr::GetILItemCfg(battleChestRemoveCDItemId);
    // Holds the item's icon, or an empty string when the table has no such item.
    battleChestRemoveCDItemName = skipItem != nullptr ? skipItem->icon : std::string();
    battleChestRemoveCDLimitForOnceCycle = ILConstCfg::battleChestRemoveCDLimitForOnceCycle();
    // The flag keeps a repeated Init from subscribing the handler twice.
    if (!subscribed_)
    {
        subscribed_ = true;
        const auto h = EventsManager::EventHandler::Bind<&ILBattleChestSystem::BatteChestStateHandler>(this);
        EventsManager::Subscrib(kItemResourceDataChange, h);
        EventsManager::Subscrib(kItemDataChange, h);
    }
}

void ILBattleChestSystem::Destroy()
{
    // The ticker's handler is bound to this object, so it is taken off along with the data it
    // serves.
    RemoveBattleChestInfoRefreshTime();
    battleChestInfo.reset();
    battleChestCumulativeChestNeedOpenBoxNums.clear();
    datas = {};
    if (subscribed_)
    {
        subscribed_ = false;
        const auto h = EventsManager::EventHandler::Bind<&ILBattleChestSystem::BatteChestStateHandler>(this);
        EventsManager::UnSubscrib(kItemResourceDataChange, h);
        EventsManager::UnSubscrib(kItemDataChange, h);
    }
}

// Opens the chest window only when the second parameter is present and 0. Other jumps open nothing
// and still count as handled.
bool ILBattleChestSystem::LocateTo(const std::vector<int>& jumpParam,
                                   const std::vector<std::any>& /*extraParam*/)
{
    if (jumpParam.size() > 1 && jumpParam[1] == 0)
    {
        WindowManager::OpenWindow(std::string(UINAME), {}, -1, false, false);
    }
    return true;
}

// Finds the score in three steps: the chestScore hook if one is set, then the count of the chest
// item when the table links it to the score currency, and otherwise the currency itself. The
// fallback is logged once per run, since the score is read often.
std::int32_t ILBattleChestSystem::Score() const
{
    if (chestScore)
    {
        return chestScore();
    }
    // The score is the currency battleChestScoreType, which the results report; item 446 reads the same
    // only when the item table makes it that currency's resource item.
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(CHESTITEMID);
    const std::int32_t type = ILConstCfg::battleChestScoreType();
    if (item != nullptr && item->type == 1 && item->linkId == type)
    {
        return ILItemSystem::Instance()->GetItemCountByItemID(CHESTITEMID);
    }
    static bool told = false;
    if (!told)
    {
        told = true;
        BDebug::LogWarning("ILBattleChestSystem: item " + std::to_string(CHESTITEMID) +
                           " is not the resource item of the chest score; the score currency " +
                           std::to_string(type) + " is read instead");
    }
    return static_cast<std::int32_t>(ILCurrencySystem::Instance()->GetResCount(type));
}

const ILBattleChestCfg* ILBattleChestSystem::Cfg(std::int32_t chestId) const
{
    return ILCfgMgr::GetILBattleChestCfg(chestId);
}

void ILBattleChestSystem::SetBattleChestInfo(std::shared_ptr<BattleChestInfo> info)
{
    // The record is stored first, because both calls below read it. With a null record they remove
    // the timer and reset the slots.
    battleChestInfo = std::move(info);
    AddBattleChestInfoRefreshTime();
    SetBatteChestState();
}

// Gives the part of the score that falls to one slot, each slot taking a full price before the
// next gets anything. With a price of 100 and a score of 250, slots 0 to 3 get 100, 100, 50 and 0.
// The product is formed in 64 bits, and the upper bound is kept at 0 or more because std::clamp
// needs its bounds in order.
std::int32_t ILBattleChestSystem::GetShowIntegralItemNum(std::int32_t index) const
{
    const std::int64_t n = openBattleChestNeedScoreNum;
    const std::int64_t v = static_cast<std::int64_t>(Score()) - index * n;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(n, 0)));
}

// Rebuilds all slots: the first ones hold the record's chests in order, the rest are free. With a
// price of 100, a score of 150 and two chests, slot 0 is Open and slot 1, with 50, is NoOpen.
void ILBattleChestSystem::SetBatteChestState()
{
    datas = {};
    if (!battleChestInfo)
    {
        return;
    }
    const auto& ids = battleChestInfo->BattleChestIds();
    const auto n = static_cast<std::int32_t>(ids.size());
    const std::int32_t k = battleChestInfo->OpendChestNum();
    const std::int32_t m = ILConstCfg::openBattleChestMaxTimes();
    for (std::int32_t i = 0; i < SHOWCHESTCOUNT; ++i)
    {
        BattleChestData& d = datas[static_cast<std::size_t>(i)];
        if (i < n)
        {
            d.chestId = ids[static_cast<std::size_t>(i)];
            d.state = GetShowIntegralItemNum(i) >= openBattleChestNeedScoreNum ? BattleChestState::Open
                                                                               : BattleChestState::NoOpen;
        }
        else
        {
            d.chestId = 0;
            d.state = FreeSlotState(i, n, k, m);
        }
    }
}

// States a free slot i from n chests held, k opened and at most m openings. With n = 2, k = 5 and
// m = 8, slot 2 gives 8 > 8, which is false, so as the first free slot it is CD; slot 3 gives 9 >
// 8 and is empty. With m = 10, slot 3 would be Wait.
BattleChestState ILBattleChestSystem::FreeSlotState(std::int32_t i, std::int32_t n, std::int32_t k,
                                                    std::int32_t m)
{
    return k + i + 1 > m ? BattleChestState::empty : i == n ? BattleChestState::CD : BattleChestState::Wait;
}

// Recomputes first if an item change has marked the slots stale. An index out of range gives the
// nearest end slot. The reference points into datas, so the next recompute changes what it shows.
const BattleChestData& ILBattleChestSystem::GetBattleChestState(std::int32_t index)
{
    if (isUpdate)
    {
        SetBatteChestState();
        isUpdate = false;
    }
    return datas[static_cast<std::size_t>(std::clamp(index, 0, SHOWCHESTCOUNT - 1))];
}

bool ILBattleChestSystem::TotalChestIsOpen(std::int32_t index) const
{
    if (!battleChestInfo)
    {
        return false;
    }
    const auto& opened = battleChestInfo->OpenCumulativeChestIndexs();
    return std::find(opened.begin(), opened.end(), index) != opened.end();
}

bool ILBattleChestSystem::GetBattleChestRedPointState()
{
    if (!battleChestInfo)
    {
        return false;
    }
    // Slot 0 is enough: chests fill the slots from the front and the score share never grows with
    // the index, so no later chest is Open while this one is not.
    if (GetBattleChestState(0).state == BattleChestState::Open)
    {
        return true;
    }
    for (std::int32_t c = 0; c < TOTALCHESTSCOUINT; ++c)
    {
        // A cumulative chest counts when it has a threshold, is not yet taken and enough chests
        // were opened. With thresholds 10 and 20, the first one taken and 20 opened, the second
        // lights the point.
        if (c < static_cast<std::int32_t>(battleChestCumulativeChestNeedOpenBoxNums.size()) &&
            !TotalChestIsOpen(c) &&
            battleChestInfo->OpendChestNum() >=
                battleChestCumulativeChestNeedOpenBoxNums[static_cast<std::size_t>(c)])
        {
            return true;
        }
    }
    return false;
}

std::string ILBattleChestSystem::GetFirstChestShowStatus() const
{
    if (!battleChestInfo)
    {
        return {};
    }
    // A held chest shows its score, such as "50/100". With none held the text is a countdown: to
    // the next chest while openings remain, otherwise to the refresh.
    if (!battleChestInfo->BattleChestIds().empty())
    {
        return std::to_string(GetShowIntegralItemNum(0)) + "/" + std::to_string(openBattleChestNeedScoreNum);
    }
    const std::int64_t target = battleChestInfo->OpendChestNum() < ILConstCfg::openBattleChestMaxTimes()
                                    ? battleChestInfo->GetNextChestTime()
                                    : battleChestInfo->RefreshChestTime();
    // A time already past reads as zero, not as a negative span.
    return Util::ConvertMillTimeToHours(
        std::max<std::int64_t>(0, target - Drakmoor2::Tools::TimeTool::ServerMillisec()));
}

// Tests only the allowance of the cycle, not whether the player owns the item. Without a record
// the answer is no.
bool ILBattleChestSystem::GetResidueItemIsCanUse() const
{
    return battleChestInfo && battleChestInfo->UsedRemoveCDTimes() < battleChestRemoveCDLimitForOnceCycle;
}

// Uses left in the cycle: a limit of 3 with 1 used gives 2. Without a record nothing counts as
// used and the full limit is returned.
std::int32_t ILBattleChestSystem::GetResidueItemCount() const
{
    return battleChestRemoveCDLimitForOnceCycle -
           (battleChestInfo ? battleChestInfo->UsedRemoveCDTimes() : 0);
}

void ILBattleChestSystem::BatteChestStateHandler(Quillmere::Core::EventData& /*ev*/)
{
    isUpdate = true;
}

void ILBattleChestSystem::RemoveBattleChestInfoRefreshTime()
{
    TimeStampTicker::RemoveHandler(
        Quillmere::Core::Action::Bind<&ILBattleChestSystem::BattleChestInfoRefreshTimeHandle>(this));
}

void ILBattleChestSystem::AddBattleChestInfoRefreshTime()
{
    // Removing first keeps at most one handler, whichever record came before, and leaves none when
    // the new record is null.
    RemoveBattleChestInfoRefreshTime();
    if (!battleChestInfo)
    {
        return;
    }
    // Times are in milliseconds, so the request goes out one second after the refresh time. For a
    // refresh at 50000 the handler is set for 51000, and only while the server clock is still
    // below that.
    const std::int64_t at = battleChestInfo->RefreshChestTime() + 1000;
    // An answer repeating a refresh time long past starts no loop of requests.
    if (Drakmoor2::Tools::TimeTool::ServerMillisec() < at)
    {
        TimeStampTicker::AddHandler(
            at, Quillmere::Core::Action::Bind<&ILBattleChestSystem::BattleChestInfoRefreshTimeHandle>(this));
    }
}

// The answer comes back through KeepAndPublish to SetBattleChestInfo, which sets the timer for the
// next cycle.
void ILBattleChestSystem::BattleChestInfoRefreshTimeHandle()
{
    ILBattleChestMsg::SendGetAllBattleChestInfoRequest();
}

void ILBattleChestMsg::SendGetAllBattleChestInfoRequest(Done success, Fail fail)
{
    Send(Msg::GCxGetAllBattleChestInfoRequest{}, &KeepAndPublish<Msg::GCxGetAllBattleChestInfoResponse>,
         std::move(success), std::move(fail));
}

void ILBattleChestMsg::SendOpenBattleChestRequest(Done success)
{
    Send(Msg::GCxOpenBattleChestRequest{}, &KeepAndPublish<Msg::GCxOpenBattleChestResponse>,
         std::move(success));
}

// Uses Keep alone: the record and rewards are applied but BattleChestUpdate is not published, so a
// caller that must redraw does it in success.
void ILBattleChestMsg::SendOpenCumulativeBattleChestRequest(std::int32_t openIndex, Done success)
{
    Send(
        Msg::GCxOpenCumulativeBattleChestRequest({.OpenIndex = openIndex}),
        [](const Msg::GCxOpenCumulativeBattleChestResponse& a) { Keep(a.BattleChestInfo(), a.RewardUnit()); },
        std::move(success));
}

// This answer names its record and rewards differently, so it cannot go through KeepAndPublish. It
// does not publish the update either.
void ILBattleChestMsg::SendRemoveCDForGetNextBattleChestRequest(Done success)
{
    Send(
        Msg::GCxRemoveCDForGetNextBattleChestRequest{},
        [](const Msg::GCxRemoveCDForGetNextBattleChestResponse& a)
        { Keep(a.NewBattleChestInfo(), a.Unit()); },
        std::move(success));
}

}  // namespace Quillmere::UI
