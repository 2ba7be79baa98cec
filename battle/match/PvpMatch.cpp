/*
 * Runs simulated player-versus-player matches from one row of the Match table: it applies the
 * row's switches, loads a map from a shuffled playlist, places the players, counts kills and
 * deaths and reports the result. PvpMatchRunner::InitStatic stores the row in tableMatch;
 * InitScores, InitSettings and InitRunner dereference it unchecked, so InitStatic has to come
 * first. The rules read the runner's fields: the map rule takes its playlist from tableMatch, the
 * end rule compares leftTeamCount. Level loading and the opening are coroutines that test an alive
 * flag after their waits. Dispose clears the callbacks InitRunner hands to LevelServices, one of
 * which captures the runner.
 */
#include "battle/match/PvpMatch.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/level/BoundaryMgr.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"
#include "battle/level/MapElements.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <string>
#include <variant>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FloatVector3;

namespace
{

// Passed with both opening titles, the "ready" one of the map rule's transition and the "go" one
// of PvpMatchRunner::Start. The waits in IE_TransitionOut are tuned against it, so a longer title
// needs longer waits there.
constexpr float kTitleSeconds = 1.35f;

std::string Describe(std::int32_t matchType)
{
    return std::to_string(matchType) + " (" +
           GameWorldFactory::MatchName(static_cast<MatchDefinition>(matchType)) + ")";
}

}  // namespace

// ---- Static information ----

PvpStaticInfo PvpStaticInfo::Read(std::int32_t matchType)
{
    const BattleUtil::StaticInfo info = BattleUtil::GetWorldStaticInfo(matchType);
    if (!info)
    {
        throw MatchSetupError("no world static information is stored for match type " + Describe(matchType));
    }
    // The size test has to precede the two index reads below, because operator[] does not check
    // its range. Items after the second are ignored.
    if (info->size() < 2)
    {
        throw MatchSetupError("the world static information of match type " + Describe(matchType) +
                              " needs [Match row id, battle number]; it has " + std::to_string(info->size()) +
                              " item(s)");
    }
    // std::get_if gives null for an item of another type instead of throwing, so a wrong shape
    // ends in the MatchSetupError below with the match type in its text. An entry holding the ints
    // 12 and 3 yields matchId 12 and battleNum 3.
    const int* id = std::get_if<int>(&(*info)[0]);
    const int* num = std::get_if<int>(&(*info)[1]);
    if (id == nullptr || num == nullptr)
    {
        throw MatchSetupError("the world static information of match type " + Describe(matchType) +
                              " must hold two whole numbers [Match row id, battle number]");
    }
    return PvpStaticInfo{*id, *num};
}

bool PVPStaticData::IsSimulationPVP()
{
    return BattleDefine::IsSimulationPVP();
}

// ---- Runner ----

void PvpMatchRunner::InitRunner()
{
    botGainPowerupRule = AddRule<PvpBotGainAbilityRule>();
    // Needs the table row, so InitStatic must have succeeded by now.
    BoundaryMgr::Instance().BuildMatch(tableMatch->shrinkBoundaryGroup);
    LevelServices& level = LevelServices::Current();
    level.isPvpRunner = [] { return true; };
    // Reads the runner's timer at the time of each call, not a copy taken here. The lambda holds a
    // bare pointer to the runner, which is why Dispose has to clear it.
    level.roundTimer = [this] { return roundTimer; };
    level.shrinkBoundaryTime = tableMatch->shrinkBoundaryTime;
    // The modifiers are optional: a match without them skips this block. InitModifier goes before
    // ModifierAIsLevel.
    if (IBotModifiers* modifiers = MatchServices::Current().botModifiers)
    {
        modifiers->InitModifier();
        modifiers->ModifierAIsLevel();
    }
}

void PvpMatchRunner::InitStatic()
{
    MatchRunner::InitStatic();
    const PvpStaticInfo info = PvpStaticInfo::Read(static_cast<std::int32_t>(BattleDefine::match()));
    tableMatch = CfgMgr::GetMatchCfg(info.matchId);
    // Stopping the set-up here is what lets the other Init steps use tableMatch without a null
    // check. Methods that can run without a row, such as TrackParams and MatchEndEvent, test it
    // themselves.
    if (tableMatch == nullptr)
    {
        throw MatchSetupError("the row " + std::to_string(info.matchId) +
                              " of the table \"Match\" is missing");
    }
    battleNum = info.battleNum;
    roundDuration = tableMatch->roundDuration;
}

void PvpMatchRunner::InitScores()
{
    // The rows' keys are those of PlayerControl::GetRowID once the team flag is set (teamCount > 0).
    if (tableMatch->teamCount > 0)
    {
        // GetScore is called for the row it leaves behind; the returned handle is dropped. Both
        // sides are entered up front, so one that never scores still has its row.
        GetScore(static_cast<std::int64_t>(TeamType::Blue));
        GetScore(static_cast<std::int64_t>(TeamType::Red));
        return;
    }
    MatchRunner::InitScores();
}

void PvpMatchRunner::InitSettings()
{
    game_type = "pvp";
    const MatchCfg& row = *tableMatch;
    canThrowDiscs(row.canThrowDiscs);
    canRetrieveDiscs(row.canRetrieveDiscs);
    canStealOpponentDiscs(row.canStealOpponentDiscs);
    teamRevives(row.teamRevives);
    friendlyFire(row.friendlyFire);
    canCatchTeammatesDiscs(row.canCatchTeammatesDiscs);
    canSwapDiscs(row.canSwapDiscs);
    deadDiscsArePublic(row.deadDiscsArePublic);
    dashDisarmsOpponents(row.dashDisarmsOpponents);
    discsHaveKnockback(row.discsHaveKnockback);
    homingEnabled(row.homingEnabled);
    autoBalance(row.autoBalance);
    // Set before the base call, so that whatever the base settings do already sees whether this is
    // team play. A teamCount of 0 means everybody plays alone.
    BattleDefine::IsTeam(row.teamCount > 0);
    MatchRunner::InitSettings();
}

void PvpMatchRunner::AddEvent()
{
    MatchRunner::AddEvent();
    openResultToken_ =
        Events().Subscribe(BattleConst::BATTLE_OPEN_BATTLE_RESULT_EVENT,
                           [this](Quillmere::Core::EventData& ev) { HandlerOpenBattleResultUIEvent(ev); });
}

void PvpMatchRunner::RemoveEvent()
{
    // Undoes AddEvent in reverse order. The handler captures the runner, so the subscription must
    // not outlive it.
    Events().Unsubscribe(openResultToken_);
    openResultToken_ = 0;
    MatchRunner::RemoveEvent();
}

void PvpMatchRunner::HandlerOpenBattleResultUIEvent(Quillmere::Core::EventData&)
{
    View().HideArena();
}

void PvpMatchRunner::TrackParams(AnalyticsParams& params)
{
    // Falls back to 0 when no row is loaded, so the parameters can also be asked for before
    // InitStatic or after Dispose.
    params["game_mode_id"] = std::int64_t{tableMatch != nullptr ? tableMatch->ID : 0};
    params["battle_num"] = std::int64_t{battleNum};
    MatchRunner::TrackParams(params);
}

void PvpMatchRunner::Start()
{
    // Counted afresh at every start, so the players must already be in the world. The count is
    // lowered in OnPlayerDeath and serves king of the hill as the solo ranking.
    alivePlayerNumber = static_cast<std::int32_t>(Players().size());
    lastPlayer = nullptr;
    MatchRunner::Start();
    Dialogs().ShowRoundTitle("BATTLE_START_GO_HINT", kTitleSeconds);
}

// The result is a view of a string literal, so callers may keep it without copying.
std::string_view PvpMatchRunner::GetKillTxt(std::int32_t killCount)
{
    switch (killCount)
    {
        case 2:
            return "DOUBLE_KILL_TXT";
        case 3:
            return "TRIPLE_KILL_TEX";
        case 4:
            return "QUADRA_KILL_TXT";
        default:
            return "";
    }
}

void PvpMatchRunner::AddPlayerKill(Actor& dead, Actor& killer)
{
    // The message carries the killer first and the dead second, the reverse of this method's own
    // parameters; listeners rely on that order.
    BattleBus::Current().Send<Actor*, Actor*>(BattleConst::PLAYER_EVENT_KILL_INFOMANTION, &killer, &dead);
    // A death by one's own hand raises neither the kill number nor the multi-kill counts.
    if (&killer != &dead)
    {
        auto record = Heroes().CurRecord(killer);
        record->killNumber(record->killNumber() + 1);
        // The count is read back after the increment and no time limit between kills is applied:
        // the second kill in the current record is a double however late it comes. Since the
        // number passes through 2 on its way to 3, three kills leave double_kills raised by 1 and
        // triple_kills raised by 1. A fifth kill gets no alert.
        const std::int32_t count = record->killNumber();
        const std::string_view alert = GetKillTxt(count);
        if (!alert.empty())
        {
            Heroes().ShowAlert(killer, alert);
        }
        if (count == 2)
        {
            record->double_kills(record->double_kills() + 1);
        }
        else if (count == 3)
        {
            record->triple_kills(record->triple_kills() + 1);
        }
    }
    MatchRunner::AddPlayerKill(dead, killer);
    const Actor* me = LocalPlayer();
    // Only events that involve the local player are tracked. Without a local player, me is null
    // and matches neither address, so the method ends here.
    if ((&killer != me && &dead != me) || !Tracked())
    {
        return;
    }
    // Selects the point of view: on a kill the parameters name the victim's model, otherwise the
    // killer's. The event name follows the same flag.
    const bool kill = &killer == me;
    AnalyticsParams params{{"hit_id", std::int64_t{dead.guid}},
                           {"kill_type", std::string(DamegeSourceName(Heroes().KillerType(dead)))},
                           {"kill_character_unique_id", std::int64_t{kill ? dead.modelId : killer.modelId}},
                           {"killer_inbattle_level", std::int64_t{HeroLevel(killer)}},
                           {"killed_inbattle_level", std::int64_t{HeroLevel(dead)}}};
    View().TrackPlayerAction(kill ? "kill" : "bekill", params);
}

void PvpMatchRunner::OnPlayerDeath(Actor& dead)
{
    alivePlayerNumber -= 1;
    // The count of sides is refreshed before the base call, so anything that call sets off, such
    // as an end check reading leftTeamCount, finds it with this death included.
    if (m_world_ != nullptr && m_world_->playerControl)
    {
        leftTeamCount = m_world_->playerControl->OpponentsLeftStandingNow(lastPlayer);
    }
    MatchRunner::OnPlayerDeath(dead);
}

void PvpMatchRunner::MatchEndEvent(std::string_view eventName, MatchResultType resultType,
                                   std::int32_t ranking)
{
    auto ev = Events().Make(eventName);
    // The whole array is zeroed first, so a position that nobody writes reads 0. The first three
    // are filled here; AddPvpLog receives the event and the ranking for the rest.
    ev->intdatas.assign(kResultLength, 0);
    ev->intdatas[0] = tableMatch != nullptr ? tableMatch->ID : 0;
    ev->intdatas[1] = static_cast<std::int32_t>(resultType);
    const Actor* me = LocalPlayer();
    ev->intdatas[2] = me != nullptr ? static_cast<std::int32_t>(me->Team) : 0;
    AddPvpLog(*ev, ranking);
    // Ownership of the event passes on with the move; ev must not be touched afterwards.
    Events().Publish(std::move(ev));
}

void PvpMatchRunner::MatchEnd()
{
    if (BattleDefine::IsSimulationPVP())
    {
        // Without a stored result the match is reported as a draw with ranking 0. A subclass that
        // wants another outcome has to set mMatchResult before calling this method, as king of the
        // hill and loot exp do.
        MatchEndEvent(BattleConst::BATTLE_RESUTLE_PVP_END_EVENT,
                      mMatchResult ? mMatchResult->resultType : MatchResultType::Draw,
                      mMatchResult ? mMatchResult->ranking : 0);
    }
    else
    {
        BDebug::LogWarning(
            "PvpMatchRunner::MatchEnd: server-synchronised matches are not supported; the result "
            "is not sent");
    }
    MatchRunner::MatchEnd();
    // Published after the base call has ended the match. More than one team selects the
    // multi-result event; a count of 0 or 1, or no loaded row, selects the single one.
    Events().Publish(tableMatch != nullptr && tableMatch->teamCount > 1
                         ? BattleConst::BATTLE_PVP_MULTI_RESULT_EVENT
                         : BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT);
}

void PvpMatchRunner::MatchQuit(std::int32_t ltype)
{
    // Lets a quit through only while the match runs, so a call after the match has stopped sends
    // no event. A quit is reported as a draw with ranking 0 whatever the scores say.
    if (!isRunning_)
    {
        return;
    }
    MatchEndEvent(BattleConst::BATTLE_RESUTLE_PVP_QUIT_EVENT, MatchResultType::Draw, 0);
    MatchRunner::MatchQuit(ltype);
}

void PvpMatchRunner::ApplyForcedResult()
{
    // Two conditions must hold: a forced value is set and a result exists to be altered. Hence
    // callers compute mMatchResult first, then call this, and only then send the end event.
    if (GmMatchEndResult != kNoGmResult && mMatchResult)
    {
        mMatchResult->resultType = static_cast<MatchResultType>(GmMatchEndResult);
    }
}

void PvpMatchRunner::Dispose()
{
    // FindSlot is used because the slot may be absent at teardown, in which case there is nothing
    // to clear. Otherwise roundTimer would go on pointing at a runner that is being disposed.
    if (LevelServices* level = BattleContext::Current().FindSlot<LevelServices>())
    {
        level->isPvpRunner = nullptr;
        level->roundTimer = nullptr;
        level->shrinkBoundaryTime = 0.0f;
    }
    tableMatch = nullptr;
    lastPlayer = nullptr;
    MatchRunner::Dispose();
}

// ---- Map rule ----

void PvpSimulationMapRule::Init(MatchRunner* runner)
{
    AbstractMapRule::Init(runner);
    matchcfglist.reserve(32);
    BuildMatchLevelAssetList();
    // The flag is up just for the first load and changes what GetMapLevelScene does with an empty
    // playlist: it throws during set-up and quits the match later on. The list has to be built
    // before LoadLevel asks for an entry.
    settingUp_ = true;
    LoadLevel();
    settingUp_ = false;
}

void PvpSimulationMapRule::BuildMatchLevelAssetList()
{
    matchcfglist.clear();
    const auto* runner = GetRunner<PvpMatchRunner>();
    if (runner != nullptr && runner->tableMatch != nullptr && runner->tableMatch->map)
    {
        for (const std::int32_t id : *runner->tableMatch->map)
        {
            if (const MapCfg* row = CfgMgr::GetMapCfg(id))
            {
                matchcfglist.push_back(row);
            }
            else
            {
                BDebug::LogWarning("PvpSimulationMapRule: the Match row " +
                                   std::to_string(runner->tableMatch->ID) + " names map " +
                                   std::to_string(id) + ", which no Map row has; it is left out");
            }
        }
    }
    // The shuffle comes before the move; the other way round it would scatter the maps that belong
    // in front.
    ShuffleLevelAssetList();
    MoveForcedAndSoloMaps(matchcfglist);
    currentLevelIndex = 0;
}

void PvpSimulationMapRule::ShuffleLevelAssetList()
{
    auto& random = BattleContext::Current().Stream(kPlaylistStream);
    const auto count = static_cast<std::int32_t>(matchcfglist.size());
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Draws from the places not yet settled, i included, so an entry may stay where it is.
        // Range must exclude its upper bound here, since count itself is no valid index.
        const std::int32_t j = random.Range(i, count);
        std::swap(matchcfglist[static_cast<std::size_t>(i)], matchcfglist[static_cast<std::size_t>(j)]);
    }
}

namespace
{

void Move(std::vector<const MapCfg*>& list, std::size_t from, std::size_t to)
{
    if (from >= list.size())
    {
        return;
    }
    const MapCfg* moving = list[from];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // Taking the entry out shifts everything behind it one place down, so a target further back is
    // lowered by one. With [A, B, C, D], from 0 and to 3, the erase leaves [B, C, D], the target
    // becomes 2 and the result is [B, C, A, D]. A target past the end is clamped, which appends.
    if (from < to)
    {
        to -= 1;
    }
    to = std::min(to, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), moving);
}

}  // namespace

void PvpSimulationMapRule::MoveLevelAssetIndex(std::size_t from, std::size_t to)
{
    Move(matchcfglist, from, to);
}

void PvpSimulationMapRule::MoveForcedAndSoloMaps(std::vector<const MapCfg*>& playlist)
{
    for (std::size_t i = playlist.size(); i > 0; --i)
    {
        const std::size_t at = i - 1;
        if (playlist[at]->forceFirstInPlaylist)
        {
            Move(playlist, at, 0);
        }
        if (playlist[at]->soloInPlaylist)
        {
            Move(playlist, at, 0);
            // The solo map stands at index 0 by now, so the cut keeps it alone. The loop must stop
            // here, as its next index could lie beyond the shortened list.
            playlist.resize(1);
            break;
        }
    }
}

std::string PvpSimulationMapRule::GetMapLevelScene()
{
    if (matchcfglist.empty())
    {
        const auto* runner = GetRunner<PvpMatchRunner>();
        const std::string row = runner != nullptr && runner->tableMatch != nullptr
                                    ? std::to_string(runner->tableMatch->ID)
                                    : std::string("?");
        if (settingUp_)
        {
            // Quitting now would dispose the world while it is being made: the set-up is refused instead.
            throw MatchSetupError("the Match row " + row +
                                  " has no playable map (its map list names no Map row)");
        }
        if (match_ != nullptr)
        {
            match_->MatchQuit(static_cast<std::int32_t>(LeaveMatchType::Leave));
        }
        return {};
    }
    // The index keeps growing and is wrapped when read: with three maps, index 4 selects 4 % 3 =
    // 1, the second map. The empty case has returned or thrown above, so there is no division by
    // zero.
    const auto index = static_cast<std::size_t>(currentLevelIndex) % matchcfglist.size();
    currentLevelIndex += 1;
    return std::string(matchcfglist[index]->assetPath);
}

void PvpSimulationMapRule::LoadLevel()
{
    battleScene = GetMapLevelScene();
    // An empty scene means the playlist had no entry to offer, so no load is begun.
    if (!battleScene.empty())
    {
        AbstractMapRule::LoadLevel();
    }
}

dm::engine::loop::Routine PvpSimulationMapRule::IE_LoadLevel(std::string scene)
{
    // The flag is fetched before the first wait and kept in the coroutine's own frame. After a
    // wait the rule may be gone, so the flag has to be tested before any member is touched.
    const auto alive = Alive();
    co_await AbstractMapRule::IE_LoadLevel(scene);
    if (!*alive)
    {
        co_return;
    }
    if (!levelLoaded_ || match_ == nullptr || match_->m_world() == nullptr)
    {
        co_return;
    }
    // Players are placed before the world is readied, so it does not become ready with them at
    // their old positions.
    SetSpawnPoint();
    match_->m_world()->Ready(0, 15);
}

FloatVector3 PvpSimulationMapRule::PlayerSpawnPoint(const std::vector<SpawnSpot>& points, std::int32_t team,
                                                    std::size_t& index)
{
    for (std::size_t i = index; i < points.size(); ++i)
    {
        if (points[i].teamType == team)
        {
            // The index moves past the point just given, so the next search for the same team
            // cannot hand it out again.
            index = i + 1;
            return points[i].position;
        }
    }
    return FloatVector3{};
}

std::vector<FloatVector3> PvpSimulationMapRule::AssignSpawns(const std::vector<SpawnSpot>& points,
                                                             const std::vector<Actor*>& players,
                                                             bool teamPlay)
{
    std::vector<FloatVector3> at;
    at.reserve(players.size());
    // One running index per team, started at 0 by operator[]. For points Blue a, Red b, Blue c and
    // players Blue, Blue, Red, the first Blue takes a (index 1), the second c (index 3) and the
    // Red player b; a third Blue would get the zero position.
    std::map<std::int32_t, std::size_t> running;
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        if (teamPlay)
        {
            const auto team = static_cast<std::int32_t>(players[i]->Team);
            at.push_back(PlayerSpawnPoint(points, team, running[team]));
        }
        else
        {
            at.push_back(i < points.size() ? points[i].position : FloatVector3{});
        }
    }
    return at;
}

void PvpSimulationMapRule::SetSpawnPoint()
{
    std::vector<SpawnSpot> spots;
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels != nullptr ? levels->currentLevel.Get() : nullptr;
    if (level != nullptr)
    {
        if (auto* points = level->GetMapElements<MapConfig::SpawnPlayerPoint>())
        {
            for (MapConfig::SpawnPlayerPoint* p : *points)
            {
                const auto pos = p->GetTransform().Position();
                spots.push_back(SpawnSpot{p->teamType, FloatVector3{pos.x, pos.y, pos.z}});
            }
        }
    }
    // A seeded Fisher-Yates shuffle in place of sorting with a random comparator (undefined behaviour).
    auto& random = BattleContext::Current().Stream(kSpawnOrderStream);
    const auto count = static_cast<std::int32_t>(spots.size());
    for (std::int32_t i = count - 1; i > 0; --i)
    {
        // The upper bound i + 1 lets an entry stay in place. The draws use a stream of their own,
        // apart from the playlist's.
        const std::int32_t j = random.Range(0, i + 1);
        std::swap(spots[static_cast<std::size_t>(i)], spots[static_cast<std::size_t>(j)]);
    }
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl)
    {
        return;
    }
    const std::vector<Actor*>& players = world->playerControl->players;
    // The result has one entry per player in the same order, which is what allows at[i] below
    // without a range check.
    const std::vector<FloatVector3> at = AssignSpawns(spots, players, BattleDefine::IsTeam());
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        players[i]->position(at[i]);
        BattleUtil::ResetPlayer(*players[i]);
    }
}

dm::engine::loop::Routine PvpSimulationMapRule::IE_TransitionOut()
{
    const auto alive = Alive();
    co_await AbstractMapRule::IE_TransitionOut();
    if (!*alive)
    {
        co_return;
    }
    AppearPlayer();
    co_await dm::engine::loop::WaitSeconds(0.5);
    if (!*alive)
    {
        co_return;
    }
    RemoveCameraTarget();
    // Shown 0.5 s after the base transition and lasting 1.35 s, the title runs to about 1.85 s,
    // just short of the world start at 0.5 + 0.5 + 1.0 = 2.0 s.
    MatchServices::Current().Dialogs().ShowRoundTitle("BATTLE_START_READY_HINT", kTitleSeconds);
    co_await dm::engine::loop::WaitSeconds(0.5);
    if (!*alive)
    {
        co_return;
    }
    OpenBattleBaseView();
    co_await dm::engine::loop::WaitSeconds(1.0);
    if (!*alive)
    {
        co_return;
    }
    if (match_ != nullptr && match_->m_world() != nullptr)
    {
        match_->m_world()->Start(0);
    }
}

void PvpSimulationMapRule::Dispose()
{
    matchcfglist.clear();
    AbstractMapRule::Dispose();
}

// ---- End rule ----

void PvpOverRule::OnPlayerDeath(Actor& dead)
{
    AbstractOverRule::OnPlayerDeath(dead);
    CheckRoundEnd();
}

bool PvpOverRule::EndCondition()
{
    const auto* runner = GetRunner<PvpMatchRunner>();
    // leftTeamCount starts at 0 and is first set by PvpMatchRunner::OnPlayerDeath, so the answer
    // has meaning only once a death has been handled. Without a runner the round does not end.
    return runner != nullptr && runner->leftTeamCount < 2;
}

// ---- Respawn rule ----

void PvpRespawnRule::Init(MatchRunner* runner)
{
    AbstractRespawnRule::Init(runner);
    // Set after the base Init, so these two values are the ones that stand.
    resetPowerups = false;
    resetThrowDisc = true;
}

void PvpRespawnRule::OnPlayerDeath(Actor& dead)
{
    // Level and experience are saved before the base handling of the death. The level is turned
    // into a Fixed so both fit one list: [0] is the level, [1] the experience. A later death of
    // the same hero overwrites the entry.
    oldPropertys[dead.guid] = {Fixed::FromInt(HeroLevel(dead)), HeroExp(dead)};
    SetBattleUI(dead);
    AbstractRespawnRule::OnPlayerDeath(dead);
}

void PvpRespawnRule::SetBattleUI(Actor& dead)
{
    if (!BattleExtension::IsMe(&dead) || !BattleManager::instance()->IsState(BattleState::Playing))
    {
        return;
    }
    BattleUtil::FreezeBattleUIIgnoreTop();
    // The 0.8 s taken off is the share LootExpRespawnRule adds to delay: a resurrect time of 5
    // makes delay 5.8 and the count-down 5.0. Change both together.
    MatchServices::Current().Dialogs().ShowDeath(kCountDownKey, delay - 0.8f);
}

void PvpRespawnRule::OnPlayerRespawn(Actor& player)
{
    AbstractRespawnRule::OnPlayerRespawn(player);
    // Restored after the base respawn, so the saved values have the last word. A hero with no
    // entry keeps what the base gave it.
    const auto it = oldPropertys.find(player.guid);
    if (it != oldPropertys.end() && it->second.size() >= 2)
    {
        HeroLevel(player, it->second[0].ToInt());
        HeroFinalExp(player, it->second[1]);
    }
    MatchServices::Current().Heroes().ShowHeadBar(player, true);
}

void PvpRespawnRule::OnRoundEnd()
{
    AbstractRespawnRule::OnRoundEnd();
    // The saved values last for one round; kept longer, a respawn in the next round could bring
    // back an old level.
    oldPropertys.clear();
}

void PvpRespawnRule::Dispose()
{
    oldPropertys.clear();
    AbstractRespawnRule::Dispose();
}

}  // namespace GamePlay::World
