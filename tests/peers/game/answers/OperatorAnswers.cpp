/*
 * Answers four operator orders: add an item, add a list of items, move a role's checkpoint and
 * reset its challenge chapters. AddOperatorAnswers ties each request id to its handler, which
 * checks for permission, changes context.state for the role of the session and builds the reply.
 * The first three report their outcome in the response body, so they call Reply without a code and
 * set rollback themselves on failure. ResetChallenge passes its refusal to Reply as a code
 * instead.
 */
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/operator.dm.h"

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

// Each response id is its request id plus one.
constexpr std::int32_t kAddItemRequest = 253;
constexpr std::int32_t kAddItemRespond = 254;
constexpr std::int32_t kAddItemListRequest = 423;
constexpr std::int32_t kAddItemListResponse = 424;
constexpr std::int32_t kChangeCheckPointRequest = 425;
constexpr std::int32_t kChangeCheckPointResponse = 426;
constexpr std::int32_t kChallengeResetRequest = 462;
constexpr std::int32_t kChallengeResetResponse = 463;
constexpr std::int32_t kLevelsPerChapter = 10;
constexpr std::int32_t kFullStars = 3;

// An order is carried out only where the peer takes them, and only for the role logged in on the
// connection: the client's console is no proof of operator rights.
std::int32_t Refusal(std::int64_t roleId, const AnswerContext& context)
{
    // Permission is looked at before the role, so a peer that takes no orders answers NotPermitted
    // whatever role the request names.
    if (!context.peer.operatorOrders)
    {
        return ResultCode::NotPermitted;
    }
    return roleId == context.session.roleId ? ResultCode::Ok : ResultCode::BadValue;
}

// Adds (or, negative, takes) one item; the body's result says how it went.
Answer AddItem(const Msg::GMxOrderAddItemRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GMxOrderAddItemRespond>();
    std::int32_t result = Refusal(request.RoleId(), context);
    // Each check runs only while the result is still Ok, so the first failure is the one reported
    // and Change is reached only with a known item and a nonzero count.
    if (result == ResultCode::Ok && context.data.Item(request.ItemId()) == nullptr)
    {
        result = ResultCode::UnknownThing;
    }
    if (result == ResultCode::Ok && request.Num() == 0)
    {
        result = ResultCode::BadValue;
    }
    if (result == ResultCode::Ok &&
        !context.state.Change(context.session.roleId, request.ItemId(), request.Num()))
    {
        result = ResultCode::NotEnough;
        // The shortfall as a positive number: with 3 held and -5 asked, -(3 + -5) gives 2 missing.
        answer->SetInsufficientNumber(
            -(context.state.ItemCount(context.session.roleId, request.ItemId()) + request.Num()));
    }
    answer->SetResultType(result);
    Answer reply = Reply(kAddItemRespond, std::move(answer));
    reply.rollback = result != ResultCode::Ok;
    return reply;
}

// Every entry or none.
Answer AddItemList(const Msg::GMxOrderAddItemListRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GMxOrderAddItemListResponse>();
    bool ok = Refusal(request.RoleId(), context) == ResultCode::Ok && !request.AddItems().empty();
    for (const auto& entry : request.AddItems())
    {
        // Once ok is false the short circuit keeps later entries from being applied; the rollback
        // below covers those already added. Unlike AddItem, a list may not take items, so zero and
        // negative counts fail.
        ok = ok && entry.Num() > 0 &&
             context.state.Change(context.session.roleId, entry.ItemId(), entry.Num());
    }
    // The console reads 1 as "the list was not added".
    answer->SetResultType(ok ? 0 : 1);
    Answer reply = Reply(kAddItemListResponse, std::move(answer));
    reply.rollback = !ok;
    return reply;
}

Answer ChangeCheckPoint(const Msg::GMxOrderChangeRoleCheckPointRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GMxOrderChangeRoleCheckPointResponse>();
    std::int32_t result = Refusal(request.RoleId(), context);
    // Both upper bounds are inclusive and 0 is accepted for chapter and level. An unknown target
    // turns into BadValue only if Refusal found nothing, so NotPermitted is not hidden by a bad
    // chapter.
    const bool known = (request.ChapterType() == 1 || request.ChapterType() == 2) &&
                       request.TargetMaxChapterNum() >= 0 &&
                       request.TargetMaxChapterNum() <= context.data.ChapterCount() &&
                       request.TargetMaxLevelNum() >= 0 && request.TargetMaxLevelNum() <= kLevelsPerChapter;
    if (result == ResultCode::Ok && !known)
    {
        result = ResultCode::BadValue;
    }
    if (result == ResultCode::Ok)
    {
        context.state.SetChapter(context.session.roleId, request.ChapterType(), request.TargetMaxChapterNum(),
                                 request.TargetMaxLevelNum());
    }
    answer->SetResultType(result);
    Answer reply = Reply(kChangeCheckPointResponse, std::move(answer));
    reply.rollback = result != ResultCode::Ok;
    return reply;
}

// Chapters below the level are passed with every star, the rest start again.
Answer ResetChallenge(const Msg::GCxChallengeGMResetRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxChallengeGMResetResponse>();
    // The request's role is not compared here as Refusal does; the reset works on the session's
    // role.
    const std::int32_t refused = context.peer.operatorOrders ? ResultCode::Ok : ResultCode::NotPermitted;
    if (refused != ResultCode::Ok)
    {
        return Reply(kChallengeResetResponse, std::move(answer), refused);
    }
    for (const std::int32_t chapter : context.data.ChallengeChapters())
    {
        // The comparison is strict: with a reset level of 3, chapter 2 gets 3 stars and chapter 3
        // itself gets 0.
        const std::int32_t stars = chapter < request.ResetLevelId() ? kFullStars : 0;
        context.state.SetChallengeStars(context.session.roleId, chapter, stars);
        auto& info = answer->CapterInfos().emplace_back();
        info.SetCapterId(chapter);
        info.SetStars(stars);
    }
    return Reply(kChallengeResetResponse, std::move(answer));
}

}  // namespace

void AddOperatorAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GMxOrderAddItemRequest>(kAddItemRequest, true, &AddItem));
    table.Add(AnswerTable::Rule<Msg::GMxOrderAddItemListRequest>(kAddItemListRequest, true, &AddItemList));
    table.Add(AnswerTable::Rule<Msg::GMxOrderChangeRoleCheckPointRequest>(kChangeCheckPointRequest, true,
                                                                          &ChangeCheckPoint));
    table.Add(
        AnswerTable::Rule<Msg::GCxChallengeGMResetRequest>(kChallengeResetRequest, true, &ResetChallenge));
}

}  // namespace dm::tests::peers::game
