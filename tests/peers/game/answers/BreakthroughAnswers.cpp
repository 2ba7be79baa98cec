/*
 * Runs the breakthrough chapters: it starts a chapter's battle, sweeps chapters already passed and
 * pays the last reward a second time. Start checks the role's progress, takes the stamina and
 * describes the battle, leaving a matching trial offer in the session for the later result report.
 * CleanOut pays its gold and records it with RememberBattleReward in `battle_rewards`; Double
 * reads those rows, deletes them and pays them again.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <utility>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

// The two chapter models. The store keeps the furthest chapter separately for each, so progress in
// one opens nothing in the other.
constexpr std::int32_t kNormal = 1;
constexpr std::int32_t kHard = 2;
constexpr std::int32_t kGold = 85;
// Paid per level of the swept chapter: ten levels give 500.
constexpr std::int32_t kSweepGoldPerLevel = 50;
constexpr std::int32_t kNoEnoughStamina = 3000;

bool ValidType(std::int32_t type)
{
    return type == kNormal || type == kHard;
}

// A normal chapter's start offers the hero of a running trial offer whose row names that chapter, while
// the role does not own the hero; 0 when none does.
std::int32_t TrialOffered(AnswerContext& context, std::int32_t type, std::int32_t chapter)
{
    // The tutorial is left out here, so that a trial row whose chapter is 0 doesn't match it.
    if (type != kNormal || chapter == 0)
    {
        return 0;
    }
    // The first fitting offer in the store's order wins, even if several name this chapter.
    for (const auto& offer : context.state.TrialOffers(context.session.roleId, context.nowMs))
    {
        const HeroTrialRow* row = context.data.HeroTrial(offer.first);
        if (row != nullptr && row->chapter == chapter && row->heroModel > 0 &&
            !context.state.HeroOfModel(context.session.roleId, row->heroModel))
        {
            return offer.first;
        }
    }
    return 0;
}

// A chapter may be played once reached, for its stamina; the tutorial (chapter 0) always, free, in the
// normal model.
Answer Start(const Msg::GCxStartCheckPointRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 317;
    auto answer = std::make_unique<Msg::GCxStartCheckPointResponse>();
    const std::int32_t type = request.CheckPointType();
    const std::int32_t chapter = request.ChapterNum();
    // Checked first because the type selects the progress that is read below.
    if (!ValidType(type) || (chapter == 0 && type != kNormal))
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    // A level count of 0 stands for a chapter that the data doesn't have.
    if (context.data.ChapterLevels(chapter) == 0)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::UnknownThing);
    }
    const auto [furthest, level] = context.state.Chapter(context.session.roleId, type);
    // The furthest chapter itself may be played: with 5 reached, 5 starts and 6 is refused.
    if (chapter > furthest)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    // The last check that can refuse, so a refused start costs nothing. For chapter 0 the
    // condition stops before SpendStamina is called.
    if (chapter != 0 && !SpendStamina(context, context.data.Stamina().chapterCost))
    {
        return Reply(kAnswer, std::move(answer), kNoEnoughStamina);
    }
    // Runs after the payment, and before the current battle is written into the same message
    // below.
    FillCheckPoint(answer->MutableChangeInfo(), context);
    // Overwritten by each accepted start, with 0 too, so an offer from an earlier chapter doesn't
    // reach this battle's report.
    context.session.trialOfStartedChapter = TrialOffered(context, type, chapter);
    answer->SetHeroTrialId(context.session.trialOfStartedChapter);
    // The seed below lies between 1 and 1,000,000: role 7, chapter 3 and minute 100 give 217 + 21
    // + 100 = 338, plus 1 is 339.
    auto& battle = answer->MutableChangeInfo().MutableCurBattleInfo();
    // One seed per role, chapter and minute: a replay of the same start plays the same battle.
    battle.SetSeedNum(static_cast<std::int32_t>(
                          (context.session.roleId * 31 + chapter * 7 + context.nowMs / 60000) % 1000000) +
                      1);
    battle.SetCheckpointType(type);
    battle.SetBattleChapterNum(chapter);
    // An earlier chapter starts over at level 1, while the furthest one resumes where the role
    // stands: with chapter 5 and level 3 stored, chapter 5 starts at 3 and chapter 4 at 1. A
    // stored level of 0 becomes 1.
    battle.SetBattleLevelNum(chapter < furthest ? 1 : std::max(1, level));
    answer->MutableRoleBattleInfo().SetBattleRoomId("pve-" + std::to_string(context.session.roleId) + "-" +
                                                    std::to_string(chapter));
    // The role's skill series, as the tower's entry gives them: a chapter's powerup events offer from these
    // (the client keeps those the chapter allows); without them every such event offered nothing.
    answer->MutableRoleBattleInfo().SkillSeriesIds() = context.data.Campaign().skillSeries;
    // The battle is the role's current hero's.
    if (const auto role = context.state.Role(context.session.roleId))
    {
        // Without a role row or hero the battle still starts, and its character is left unset.
        if (const auto hero = context.state.Hero(role->roleId, role->characterId))
        {
            auto& fighter = answer->MutableRoleBattleInfo().MutableCharacterInfo();
            fighter.SetCharacterID(hero->heroId);
            fighter.SetCharacterModeID(hero->modelId);
            fighter.SetCharacterLevelNum(hero->level);
        }
    }
    return Reply(kAnswer, std::move(answer));
}

// Only a chapter behind the furthest one of its model can be swept, for a battle's stamina: every
// level's gold at once.
Answer CleanOut(const Msg::GCxCleanOutCheckPointRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 637;
    auto answer = std::make_unique<Msg::GCxCleanOutCheckPointResponse>();
    const std::int32_t type = request.CheckPointType();
    const std::int32_t levels = context.data.ChapterLevels(request.ChapterNum());
    if (!ValidType(type))
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    // Chapter 0 can have levels, as Start accepts it, so it needs its own test to be kept out of
    // sweeping.
    if (levels == 0 || request.ChapterNum() < 1)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::UnknownThing);
    }
    const auto progress = context.state.Chapter(context.session.roleId, type);
    // Stricter than in Start: with 5 as the furthest chapter, 4 can be swept and 5 can't.
    if (request.ChapterNum() >= progress.first)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    if (!SpendStamina(context, context.data.Stamina().chapterCost))
    {
        return Reply(kAnswer, std::move(answer), kNoEnoughStamina);
    }
    // Widened before the multiplication, so the product is computed in 64 bits.
    const std::int64_t gold = static_cast<std::int64_t>(levels) * kSweepGoldPerLevel;
    if (!context.state.Change(context.session.roleId, kGold, gold, &answer->MutableRewardUnit()))
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    // Recorded after the payment succeeded, so Double can't repeat gold that was never given.
    RememberBattleReward(context, {{kGold, gold}});
    return Reply(kAnswer, std::move(answer));
}

// 312 and 631: the last reward once more, once.
Answer Double(AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 313;
    auto answer = std::make_unique<Msg::GCxReceiveBattleAwardOfCheckPointResponse>();
    // The rows are copied out first, because they are deleted before the payment loop runs.
    std::vector<std::pair<std::int32_t, std::int64_t>> rows;
    Statement find(context.state.Db(), "SELECT item_id, count FROM battle_rewards WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    while (find.Step())
    {
        rows.emplace_back(static_cast<std::int32_t>(find.Int(0)), find.Int(1));
    }
    if (rows.empty())
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    // Deleted before paying, which makes the reward good for one repeat: the next request finds no
    // rows and is refused.
    Statement taken(context.state.Db(), "DELETE FROM battle_rewards WHERE role_id = ?1");
    taken.Bind(1, context.session.roleId).Run();
    for (const auto& [item, count] : rows)
    {
        if (!context.state.Change(context.session.roleId, item, count, &answer->MutableRewardUnit()))
        {
            return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
        }
    }
    // Filled last, so the progress sent reflects the state after the payment.
    FillCheckPoint(answer->MutableChangeInfo(), context);
    return Reply(kAnswer, std::move(answer));
}

}  // namespace

// Replaces whatever was remembered, so Double repeats the latest reward and not a sum of several.
// An empty list just clears it.
void RememberBattleReward(AnswerContext& context,
                          const std::vector<std::pair<std::int32_t, std::int64_t>>& rows)
{
    Statement clear(context.state.Db(), "DELETE FROM battle_rewards WHERE role_id = ?1");
    clear.Bind(1, context.session.roleId).Run();
    for (const auto& [item, count] : rows)
    {
        // An item listed twice is added up: 100 and 50 of the same item are kept as one row of
        // 150.
        Statement add(context.state.Db(),
                      "INSERT INTO battle_rewards (role_id, item_id, count) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (role_id, item_id) DO UPDATE SET count = count + excluded.count");
        add.Bind(1, context.session.roleId).Bind(2, item).Bind(3, count).Run();
    }
}

void AddBreakthroughAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxStartCheckPointRequest>(316, true, &Start, true));
    table.Add(AnswerTable::Rule<Msg::GCxCleanOutCheckPointRequest>(636, true, &CleanOut));
    // Double needs nothing from either request, so small lambdas drop the message and let two
    // request types share it. Both get the same answer id, 313.
    table.Add(AnswerTable::Rule<Msg::GCxReceiveBattleAwardOfCheckPointRequest>(
        312, true,
        [](const Msg::GCxReceiveBattleAwardOfCheckPointRequest&, AnswerContext& c) { return Double(c); }));
    table.Add(AnswerTable::Rule<Msg::GCxCheckPointFreeDoubleBonusRequest>(
        631, true,
        [](const Msg::GCxCheckPointFreeDoubleBonusRequest&, AnswerContext& c) { return Double(c); }));
}

}  // namespace dm::tests::peers::game
