/*
 * Fills a PvP room on the client with the local player and then bots, and asks the server to start
 * the game once the places are taken. StartMatching picks the table rows; one delayed step adds
 * the player, the next a first batch of bots, and the second tick adds the rest singly. AddMatcher
 * keeps the counters and passes each member to the matching system and the battle entry. canAddBot
 * opens when the player is in and closes at the hand-over, so the start request goes out once per
 * room. The delayed steps share one timer handle, step_.
 */
#include "lobby/match/ILSimulateMatching.h"

#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/UtilTimer.h"

#include "net/connection/ILGameNetwork.h"

#include "ui/text/UiTerms.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILMatchingSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <algorithm>
#include <cstdlib>

namespace Quillmere::UI
{

using Quillmere::Core::ILPlayerStaticDataMgr;

namespace
{

// Keys of teamCounts and values of a member's Team; kNone is the single group of a room without
// teams.
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kBlue = 1;
constexpr std::int32_t kRed = 2;
/// How long the game-start request may take before the matching gives up.
constexpr float kStartAnswerSeconds = 10.0F;

std::int32_t LeagueTrophies()
{
    // The player's league trophies are those of the current hero.
    const ILCharacterData* hero = ILCharacterSystem::Instance()->CurrentCharacter();
    return hero != nullptr ? hero->trophy() : 0;
}

}  // namespace

void ILSimulateMatching::Init()
{
    ILModuleSystem::Init();
    Subscribe(true);
}

void ILSimulateMatching::Destroy()
{
    // The tick and the pending step go first, since both lead to code that reads the table rows
    // set to null below.
    Subscribe(false);
    Util::ClearTimeout(step_);
    step_ = {};
    canAddBot = false;
    matchCfg = nullptr;
    tableAIAssign = nullptr;
    teamCounts.clear();
    propertylog.reset();
}

const ILAIAssignCfg* ILSimulateMatching::InitAIAssign()
{
    const std::int32_t t = LeagueTrophies();
    std::vector<const ILAIAssignCfg*> rows = ILCfgMgr::GetILAIAssignCfgList();
    // Picks the row whose trophy is nearest to the player's. With 120 trophies, rows at 100 and
    // 150 are 20 and 30 away, so 100 wins. The sort is stable, so on equal distance the earlier
    // table row is taken.
    std::stable_sort(rows.begin(), rows.end(),
                     [t](const ILAIAssignCfg* a, const ILAIAssignCfg* b)
                     { return std::abs(a->trophy - t) < std::abs(b->trophy - t); });
    return rows.empty() ? nullptr : rows.front();
}

void ILSimulateMatching::StartMatching(std::int32_t matchRowId)
{
    matchCfg = ILCfgMgr::GetILMatchCfg(matchRowId);
    tableAIAssign = InitAIAssign();
    matcherCount = playerCount = botCount = 0;
    canAddBot = false;
    addBotTimer = 0.0F;
    matcherLimit = matchCfg != nullptr ? matchCfg->matchLimitPlayer : 1;
    teamCounts = {{kNone, 0}, {kBlue, 0}, {kRed, 0}};
    // The matching is started before the rows are checked, so that the failure below is reported
    // on a matching that has begun.
    ILMatchingSystem::Instance()->StartMatching(matchRowId);
    if (matchCfg == nullptr || tableAIAssign == nullptr)
    {
        ILMatchingSystem::Instance()->MatchFailed(UiTerms::Translate("MATCHING_UNAVAILABLE"));
        return;
    }
    // A step still pending from an earlier start is dropped, so that two chains of steps don't
    // fill the same room.
    Util::ClearTimeout(step_);
    step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILSimulateMatching::AddPlayersNow>(this), 0.2F);
}

void ILSimulateMatching::AddPlayersNow()
{
    // The player must be in before the bots: bot ids, team balance and the list indexes in AddBot
    // all count on the local player holding the first place.
    AddLoaclPlayer();
    canAddBot = true;
    step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILSimulateMatching::AddBotsAtOnce>(this), 0.2F);
}

void ILSimulateMatching::AddBotsAtOnce()
{
    step_ = {};
    // Places left for bots, never below zero. A room of 6 with one player gives 5.
    botLimit = std::max(0, matcherLimit - playerCount);
    // Draws 0 to botLimit - 1 bots, so the batch alone can't fill the room: with 5 places left, at
    // most 4 come now and the tick adds the others. With no places left nothing is drawn, as the
    // range would be invalid, and CheckEnterBattle hands the room over at once.
    const std::int32_t n =
        botLimit > 0 ? std::uniform_int_distribution<std::int32_t>(0, botLimit - 1)(rng_) : 0;
    for (std::int32_t i = 0; i < n; ++i)
    {
        AddBot();
    }
    CheckEnterBattle();
}

void ILSimulateMatching::AddLoaclPlayer()
{
    PlayerStaticData entry;
    entry.PlayerID = ILPlayerSystem::RoleID();
    entry.PlayerName = ILPlayerSystem::Instance()->GetPlayerInfo().RoleName;
    entry.PlayerType = 0;
    // In a team room the local player is on the blue side; AddBot compares with localPlayerTeam to
    // tell friends from enemies.
    entry.Team = matchCfg->teamCount > 0 ? kBlue : kNone;
    entry.Trophy = LeagueTrophies();
    localPlayerTeam = entry.Team;
    const auto binfo = ILPlayerStaticDataMgr::GenerateBattleInfoPVP();
    ILPlayerStaticDataMgr::GenerateStaticInfo(binfo, entry, false);
    // Kept until the hand-over, where it goes into the start request and then to the battle entry
    // and battle system.
    propertylog =
        ILPlayerStaticDataMgr::GenerateSubPros(entry.CharacterModeID, entry.propertys, &binfo.PartInfos());
    AddMatcher(entry);
}

// Reads one bot's value from a list of the chosen row. A missing or empty list gives the fallback;
// an index beyond the end gives the last entry, so index 4 in a list of 3 reads entry 2. Needs
// tableAIAssign to be set, because the log messages name the row.
std::int32_t ILSimulateMatching::FromList(const std::optional<std::vector<std::int32_t>>& list,
                                          std::int32_t index, const char* name, std::int32_t fallback) const
{
    if (!list || list->empty())
    {
        BDebug::LogError("ILSimulateMatching: the \"AIAssign\" row " + std::to_string(tableAIAssign->ID) +
                         " has no " + name);
        return fallback;
    }
    const auto size = static_cast<std::int32_t>(list->size());
    if (index < 0 || index >= size)
    {
        // Bot lists shorter than the room: the last entry serves the remaining bots.
        BDebug::LogWarning("ILSimulateMatching: the \"AIAssign\" row " + std::to_string(tableAIAssign->ID) +
                           " " + name + " has " + std::to_string(size) + " entries, the room needs entry " +
                           std::to_string(index) + "; its last entry is used");
        return (*list)[static_cast<std::size_t>(std::clamp(index, 0, size - 1))];
    }
    return (*list)[static_cast<std::size_t>(index)];
}

void ILSimulateMatching::AddBot()
{
    const ILCharacterCfg* hero = GetRandomCharacter();
    if (hero == nullptr)
    {
        return;
    }
    const std::int32_t team = GetBotTeamType();
    PlayerStaticData entry;
    // The local player was counted already, so bots get -1, -2 and so on. Negative ids are how
    // BotName recognises bots.
    entry.PlayerID = -static_cast<std::int64_t>(matcherCount);
    entry.PlayerType = 1;
    entry.PlayerName = BotName(*hero);
    std::int32_t spread = 0;
    // The spread is drawn only from a pair whose second value is greater, since the distribution
    // needs a valid range. The upper end is excluded: a pair of -20 and 21 gives -20 to 20.
    if (tableAIAssign->trophyRandDisp && tableAIAssign->trophyRandDisp->size() >= 2 &&
        (*tableAIAssign->trophyRandDisp)[1] > (*tableAIAssign->trophyRandDisp)[0])
    {
        spread = std::uniform_int_distribution<std::int32_t>((*tableAIAssign->trophyRandDisp)[0],
                                                             (*tableAIAssign->trophyRandDisp)[1] - 1)(rng_);
    }
    entry.Trophy = tableAIAssign->trophy + spread;
    entry.Team = team;
    entry.CharacterModeID = hero->ID;
    // The team's count before this bot joins. Where the local player shares the group, he is one
    // of those counted, so the index is k - 1: the first such bot sees k = 1 and reads entry 0.
    // The enemy team holds only bots, so its first bot sees k = 0 and reads entry 0 with k itself.
    const std::int32_t k = teamCounts[team];
    if (matchCfg->teamCount < 1)
    {
        entry.CharacterLevelID = FromList(tableAIAssign->KOTHAILvList, k - 1, "KOTHAILvList", 1);
        entry.AiDifficuId = FromList(tableAIAssign->KOTHAIDifficultIdList, k - 1, "KOTHAIDifficultIdList", 1);
    }
    else if (team == localPlayerTeam)
    {
        entry.CharacterLevelID = FromList(tableAIAssign->friendAILvList, k - 1, "friendAILvList", 1);
        entry.AiDifficuId =
            FromList(tableAIAssign->friendAIDifficultIdList, k - 1, "friendAIDifficultIdList", 1);
    }
    else
    {
        entry.CharacterLevelID = FromList(tableAIAssign->enemyAILvList, k, "enemyAILvList", 1);
        entry.AiDifficuId = FromList(tableAIAssign->enemyAIDifficultIdList, k, "enemyAIDifficultIdList", 1);
    }
    ILPlayerStaticDataMgr::ClearStaticInfo(entry);
    // The properties depend on the level chosen above, so they are worked out after it and before
    // the entry is handed on.
    ILPlayerStaticDataMgr::Instance().BaseProperty(hero->ID, entry.CharacterLevelID, entry.propertys);
    AddMatcher(entry);
    // A new random wait is drawn after each bot, so that the remaining ones don't arrive at an
    // even pace.
    addBotIntervalRandom = std::uniform_real_distribution<float>(0.1F, addBotInterval)(rng_);
    addBotTimer = 0.0F;
    if (botCount >= botLimit)
    {
        MatchSuccess();
    }
}

void ILSimulateMatching::AddMatcher(const PlayerStaticData& entry)
{
    if (entry.PlayerType == 1)
    {
        ++botCount;
    }
    else
    {
        ++playerCount;
    }
    ++matcherCount;
    // Serials start at 1 and run within a team: the first blue and the first red member both get
    // 1. In a room without teams they run through the whole room.
    const std::int32_t serial = ++teamCounts[entry.Team];
    auto info = std::make_shared<ILMatcherInfo>();
    info->RoleID = entry.PlayerID;
    info->Team = entry.Team;
    info->PlayerName = entry.PlayerName.value_or("");
    info->Session = entry.Trophy;
    info->ModelID = entry.CharacterModeID;
    info->Serial = serial;
    // The display data and the full battle record are registered under the same id, so both sides
    // know the same members.
    ILMatchingSystem::Instance()->AddMatcher(info);
    ILBattleEntry::Current().AddMatcher(entry.PlayerID, entry);
}

// Picks a bot's hero from the row's list, preferring one nobody in the match has. The walk starts
// at a random position and wraps round: with 4 ids and start 2 it visits 2, 3, 0, 1. If every hero
// found is taken, the one at the start position is used again. Null means the list is empty or
// none of its ids has a hero row.
const ILCharacterCfg* ILSimulateMatching::GetRandomCharacter()
{
    const auto& ids = tableAIAssign->characterId;
    if (!ids || ids->empty())
    {
        return nullptr;
    }
    const std::size_t n = ids->size();
    const std::size_t start = std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    const ILCharacterCfg* first = nullptr;
    for (std::size_t i = 0; i < n; ++i)
    {
        const ILCharacterCfg* hero = ILCfgMgr::GetILCharacterCfg((*ids)[(start + i) % n]);
        if (hero == nullptr)
        {
            continue;
        }
        if (first == nullptr && i == 0)
        {
            first = hero;
        }
        if (!HasInMatch(hero->ID))
        {
            return hero;
        }
    }
    if (first == nullptr)
    {
        // The start position has no row: the first hero of the walk that has one serves.
        for (std::size_t i = 0; i < n && first == nullptr; ++i)
        {
            first = ILCfgMgr::GetILCharacterCfg((*ids)[(start + i) % n]);
        }
    }
    return first;
}

std::string ILSimulateMatching::BotName(const ILCharacterCfg& hero)
{
    // Bots on the same hero are told apart by number: "Bram", "Bram 2", ...
    std::int32_t same = 0;
    for (const auto& [id, info] : ILMatchingSystem::Instance()->matchingRoles)
    {
        // Only bots count here, so a local player on the same hero does not push the first bot's
        // number to 2.
        same += info->RoleID < 0 && info->ModelID == hero.ID ? 1 : 0;
    }
    return same == 0 ? hero.nameKey : hero.nameKey + " " + std::to_string(same + 1);
}

bool ILSimulateMatching::HasInMatch(std::int32_t heroId)
{
    // Unlike BotName, this looks at the local player too, so bots avoid his hero while another is
    // free.
    for (const auto& [id, info] : ILMatchingSystem::Instance()->matchingRoles)
    {
        if (info->ModelID == heroId)
        {
            return true;
        }
    }
    return false;
}

std::int32_t ILSimulateMatching::GetBotTeamType() const
{
    if (matchCfg->teamCount < 1)
    {
        return kNone;
    }
    // The smaller team gets the bot and a tie goes to blue. With the local player on blue, the
    // bots go red, blue, red, which fills a room of 4 as two against two.
    const auto blue = teamCounts.count(kBlue) ? teamCounts.at(kBlue) : 0;
    const auto red = teamCounts.count(kRed) ? teamCounts.at(kRed) : 0;
    return blue > red ? kRed : kBlue;
}

void ILSimulateMatching::SecondTick()
{
    if (!canAddBot)
    {
        return;
    }
    // The timer is compared before it grows. AddBot sets it to 0 and this tick makes it 1, so with
    // a wait of 2.5 the next ticks compare 1, 2 and 3, and the third adds a bot.
    if (addBotTimer > addBotIntervalRandom && botCount < botLimit)
    {
        AddBot();
    }
    addBotTimer += 1.0F;
}

void ILSimulateMatching::CheckEnterBattle()
{
    if (botCount >= botLimit)
    {
        MatchSuccess();
    }
}

void ILSimulateMatching::MatchSuccess()
{
    if (!canAddBot)
    {
        return;  // the room was handed over already
    }
    // Closed before the request is sent, so neither a later tick nor a second call can add bots or
    // send it again.
    canAddBot = false;
    Msg::GCxGameStartRequest request;
    request.SetGameModelId(matchCfg->ID);
    auto& details = request.MutablePvpStartLog().CombatPowerDetails();
    for (const auto& [name, value] : propertylog.value_or(PropertyLog{}))
    {
        Msg::SubPropertyList entry;
        entry.SetPropertyName(name);
        entry.SetPropertyValue(value);
        details.push_back(std::move(entry));
    }
    // Captured by value, so the reply works with the row named in the request, whatever matchCfg
    // holds by then.
    const ILMatchCfg* cfg = matchCfg;
    // Without an answer in time (or with a refusal) the player is not left in the matching window.
    Util::ClearTimeout(step_);
    step_ = Util::SetTimeout(
        Quillmere::Core::Action::From(
            this, [] { ILMatchingSystem::Instance()->MatchFailed(UiTerms::Translate("MATCHING_TIMEOUT")); }),
        kStartAnswerSeconds);
    Send(
        request,
        [this, cfg](const Msg::GCxGameStartResponse& reply)
        {
            // An answer that comes after the matching has ended must not fill the battle entry or
            // start the success step.
            if (!ILMatchingSystem::Instance()->isMatching())
            {
                return;
            }
            // Stops the answer timeout, which would otherwise still report a failure after the
            // game start was granted.
            Util::ClearTimeout(step_);
            const Msg::SubMemberBattleInfo* info = reply.RoleBattleInfo();
            ILBattleEntry::Current().SetWorldStaticInfo(cfg->MatchType,
                                                        info != nullptr ? info->BattleRoomId() : "",
                                                        propertylog, {cfg->ID, reply.BattleNum()});
            // The log must be copied out here and to the entry above before the reset below
            // empties it.
            ILBattleSystem::Instance()->propertylog = propertylog;
            matchCfg = nullptr;
            tableAIAssign = nullptr;
            teamCounts.clear();
            propertylog.reset();
            // Success is announced after a short delay; keeping the handle in step_ lets Destroy
            // cancel it.
            step_ = Util::SetTimeout(
                Quillmere::Core::Action::From(this, [] { ILMatchingSystem::Instance()->MatchSuccess(); }),
                0.66F);
        },
        nullptr,
        [](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
        {
            ILMatchingSystem::Instance()->MatchFailed(UiTerms::Translate("MATCHING_FAILED") + " (" +
                                                      std::to_string(code) + ")");
        });
}

void ILSimulateMatching::OnSubscribe(bool on)
{
    // Built from the same method and object in both cases, so that removal refers to the handler
    // that was added.
    const auto tick = Quillmere::Core::Action::Bind<&ILSimulateMatching::SecondTick>(this);
    if (on)
    {
        SecondTicker::AddHandler(tick);
    }
    else
    {
        SecondTicker::RemoveHandler(tick);
    }
}

}  // namespace Quillmere::UI
