/*
 * Runs the draw lottos: reports their state, makes free and paid draws, hands out stage awards and
 * sells tickets. The three handlers that touch a lotto follow one path: Load reads the role's row
 * and brings it up to the present, the handler changes that copy, Save writes it back whole and
 * Fill copies it into the reply. Expired counters are cleared in Load alone, so they must not be
 * read from the table directly. Prizes are not random; they follow from the role id and its
 * running draw count, so equal state gives equal prizes.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/progression.dm.h"

#include <algorithm>
#include <sstream>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int32_t kDiamondNotEnough = 21;
constexpr std::int32_t kTicketsShort = ResultCode::NotEnough;
constexpr std::int32_t kStageNotReached = 3302;
// Item types the peer's draws give (resources, hero pieces, plain items); the others are shown in the
// prize pool only.
constexpr std::int32_t kHeroPiecesType = 2;
constexpr std::int32_t kPlainItemType = 12;
// A treasure item stands for the treasure model its link names.
constexpr std::int32_t kTreasureItemType = 9;

std::int64_t DayOf(std::int64_t ms)
{
    // Rounds down for times before 1970 too: -1 ms gives -86,400,000 / 86,400,000 = day -1, where
    // plain division would give 0 and merge it with the first day.
    return ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
}

// One row of the lottos table in memory. The defaults serve a role with no row yet: a stage end of
// 0 counts as over, so Load starts a fresh loop. Load fills the fields by position, so their order
// must match its SELECT.
struct LottoState
{
    std::int64_t stageEnd = 0;
    std::int32_t stageTimes = 0;
    std::vector<std::int32_t> claimed;
    // Draws since the last guaranteed prize. Neither a new stage loop nor a new day clears it.
    std::int32_t missGuarantee = 0;
    std::int64_t freeDay = 0;
    std::int32_t usedFree = 0;
    // Draws made in all, never reset, because Prize uses it to choose the place in the pool.
    std::int64_t draws = 0;
};

std::vector<std::int32_t> Split(const std::string& text)
{
    std::vector<std::int32_t> ids;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
    {
        if (!part.empty())
        {
            // std::stoi throws on text that is not a number, so the column must hold just the
            // comma-separated ids that Join writes.
            ids.push_back(std::stoi(part));
        }
    }
    return ids;
}

std::string Join(const std::vector<std::int32_t>& ids)
{
    std::string text;
    for (const std::int32_t id : ids)
    {
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

// The lotto's state brought up to now: a new stage loop once the last one ended (its draws and claims
// gone), a new day's free draws. Loops are aligned to whole stage lengths since 1970.
LottoState Load(AnswerContext& context, const LottoRow& lotto)
{
    // The result is a copy brought up to date in memory; nothing is stored until the caller passes
    // it to Save.
    LottoState s;
    Statement find(
        context.state.Db(),
        "SELECT stage_end_ms, stage_times, stage_claimed, miss_guarantee, free_day, used_free, draws "
        "FROM lottos WHERE role_id = ?1 AND lotto_id = ?2");
    find.Bind(1, context.session.roleId).Bind(2, lotto.id);
    if (find.Step())
    {
        s = {find.Int(0),         static_cast<std::int32_t>(find.Int(1)),
             Split(find.Text(2)), static_cast<std::int32_t>(find.Int(3)),
             find.Int(4),         static_cast<std::int32_t>(find.Int(5)),
             find.Int(6)};
    }
    if (lotto.stageDurationMs > 0 && s.stageEnd <= context.nowMs)
    {
        // Gives the first multiple of the length after now: at 250 with a length of 100, 250 / 100
        // + 1 = 3, so 300. At exactly 300 the old loop is over and the next ends at 400.
        s.stageEnd = (context.nowMs / lotto.stageDurationMs + 1) * lotto.stageDurationMs;
        s.stageTimes = 0;
        s.claimed.clear();
    }
    if (s.freeDay != DayOf(context.nowMs))
    {
        s.freeDay = DayOf(context.nowMs);
        s.usedFree = 0;
    }
    return s;
}

void Save(AnswerContext& context, std::int32_t lottoId, const LottoState& s)
{
    // The numbered parameters serve both the insert and the update, so each value is bound once. A
    // new column has to be added to both halves, to the binds and to the SELECT in Load.
    Statement set(
        context.state.Db(),
        "INSERT INTO lottos (role_id, lotto_id, stage_end_ms, stage_times, stage_claimed, miss_guarantee, "
        "free_day, used_free, draws) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
        "ON CONFLICT (role_id, lotto_id) DO UPDATE SET stage_end_ms = ?3, stage_times = ?4, "
        "stage_claimed = ?5, miss_guarantee = ?6, free_day = ?7, used_free = ?8, draws = ?9");
    set.Bind(1, context.session.roleId)
        .Bind(2, lottoId)
        .Bind(3, s.stageEnd)
        .Bind(4, s.stageTimes)
        .Bind(5, Join(s.claimed))
        .Bind(6, s.missGuarantee)
        .Bind(7, s.freeDay)
        .Bind(8, s.usedFree)
        .Bind(9, s.draws)
        .Run();
}

// The sample lottos never end: each is announced as ending with its stage loop, or at the next UTC
// midnight, so the client asks again then. Free draws come back at the next UTC midnight.
void Fill(Msg::SubRoleDrawLottoInfo& info, const LottoRow& lotto, const LottoState& s, std::int64_t nowMs)
{
    const std::int64_t midnight = (DayOf(nowMs) + 1) * kDayMs;
    info.SetLottoId(lotto.id);
    info.SetLottoEndTime(lotto.stageDurationMs > 0 ? s.stageEnd : midnight);
    info.SetStageLoopEndTime(lotto.stageDurationMs > 0 ? s.stageEnd : 0);
    info.SetStageLottoTimes(s.stageTimes);
    info.SetMissGuaranteeTimes(s.missGuarantee);
    info.ReceivedStageAwardIds() = s.claimed;
    // Sent even while free draws are left today; 0 marks a lotto that has none at all.
    info.SetNextFreeTime(lotto.freeTimes > 0 ? midnight : 0);
    info.SetUsedFreeTimes(s.usedFree);
}

Answer State(const Msg::GCxGetRoleDrawLottoRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetRoleDrawLottoReponse>();
    for (const LottoRow& lotto : context.data.Lottos())
    {
        const LottoState s = Load(context, lotto);
        // Saved even though the role did nothing, so a loop or day that Load has just started is
        // stored as it is reported.
        Save(context, lotto.id, s);
        Fill(answer->RoleDrawLottos().emplace_back(), lotto, s, context.nowMs);
    }
    return Reply(284, std::move(answer));
}

// The prize of the role's n-th draw: a fixed walk through the lotto's grantable prizes (resources, hero
// pieces, plain items and treasures); the guarantee, when it comes due, gives the first of them.
std::int32_t Prize(const LottoRow& lotto, const GameData& data, std::int64_t roleId, std::int64_t draw,
                   bool guaranteed)
{
    std::vector<std::int32_t> pool;
    for (const std::int32_t id : lotto.prizes)
    {
        const ItemRow* item = data.Item(id);
        // A treasure item enters the pool just when its linked treasure exists. Draw depends on
        // this, as it dereferences that treasure without a check of its own.
        const bool treasure =
            item != nullptr && item->type == kTreasureItemType && data.Treasure(item->linkId) != nullptr;
        if (item != nullptr && (item->type == GameData::kResourceItemType || item->type == kHeroPiecesType ||
                                item->type == kPlainItemType || treasure))
        {
            pool.push_back(id);
        }
    }
    if (pool.empty())
    {
        // With nothing grantable the draw still gives a prize, gold.
        return GameData::kGoldItem;
    }
    if (guaranteed)
    {
        return pool.front();
    }
    // Draw 4 of role 5 with ten prizes gives (28 + 5) % 10 = 3, the fourth; draw 5 gives 40 % 10 =
    // 0, the first. Each further draw moves 7 places on and wraps round.
    return pool[static_cast<std::size_t>((draw * 7 + roleId) % static_cast<std::int64_t>(pool.size()))];
}

std::int32_t PrizeCount(std::int32_t itemId)
{
    return itemId == GameData::kGoldItem ? 500 : itemId == GameData::kDiamondItem ? 20 : 1;
}

Answer Draw(const Msg::GCxRoleDrawLottoRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 288;
    auto answer = std::make_unique<Msg::GCxRoleDrawLottoReponse>();
    const LottoRow* lotto = context.data.Lotto(request.LottoId());
    if (lotto == nullptr)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::UnknownThing);
    }
    const std::int32_t times = request.LottoTimes();
    if (times != 1 && times != 10)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    const std::int64_t roleId = context.session.roleId;
    LottoState s = Load(context, *lotto);
    // Free draws cover single draws; a ten-draw is paid in full even when some are left. Payment
    // sits in the else branch, so a free draw takes no tickets. The cost is widened to 64 bits
    // before it is multiplied.
    if (times == 1 && s.usedFree < lotto->freeTimes)
    {
        ++s.usedFree;
    }
    else if (!context.state.Change(roleId, lotto->costItem, -std::int64_t{lotto->costNum} * times,
                                   &answer->MutableRewardUnit()))
    {
        return Reply(kAnswer, std::move(answer), kTicketsShort);
    }
    for (std::int32_t i = 0; i < times; ++i)
    {
        ++s.draws;
        ++s.missGuarantee;
        // The counter was raised just above, so a guarantee of 10 falls on the tenth draw and the
        // count restarts from 0. A value of 0 turns it off. Drawing the same prize in the ordinary
        // walk does not reset the count.
        const bool guaranteed = lotto->mustGuarantee > 0 && s.missGuarantee >= lotto->mustGuarantee;
        if (guaranteed)
        {
            s.missGuarantee = 0;
        }
        const std::int32_t prize = Prize(*lotto, context.data, roleId, s.draws, guaranteed);
        auto& result = answer->Results().emplace_back();
        const ItemRow* item = context.data.Item(prize);
        if (item != nullptr && item->type == kTreasureItemType)
        {
            // A treasure prize is handed out as the treasure itself, so the item change below is
            // skipped.
            GrantTreasure(context, *context.data.Treasure(item->linkId), result.MutableRewardUnit());
            continue;
        }
        context.state.Change(roleId, prize, PrizeCount(prize), &result.MutableRewardUnit());
    }
    // Free and paid draws both count towards the stage awards.
    s.stageTimes += times;
    Save(context, lotto->id, s);
    Fill(answer->MutableNewRoleDrawLotto(), *lotto, s, context.nowMs);
    return Reply(kAnswer, std::move(answer));
}

Answer StageAward(const Msg::GCxReceivedDrawLottoStageAwardRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 286;
    auto answer = std::make_unique<Msg::GCxReceivedDrawLottoStageAwardReponse>();
    const LottoRow* lotto = context.data.Lotto(request.LottoId());
    const LottoStageAwardRow* award = context.data.LottoStageAward(request.StageAwardId());
    // A lotto without a stage loop has no stage awards to give, so it is refused like an unknown
    // id.
    if (lotto == nullptr || award == nullptr || lotto->stageDurationMs <= 0)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::UnknownThing);
    }
    // Load comes before both checks, so draws and claims from a loop that has ended no longer
    // count.
    LottoState s = Load(context, *lotto);
    if (std::find(s.claimed.begin(), s.claimed.end(), award->id) != s.claimed.end())
    {
        return Reply(kAnswer, std::move(answer), ResultCode::LimitReached);
    }
    // Draws are compared, not spent: after 30 draws, awards asking for 10 and for 30 can both be
    // taken, each once per loop.
    if (s.stageTimes < award->askLottoNum)
    {
        return Reply(kAnswer, std::move(answer), kStageNotReached);
    }
    for (std::size_t i = 0; i < award->itemIds.size(); ++i)
    {
        context.state.Change(context.session.roleId, award->itemIds[i],
                             i < award->itemNums.size() ? award->itemNums[i] : 1,
                             &answer->MutableRewardUnit());
    }
    s.claimed.push_back(award->id);
    Save(context, lotto->id, s);
    Fill(answer->MutableRoleDrawLottos(), *lotto, s, context.nowMs);
    return Reply(kAnswer, std::move(answer));
}

Answer BuyTickets(const Msg::GCxRoleBuyDrawLottoCardRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 619;
    auto answer = std::make_unique<Msg::GCxRoleBuyDrawLottoCardResponse>();
    const LottoTicketPrices& prices = context.data.LottoTickets();
    if (request.BuyNum() != 1 && request.BuyNum() != 10)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    // Ten tickets have a price of their own, which need not be ten times the single one.
    const std::int32_t price = request.BuyNum() == 1 ? prices.once : prices.ten;
    // Diamonds are taken first; when they fall short, the reply goes out before any ticket is
    // added.
    if (!context.state.Change(context.session.roleId, GameData::kDiamondItem, -price,
                              &answer->MutableRewardUnit()))
    {
        return Reply(kAnswer, std::move(answer), kDiamondNotEnough);
    }
    context.state.Change(context.session.roleId, prices.ticket, request.BuyNum(),
                         &answer->MutableRewardUnit());
    return Reply(kAnswer, std::move(answer));
}

}  // namespace

void AddLottoAnswers(AnswerTable& table)
{
    // The draw handlers reply with the number one below their request, 284 for 285, while the
    // ticket purchase replies with the one above, 619 for 618.
    table.Add(AnswerTable::Rule<Msg::GCxGetRoleDrawLottoRequest>(285, true, &State));
    table.Add(AnswerTable::Rule<Msg::GCxReceivedDrawLottoStageAwardRequest>(287, true, &StageAward));
    table.Add(AnswerTable::Rule<Msg::GCxRoleDrawLottoRequest>(289, true, &Draw));
    table.Add(AnswerTable::Rule<Msg::GCxRoleBuyDrawLottoCardRequest>(618, true, &BuyTickets));
}

}  // namespace dm::tests::peers::game
