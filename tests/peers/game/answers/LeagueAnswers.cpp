/*
 * Answers which trophy rewards a role has taken, and claims of further ones. Both handlers read
 * the taken ids from trophy_rewards and count the trophy item the role holds now; the info reply
 * also draws on the best count kept in the league table. A claim handles its ids in the order
 * sent, checking, granting and recording one before it looks at the next, and the first id that
 * fails ends it with an error and an empty message.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/progression.dm.h"

#include <algorithm>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int32_t kNotReached = 3703;

std::vector<std::int32_t> Claimed(AnswerContext& context)
{
    std::vector<std::int32_t> ids;
    Statement find(context.state.Db(),
                   "SELECT reward_id FROM trophy_rewards WHERE role_id = ?1 ORDER BY reward_id");
    find.Bind(1, context.session.roleId);
    while (find.Step())
    {
        ids.push_back(static_cast<std::int32_t>(find.Int(0)));
    }
    return ids;
}

std::int64_t Trophies(AnswerContext& context)
{
    const std::int32_t item = context.data.TrophyItem();
    // Item 0 means the data names no trophy item, which reads as no trophies.
    return item != 0 ? context.state.ItemCount(context.session.roleId, item) : 0;
}

Answer Info(const Msg::GCxGetTrophyRewardInfoRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetTrophyRewardInfoResponse>();
    answer->TrophyRewardList() = Claimed(context);
    Statement league(context.state.Db(), "SELECT trophy FROM league WHERE role_id = ?1");
    league.Bind(1, context.session.roleId);
    const std::int64_t kept = league.Step() ? league.Int(0) : 0;
    // The kept best may lag behind the count held now, or be missing, so the larger is sent: kept
    // 40 and held 55 gives 55, and kept 55 with 30 held stays 55.
    answer->SetRoleHistoryMaxTrophy(static_cast<std::int32_t>(std::max(kept, Trophies(context))));
    return Reply(395, std::move(answer));
}

// Every id listed must be reached and not claimed yet, or nothing is granted.
Answer Claim(const Msg::GCxGetTrophyRewardRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 397;
    auto answer = std::make_unique<Msg::GCxGetTrophyRewardResponse>();
    const std::vector<std::int32_t> claimed = Claimed(context);
    const std::int64_t trophies = Trophies(context);
    // An empty list would pass the loop untouched and be answered as a success, so it is refused
    // here.
    if (request.RewardIds().empty())
    {
        return Reply(kAnswer, std::move(answer), ResultCode::BadValue);
    }
    for (const std::int32_t id : request.RewardIds())
    {
        const TrophyRewardRow* row = context.data.TrophyReward(id);
        if (row == nullptr)
        {
            // Ids earlier in the list may already have filled the first message with rewards, so
            // errors inside the loop send a new one.
            return Reply(kAnswer, std::make_unique<Msg::GCxGetTrophyRewardResponse>(),
                         ResultCode::UnknownThing);
        }
        if (std::find(claimed.begin(), claimed.end(), id) != claimed.end())
        {
            return Reply(kAnswer, std::make_unique<Msg::GCxGetTrophyRewardResponse>(),
                         ResultCode::LimitReached);
        }
        // Measured against the trophies held now, not the historic best that Info reports; holding
        // exactly the number asked is enough.
        if (trophies < row->trophy)
        {
            return Reply(kAnswer, std::make_unique<Msg::GCxGetTrophyRewardResponse>(), kNotReached);
        }
        for (std::size_t i = 0; i < row->itemIds.size(); ++i)
        {
            // An item without a matching amount is given once: items 7 and 8 with the single
            // amount 5 give five of 7 and one of 8.
            context.state.Change(context.session.roleId, row->itemIds[i],
                                 i < row->itemNums.size() ? row->itemNums[i] : 1, &answer->MutableRewards());
        }
        Statement keep(context.state.Db(),
                       "INSERT OR IGNORE INTO trophy_rewards (role_id, reward_id) VALUES (?1, ?2)");
        keep.Bind(1, context.session.roleId).Bind(2, id).Run();
        answer->RewardIds().push_back(id);
    }
    return Reply(kAnswer, std::move(answer));
}

}  // namespace

void AddLeagueAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxGetTrophyRewardInfoRequest>(394, true, &Info, true));
    table.Add(AnswerTable::Rule<Msg::GCxGetTrophyRewardRequest>(396, true, &Claim));
}

}  // namespace dm::tests::peers::game
