/*
 * Answers the reads a client makes while starting up, and grants level rewards. Features that hold
 * nothing get a blank response through Empty, while hero trials, checkpoints and challenge
 * chapters are filled from the game data and the role's state. FillCheckPoint builds the progress
 * record for both CheckPoints and LevelReward, so a reward's answer shows the same picture as a
 * fresh read. AddStartupAnswers puts the rules into the table.
 */
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

// Normal and hard progress are stored apart under these two values. They are also the only
// checkpoint types LevelReward accepts.
constexpr std::int32_t kNormalChapters = 1;
constexpr std::int32_t kHardChapters = 2;
constexpr std::int64_t kDayMs = 86'400'000;

// A start-up read whose feature keeps nothing here yet: the answer's class with no fields set.
template <class Request, class Response>
AnswerRule Empty(std::int32_t requestId, std::int32_t answerId)
{
    // The answer id is captured by value because the handler runs long after Empty has returned.
    return AnswerTable::Rule<Request>(
        requestId, true,
        [answerId](const Request&, AnswerContext&) { return Reply(answerId, std::make_unique<Response>()); },
        true);
}

// The hero-trial offers the seed names, each ending its row's days (at least one) from now.
Answer HeroTrialOffers(const Msg::GCxGetAllRoleHeroTrialRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetAllRoleHeroTrialResponse>();
    for (const std::int32_t offer : context.data.NewRole().heroTrialOffers)
    {
        // Offers keep the order of the seed. An id without a row in the trial table adds nothing
        // to the answer.
        for (const HeroTrialRow& row : context.data.HeroTrials())
        {
            if (row.id != offer)
            {
                continue;
            }
            auto& entry = answer->SubRoleHeroTrialList().emplace_back();
            entry.SetHeroTrialId(row.id);
            // A row of 0 days still lasts one day, and 7 days add 604,800,000 ms. The sum is done
            // in 64 bits, as 25 days in milliseconds already pass the 32-bit range.
            entry.SetFinishTimeStamp(context.nowMs + std::max<std::int64_t>(1, row.durationDays) * kDayMs);
            entry.SetCommodityId(row.commodityId);
        }
    }
    return Reply(480, std::move(answer));
}

Answer CheckPoints(const Msg::GCxGettCheckPointRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGettCheckPointResponse>();
    FillCheckPoint(answer->MutableCheckPointInfo(), context);
    return Reply(311, std::move(answer));
}

// A level reward is earned once a higher level of its chapter, or a later chapter, has been reached,
// and is granted once.
Answer LevelReward(const Msg::GCxReceiveCompletionAwardOfCheckPointRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 315;
    auto answer = std::make_unique<Msg::GCxReceiveCompletionAwardOfCheckPointResponse>();
    const std::int32_t type = request.CheckpointType();
    // Checked first, because type then selects the reward lists as well as the progress that is
    // compared.
    if (type != kNormalChapters && type != kHardChapters)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    const CampaignLevelRow* level = context.data.CampaignLevel(request.LevelId());
    // One branch is a temporary, so the whole expression yields a new vector, whose life the const
    // reference extends to the end of the function. The test for null has to come before hardIds
    // or normalIds is touched.
    const auto& ids = level == nullptr ? std::vector<std::int32_t>{}
                                       : (type == kHardChapters ? level->hardIds : level->normalIds);
    if (level == nullptr || ids.empty())
    {
        return Reply(kAnswer, std::move(answer), ResultCode::UnknownThing);
    }
    const auto [chapter, reached] = context.state.Chapter(context.session.roleId, type);
    // With chapter 2 and level 4 reached, position 2 of chapter 2 is earned, since 3 < 4, but
    // position 3 is not, since 4 < 4 fails. Any level of chapter 1 is earned. A role put on 1-1 by
    // skipping the guide has earned nothing yet.
    const bool earned =
        level->chapterNum < chapter || (level->chapterNum == chapter && level->position + 1 < reached);
    if (!earned)
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    // Records the reward and tests for a repeat in one step, ahead of the giving, so a second
    // request stops here.
    if (!context.state.AddLevelReward(context.session.roleId, type, level->id))
    {
        return Reply(kAnswer, std::move(answer), ResultCode::LimitReached);
    }
    const auto& nums = type == kHardChapters ? level->hardNums : level->normalNums;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        // An id without a matching number is given once: three ids with the numbers 5 and 10 yield
        // 5, 10 and 1.
        context.state.Change(context.session.roleId, ids[i], i < nums.size() ? nums[i] : 1,
                             &answer->MutableRewardUnit());
    }
    // Filled after the reward is recorded, so the list of received awards already holds this
    // level.
    FillCheckPoint(answer->MutableChangeInfo(), context);
    return Reply(kAnswer, std::move(answer));
}

Answer Challenge(const Msg::GCxChallengeCapterRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxChallengeCapterResponse>();
    for (const std::int32_t chapter : context.data.ChallengeChapters())
    {
        const std::int32_t stars = context.state.ChallengeStars(context.session.roleId, chapter);
        // Chapters without stars are left out, so a new role gets an empty list.
        if (stars > 0)
        {
            auto& info = answer->CapterInfos().emplace_back();
            info.SetCapterId(chapter);
            info.SetStars(stars);
        }
    }
    return Reply(436, std::move(answer));
}

}  // namespace

// The checkpoint record of a role's progress and collected level rewards in both models.
void FillCheckPoint(Msg::SubRoleCheckPointInfo& info, AnswerContext& context)
{
    // Outside the unnamed namespace, so that other files can call it as well. It reads the role
    // from the session, which must be logged in.
    const auto [chapter, level] = context.state.Chapter(context.session.roleId, kNormalChapters);
    const auto [hardChapter, hardLevel] = context.state.Chapter(context.session.roleId, kHardChapters);
    info.SetMaxChapterNum(chapter);
    info.SetMaxLevelNum(level);
    info.SetMaxHardChapterNum(hardChapter);
    info.SetMaxHardLevelNum(hardLevel);
    // Assigned, not appended: a record that is filled again holds each list once.
    info.ReceivedAwardIds() = context.state.LevelRewards(context.session.roleId, kNormalChapters);
    info.ReceivedHardAwardIds() = context.state.LevelRewards(context.session.roleId, kHardChapters);
}

void AddStartupAnswers(AnswerTable& table)
{
    // The log-in's chain, in its order; the role (167), head icons (355), stamina (327), gold (457), shops
    // (379), daily missions (369) and notice reads (482) are answered with their features.
    table.Add(Empty<Msg::GCxGetRolePartRequest, Msg::GCxGetRolePartResponse>(255, 256));
    table.Add(Empty<Msg::GCxGetRoleTreasureRequest, Msg::GCxGetRoleTreasureResponse>(272, 273));
    // The request id comes first, then the answer id. Here and in the draw lotto rule below, the
    // answer has the lower number.
    table.Add(Empty<Msg::GCxGetRoleTreasurePlanRequest, Msg::GCxGetRoleTreasurePlanReponse>(279, 278));
    table.Add(Empty<Msg::GCxGetRoleDrawLottoRequest, Msg::GCxGetRoleDrawLottoReponse>(285, 284));
    table.Add(Empty<Msg::GCxGetRoleAllAdventureRequest, Msg::GCxGetRoleAllAdventureResponse>(295, 296));
    table.Add(Empty<Msg::GCxGetAllBattleChestInfoRequest, Msg::GCxGetAllBattleChestInfoResponse>(335, 336));
    table.Add(AnswerTable::Rule<Msg::GCxGetAllRoleHeroTrialRequest>(479, true, &HeroTrialOffers, true));
    table.Add(Empty<Msg::GCxAllRoleActivityRequest, Msg::GCxAllRoleActivityResponse>(350, 351));
    table.Add(Empty<Msg::GCxGetGrowMissionListRequest, Msg::GCxGetGrowMissionListResponse>(363, 364));
    table.Add(AnswerTable::Rule<Msg::GCxGettCheckPointRequest>(310, true, &CheckPoints, true));
    // The only rule here that changes player state, and the only one without the trailing true.
    table.Add(AnswerTable::Rule<Msg::GCxReceiveCompletionAwardOfCheckPointRequest>(314, true, &LevelReward));
    table.Add(Empty<Msg::GCxGetTrophyRewardInfoRequest, Msg::GCxGetTrophyRewardInfoResponse>(394, 395));
    table.Add(AnswerTable::Rule<Msg::GCxChallengeCapterRequest>(435, true, &Challenge, true));
    table.Add(Empty<Msg::GCxTreasureZoneInfoRequest, Msg::GCxTreasureZoneInfoResponse>(470, 471));
}

}  // namespace dm::tests::peers::game
