/*
 * Answers the client's fund queries and reward claims from the static fund table and two per-role
 * tables, fund_stages for stages bought and fund_claims for rewards taken. A query walks the fund
 * rows, keeps those whose condition holds now and sends each with its claim status. A claim runs
 * the same condition check, then the purchase and already-taken checks, before it grants items and
 * stores the new status. GrantFundStage writes the purchase that later claims read back, and
 * queues a push so the client learns of it.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/commerce.dm.h"

#include <algorithm>
#include <set>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int32_t kGrowthFund = 1;
constexpr std::int32_t kNormalChapters = 1;
constexpr std::int32_t kFundNotMet = 4300;
constexpr std::int32_t kFundNotBought = 4301;
constexpr std::int32_t kFundClaimed = 4302;
// The condition kinds the peer judges: a level passed (chapter, level), a chapter passed, trophies.
constexpr std::int32_t kLevelPassed = 1;
constexpr std::int32_t kLeagueTrophy = 4;
constexpr std::int32_t kChapterPassed = 5;

// Every stage of a type is open to every role; a row counts once its condition holds.
bool Reached(AnswerContext& context, const FundRow& row)
{
    // The list is a condition id followed by its arguments, and the cases below index at least one
    // argument, so a shorter row counts as not reached.
    if (row.condition.size() < 2)
    {
        return false;
    }
    const std::int32_t kind = context.data.ConditionKind(row.condition[0]);
    const auto [chapter, level] = context.state.Chapter(context.session.roleId, kNormalChapters);
    switch (kind)
    {
        case kLevelPassed:
            // Both comparisons are strict, so the role's position is taken as the level not yet
            // passed. For chapter 3 level 5, a role at (3, 5) fails while (3, 6) and (4, 1) hold.
            // This kind reads a third entry, hence its own size check.
            return row.condition.size() >= 3 &&
                   (chapter > row.condition[1] || (chapter == row.condition[1] && level > row.condition[2]));
        case kChapterPassed:
            return chapter > row.condition[1];
        case kLeagueTrophy:
        {
            const std::int32_t item = context.data.TrophyItem();
            // Item 0 means the data names no trophy item; then no trophy row is reached, whatever
            // number it asks for.
            return item != 0 && context.state.ItemCount(context.session.roleId, item) >= row.condition[1];
        }
        default:
            return false;
    }
}

std::vector<std::int32_t> BoughtStages(AnswerContext& context, std::int32_t type)
{
    Statement find(context.state.Db(),
                   "SELECT stage FROM fund_stages WHERE role_id = ?1 AND type = ?2 ORDER BY stage");
    find.Bind(1, context.session.roleId).Bind(2, type);
    std::vector<std::int32_t> stages;
    while (find.Step())
    {
        stages.push_back(static_cast<std::int32_t>(find.Int(0)));
    }
    return stages;
}

std::int32_t Claimed(AnswerContext& context, std::int32_t fundId)
{
    Statement find(context.state.Db(), "SELECT status FROM fund_claims WHERE role_id = ?1 AND fund_id = ?2");
    find.Bind(1, context.session.roleId).Bind(2, fundId);
    // No stored row reads as 0, nothing taken yet. Otherwise the value is a bit mask: 1 for the
    // common reward, 2 for the advanced one.
    return find.Step() ? static_cast<std::int32_t>(find.Int(0)) : 0;
}

std::vector<std::int32_t> Stages(const GameData& data, std::int32_t type)
{
    // Several rows may share a stage; the set drops the repeats and leaves the stages in ascending
    // order.
    std::set<std::int32_t> stages;
    for (const FundRow& row : data.Funds())
    {
        if (row.type == type)
        {
            stages.insert(row.stage);
        }
    }
    return {stages.begin(), stages.end()};
}

void FillFund(Msg::SubRoleFundInfo& info, AnswerContext& context, std::int32_t type)
{
    info.SetType(type);
    info.CanShowIds() = Stages(context.data, type);
    info.BuyStageIds() = BoughtStages(context, type);
    for (const FundRow& row : context.data.Funds())
    {
        // Rows not reached are left out altogether, so a status of 0 in the list means reached and
        // still unclaimed.
        if (row.type == type && Reached(context, row))
        {
            auto& status = info.InfoList().emplace_back();
            status.SetFundId(row.id);
            status.SetRewardStatus(Claimed(context, row.id));
        }
    }
}

// Type 0 asks for every type the table holds.
Answer AllFunds(const Msg::GCxGetAllFundInfoRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetAllFundInfoResponse>();
    answer->SetType(request.Type());
    // Types are gathered first so that a type with many rows still gives one entry. A type the
    // table lacks gives an empty list, not an error.
    std::set<std::int32_t> types;
    for (const FundRow& row : context.data.Funds())
    {
        if (request.Type() == 0 || row.type == request.Type())
        {
            types.insert(row.type);
        }
    }
    for (const std::int32_t type : types)
    {
        FillFund(answer->SubRoleFundInfoList().emplace_back(), context, type);
    }
    return Reply(429, std::move(answer));
}

// Each reward of a row once: the common one when its condition holds, the advanced one besides only in a
// bought stage.
Answer ClaimFund(const Msg::GCxGetFundRewardRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetFundRewardResponse>();
    answer->SetType(request.Type());
    const FundRow* row = context.data.Fund(request.FundId());
    if (row == nullptr || row->type != request.Type())
    {
        return Reply(431, std::move(answer), ResultCode::UnknownThing);
    }
    // This check stands before the purchase check, so a bought stage does not excuse the advanced
    // reward from the row's condition.
    if (!Reached(context, *row))
    {
        return Reply(431, std::move(answer), kFundNotMet);
    }
    if (request.IsAdvance())
    {
        const auto bought = BoughtStages(context, row->type);
        if (std::find(bought.begin(), bought.end(), row->stage) == bought.end())
        {
            return Reply(431, std::move(answer), kFundNotBought);
        }
    }
    // With status 1 stored, an advanced claim tests 1 & 2 = 0 and goes through, then stores 1 | 2
    // = 3, after which both kinds of claim are refused.
    const std::int32_t bit = request.IsAdvance() ? 2 : 1;
    const std::int32_t status = Claimed(context, row->id);
    if ((status & bit) != 0)
    {
        return Reply(431, std::move(answer), kFundClaimed);
    }
    for (const auto& [item, count] : request.IsAdvance() ? row->advanced : row->common)
    {
        if (!context.state.Change(context.session.roleId, item, count, &answer->MutableRewards()))
        {
            return Reply(431, std::move(answer), ResultCode::UnknownThing);
        }
    }
    // The update overwrites the whole mask, so the value bound must include the bits read above.
    // It is written after the item loop, so a failed grant records no claim.
    Statement save(context.state.Db(),
                   "INSERT INTO fund_claims (role_id, fund_id, status) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (role_id, fund_id) DO UPDATE SET status = ?3");
    save.Bind(1, context.session.roleId).Bind(2, row->id).Bind(3, status | bit).Run();
    answer->MutableStatusInfo().SetFundId(row->id);
    answer->MutableStatusInfo().SetRewardStatus(status | bit);
    return Reply(431, std::move(answer));
}

}  // namespace

void GrantFundStage(AnswerContext& context, std::int32_t stage)
{
    // Granting a stage the role already has changes nothing in the table, yet the push below still
    // goes out with the current lists.
    Statement keep(context.state.Db(),
                   "INSERT OR IGNORE INTO fund_stages (role_id, type, stage) VALUES (?1, ?2, ?3)");
    keep.Bind(1, context.session.roleId).Bind(2, kGrowthFund).Bind(3, stage).Run();
    auto change = std::make_unique<Msg::GCxSyncFundChangeEvent>();
    change->SetType(kGrowthFund);
    change->CanShowIds() = Stages(context.data, kGrowthFund);
    change->BuyStageIds() = BoughtStages(context, kGrowthFund);
    context.pushes.emplace_back(432, std::move(change));
}

void AddFundAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxGetAllFundInfoRequest>(428, true, &AllFunds, true));
    table.Add(AnswerTable::Rule<Msg::GCxGetFundRewardRequest>(430, true, &ClaimFund));
}

}  // namespace dm::tests::peers::game
