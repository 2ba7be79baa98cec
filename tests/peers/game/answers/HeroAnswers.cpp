/*
 * Answers requests on a role's heroes: raising a level, unlocking from pieces, selecting one,
 * turning general pieces into a hero's own, and trial rewards. The handlers look up the static row
 * and the role's state, refuse what does not fit, then take costs and write the new state. The
 * reply's reward part is handed to the item changes as they run, so a handler that fails on
 * payment answers with a fresh, empty message. A trial takes two requests in order: finishing a
 * battle leaves the reward waiting, and collecting it closes the trial.
 */
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

// Constants come in pairs, a request number and the number its reply carries. The first is used
// where the handlers are registered, the second inside the handler.
constexpr std::int32_t kUpgradeRequest = 266;
constexpr std::int32_t kUpgradeRespones = 267;
constexpr std::int32_t kSelectRequest = 268;
constexpr std::int32_t kSelectRespones = 269;
constexpr std::int32_t kExchangePieceRequest = 324;
constexpr std::int32_t kExchangePieceRespond = 325;
constexpr std::int32_t kSynthesisRequest = 401;
constexpr std::int32_t kSynthesisResponse = 402;
constexpr std::int32_t kTrialRewardRequest = 620;
constexpr std::int32_t kTrialRewardResponse = 621;
constexpr std::int32_t kFinishTrialRequest = 622;
constexpr std::int32_t kFinishTrialResponse = 623;
// The item kinds of a hero's own pieces and of the pieces that stand for any hero.
constexpr std::int32_t kHeroPieceType = 2;
constexpr std::int32_t kAnyHeroPieceType = 14;
// Trial statuses: never won, won with the reward waiting, reward collected.
constexpr std::int32_t kTrialNotWon = 0;
constexpr std::int32_t kTrialWon = 1;
constexpr std::int32_t kTrialCollected = 2;

// Takes every cost of parallel id and amount lists; false (the caller rolls back) when one is short.
bool Pay(AnswerContext& context, const std::vector<std::int32_t>& ids, const std::vector<std::int32_t>& nums,
         Msg::SubRewards& rewards)
{
    // Lists of unequal length are refused before anything is taken. Callers can't tell this from a
    // shortage and report NotEnough for both.
    if (ids.size() != nums.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        // Amounts of 0 or less are skipped, since negating a negative cost would hand items out.
        // Costs go one at a time, so with the second of three short the first has already been
        // taken when false is returned.
        if (nums[i] > 0 && !context.state.Change(context.session.roleId, ids[i], -nums[i], &rewards))
        {
            return false;
        }
    }
    return true;
}

// One level up: the current level's row holds its cost; the last level has no next row.
Answer Upgrade(const Msg::GCxCharacterUpgradeRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxCharacterUpgradeRespones>();
    const auto hero = context.state.Hero(context.session.roleId, request.RoleCharacterId());
    // One null row covers both failures: the role has no such hero, or the tables have no such
    // model.
    const HeroRow* row = hero ? context.data.Hero(hero->modelId) : nullptr;
    if (row == nullptr)
    {
        return Reply(kUpgradeRespones, std::move(answer), ResultCode::UnknownThing);
    }
    const auto level = row->levels.find(hero->level);
    // Both the current and the next level need a row. With rows 1 to 10, a hero at 9 pays the cost
    // in row 9 and reaches 10; at 10 it is refused and pays nothing.
    if (level == row->levels.end() || !row->levels.contains(hero->level + 1))
    {
        return Reply(kUpgradeRespones, std::move(answer), ResultCode::LimitReached);
    }
    auto& rewards = answer->MutableRewardUnit();
    if (!Pay(context, level->second.itemIds, level->second.itemNums, rewards))
    {
        // The first message may already list costs taken before the one that fell short, so it is
        // dropped for an empty one.
        return Reply(kUpgradeRespones, std::make_unique<Msg::GCxCharacterUpgradeRespones>(),
                     ResultCode::NotEnough);
    }
    context.state.SetHeroLevel(hero->heroId, hero->level + 1);
    // The hero is fetched again after the write, so the reply is filled from the stored new level.
    FillHero(rewards.Characters().emplace_back(), *context.state.Hero(context.session.roleId, hero->heroId),
             context.data);
    return Reply(kUpgradeRespones, std::move(answer));
}

// Unlocking from pieces: the hero comes at level 1 in the reward's hero list.
Answer Synthesis(const Msg::GCxSynthesisCharacterRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxSynthesisCharacterResponse>();
    const HeroRow* row = context.data.Hero(request.TargetCharacterModelId());
    if (row == nullptr || !row->enable)
    {
        return Reply(kSynthesisResponse, std::move(answer), ResultCode::UnknownThing);
    }
    const std::int64_t roleId = context.session.roleId;
    // A role has at most one hero of a model through this path; a second is refused before any
    // pieces are taken.
    if (context.state.HeroOfModel(roleId, row->id))
    {
        return Reply(kSynthesisResponse, std::move(answer), ResultCode::BadValue);
    }
    auto& rewards = answer->MutableUnit();
    if (!Pay(context, row->synthesisItemIds, row->synthesisItemNums, rewards))
    {
        return Reply(kSynthesisResponse, std::make_unique<Msg::GCxSynthesisCharacterResponse>(),
                     ResultCode::NotEnough);
    }
    FillHero(rewards.Characters().emplace_back(), *context.state.AddHero(roleId, row->id), context.data);
    return Reply(kSynthesisResponse, std::move(answer));
}

Answer Select(const Msg::GCxSelectCharacterRequest& request, AnswerContext& context)
{
    const auto hero = context.state.Hero(context.session.roleId, request.RoleCharacterId());
    if (!hero)
    {
        return Reply(kSelectRespones, std::make_unique<Msg::GCxSelectCharacterRespones>(),
                     ResultCode::UnknownThing);
    }
    // The lookup above takes the session's role id as well as the hero id, so an id it doesn't
    // find for this role is never stored as the selection.
    context.state.SetCharacterId(context.session.roleId, hero->heroId);
    return Reply(kSelectRespones, std::make_unique<Msg::GCxSelectCharacterRespones>());
}

// Pieces that stand for any hero become one hero's own pieces, one for one.
Answer ExchangePiece(const Msg::GCxExchangeCharacterPieceRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxExchangeCharacterPieceRespond>();
    const ItemRow* target = context.data.Item(request.TargetPieceItemId());
    const std::int32_t anyPiece = context.data.FirstItemOfType(kAnyHeroPieceType);
    const std::int32_t count = request.ExchangeItemNum();
    // The target has to be a hero's own piece; otherwise general pieces could be turned into an
    // item of another kind. An anyPiece of 0 means the data has no general piece to pay with.
    if (target == nullptr || target->type != kHeroPieceType || anyPiece == 0)
    {
        return Reply(kExchangePieceRespond, std::move(answer), ResultCode::UnknownThing);
    }
    // This must come before the changes below, which use the count with both signs: a count of -5
    // would add 5 general pieces and take 5 of the target.
    if (count < 1)
    {
        return Reply(kExchangePieceRespond, std::move(answer), ResultCode::BadValue);
    }
    auto& rewards = answer->MutableUnit();
    if (!context.state.Change(context.session.roleId, anyPiece, -count, &rewards))
    {
        return Reply(kExchangePieceRespond, std::make_unique<Msg::GCxExchangeCharacterPieceRespond>(),
                     ResultCode::NotEnough);
    }
    // The hero's pieces are added after the payment went through, and both changes end up in the
    // same reward part.
    context.state.Change(context.session.roleId, target->id, count, &rewards);
    return Reply(kExchangePieceRespond, std::move(answer));
}

void FillStatus(Msg::SubCharacterTrialAwardStatusInfo& info, std::int32_t modelId, std::int32_t status)
{
    info.SetCharacterModelId(modelId);
    info.SetAwardStatus(status);
}

// A trial battle ended: the first one won with a reward due leaves the reward waiting. The battle's
// result is the client's word; the peer takes it as the real server would check it elsewhere.
Answer FinishTrial(const Msg::GCxRoleFinishCharacterTrialRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxRoleFinishCharacterTrialResponse>();
    const HeroRow* row = context.data.Hero(request.CharacterModelId());
    if (row == nullptr || !row->openTrial)
    {
        return Reply(kFinishTrialResponse, std::move(answer), ResultCode::UnknownThing);
    }
    const std::int64_t roleId = context.session.roleId;
    std::int32_t status = context.state.TrialStatus(roleId, row->id);
    // The status moves from not won to won and nowhere else here. A win after collection leaves it
    // at 2, so the reward can't fall due again; the reply still succeeds and carries the unchanged
    // status.
    if (request.HasReward() && status == kTrialNotWon)
    {
        status = kTrialWon;
        context.state.SetTrialStatus(roleId, row->id, status);
    }
    FillStatus(answer->MutableNewCharacterTrialAwardStatus(), row->id, status);
    return Reply(kFinishTrialResponse, std::move(answer));
}

Answer TrialReward(const Msg::GCxReceiveCharacterTrialRewardRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxReceiveCharacterTrialRewardResponse>();
    const HeroRow* row = context.data.Hero(request.CharacterModelId());
    if (row == nullptr || !row->openTrial)
    {
        return Reply(kTrialRewardResponse, std::move(answer), ResultCode::UnknownThing);
    }
    const std::int64_t roleId = context.session.roleId;
    // Just one status passes. A trial never won and one already collected get the same BadValue.
    if (context.state.TrialStatus(roleId, row->id) != kTrialWon)
    {
        return Reply(kTrialRewardResponse, std::move(answer), ResultCode::BadValue);
    }
    // A row with no award item, or an amount of 0, skips the grant and still moves on to
    // collected. The change runs when both tests before it hold, and its failure is what enters
    // this branch.
    if (row->trialAwardItemId != 0 && row->trialAwardItemNum > 0 &&
        !context.state.Change(roleId, row->trialAwardItemId, row->trialAwardItemNum,
                              &answer->MutableRewardUnit()))
    {
        return Reply(kTrialRewardResponse, std::make_unique<Msg::GCxReceiveCharacterTrialRewardResponse>(),
                     ResultCode::UnknownThing);
    }
    // Written after the grant, so a grant that fails returns above with the reward still waiting.
    context.state.SetTrialStatus(roleId, row->id, kTrialCollected);
    FillStatus(answer->MutableNewCharacterTrialAwardStatus(), row->id, kTrialCollected);
    return Reply(kTrialRewardResponse, std::move(answer));
}

}  // namespace

void FillHero(Msg::SubCharacterInfo& info, const HeroState& hero, const GameData& data)
{
    info.SetID(hero.heroId);
    info.SetModelID(hero.modelId);
    info.SetDanScore(hero.danScore);
    // The client knows levels by their row; a level the tables lack is sent as none.
    std::int32_t levelId = 0;
    // Either lookup may miss, the model or its level, and both leave the level id at 0.
    if (const HeroRow* row = data.Hero(hero.modelId))
    {
        if (const auto level = row->levels.find(hero.level); level != row->levels.end())
        {
            levelId = level->second.id;
        }
    }
    info.SetLevelId(levelId);
}

void AddHeroAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxCharacterUpgradeRequest>(kUpgradeRequest, true, &Upgrade));
    table.Add(AnswerTable::Rule<Msg::GCxSelectCharacterRequest>(kSelectRequest, true, &Select));
    table.Add(AnswerTable::Rule<Msg::GCxExchangeCharacterPieceRequest>(kExchangePieceRequest, true,
                                                                       &ExchangePiece));
    table.Add(AnswerTable::Rule<Msg::GCxSynthesisCharacterRequest>(kSynthesisRequest, true, &Synthesis));
    table.Add(AnswerTable::Rule<Msg::GCxReceiveCharacterTrialRewardRequest>(kTrialRewardRequest, true,
                                                                            &TrialReward));
    table.Add(
        AnswerTable::Rule<Msg::GCxRoleFinishCharacterTrialRequest>(kFinishTrialRequest, true, &FinishTrial));
}

}  // namespace dm::tests::peers::game
