/*
 * Answers the requests that turn on time and progress: stamina, daily missions with their vitality
 * chests, sign-in, main missions and the month card. Nothing runs on a timer: a request compares
 * the stored days, weeks or times with context.nowMs and brings the rows up to date then. A claim
 * loads its row, refuses with a result code or pays through context.state, then saves the row and
 * fills the answer. SpendStamina, CountDailyMissionEvent and GrantMonthCard serve other features
 * and tell the client through context.pushes. Days and weeks are counted in UTC from 1970.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int32_t kDiamondNotEnough = 21;
constexpr std::int32_t kBuyTimesUsed = 3006;
constexpr std::int32_t kAdvertTimesUsed = 3007;
constexpr std::int32_t kNoSuchMission = 3500;
constexpr std::int32_t kMissionNotMet = 3501;
constexpr std::int32_t kMissionClaimed = 3502;
constexpr std::int32_t kChestNotMet = 3503;
constexpr std::int32_t kChestOpened = 3504;
constexpr std::int32_t kBuyFree = 1;
constexpr std::int32_t kBuyDiamonds = 2;

std::int64_t DayOf(std::int64_t ms)
{
    // Integer division rounds towards zero, so times before 1970 need the shift to round down: -1
    // ms gives -86,400,000 / 86,400,000 = -1 and not 0, which keeps day 0 one day long.
    return ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
}

// Weeks start on Monday; 1 January 1970 was a Thursday.
std::int64_t WeekOf(std::int64_t ms)
{
    // Adding 3 puts the week's edge on a Monday: Sunday 4 January 1970 is day 3 and gives 6 / 7 =
    // 0, Monday the 5th is day 4 and gives 7 / 7 = 1.
    return (DayOf(ms) + 3) / 7;
}

// A role's stamina record apart from the balance itself, which is a resource of the role. Both
// counts belong to `day` and mean nothing on another one.
struct Stamina
{
    // The start of the recovery period now running, in UTC ms. Below the cap it moves by whole
    // periods, so it usually lies before the last request.
    std::int64_t settled = 0;
    std::int32_t bought = 0;
    std::int32_t adverts = 0;
    std::int64_t day = 0;
};

// Inserts the role's row the first time and afterwards overwrites all four values, so a caller
// must pass the whole settled record and not just the field it changed.
void SaveStamina(sqlite3* db, std::int64_t roleId, const Stamina& s)
{
    Statement set(
        db,
        "INSERT INTO stamina (role_id, settled_ms, bought, adverts, day) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (role_id) DO UPDATE SET settled_ms = ?2, bought = ?3, adverts = ?4, day = ?5");
    set.Bind(1, roleId).Bind(2, s.settled).Bind(3, s.bought).Bind(4, s.adverts).Bind(5, s.day).Run();
}

// The role's stamina settled up to now: one point each recovery period while below the cap, and a new
// day's counts. A clock that went back settles nothing and keeps the period's start, so its return
// does not pay again for time already paid.
Stamina SettleStamina(AnswerContext& context)
{
    const StaminaRules& rules = context.data.Stamina();
    const std::int64_t roleId = context.session.roleId;
    const std::int64_t today = DayOf(context.nowMs);
    // A role without a row starts its first period now, so it is owed nothing for the time before.
    Stamina s{context.nowMs, 0, 0, today};
    Statement find(context.state.Db(),
                   "SELECT settled_ms, bought, adverts, day FROM stamina WHERE role_id = ?1");
    find.Bind(1, roleId);
    if (find.Step())
    {
        s = {find.Int(0), static_cast<std::int32_t>(find.Int(1)), static_cast<std::int32_t>(find.Int(2)),
             find.Int(3)};
    }
    // Cleared before any caller compares the counts with the daily limits.
    if (s.day != today)
    {
        s.bought = 0;
        s.adverts = 0;
        s.day = today;
    }
    // Widened first, so that the product is computed in 64 bits.
    const std::int64_t period = static_cast<std::int64_t>(rules.recoverMinutes) * 60'000;
    // The balance is read by resource type but changed through the item that stands for it, hence
    // both rules.type and rules.item.
    const std::int64_t amount = context.state.Resource(roleId, rules.type);
    if (amount >= rules.cap)
    {
        // At the cap the start follows the clock. Were it left behind, the time spent full would
        // be paid out at once after the next spending.
        s.settled = context.nowMs;
    }
    else if (context.nowMs >= s.settled)
    {
        // With a period of 5 minutes and 12 minutes gone, 2 periods are due; the start then moves
        // by 10 minutes, and the 2 left over count towards the next point.
        const std::int64_t periods = (context.nowMs - s.settled) / period;
        // Recovery stops at the cap: at 98 of 100 with 5 periods due, 2 points are added.
        const std::int64_t added = std::min<std::int64_t>(periods, rules.cap - amount);
        if (added > 0)
        {
            context.state.Change(roleId, rules.item, added);
        }
        // Setting the start to now in both cases would lose the begun period at each request, and
        // a client asking often enough would never recover. Just a role that has become full gives
        // up the remainder.
        s.settled = amount + added >= rules.cap ? context.nowMs : s.settled + periods * period;
    }
    // Saved even when no point was due, because a new role's start and a new day's zero counts
    // have to be kept as well.
    SaveStamina(context.state.Db(), roleId, s);
    return s;
}

void FillStamina(Msg::SubRoleRefreshStrengthInfo& info, const Stamina& s)
{
    info.SetLastStlatementStrengthTime(s.settled);
    info.SetPurchasedStrengthTimes(s.bought);
    info.SetAdvertisingAddStrengthTimes(s.adverts);
    // The next UTC midnight, when the two counts start again.
    info.SetNextRefreshStrengthLimitTime((s.day + 1) * kDayMs);
}

Answer StrengthInfo(const Msg::GCxRoleStrengthInfoRequest&, AnswerContext& context)
{
    // Recovered points reach the stored balance through this call, so it must come before the
    // balance is read. Asking for the information therefore writes to the store.
    const Stamina s = SettleStamina(context);
    auto answer = std::make_unique<Msg::GCxRoleStrengthInfoResponse>();
    FillStamina(answer->MutableNewRefreshInfo(), s);
    auto& strength = answer->MutableStrengthInfo();
    strength.SetType(context.data.Stamina().type);
    strength.SetNewCurValue(context.state.Resource(context.session.roleId, context.data.Stamina().type));
    return Reply(328, std::move(answer));
}

}  // namespace

// Takes the stamina another feature costs and queues the new balance for the client. False means
// the role has too little, and no push is queued then; a cost of 0 or less succeeds without
// touching the store.
bool SpendStamina(AnswerContext& context, std::int32_t cost)
{
    if (cost <= 0)
    {
        return true;
    }
    const StaminaRules& rules = context.data.Stamina();
    const std::int64_t roleId = context.session.roleId;
    // Settled first: a role at the cap starts its next period from this spending.
    const Stamina s = SettleStamina(context);
    // Points that were due count towards the cost, since the settling above has already added
    // them.
    if (context.state.Resource(roleId, rules.type) < cost)
    {
        return false;
    }
    // Built before the change, so that Change can write the new balance straight into it. It joins
    // the pushes after success and is dropped otherwise.
    auto push = std::make_unique<Msg::GCxRoleRefreshStrengthInfoEvent>();
    if (!context.state.Change(roleId, rules.item, -static_cast<std::int64_t>(cost),
                              &push->MutableResourceInfo()))
    {
        return false;
    }
    FillStamina(push->MutableNewRefreshInfo(), s);
    context.pushes.emplace_back(326, std::move(push));
    return true;
}

namespace
{

Answer BuyStrength(const Msg::GCxBuyStrengthRequest& request, AnswerContext& context)
{
    const StaminaRules& rules = context.data.Stamina();
    const std::int64_t roleId = context.session.roleId;
    // Settled before the purchase: the points due are worked out from the balance without the
    // bought ones, and the counts are today's when the limits are checked.
    Stamina s = SettleStamina(context);
    auto answer = std::make_unique<Msg::GCxBuyStrengthResponse>();
    Msg::SubRewards& rewards = answer->MutableChangeUnit();
    std::int32_t gained = 0;
    if (request.BuyType() == kBuyDiamonds)
    {
        if (s.bought >= rules.buyDailyLimit)
        {
            return Reply(309, std::move(answer), kBuyTimesUsed);
        }
        // The charge is the last check of this branch, so the count rises just for a purchase that
        // was paid.
        if (!context.state.Change(roleId, GameData::kDiamondItem, -rules.buyPrice, &rewards))
        {
            return Reply(309, std::move(answer), kDiamondNotEnough);
        }
        ++s.bought;
        gained = rules.buyNum;
    }
    else if (request.BuyType() == kBuyFree)
    {
        if (s.adverts >= rules.advertDailyLimit)
        {
            return Reply(309, std::move(answer), kAdvertTimesUsed);
        }
        ++s.adverts;
        // A free refill has its own count, limit and size, and uses up none of the diamond
        // purchases.
        gained = rules.advertNum;
    }
    else
    {
        return Reply(309, std::move(answer), ResultCode::BadValue);
    }
    // The gain is not cut to the cap here: 95 of 100 with 20 bought asks for 115, and recovery
    // then rests until the balance is below the cap.
    context.state.Change(roleId, rules.item, gained, &rewards);
    // A purchase that fills the role ends the running period, by the same rule as in
    // SettleStamina.
    if (context.state.Resource(roleId, rules.type) >= rules.cap)
    {
        s.settled = context.nowMs;
    }
    // SettleStamina saved the record before the purchase, so the raised count and the moved start
    // need this second save.
    SaveStamina(context.state.Db(), roleId, s);
    FillStamina(answer->MutableChangeInfo(), s);
    return Reply(309, std::move(answer));
}

// A new day empties the daily vitality (a new week the weekly one); the values go out with the list.
void TurnVitalityPeriods(AnswerContext& context)
{
    const StaminaRules& rules = context.data.Stamina();
    const std::int64_t roleId = context.session.roleId;
    const std::int64_t day = DayOf(context.nowMs);
    const std::int64_t week = WeekOf(context.nowMs);
    Statement find(context.state.Db(), "SELECT day, week FROM vitality_periods WHERE role_id = ?1");
    find.Bind(1, roleId);
    // Without a row there is no earlier period to close: the role keeps what it holds and the
    // present day and week are recorded.
    const bool known = find.Step();
    // Takes exactly the balance held, so the change cannot bring it below zero. ResourceItem turns
    // the type into the item id that Change expects.
    const auto empty = [&](std::int32_t type)
    {
        const std::int64_t held = context.state.Resource(roleId, type);
        if (held > 0)
        {
            context.state.Change(roleId, context.data.ResourceItem(type), -held);
        }
    };
    if (known && find.Int(0) != day)
    {
        empty(rules.dailyVitalityType);
    }
    if (known && find.Int(1) != week)
    {
        empty(rules.weekVitalityType);
    }
    // Records the periods just opened; a second call on the same day finds equal numbers and takes
    // nothing.
    Statement set(context.state.Db(),
                  "INSERT INTO vitality_periods (role_id, day, week) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (role_id) DO UPDATE SET day = ?2, week = ?3");
    set.Bind(1, roleId).Bind(2, day).Bind(3, week).Run();
}

// Progress of one mission, used for daily and main missions alike. The defaults stand for a
// mission with no stored row.
struct MissionState
{
    std::int32_t schedule = 0;
    bool claimed = false;
};

MissionState MissionOf(AnswerContext& context, std::int32_t missionId)
{
    // The day is part of the condition, so a row left from an earlier day reads as no progress and
    // not claimed. It stays in the table until the next count overwrites it.
    Statement find(
        context.state.Db(),
        "SELECT schedule, claimed FROM daily_missions WHERE role_id = ?1 AND mission_id = ?2 AND day = ?3");
    find.Bind(1, context.session.roleId).Bind(2, missionId).Bind(3, DayOf(context.nowMs));
    return find.Step() ? MissionState{static_cast<std::int32_t>(find.Int(0)), find.Int(1) != 0}
                       : MissionState{};
}

void FillMission(Msg::SubMissionInfo& info, std::int32_t id, const MissionState& state)
{
    info.SetMissionModelId(id);
    info.SetSchedule(state.schedule);
    info.SetState(state.claimed ? 1 : 0);
}

// The number of the period a chest can be opened in once: a week for chests that ask weekly
// vitality, a day for the others. Both are plain integers, so a stored one must be compared with
// the same chest's period.
std::int64_t PeriodOf(const AnswerContext& context, const VitalityChestRow& chest)
{
    return chest.askType == context.data.Stamina().weekVitalityType ? WeekOf(context.nowMs)
                                                                    : DayOf(context.nowMs);
}

void FillOpenedChests(AnswerContext& context, std::vector<std::int32_t>& daily,
                      std::vector<std::int32_t>& weekly)
{
    Statement find(context.state.Db(),
                   "SELECT chest_id, period FROM vitality_chests WHERE role_id = ?1 ORDER BY chest_id");
    find.Bind(1, context.session.roleId);
    while (find.Step())
    {
        const VitalityChestRow* chest = context.data.VitalityChest(static_cast<std::int32_t>(find.Int(0)));
        // A chest opened in an earlier period is closed again without its row being deleted. A row
        // whose chest is no longer in the table is passed over.
        if (chest == nullptr || find.Int(1) != PeriodOf(context, *chest))
        {
            continue;
        }
        (chest->askType == context.data.Stamina().weekVitalityType ? weekly : daily).push_back(chest->id);
    }
}

// Gives a list of (item, count), adding each to `into`; an empty list succeeds. It stops at the
// first refusal with the earlier items already given, so a caller that gets false must fail the
// request and leave the undoing to the transaction's roll back.
bool GiveRewards(AnswerContext& context, const std::vector<std::pair<std::int32_t, std::int32_t>>& rewards,
                 Msg::SubRewards& into)
{
    for (const auto& [item, count] : rewards)
    {
        if (!context.state.Change(context.session.roleId, item, count, &into))
        {
            return false;
        }
    }
    return true;
}

Answer DailyMissionList(const Msg::GCxGetDailyMissionListRequest&, AnswerContext& context)
{
    // Comes first because the balances put into the answer below must not be those of a past day
    // or week.
    TurnVitalityPeriods(context);
    auto answer = std::make_unique<Msg::GCxGetDailyMissionListRespond>();
    for (const DailyMissionRow& row : context.data.DailyMissions())
    {
        FillMission(answer->DailyMissionList().emplace_back(), row.id, MissionOf(context, row.id));
    }
    const std::int64_t dayEnd = (DayOf(context.nowMs) + 1) * kDayMs;
    // The Monday after this week, the inverse of WeekOf: in week 0 it is 1 * 7 - 3 = day 4, which
    // is 5 January 1970.
    const std::int64_t weekEnd = ((WeekOf(context.nowMs) + 1) * 7 - 3) * kDayMs;
    // Rounded up to whole seconds: with 1 ms left this gives 1 and not 0, so the countdown does
    // not run out before the day has turned.
    answer->SetReplaceRefreshCountDown((dayEnd - context.nowMs + 999) / 1000);
    answer->SetNextWeekRefreshCountDown((weekEnd - context.nowMs + 999) / 1000);
    FillOpenedChests(context, answer->ReceiveDailyVitalityChestIds(), answer->ReceiveWeekVitalityChestIds());
    for (const std::int32_t type :
         {context.data.Stamina().dailyVitalityType, context.data.Stamina().weekVitalityType})
    {
        auto& resource = answer->ResourceList().emplace_back();
        resource.SetType(type);
        resource.SetNewCurValue(context.state.Resource(context.session.roleId, type));
    }
    return Reply(370, std::move(answer));
}

Answer ClaimDailyMission(const Msg::GCxGetDailyMissionRewardRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetDailyMissionRewardRespond>();
    const DailyMissionRow* row = context.data.DailyMission(request.MissionModelID());
    if (row == nullptr)
    {
        return Reply(372, std::move(answer), kNoSuchMission);
    }
    MissionState state = MissionOf(context, row->id);
    // Tested before the target, since a claimed mission still has its full schedule and would pass
    // that test again.
    if (state.claimed)
    {
        return Reply(372, std::move(answer), kMissionClaimed);
    }
    if (state.schedule < row->target)
    {
        return Reply(372, std::move(answer), kMissionNotMet);
    }
    if (!GiveRewards(context, row->rewards, answer->MutableRewards()))
    {
        return Reply(372, std::move(answer), ResultCode::UnknownThing);
    }
    state.claimed = true;
    // No day in the condition: the table holds one row for a role and mission, and a schedule that
    // reached a target above 0 was just read from today's row.
    Statement set(context.state.Db(),
                  "UPDATE daily_missions SET claimed = 1 WHERE role_id = ?1 AND mission_id = ?2");
    set.Bind(1, context.session.roleId).Bind(2, row->id).Run();
    FillMission(answer->MutableDailyMissionInfo(), row->id, state);
    return Reply(372, std::move(answer));
}

Answer OpenVitalityChest(const Msg::GCxGetMissionVitalityRewardRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetMissionVitalityRewardRespond>();
    const VitalityChestRow* chest = context.data.VitalityChest(request.VitalityChestID());
    if (chest == nullptr)
    {
        return Reply(374, std::move(answer), ResultCode::UnknownThing);
    }
    // Must come before the balance is compared, or points left from yesterday could open today's
    // chest.
    TurnVitalityPeriods(context);
    std::vector<std::int32_t> daily;
    std::vector<std::int32_t> weekly;
    FillOpenedChests(context, daily, weekly);
    // The opened list that fits the chest's period. The lists hold just chests opened in the
    // present period, so being found in it means a second opening.
    const auto& opened = chest->askType == context.data.Stamina().weekVitalityType ? weekly : daily;
    if (std::find(opened.begin(), opened.end(), chest->id) != opened.end())
    {
        return Reply(374, std::move(answer), kChestOpened);
    }
    // The vitality is a threshold and is not spent: with 60 points, chests that ask 20, 40 and 60
    // can all be opened.
    if (context.state.Resource(context.session.roleId, chest->askType) < chest->askVitality)
    {
        return Reply(374, std::move(answer), kChestNotMet);
    }
    if (!GiveRewards(context, chest->rewards, answer->MutableRewards()))
    {
        return Reply(374, std::move(answer), ResultCode::UnknownThing);
    }
    // One row for each chest, holding the latest period it was opened in; opening it again in a
    // later period overwrites the number.
    Statement set(context.state.Db(),
                  "INSERT INTO vitality_chests (role_id, chest_id, period) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (role_id, chest_id) DO UPDATE SET period = ?3");
    set.Bind(1, context.session.roleId).Bind(2, chest->id).Bind(3, PeriodOf(context, *chest)).Run();
    // Read again after the insert, so the lists sent include the chest just opened.
    FillOpenedChests(context, answer->ReceiveDailyVitalityChestIds(), answer->ReceiveWeekVitalityChestIds());
    return Reply(374, std::move(answer));
}

// The seven-day sign-in (activity 1) runs for every role; its record is the last day claimed and when.
constexpr std::int32_t kSigninActivity = 1;
constexpr std::int32_t kMonthCardActivity = 2;
constexpr std::int32_t kGrowthFundActivity = 3;
constexpr std::int32_t kNoSuchActivity = 3800;
constexpr std::int32_t kSignedToday = 3801;
constexpr std::int32_t kSigninDone = 3803;

// Progress 0 means never signed in, and claimedMs then says nothing.
struct Signin
{
    std::int32_t progress = 0;
    std::int64_t claimedMs = 0;
};

Signin SigninOf(AnswerContext& context)
{
    Statement find(context.state.Db(), "SELECT progress, claimed_ms FROM signin WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    return find.Step() ? Signin{static_cast<std::int32_t>(find.Int(0)), find.Int(1)} : Signin{};
}

void FillActivity(Msg::SubRoleActivityInfo& info, const Signin& signin)
{
    info.SetActivityId(kSigninActivity);
    info.SetActivityStartTime(0);
    info.SetActivityEndTime(0);
    auto& record = info.MutableSigninInfo();
    record.SetCurSigninProgress(signin.progress);
    record.SetLastSigninTime(signin.claimedMs);
}

Answer AllActivities(const Msg::GCxAllRoleActivityRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxAllRoleActivityResponse>();
    FillActivity(answer->Activities().emplace_back(), SigninOf(context));
    // The month card's page is open to every role, with or without a card.
    answer->Activities().emplace_back().SetActivityId(kMonthCardActivity);
    // So is the growth fund's: its first stage is open to everyone.
    answer->Activities().emplace_back().SetActivityId(kGrowthFundActivity);
    answer->SetNextGreenwichZeroHourTime((DayOf(context.nowMs) + 1) * kDayMs);
    return Reply(351, std::move(answer));
}

Answer GreenwichZero(const Msg::GCxActivitygreenwichZeroRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxActivitygreenwichZeroResponse>();
    answer->SetNextGreenwichZeroHourTime((DayOf(context.nowMs) + 1) * kDayMs);
    return Reply(358, std::move(answer));
}

// Nothing of the peer's ends: every asked activity still runs, as it stands.
Answer FinishActivities(const Msg::GCxRoleFinishActivityRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxRoleFinishActivityResponse>();
    // Ids other than the sign-in's add no entry to the answer.
    for (const std::int32_t id : request.ActivityIds())
    {
        if (id == kSigninActivity)
        {
            FillActivity(answer->FinishActivities().emplace_back(), SigninOf(context));
        }
    }
    return Reply(360, std::move(answer));
}

// One day a UTC date: the next day's reward, unless today's was claimed or all seven are.
Answer SignIn(const Msg::GCxRoleSigninRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxRoleSigninResponse>();
    if (request.ActivityId() != kSigninActivity)
    {
        return Reply(346, std::move(answer), kNoSuchActivity);
    }
    Signin signin = SigninOf(context);
    // The progress test keeps the default time 0 of a new role from being taken for a claim made
    // on day 0. This check stands before the one for the end, so on the day of the last claim the
    // answer is still kSignedToday.
    if (signin.progress > 0 && DayOf(signin.claimedMs) == DayOf(context.nowMs))
    {
        return Reply(346, std::move(answer), kSignedToday);
    }
    const auto& days = context.data.SigninDays();
    // Looks for the day after the last one claimed: progress 3 looks for day 4. Days left out do
    // not set the progress back, and finding no row means the table is used up.
    const auto next = std::find_if(days.begin(), days.end(),
                                   [&](const SigninRow& row) { return row.day == signin.progress + 1; });
    if (next == days.end())
    {
        return Reply(346, std::move(answer), kSigninDone);
    }
    if (!context.state.Change(context.session.roleId, next->item, next->count, &answer->MutableUnit()))
    {
        return Reply(346, std::move(answer), ResultCode::UnknownThing);
    }
    // Set after the reward was accepted, so a refused one leaves the same day to be claimed again.
    signin = {next->day, context.nowMs};
    Statement set(context.state.Db(),
                  "INSERT INTO signin (role_id, progress, claimed_ms) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (role_id) DO UPDATE SET progress = ?2, claimed_ms = ?3");
    set.Bind(1, context.session.roleId).Bind(2, signin.progress).Bind(3, signin.claimedMs).Run();
    auto& record = answer->MutableSigninInfo();
    record.SetCurSigninProgress(signin.progress);
    record.SetLastSigninTime(signin.claimedMs);
    return Reply(346, std::move(answer));
}

// The main missions: a role starts on the first chapter and moves on once it claimed every mission of it.
constexpr std::int32_t kNoSuchGrowMission = 3400;
constexpr std::int32_t kGrowMissionNotMet = 3401;
constexpr std::int32_t kGrowMissionClaimed = 3402;
constexpr std::int32_t kNoSuchChapter = 3403;
constexpr std::int32_t kChapterAwardReceived = 3404;

std::int32_t ChapterOf(AnswerContext& context)
{
    Statement find(context.state.Db(), "SELECT chapter_id FROM grow_chapter WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    // A row exists once the role has moved on; until then the first chapter of the table applies,
    // or 0 for an empty table. The table's order thus decides where roles start.
    if (find.Step())
    {
        return static_cast<std::int32_t>(find.Int(0));
    }
    const auto& chapters = context.data.MissionChapters();
    return chapters.empty() ? 0 : chapters.front().id;
}

MissionState GrowMissionOf(AnswerContext& context, std::int32_t missionId)
{
    // Unlike the daily missions there is no day in the key: progress and claims last.
    Statement find(context.state.Db(),
                   "SELECT schedule, claimed FROM grow_missions WHERE role_id = ?1 AND mission_id = ?2");
    find.Bind(1, context.session.roleId).Bind(2, missionId);
    return find.Step() ? MissionState{static_cast<std::int32_t>(find.Int(0)), find.Int(1) != 0}
                       : MissionState{};
}

// Appends the chapter's missions in table order, including those without a stored row, which show
// as not begun.
void FillChapterMissions(AnswerContext& context, std::int32_t chapter, std::vector<Msg::SubMissionInfo>& into)
{
    for (const GrowMissionRow& row : context.data.GrowMissions())
    {
        if (row.chapter == chapter)
        {
            FillMission(into.emplace_back(), row.id, GrowMissionOf(context, row.id));
        }
    }
}

void FillAwards(AnswerContext& context, std::vector<std::int32_t>& into)
{
    Statement find(context.state.Db(),
                   "SELECT chapter_id FROM grow_awards WHERE role_id = ?1 ORDER BY chapter_id");
    find.Bind(1, context.session.roleId);
    while (find.Step())
    {
        into.push_back(static_cast<std::int32_t>(find.Int(0)));
    }
}

Answer GrowMissionList(const Msg::GCxGetGrowMissionListRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetGrowMissionListResponse>();
    const std::int32_t chapter = ChapterOf(context);
    answer->SetCurMissionChapterId(chapter);
    FillChapterMissions(context, chapter, answer->Missions());
    FillAwards(context, answer->ReceivedAwardChapterIds());
    return Reply(364, std::move(answer));
}

Answer ClaimGrowMission(const Msg::GCxGetGrowMissionRewardRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetGrowMissionRewardResponse>();
    const std::int32_t chapter = ChapterOf(context);
    const auto& rows = context.data.GrowMissions();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const GrowMissionRow& r) { return r.id == request.MissionModelID(); });
    // A mission of an earlier or later chapter is answered like an unknown one, so missions are
    // claimed in the role's present chapter.
    if (row == rows.end() || row->chapter != chapter)
    {
        return Reply(366, std::move(answer), kNoSuchGrowMission);
    }
    MissionState state = GrowMissionOf(context, row->id);
    if (state.claimed)
    {
        return Reply(366, std::move(answer), kGrowMissionClaimed);
    }
    if (state.schedule < row->target)
    {
        return Reply(366, std::move(answer), kGrowMissionNotMet);
    }
    if (!GiveRewards(context, row->rewards, answer->MutableRewards()))
    {
        return Reply(366, std::move(answer), ResultCode::UnknownThing);
    }
    state.claimed = true;
    // The insert serves a mission that met its target without a stored row, as a target of 0 does.
    // On a conflict the stored schedule stays as it is. The check for a finished chapter below
    // reads the store, so this write has to come before it.
    Statement set(context.state.Db(),
                  "INSERT INTO grow_missions (role_id, mission_id, schedule, claimed) VALUES (?1, ?2, ?3, 1) "
                  "ON CONFLICT (role_id, mission_id) DO UPDATE SET claimed = 1");
    set.Bind(1, context.session.roleId).Bind(2, row->id).Bind(3, state.schedule).Run();
    FillMission(answer->MutableMissions(), row->id, state);
    // Every mission of the chapter claimed: on to the next chapter, when there is one.
    const bool done = std::all_of(rows.begin(), rows.end(),
                                  [&](const GrowMissionRow& r)
                                  { return r.chapter != chapter || GrowMissionOf(context, r.id).claimed; });
    const auto& chapters = context.data.MissionChapters();
    const auto here = std::find_if(chapters.begin(), chapters.end(),
                                   [&](const MissionChapterRow& c) { return c.id == chapter; });
    // After the last chapter of the table the role stays where it is. The next chapter is the next
    // row, not the next higher id.
    if (done && here != chapters.end() && std::next(here) != chapters.end())
    {
        const std::int32_t next = std::next(here)->id;
        Statement move(context.state.Db(),
                       "INSERT INTO grow_chapter (role_id, chapter_id) VALUES (?1, ?2) "
                       "ON CONFLICT (role_id) DO UPDATE SET chapter_id = ?2");
        move.Bind(1, context.session.roleId).Bind(2, next).Run();
        // Sent just when the role moves on, together with the new chapter's missions, so the
        // client needs no further list request.
        answer->SetNewMissionChapterId(next);
        FillChapterMissions(context, next, answer->NewMissions());
    }
    return Reply(366, std::move(answer));
}

Answer ClaimChapterAward(const Msg::GCxGetGrowMissionChapterAwardRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetGrowMissionChapterAwardResponse>();
    const auto& chapters = context.data.MissionChapters();
    const auto chapter =
        std::find_if(chapters.begin(), chapters.end(),
                     [&](const MissionChapterRow& c) { return c.id == request.MissionChapterId(); });
    if (chapter == chapters.end())
    {
        return Reply(362, std::move(answer), kNoSuchChapter);
    }
    std::vector<std::int32_t> received;
    FillAwards(context, received);
    // This check is what keeps an award from being given twice; the insert below has no conflict
    // clause and expects no row for the chapter yet.
    if (std::find(received.begin(), received.end(), chapter->id) != received.end())
    {
        return Reply(362, std::move(answer), kChapterAwardReceived);
    }
    const std::int32_t now = ChapterOf(context);
    const auto& rows = context.data.GrowMissions();
    // Looks at the role's present chapter, whichever one was asked for. A chapter without missions
    // counts as all claimed.
    const bool allClaimed = std::all_of(rows.begin(), rows.end(),
                                        [&](const GrowMissionRow& r)
                                        { return r.chapter != now || GrowMissionOf(context, r.id).claimed; });
    // Chapters with a lower id than the present one count as finished, so ids have to rise along
    // the table. A role on chapter 3 may claim 1 and 2; chapter 3 itself needs all its missions
    // claimed, as can be the case on the last chapter, which has no next one to move to.
    if (chapter->id > now || (chapter->id == now && !allClaimed))
    {
        return Reply(362, std::move(answer), kGrowMissionNotMet);
    }
    if (!GiveRewards(context, chapter->rewards, answer->MutableRewards()))
    {
        return Reply(362, std::move(answer), ResultCode::UnknownThing);
    }
    Statement add(context.state.Db(), "INSERT INTO grow_awards (role_id, chapter_id) VALUES (?1, ?2)");
    add.Bind(1, context.session.roleId).Bind(2, chapter->id).Run();
    // Read after the insert, so the new award is in the list.
    FillAwards(context, answer->ReceivedAwardChapterIds());
    return Reply(362, std::move(answer));
}

// The month card: bought through the store (each receipt once), it runs 30 days from now or from the
// end of the card still running, and gives its daily reward once a UTC day.
constexpr std::int64_t kMonthCardMs = 30 * kDayMs;
constexpr std::int32_t kMonthCardInvalid = 4100;
constexpr std::int32_t kMonthCardClaimed = 4101;

struct MonthCard
{
    std::int64_t finishMs = 0;
    // The UTC day of the last daily reward. The default is -1 because 0 is itself a day, the first
    // of 1970.
    std::int64_t claimedDay = -1;
};

MonthCard MonthCardOf(AnswerContext& context)
{
    Statement find(context.state.Db(), "SELECT finish_ms, claimed_day FROM month_cards WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    return find.Step() ? MonthCard{find.Int(0), find.Int(1)} : MonthCard{};
}

void SaveMonthCard(AnswerContext& context, const MonthCard& card)
{
    Statement set(context.state.Db(),
                  "INSERT INTO month_cards (role_id, finish_ms, claimed_day) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (role_id) DO UPDATE SET finish_ms = ?2, claimed_day = ?3");
    set.Bind(1, context.session.roleId).Bind(2, card.finishMs).Bind(3, card.claimedDay).Run();
}

Answer MonthCardInfo(const Msg::GCxGetRoleMonthCardInfoRequest&, AnswerContext& context)
{
    return Reply(451, MonthCardState(context));
}

Answer ClaimMonthCard(const Msg::GCxGetRoleMonthCardRewardRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetRoleMonthCardRewardResponse>();
    MonthCard card = MonthCardOf(context);
    // The card is over at its finish time, not after it. MonthCardState draws the same line with
    // its > test, so a card shown as running can be claimed.
    if (card.finishMs <= context.nowMs)
    {
        return Reply(453, std::move(answer), kMonthCardInvalid);
    }
    if (card.claimedDay == DayOf(context.nowMs))
    {
        return Reply(453, std::move(answer), kMonthCardClaimed);
    }
    for (const auto& [item, count] : context.data.Consts().monthCardDailyRewards)
    {
        // As in GiveRewards, a refusal can leave earlier items given, and the failed reply ends
        // the claim before the day is recorded.
        if (!context.state.Change(context.session.roleId, item, count, &answer->MutableRewards()))
        {
            return Reply(453, std::move(answer), ResultCode::UnknownThing);
        }
    }
    card.claimedDay = DayOf(context.nowMs);
    SaveMonthCard(context, card);
    // MonthCardState reads the card from the store, so it has to follow the save to show today's
    // reward as taken.
    context.pushes.emplace_back(451, MonthCardState(context));
    return Reply(453, std::move(answer));
}

}  // namespace

// Builds the card's state from the store, for the reply to a request as well as for the pushes
// after a claim or a purchase. Without a running card the message keeps its defaults, and an ended
// card looks the same as none.
std::unique_ptr<Msg::GCxGetRoleMonthCardInfoResponse> MonthCardState(AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetRoleMonthCardInfoResponse>();
    const MonthCard card = MonthCardOf(context);
    if (card.finishMs > context.nowMs)
    {
        answer->SetHaveMonthCard(true);
        auto& sub = answer->MutableSubMonthCardInfo();
        sub.SetFinishTime(card.finishMs);
        // 1 when today's reward has been taken, 0 while it waits.
        sub.SetCurDayCount(card.claimedDay == DayOf(context.nowMs) ? 1 : 0);
        sub.SetNextRefreshTime((DayOf(context.nowMs) + 1) * kDayMs);
    }
    return answer;
}

// Adds one to each daily mission that waits for `event` and queues the changed ones as a single
// push. One call is one count: a feature that has three of the event to report calls it three
// times.
void CountDailyMissionEvent(AnswerContext& context, std::string_view event)
{
    constexpr std::int32_t kMissionStateChange = 367;
    constexpr std::int32_t kDailyMissions = 1;
    auto push = std::make_unique<Msg::GCxMissionStateChangeEvent>();
    push->SetMissionType(kDailyMissions);
    for (const DailyMissionRow& row : context.data.DailyMissions())
    {
        // A row of an earlier day reads as zero and unclaimed, so with a target of 3 reached and
        // claimed yesterday, today's first event gives 1. The write below then replaces the old
        // day and clears the claim.
        MissionState state = MissionOf(context, row.id);
        // A claimed mission, or one at its target, counts no further today.
        if (row.event != event || state.claimed || state.schedule >= row.target)
        {
            continue;
        }
        ++state.schedule;
        // The first count of a day starts the day's progress afresh.
        Statement keep(context.state.Db(),
                       "INSERT INTO daily_missions (role_id, mission_id, day, schedule, claimed) "
                       "VALUES (?1, ?2, ?3, ?4, 0) ON CONFLICT (role_id, mission_id) "
                       "DO UPDATE SET day = ?3, schedule = ?4, claimed = 0");
        keep.Bind(1, context.session.roleId)
            .Bind(2, row.id)
            .Bind(3, DayOf(context.nowMs))
            .Bind(4, state.schedule);
        keep.Run();
        FillMission(push->ChangeMissions().emplace_back(), row.id, state);
    }
    // No push goes out when the event moved no mission.
    if (!push->ChangeMissions().empty())
    {
        context.pushes.emplace_back(kMissionStateChange, std::move(push));
    }
}

// Adds a card's time for the role and queues the new state. It adds 30 days at each call, so
// taking a receipt once is up to the caller.
void GrantMonthCard(AnswerContext& context)
{
    MonthCard card = MonthCardOf(context);
    // A card with 10 days left then ends in 40 days, and one that ended last week in 30. The
    // claimed day is kept, so buying again does not give a second reward on the same day.
    card.finishMs = std::max(card.finishMs, context.nowMs) + kMonthCardMs;
    SaveMonthCard(context, card);
    context.pushes.emplace_back(451, MonthCardState(context));
}

// The trailing true stands just on handlers that write nothing. StrengthInfo and DailyMissionList
// look like plain reads but settle stamina and turn the vitality periods in the store, so they go
// without it.
void AddActivityAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxGetRoleMonthCardInfoRequest>(450, true, &MonthCardInfo, true));
    table.Add(AnswerTable::Rule<Msg::GCxGetRoleMonthCardRewardRequest>(452, true, &ClaimMonthCard));
    table.Add(AnswerTable::Rule<Msg::GCxRoleStrengthInfoRequest>(327, true, &StrengthInfo));
    table.Add(AnswerTable::Rule<Msg::GCxBuyStrengthRequest>(308, true, &BuyStrength));
    table.Add(AnswerTable::Rule<Msg::GCxGetDailyMissionListRequest>(369, true, &DailyMissionList));
    table.Add(AnswerTable::Rule<Msg::GCxGetDailyMissionRewardRequest>(371, true, &ClaimDailyMission));
    table.Add(AnswerTable::Rule<Msg::GCxGetMissionVitalityRewardRequest>(373, true, &OpenVitalityChest));
    table.Add(AnswerTable::Rule<Msg::GCxAllRoleActivityRequest>(350, true, &AllActivities, true));
    table.Add(AnswerTable::Rule<Msg::GCxRoleSigninRequest>(345, true, &SignIn));
    table.Add(AnswerTable::Rule<Msg::GCxActivitygreenwichZeroRequest>(357, true, &GreenwichZero));
    table.Add(AnswerTable::Rule<Msg::GCxRoleFinishActivityRequest>(359, true, &FinishActivities));
    table.Add(AnswerTable::Rule<Msg::GCxGetGrowMissionListRequest>(363, true, &GrowMissionList, true));
    table.Add(AnswerTable::Rule<Msg::GCxGetGrowMissionRewardRequest>(365, true, &ClaimGrowMission));
    table.Add(AnswerTable::Rule<Msg::GCxGetGrowMissionChapterAwardRequest>(361, true, &ClaimChapterAward));
}

}  // namespace dm::tests::peers::game
