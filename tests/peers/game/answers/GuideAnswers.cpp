/*
 * Records which guide steps a role has finished and works out from that where it stands in each
 * guide group. Just the step ids are stored; progress is derived again on each read, so nothing
 * else has to be kept in step with the table. A step report therefore inserts its id first and
 * reads progress after, or its reply would still name the step just finished.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <set>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int32_t kGuideRequest = 399;
constexpr std::int32_t kGuideResponse = 400;

std::set<std::int32_t> Finished(sqlite3* db, std::int64_t roleId)
{
    std::set<std::int32_t> done;
    Statement read(db, "SELECT guide_id FROM guide_steps WHERE role_id = ?1");
    read.Bind(1, roleId);
    while (read.Step())
    {
        done.insert(static_cast<std::int32_t>(read.Int(0)));
    }
    return done;
}

// A finished or skipped step; the reply names what is in progress now.
Answer StepDone(const Msg::GCxNoviceGuideRequest& request, AnswerContext& context)
{
    bool known = false;
    for (const auto& entry : context.data.GuideGroups())
    {
        for (std::int32_t id : entry.second)
        {
            known = known || id == request.GuideId();
        }
    }
    // An id found in no group is refused before the insert, so it never reaches the table through
    // here.
    if (!known)
    {
        return Reply(kGuideResponse, std::make_unique<Msg::GCxNoviceGuideResponse>(), ResultCode::BadValue);
    }
    Statement add(context.state.Db(),
                  "INSERT OR IGNORE INTO guide_steps (role_id, guide_id) VALUES (?1, ?2)");
    add.Bind(1, context.session.roleId).Bind(2, request.GuideId()).Run();
    const GuideProgress progress =
        ReadGuideProgress(context.state.Db(), context.session.roleId, context.data);
    auto answer = std::make_unique<Msg::GCxNoviceGuideResponse>();
    answer->NextGuideIds() = progress.inProgress;
    answer->CompleteGroupIds() = progress.completeGroups;
    return Reply(kGuideResponse, std::move(answer));
}

}  // namespace

GuideProgress ReadGuideProgress(sqlite3* db, std::int64_t roleId, const GameData& data)
{
    const std::set<std::int32_t> done = Finished(db, roleId);
    GuideProgress progress;
    for (const auto& [group, steps] : data.GuideGroups())
    {
        // The first unfinished step in the group's own order is the current one: of steps 1, 2, 3
        // with 1 and 3 done, it is 2. A group without steps counts as complete.
        const auto next =
            std::find_if(steps.begin(), steps.end(), [&done](std::int32_t id) { return !done.contains(id); });
        if (next == steps.end())
        {
            progress.completeGroups.push_back(group);
        }
        else
        {
            progress.inProgress.push_back(*next);
        }
    }
    // Without this test for groups, a data set that has none would report the guide as complete.
    progress.complete = !data.GuideGroups().empty() && progress.inProgress.empty();
    return progress;
}

void AddGuideAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxNoviceGuideRequest>(kGuideRequest, true, &StepDone));
}

}  // namespace dm::tests::peers::game
