/*
 * Answers the client's battle requests from the store behind `context.state`: each handler returns
 * a reply with a result code and queues events in `context.pushes`. JoinBattle and GameStart both
 * record a numbered row in `battle_starts`; GameResult later finds that row, closes it, pays score
 * and trophies and tells the battle endpoint that the match is over. The chest handlers share one
 * cycle row and one chest list per role, and go through FillChestInfo first, which brings both up
 * to date and stores them. GrantLoot pays the loot tables and is also callable from outside, while
 * AddBattleAnswers ties the request ids to the handlers.
 */
#include "tests/peers/game/BattleEndpoint.h"
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

// Message ids. Each answer id is its request's id plus one (612 and 613), the begin log 635 has no
// answer, and the ids named Event are for messages queued in `context.pushes` instead of returned.
constexpr std::int32_t kGameStartRequest = 612;
constexpr std::int32_t kGameStartResponse = 613;
constexpr std::int32_t kGameResultRequest = 392;
constexpr std::int32_t kGameResultResponse = 393;
constexpr std::int32_t kGameAwardEvent = 160;
constexpr std::int32_t kPvpBreakRequest = 629;
constexpr std::int32_t kPvpBreakResponse = 630;
constexpr std::int32_t kChestInfoRequest = 335;
constexpr std::int32_t kChestInfoResponse = 336;
constexpr std::int32_t kOpenChestRequest = 337;
constexpr std::int32_t kOpenChestResponse = 338;
constexpr std::int32_t kOpenCumulativeRequest = 339;
constexpr std::int32_t kOpenCumulativeResponse = 340;
constexpr std::int32_t kRemoveCdRequest = 348;
constexpr std::int32_t kRemoveCdResponse = 349;
constexpr std::int32_t kVerifyCheckPointRequest = 318;
constexpr std::int32_t kVerifyCheckPointResponse = 319;
constexpr std::int32_t kVerifyCheckPointEvent = 323;
constexpr std::int32_t kPveBreakRequest = 627;
constexpr std::int32_t kPveBreakResponse = 628;
constexpr std::int32_t kTrialBeginRequest = 625;
constexpr std::int32_t kTrialBeginResponse = 626;
constexpr std::int32_t kCombatBeginLogRequest = 635;
constexpr std::int32_t kJoinBattleRequest = 161;
constexpr std::int32_t kJoinBattleRespond = 162;
constexpr std::int32_t kCancelMatchRequest = 145;
constexpr std::int32_t kCancelMatchRespond = 146;
constexpr std::int32_t kMatchInfoEvent = 149;
constexpr std::int32_t kSyncMatchStateEvent = 151;
constexpr std::int32_t kBattleInfoEvent = 144;
// The match service's bots: their AIDifficult row.
constexpr std::int32_t kBotDifficulty = 2;
// LeaveMatchType of a match that ended: the battle server's match over closes the client's link.
constexpr std::int32_t kMatchEnd = 0;
// Trophies of one PvP result by its win type (-1 defeat, 0 draw, 1 victory).
constexpr std::int32_t kVictoryTrophies = 30;
// Negative because it is added as it stands; GameResult first cuts it down to what the hero still
// has.
constexpr std::int32_t kDefeatTrophies = -10;
// A new chest arrives this long after a slot is freed; the cycle refreshes after a day.
constexpr std::int64_t kChestCooldownMs = 60'000;
// Counted from the moment a cycle begins, not from midnight, so each role has its own refresh
// time.
constexpr std::int64_t kCycleMs = 24LL * 3600 * 1000;

// A working copy of the role's `battle_chest_cycles` row. Changes to it are lost unless WriteCycle
// stores them. Both times are absolute, on the clock of `context.nowMs`.
struct Cycle
{
    // Chests opened in this cycle. Together with the chests still held it is kept within
    // `maxOpens` when a new chest is due.
    std::int32_t opened = 0;
    // The earliest time at which a free slot may be filled; 0 lets a chest come at once.
    std::int64_t nextChestMs = 0;
    // Also serves as the cycle's identity: cumulative chests are stored with this value, so it has
    // to stay the same for the whole cycle.
    std::int64_t refreshMs = 0;
    // Cooldowns skipped with an item in this cycle, limited by `removeCdLimit`.
    std::int32_t removedCd = 0;
};

// Loads the cycle and, when its time is up, starts a new one in the returned copy alone. The
// caller has to store it with WriteCycle, or the next read would start yet another cycle with a
// later refresh time.
Cycle ReadCycle(AnswerContext& context)
{
    sqlite3* db = context.state.Db();
    const std::int64_t role = context.session.roleId;
    // Creates the row on the role's first request and leaves an existing one alone, so the query
    // below finds a row and WriteCycle has one to update.
    Statement add(db, "INSERT OR IGNORE INTO battle_chest_cycles (role_id, refresh_ms) VALUES (?1, ?2)");
    add.Bind(1, role).Bind(2, context.nowMs + kCycleMs).Run();
    Statement find(
        db,
        "SELECT opened, next_chest_ms, refresh_ms, removed_cd FROM battle_chest_cycles WHERE role_id = ?1");
    find.Bind(1, role);
    Cycle cycle;
    if (find.Step())
    {
        cycle = {static_cast<std::int32_t>(find.Int(0)), find.Int(1), find.Int(2),
                 static_cast<std::int32_t>(find.Int(3))};
    }
    // The exact refresh time already belongs to the new cycle. The new end is taken from now, not
    // from the old end: a cycle due at 100,000 and read at 250,000 ends at 86,650,000, so days
    // without a request don't pile up.
    if (context.nowMs >= cycle.refreshMs)
    {
        // A new cycle: the opening count starts again.
        cycle.opened = 0;
        // `nextChestMs` is deliberately not reset with the counts: a cooldown that is still
        // running goes on into the new cycle.
        cycle.removedCd = 0;
        cycle.refreshMs = context.nowMs + kCycleMs;
    }
    return cycle;
}

// A plain update, which changes nothing for a role without a row; ReadCycle has to come first, as
// it creates one.
void WriteCycle(AnswerContext& context, const Cycle& cycle)
{
    Statement set(
        context.state.Db(),
        "UPDATE battle_chest_cycles SET opened = ?2, next_chest_ms = ?3, refresh_ms = ?4, removed_cd = ?5 "
        "WHERE role_id = ?1");
    set.Bind(1, context.session.roleId)
        .Bind(2, cycle.opened)
        .Bind(3, cycle.nextChestMs)
        .Bind(4, cycle.refreshMs)
        .Bind(5, cycle.removedCd)
        .Run();
}

// Slot order matters, because the front of this list is the chest that OpenChest opens.
std::vector<std::int32_t> Chests(AnswerContext& context)
{
    Statement find(context.state.Db(), "SELECT chest_id FROM battle_chests WHERE role_id = ?1 ORDER BY slot");
    find.Bind(1, context.session.roleId);
    std::vector<std::int32_t> chests;
    while (find.Step())
    {
        chests.push_back(static_cast<std::int32_t>(find.Int(0)));
    }
    return chests;
}

// Replaces the whole list and numbers the slots from 0 again, so a caller edits the vector and
// hands it back. After the first of {7, 8} is erased, 8 moves from slot 1 to slot 0; an empty list
// leaves no rows.
void WriteChests(AnswerContext& context, const std::vector<std::int32_t>& chests)
{
    // The old rows go first, as the new ones reuse the same slot numbers.
    Statement clear(context.state.Db(), "DELETE FROM battle_chests WHERE role_id = ?1");
    clear.Bind(1, context.session.roleId).Run();
    for (std::size_t slot = 0; slot < chests.size(); ++slot)
    {
        Statement add(context.state.Db(),
                      "INSERT INTO battle_chests (role_id, slot, chest_id) VALUES (?1, ?2, ?3)");
        add.Bind(1, context.session.roleId)
            .Bind(2, static_cast<std::int64_t>(slot))
            .Bind(3, chests[slot])
            .Run();
    }
}

// The cumulative chests opened in the cycle that refreshes at `refreshMs`.
std::vector<std::int32_t> CumulativeOpened(AnswerContext& context, std::int64_t refreshMs)
{
    // Rows of earlier cycles carry another `refresh_ms` and drop out of the result by themselves,
    // so a new cycle needs no clean-up here.
    Statement find(context.state.Db(),
                   "SELECT chest_index FROM battle_chest_cumulative WHERE role_id = ?1 AND refresh_ms = ?2 "
                   "ORDER BY chest_index");
    find.Bind(1, context.session.roleId).Bind(2, refreshMs);
    std::vector<std::int32_t> opened;
    while (find.Step())
    {
        opened.push_back(static_cast<std::int32_t>(find.Int(0)));
    }
    return opened;
}

// The role's chest record as it stands now: a free slot receives the first chest of the table once its
// cooldown has passed, while the cycle allows more openings.
void FillChestInfo(AnswerContext& context, Msg::BattleChestInfo& info)
{
    // More than a read: it may add a chest, and it stores the cycle. Handlers call it before they
    // decide, to work on current data, and again after their changes, to fill the answer.
    const BattleRules& rules = context.data.Battle();
    Cycle cycle = ReadCycle(context);
    std::vector<std::int32_t> chests = Chests(context);
    // Held chests count as openings to come, so no more are handed out than the cycle can open.
    // With `maxOpens` 6, 3 opened and 2 held, a chest still arrives (5 < 6); after it the sum is 6
    // and no other follows.
    if (!rules.chests.empty() && static_cast<std::int32_t>(chests.size()) < rules.fullChests &&
        cycle.opened + static_cast<std::int32_t>(chests.size()) < rules.maxOpens &&
        context.nowMs >= cycle.nextChestMs)
    {
        // One chest at most per call: the cooldown starts again with its arrival, so a second free
        // slot waits another 60 seconds, however long the role was away.
        chests.push_back(rules.chests.begin()->first);
        WriteChests(context, chests);
        cycle.nextChestMs = context.nowMs + kChestCooldownMs;
    }
    // Stored even when no chest came, since ReadCycle may just have begun a new cycle. Otherwise
    // `refreshMs` would move with each call and the cumulative chests recorded under it would no
    // longer be found.
    WriteCycle(context, cycle);
    info.SetRefreshChestTime(cycle.refreshMs);
    info.BattleChestIds() = chests;
    info.SetGetNextChestTime(cycle.nextChestMs);
    info.SetOpendChestNum(cycle.opened);
    info.CumulativeChestIds() = rules.cumulativeChestIds;
    info.OpenCumulativeChestIndexs() = CumulativeOpened(context, cycle.refreshMs);
    info.SetUsedRemoveCDTimes(cycle.removedCd);
}

// The role's next battle, recorded for its report.
std::int64_t StartBattle(AnswerContext& context, std::int32_t gameModelId)
{
    // Numbers run across all roles: after 41 comes 42, and COALESCE makes the first one 1 when the
    // table is empty.
    Statement next(context.state.Db(), "SELECT COALESCE(MAX(battle_num), 0) + 1 FROM battle_starts");
    // An aggregate without GROUP BY yields exactly one row, so there is no empty result to handle.
    next.Step();
    const std::int64_t battleNum = next.Int(0);
    Statement add(
        context.state.Db(),
        "INSERT INTO battle_starts (battle_num, role_id, game_model_id, started_ms) VALUES (?1, ?2, ?3, ?4)");
    add.Bind(1, battleNum).Bind(2, context.session.roleId).Bind(3, gameModelId).Bind(4, context.nowMs).Run();
    return battleNum;
}

// Starts a battle without the match service: the model has to be among `matches`, whereas
// JoinBattle looks in `rooms`. An unknown model is refused before StartBattle, so it leaves no row
// that could be reported later.
Answer GameStart(const Msg::GCxGameStartRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGameStartResponse>();
    if (!context.data.Battle().matches.contains(request.GameModelId()))
    {
        return Reply(kGameStartResponse, std::move(answer), ResultCode::UnknownThing);
    }
    const std::int64_t battleNum = StartBattle(context, request.GameModelId());
    answer->SetBattleNum(static_cast<std::int32_t>(battleNum));
    // For battle 42 the client gets \"room-42\". The battle endpoint knows rooms by the bare
    // number, \"42\", and hears of them from JoinBattle alone.
    answer->MutableRoleBattleInfo().SetBattleRoomId("room-" + std::to_string(battleNum));
    return Reply(kGameStartResponse, std::move(answer));
}

// The battle endpoint's room of the battle, if a hand-over made one, hears that its match is over.
void EndOnBattleServer(AnswerContext& context, std::int64_t battleNum)
{
    // The peer may run without a battle endpoint. The room's name has to be the same decimal
    // string that JoinBattle passed to Expect.
    if (context.peer.battle != nullptr)
    {
        context.peer.battle->MatchOver(std::to_string(battleNum), kMatchEnd);
    }
}

// A result is taken once, for the role's last battle started of that match row and not reported yet,
// from the role itself with a win type and counts that can be; anything else is refused.
Answer GameResult(const Msg::GCxGameResultRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGameResultResponse>();
    const std::int64_t role = context.session.roleId;
    // A robot entry with the role's own id doesn't count as the role's report.
    const auto mine = std::find_if(request.Roles().begin(), request.Roles().end(),
                                   [role](const auto& r) { return r.RoleId() == role && !r.IsRobot(); });
    // The size test and the search together mean that the single entry is the role's own; two
    // entries are refused even if one of them is. The end test stands before the reads through
    // `mine`, which needs a found entry.
    if (request.Roles().size() != 1 || mine == request.Roles().end() || mine->WinType() < -1 ||
        mine->WinType() > 1 || mine->KillCaused() < 0 || mine->KillSuffer() < 0)
    {
        return Reply(kGameResultResponse, std::move(answer), ResultCode::BadValue);
    }
    // The report names a match row, not a battle number, so the newest open battle stands for it:
    // with 7 and 9 both unreported, 9 is taken.
    Statement find(
        context.state.Db(),
        "SELECT battle_num FROM battle_starts WHERE role_id = ?1 AND game_model_id = ?2 AND reported = 0 "
        "ORDER BY battle_num DESC LIMIT 1");
    find.Bind(1, role).Bind(2, request.GameModelId());
    if (!find.Step())
    {
        return Reply(kGameResultResponse, std::move(answer), ResultCode::BadValue);
    }
    const std::int64_t battleNum = find.Int(0);
    // Closed before anything is paid, so the same battle can't be found again by a repeated
    // report.
    Statement done(context.state.Db(), "UPDATE battle_starts SET reported = 1 WHERE battle_num = ?1");
    done.Bind(1, battleNum).Run();

    const BattleRules& rules = context.data.Battle();
    const std::int32_t win = mine->WinType();
    auto award = std::make_unique<Msg::GCxGameAwardEvent>();
    award->SetGameModelId(request.GameModelId());
    auto& rewards = award->MutableRewards();
    // A draw earns the defeat score here, although it moves no trophies below.
    const std::int32_t points = win > 0 ? rules.victoryScore : rules.defeatScore;
    if (rules.scoreItem != 0 && points > 0)
    {
        context.state.Change(role, rules.scoreItem, points, &rewards);
    }
    // Victory gives 30, a draw 0 and defeat -10, before the limit set by the hero's own score.
    std::int32_t trophies = win > 0 ? kVictoryTrophies : win < 0 ? kDefeatTrophies : 0;
    const auto roleRow = context.state.Role(role);
    // The trophies belong to the role's current hero. Without a role row or hero, the score,
    // league and trophy currency stay as they are and the award carries no character.
    if (const auto hero = roleRow ? context.state.Hero(role, roleRow->characterId) : std::nullopt)
    {
        // A defeat takes no more than the hero has: with a score of 4, max(-10, -4) gives -4 and
        // the score ends at 0. The league, the currency and the stored result below all use this
        // limited number.
        trophies = std::max(trophies, -hero->danScore);
        Statement set(context.state.Db(), "UPDATE heroes SET dan_score = dan_score + ?2 WHERE hero_id = ?1");
        set.Bind(1, hero->heroId).Bind(2, trophies).Run();
        // The league total is kept apart from the hero's score and needs its own floor: with 2
        // trophies and a change of -4 it stops at 0.
        Statement league(context.state.Db(),
                         "UPDATE league SET trophy = MAX(0, trophy + ?2) WHERE role_id = ?1");
        league.Bind(1, role).Bind(2, trophies).Run();
        // The trophy currency moves with them (never below 0), and the award carries it to the client.
        if (const std::int32_t item = context.data.TrophyItem(); item != 0 && trophies != 0)
        {
            // The count held may differ from the hero's score, so the change is limited once more:
            // with 3 held and -4 due, 3 are taken.
            const std::int64_t held = context.state.ItemCount(role, item);
            context.state.Change(role, item, std::max<std::int64_t>(trophies, -held), &rewards);
        }
        // The hero is read again because `hero` still holds the score from before the update.
        FillHero(award->MutableCharacterInfo(), *context.state.Hero(role, hero->heroId), context.data);
    }
    // Keeps the change after the hero's limit, not the nominal -10, together with the score points
    // of this result.
    Statement keep(context.state.Db(),
                   "INSERT INTO battle_results (battle_num, role_id, win_type, kills, deaths, trophy_change, "
                   "chest_points, reported_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    keep.Bind(1, battleNum)
        .Bind(2, role)
        .Bind(3, win)
        .Bind(4, mine->KillCaused())
        .Bind(5, mine->KillSuffer())
        .Bind(6, trophies)
        .Bind(7, points)
        .Bind(8, context.nowMs)
        .Run();
    // Ownership of the award passes to the queue here, so its rewards and character have to be
    // complete by now.
    context.pushes.emplace_back(kGameAwardEvent, std::move(award));
    // Any accepted result counts for the daily missions, a defeat or draw too.
    CountDailyMissionEvent(context, kBattleEndEvent);
    // Comes last and only for an accepted report; a refused one has returned above and leaves the
    // endpoint's match running.
    EndOnBattleServer(context, battleNum);
    return Reply(kGameResultResponse, std::move(answer));
}

// A battle left early is over on the battle server too.
Answer PvpBreak(const Msg::GCxOnPvpBattleBreakRequest& /*request*/, AnswerContext& context)
{
    // The request isn't evaluated, so the role's newest battle of any match row is meant, reported
    // or not. A role without battles still gets the normal answer.
    Statement last(
        context.state.Db(),
        "SELECT battle_num FROM battle_starts WHERE role_id = ?1 ORDER BY battle_num DESC LIMIT 1");
    last.Bind(1, context.session.roleId);
    if (last.Step())
    {
        EndOnBattleServer(context, last.Int(0));
    }
    return Reply(kPvpBreakResponse, std::make_unique<Msg::GCxOnPvpBattleBreakResponse>());
}

// Merely asking can bring a chest: FillChestInfo adds the one that is due before it describes the
// list.
Answer ChestInfo(const Msg::GCxGetAllBattleChestInfoRequest& /*request*/, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetAllBattleChestInfoResponse>();
    FillChestInfo(context, answer->MutableBattleChestInfo());
    return Reply(kChestInfoResponse, std::move(answer));
}

// The first chest opens when the score covers it and the cycle allows another opening.
Answer OpenChest(const Msg::GCxOpenBattleChestRequest& /*request*/, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxOpenBattleChestResponse>();
    const BattleRules& rules = context.data.Battle();
    Msg::BattleChestInfo before;
    // Done first, so that a cycle that has run out is renewed and a due chest is in its slot
    // before the checks.
    FillChestInfo(context, before);
    std::vector<std::int32_t> chests = before.BattleChestIds();
    // Has to be read after FillChestInfo, which may have stored a new cycle or cooldown; an older
    // copy would overwrite it in WriteCycle below.
    Cycle cycle = ReadCycle(context);
    if (chests.empty() || cycle.opened >= rules.maxOpens)
    {
        return Reply(kOpenChestResponse, std::move(answer), ResultCode::LimitReached);
    }
    // Both the score paid and the loot received are collected in this one list.
    auto& rewards = answer->MutableRewardUnit();
    if (rules.scoreItem == 0 ||
        !context.state.Change(context.session.roleId, rules.scoreItem, -rules.scorePerChest, &rewards))
    {
        // The refusals from here on use a fresh message, so that nothing gathered in `rewards`
        // goes out with them.
        return Reply(kOpenChestResponse, std::make_unique<Msg::GCxOpenBattleChestResponse>(),
                     ResultCode::NotEnough);
    }
    // The chest's first loot is the one granted. A chest that the table lacks, or one without
    // loots, gives loot id 0, which GrantLoot looks up like any other id.
    const auto chest = rules.chests.find(chests.front());
    const std::int32_t loot =
        chest != rules.chests.end() && !chest->second.empty() ? chest->second.front() : 0;
    if (!GrantLoot(context, loot, rewards))
    {
        return Reply(kOpenChestResponse, std::make_unique<Msg::GCxOpenBattleChestResponse>(),
                     ResultCode::UnknownThing);
    }
    // The remaining chests move up one slot, and the next one becomes the front.
    chests.erase(chests.begin());
    WriteChests(context, chests);
    cycle.opened += 1;
    // Opening restarts the cooldown even if one was running: opened at 100,000, the next chest is
    // due at 160,000.
    cycle.nextChestMs = context.nowMs + kChestCooldownMs;
    // Stored before the next call, because FillChestInfo reads the cycle from the store. As the
    // new cooldown lies ahead, that call adds no chest and the answer shows the freed slot
    // waiting.
    WriteCycle(context, cycle);
    FillChestInfo(context, answer->MutableBattleChestInfo());
    return Reply(kOpenChestResponse, std::move(answer));
}

// A cumulative chest opens once a cycle, when the cycle's openings have reached its threshold.
Answer OpenCumulative(const Msg::GCxOpenCumulativeBattleChestRequest& request, AnswerContext& context)
{
    using Response = Msg::GCxOpenCumulativeBattleChestResponse;
    // The index is a position in two parallel lists, `cumulativeChestIds` and
    // `cumulativeThresholds`. Opening costs no score and leaves the cycle's opening count as it
    // is.
    const BattleRules& rules = context.data.Battle();
    const std::int32_t index = request.OpenIndex();
    // A negative index has to be turned away before the cast to `std::size_t` below, where it
    // would become a huge number.
    if (index < 0 || index >= static_cast<std::int32_t>(rules.cumulativeChestIds.size()))
    {
        return Reply(kOpenCumulativeResponse, std::make_unique<Response>(), ResultCode::BadValue);
    }
    Msg::BattleChestInfo before;
    // Brings the cycle up to date, so that the opening count, the opened list and the refresh time
    // used below belong to the same cycle.
    FillChestInfo(context, before);
    const auto& opened = before.OpenCumulativeChestIndexs();
    const auto at = static_cast<std::size_t>(index);
    // The size test stands before the threshold is read, as that list may be shorter than the list
    // of ids. With a threshold of 5, four openings are refused and the fifth is enough.
    if (std::find(opened.begin(), opened.end(), index) != opened.end() ||
        at >= rules.cumulativeThresholds.size() || before.OpendChestNum() < rules.cumulativeThresholds[at])
    {
        return Reply(kOpenCumulativeResponse, std::make_unique<Response>(), ResultCode::LimitReached);
    }
    auto answer = std::make_unique<Response>();
    const auto chest = rules.chests.find(rules.cumulativeChestIds[at]);
    if (chest == rules.chests.end() || chest->second.empty() ||
        !GrantLoot(context, chest->second.front(), answer->MutableRewardUnit()))
    {
        return Reply(kOpenCumulativeResponse, std::make_unique<Response>(), ResultCode::UnknownThing);
    }
    // One row per role and chest index is kept for good; opening the chest in a later cycle moves
    // the row to that cycle's refresh time, which makes CumulativeOpened find it again.
    Statement add(
        context.state.Db(),
        "INSERT INTO battle_chest_cumulative (role_id, chest_index, refresh_ms) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (role_id, chest_index) DO UPDATE SET refresh_ms = ?3");
    add.Bind(1, context.session.roleId).Bind(2, index).Bind(3, before.RefreshChestTime()).Run();
    // Filled after the insert, so the answer already lists this index as opened.
    FillChestInfo(context, answer->MutableBattleChestInfo());
    return Reply(kOpenCumulativeResponse, std::move(answer));
}

// One skip item brings the chest a free slot waits for at once, a limited number of times a cycle.
Answer RemoveCd(const Msg::GCxRemoveCDForGetNextBattleChestRequest& /*request*/, AnswerContext& context)
{
    using Response = Msg::GCxRemoveCDForGetNextBattleChestResponse;
    const BattleRules& rules = context.data.Battle();
    Msg::BattleChestInfo before;
    FillChestInfo(context, before);
    Cycle cycle = ReadCycle(context);
    const auto held = static_cast<std::int32_t>(before.BattleChestIds().size());
    // The test by which FillChestInfo adds a chest, with the time condition turned round: true
    // means that the cooldown alone holds it back. With full slots or no openings left, no item is
    // spent.
    const bool waiting = !rules.chests.empty() && held < rules.fullChests &&
                         cycle.opened + held < rules.maxOpens && context.nowMs < cycle.nextChestMs;
    if (!waiting)
    {
        return Reply(kRemoveCdResponse, std::make_unique<Response>(), ResultCode::BadValue);
    }
    // Checked before the item is taken, so a role at its limit keeps it.
    if (cycle.removedCd >= rules.removeCdLimit)
    {
        return Reply(kRemoveCdResponse, std::make_unique<Response>(), ResultCode::LimitReached);
    }
    auto answer = std::make_unique<Response>();
    // An item id of 0 means that the rules name no skip item, and is answered like a missing one.
    if (rules.removeCdItem == 0 ||
        !context.state.Change(context.session.roleId, rules.removeCdItem, -1, &answer->MutableUnit()))
    {
        return Reply(kRemoveCdResponse, std::make_unique<Response>(), ResultCode::NotEnough);
    }
    cycle.removedCd += 1;
    // Now satisfies the `>=` test in FillChestInfo, so the call below puts the chest in its slot
    // and starts the next cooldown within the same request. The cycle has to be stored before
    // that.
    cycle.nextChestMs = context.nowMs;
    WriteCycle(context, cycle);
    FillChestInfo(context, answer->MutableNewBattleChestInfo());
    return Reply(kRemoveCdResponse, std::move(answer));
}

// The match service matches the role with bots at once: the window (149), the full room (151) and its
// hand-over to the battle (144, its room token holding the battle number that the report then names),
// naming the peer's battle endpoint, which expects the role's log-in to that room. The client plays the
// battle itself; the endpoint makes the match and ends it when the result is reported.
Answer JoinBattle(const Msg::GCxJoinBattleRequest& request, AnswerContext& context)
{
    const BattleRules& rules = context.data.Battle();
    const auto room = rules.rooms.find(request.GameModelId());
    const std::int64_t roleId = context.session.roleId;
    const auto role = context.state.Role(roleId);
    const auto hero = role ? context.state.Hero(roleId, role->characterId) : std::nullopt;
    // Both are checked before StartBattle, so a refused request leaves no battle row and no
    // pushes. A hero is looked up only with a role row, so `role` may be read below once `hero` is
    // set.
    if (room == rules.rooms.end() || !hero)
    {
        return Reply(kJoinBattleRespond, std::make_unique<Msg::GCxJoinBattleRespond>(),
                     ResultCode::UnknownThing);
    }
    const std::int64_t battleNum = StartBattle(context, request.GameModelId());

    auto open = std::make_unique<Msg::BMCxMatchInfoEvent>();
    open->SetGameModelId(request.GameModelId());
    context.pushes.emplace_back(kMatchInfoEvent, std::move(open));

    auto list = std::make_unique<Msg::BMCxSyncMatchStateEvent>();
    list->SetGameModelId(request.GameModelId());
    const auto [players, teams] = room->second;
    const std::vector<std::int32_t>& botHeroes = context.data.NewRole().heroes;
    // Players shown so far by team. A missing key starts at 0, so the first of each team gets 1:
    // four players in teams 1, 2, 1, 2 get the serials 1, 1, 2, 2, and without teams they get 1 to
    // 4.
    std::map<std::int32_t, std::int32_t> serials;
    // At least one round, so the role has its own entry even if the room row gives no player
    // count.
    for (std::int32_t i = 0; i < std::max(players, 1); ++i)
    {
        // Teams alternate Blue and Red from the role, who is Blue; without teams nobody has one.
        const std::int32_t team = teams > 0 ? 1 + i % 2 : 0;
        auto& entry = list->RoleList().emplace_back();
        entry.SetTeamType(team);
        entry.SetShowSerial(++serials[team]);
        auto& fighter = entry.MutableRoleBattleInfo().MutableCharacterInfo();
        if (i == 0)
        {
            entry.SetRoleID(roleId);
            entry.SetRoleName(role->name);
            entry.SetPlayerType(0);
            fighter.SetCharacterID(hero->heroId);
            fighter.SetCharacterModeID(hero->modelId);
            fighter.SetCharacterLevelNum(hero->level);
            continue;
        }
        // Bots get -1, -2 and so on, which keeps their ids distinct within the room.
        entry.SetRoleID(-i);
        // Bots go through the new role's heroes in turn: with three heroes, bots 1 to 4 take
        // positions 0, 1, 2 and 0. An empty list falls back to the role's own model, which also
        // avoids a modulo by zero.
        const std::int32_t model =
            botHeroes.empty() ? hero->modelId : botHeroes[static_cast<std::size_t>(i - 1) % botHeroes.size()];
        entry.SetRoleName("Bot" + std::to_string(i));
        entry.SetPlayerType(1);
        entry.SetAiDifficuId(kBotDifficulty);
        fighter.SetCharacterModeID(model);
        fighter.SetCharacterLevelNum(1);
    }
    context.pushes.emplace_back(kSyncMatchStateEvent, std::move(list));

    auto handOver = std::make_unique<Msg::BMCxBattleInfoEvent>();
    handOver->SetGameModelId(request.GameModelId());
    // This string links the three sides: the client presents it, Expect announces it, and
    // EndOnBattleServer rebuilds it from the battle number.
    handOver->SetRoomToken(std::to_string(battleNum));
    handOver->SetBattleServerIP(context.peer.host);
    if (context.peer.battle != nullptr)
    {
        // The endpoint learns of the room before the hand-over is queued, so it knows the token
        // before the client does. Without an endpoint the event goes out with no port set.
        context.peer.battle->Expect({std::to_string(battleNum), roleId, request.GameModelId()});
        handOver->SetBattleServerKcpPort(context.peer.battle->Port());
    }
    context.pushes.emplace_back(kBattleInfoEvent, std::move(handOver));
    return Reply(kJoinBattleRespond, std::make_unique<Msg::GCxJoinBattleRespond>());
}

// The room is handed over at once, so a cancel always comes too late.
Answer CancelMatch(const Msg::BMCxCancelMatchRequest& /*request*/, AnswerContext& /*context*/)
{
    // Nothing is withdrawn: the battle row and the expected room stay as JoinBattle left them.
    auto answer = std::make_unique<Msg::BMCxCancelMatchRespond>();
    answer->SetCancelResult(0);
    return Reply(kCancelMatchRespond, std::move(answer));
}

// A breakthrough result is taken as it is reported: the push verifies it. The chapter's progress and
// its rewards are the breakthrough's own rules, so the push carries neither; a chapter started with a
// trial offer names the trial, whose gift the client offers after the battle.
Answer VerifyCheckPoint(const Msg::GCxVerifyResultsOfCheckPointRequest& request, AnswerContext& context)
{
    // The level count is the one value checked, and a refused report neither pushes an event nor
    // uses up the trial offer.
    if (request.PassMaxLevelNum() < 0)
    {
        return Reply(kVerifyCheckPointResponse, std::make_unique<Msg::GCxVerifyResultsOfCheckPointResponse>(),
                     ResultCode::BadValue);
    }
    auto push = std::make_unique<Msg::GCxVerifyResultsOfCheckPointEvent>();
    push->SetVerifySuccess(true);
    // Reads the trial that the chapter's start left in the session and clears it in one step, so a
    // second report without a new start names trial 0.
    push->SetHeroTrialId(std::exchange(context.session.trialOfStartedChapter, 0));
    context.pushes.emplace_back(kVerifyCheckPointEvent, std::move(push));
    // Counted as the same event as a PvP result, so both kinds of battle advance the same
    // missions.
    CountDailyMissionEvent(context, kBattleEndEvent);
    return Reply(kVerifyCheckPointResponse, std::make_unique<Msg::GCxVerifyResultsOfCheckPointResponse>());
}

// A PvE battle left early: nothing to keep.
Answer PveBreak(const Msg::GCxOnPveBattleBreakRequest& /*request*/, AnswerContext& /*context*/)
{
    return Reply(kPveBreakResponse, std::make_unique<Msg::GCxOnPveBattleBreakResponse>());
}

// A hero trial's battle gets a room of its own.
Answer TrialBegin(const Msg::GCxCharacterTrialBeginLogRequest& /*request*/, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxCharacterTrialBeginLogResponse>();
    // Role and time make the name: role 7 at 1,000 ms gets \"trial-7-1000\". Nothing is stored, so
    // no later request can look the room up here.
    answer->SetBattleRoomId("trial-" + std::to_string(context.session.roleId) + "-" +
                            std::to_string(context.nowMs));
    return Reply(kTrialBeginResponse, std::move(answer));
}

// A PvE battle's begin log is taken without an answer message.
Answer CombatBeginLog(const Msg::GCxCombatBeginLogRequest& /*request*/, AnswerContext& /*context*/)
{
    return Answer{};
}

}  // namespace

// Pays a loot by walking its table: type 1 is a leaf with items, any other type a node that leads
// to more loots. False means an unknown id, too deep a nesting or a refused item change, and it is
// passed up through all levels.
bool GrantLoot(AnswerContext& context, std::int32_t lootId, Msg::SubRewards& rewards, int depth)
{
    const BattleRules& rules = context.data.Battle();
    const auto loot = rules.loots.find(lootId);
    // The depth limit ends the walk with a refusal if loots refer to each other in a circle.
    if (loot == rules.loots.end() || depth > 8)
    {
        return false;
    }
    if (loot->second.type != 1)
    {
        // Each listed loot is paid, with no draw among them, so the same loot id gives the same
        // result each time.
        for (std::int32_t sub : loot->second.randomLootIds)
        {
            if (!GrantLoot(context, sub, rewards, depth + 1))
            {
                return false;
            }
        }
        return true;
    }
    const auto items = rules.lootItems.find(lootId);
    // A leaf without item rows counts as granted and pays nothing.
    if (items == rules.lootItems.end())
    {
        return true;
    }
    for (const auto& item : items->second)
    {
        // The upper amount is the one paid, and the weight merely switches a row on: a row with
        // weight 5 and upper amount 20 gives 20. Rows with a weight or amount of 0 are passed over
        // without failing the loot.
        if (item.weight > 0 && item.numUpper > 0 &&
            !context.state.Change(context.session.roleId, item.itemId, item.numUpper, &rewards))
        {
            return false;
        }
    }
    return true;
}

// The handlers are local to this unit and are reached through these rules alone. The request type
// of a rule has to fit both its id and its handler's parameter.
void AddBattleAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxGameStartRequest>(kGameStartRequest, true, &GameStart));
    table.Add(AnswerTable::Rule<Msg::GCxGameResultRequest>(kGameResultRequest, true, &GameResult));
    table.Add(AnswerTable::Rule<Msg::GCxOnPvpBattleBreakRequest>(kPvpBreakRequest, true, &PvpBreak));
    table.Add(AnswerTable::Rule<Msg::GCxGetAllBattleChestInfoRequest>(kChestInfoRequest, true, &ChestInfo));
    table.Add(AnswerTable::Rule<Msg::GCxOpenBattleChestRequest>(kOpenChestRequest, true, &OpenChest));
    table.Add(AnswerTable::Rule<Msg::GCxOpenCumulativeBattleChestRequest>(kOpenCumulativeRequest, true,
                                                                          &OpenCumulative));
    table.Add(
        AnswerTable::Rule<Msg::GCxRemoveCDForGetNextBattleChestRequest>(kRemoveCdRequest, true, &RemoveCd));
    table.Add(AnswerTable::Rule<Msg::GCxJoinBattleRequest>(kJoinBattleRequest, true, &JoinBattle));
    table.Add(AnswerTable::Rule<Msg::BMCxCancelMatchRequest>(kCancelMatchRequest, true, &CancelMatch));
    table.Add(AnswerTable::Rule<Msg::GCxVerifyResultsOfCheckPointRequest>(kVerifyCheckPointRequest, true,
                                                                          &VerifyCheckPoint));
    table.Add(AnswerTable::Rule<Msg::GCxOnPveBattleBreakRequest>(kPveBreakRequest, true, &PveBreak));
    table.Add(
        AnswerTable::Rule<Msg::GCxCharacterTrialBeginLogRequest>(kTrialBeginRequest, true, &TrialBegin));
    table.Add(
        AnswerTable::Rule<Msg::GCxCombatBeginLogRequest>(kCombatBeginLogRequest, true, &CombatBeginLog));
}

}  // namespace dm::tests::peers::game
