/*
 * Keeps one rule per request id in an ordered map and builds the standard table by letting each
 * feature's function add its rules in turn. Where two features add the same id, the later call
 * wins.
 */
#include "tests/peers/game/AnswerTable.h"

#include "tests/peers/game/answers/Answers.h"

namespace dm::tests::peers::game
{

void AnswerTable::Add(AnswerRule rule)
{
    // Copied out first, because the rule is moved from in the next call.
    const std::int32_t id = rule.requestId;
    rules_.insert_or_assign(id, std::move(rule));
}

const AnswerRule* AnswerTable::Find(std::int32_t requestId) const
{
    const auto found = rules_.find(requestId);
    // Points into the map, so it must not outlive the table.
    return found == rules_.end() ? nullptr : &found->second;
}

std::vector<std::int32_t> AnswerTable::Ids() const
{
    std::vector<std::int32_t> ids;
    for (const auto& [id, rule] : rules_)
    {
        ids.push_back(id);
    }
    return ids;
}

AnswerTable StandardAnswers()
{
    // One line per answer file; a feature's answers join here when the feature is built.
    AnswerTable table;
    AddSessionAnswers(table);
    AddOperatorAnswers(table);
    AddShopAnswers(table);
    AddAccountAnswers(table);
    AddStartupAnswers(table);
    AddHeroAnswers(table);
    AddPartAnswers(table);
    AddBattleAnswers(table);
    AddGuideAnswers(table);
    AddActivityAnswers(table);
    AddCampaignAnswers(table);
    AddBreakthroughAnswers(table);
    AddLottoAnswers(table);
    AddLeagueAnswers(table);
    AddFundAnswers(table);
    return table;
}

}  // namespace dm::tests::peers::game
