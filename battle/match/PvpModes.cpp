/*
 * Assembles the concrete PvP modes, king of the hill, loot exp and the loot-exp tutorial, by
 * choosing their rules and deciding who wins. King of the hill has no respawn: the local player's
 * place is fixed when it, or its whole side, falls, and the stored result is kept until the match
 * ends. Loot exp respawns its dead, ends once a score row reaches the target and ranks the rows by
 * score at the end. In both, RoundEnd leads straight to MatchEnd, which needs mMatchResult in
 * place before the base class sends it. The tutorial reuses the loot-exp rules but lets guide
 * events move the camera and start the world.
 */
#include "battle/match/PvpModes.h"

#include "core/pools/ListPool.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <set>
#include <string>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

namespace
{

constexpr float kCameraInfluence = 1.5f;
constexpr float kCameraFade = 1.0f;
// Added to the respawn delay and taken off again, as a literal 0.8f, in
// PvpRespawnRule::SetBattleUI. The two must stay equal, or the count-down no longer shows the
// table's time.
constexpr float kRespawnDialogDelay = 0.8f;

// Copies the table column; a column without a value becomes an empty list instead of a null
// access.
std::vector<std::int32_t> Exps(const dm::tables::IntArray& table)
{
    return table ? *table : std::vector<std::int32_t>{};
}

}  // namespace

// ---- King of the hill ----

void KingOfTheHillRunner::InitRunner()
{
    // The base call comes first and brings the boundary and the bot rule. No respawn rule is added
    // here, so a death is final, and that is what the rankings below build on.
    PvpMatchRunner::InitRunner();
    mapRule = AddRule<PvpSimulationMapRule>();
    upgradeRule = AddRule<KingOfTheHillUpgradeRule>();
    dropRule = AddRule<KingOfTheHillDropRule>();
    chooseSkillRule = AddRule<PvpChooseSkillRule>();
    roundOverRule = AddRule<PvpOverRule>();
}

void KingOfTheHillRunner::RoundStartCameraTarget()
{
    if (Actor* me = LocalPlayer())
    {
        View().AddCameraTarget(*me, kCameraInfluence, kCameraFade);
    }
}

void KingOfTheHillRunner::AddPlayerKill(Actor& dead, Actor& killer)
{
    PvpMatchRunner::AddPlayerKill(dead, killer);
    // The point goes to two places: the score row, handed on as the result's matchScore, and the
    // hero's current record. Neither decides this mode, where the place follows from who is still
    // standing.
    auto row = GetScore(killer);
    row->scoreNumber(row->scoreNumber() + 1);
    auto record = Heroes().CurRecord(killer);
    record->scoreNumber(record->scoreNumber() + 1);
}

void KingOfTheHillRunner::OnPlayerDeath(Actor& dead)
{
    Actor* me = LocalPlayer();
    if (me != nullptr)
    {
        // Alone, the local player's place is fixed at its death; in teams, at its side's: a fallen
        // player whose team-mates stand on may still share their victory.
        const bool fixedNow =
            BattleDefine::IsTeam() ? dead.Team == me->Team && !SideStanding(me->Team, &dead) : &dead == me;
        // Has to happen before the base call at the end, which lowers alivePlayerNumber. The local
        // player falling as one of four is thus ranked 4; after the base call it would be 3.
        if (fixedNow)
        {
            MatchRresult(&dead);
        }
        if (&dead == me)
        {
            Dialogs().ClosePowerupChoice();
            // Nobody respawns here: the death dialog tells the player so, with no count-down, and lets
            // them watch the others or leave.
            if (BattleManager::instance()->IsState(BattleState::Playing))
            {
                BattleUtil::FreezeBattleUIIgnoreTop();
                Dialogs().ShowDeath({}, 0.0f);
            }
        }
    }
    PvpMatchRunner::OnPlayerDeath(dead);
}

// Takes an actor to leave out, because the one whose death is being handled may still report
// itself alive. With null, everybody alive counts.
bool KingOfTheHillRunner::SideStanding(TeamType team, const Actor* besides) const
{
    for (Actor* p : Players())
    {
        if (p != besides && p->Team == team && p->isAlive())
        {
            return true;
        }
    }
    return false;
}

std::int32_t KingOfTheHillRunner::SidesStanding(const Actor* dying) const
{
    std::set<TeamType> sides;
    for (Actor* p : Players())
    {
        // Here the dying actor is counted on purpose, the opposite of SideStanding: a side falling
        // while one other stands gives two sides, hence place 2. The set makes several players of
        // one side count once.
        if (p->isAlive() || p == dying)
        {
            sides.insert(p->Team);
        }
    }
    return static_cast<std::int32_t>(sides.size());
}

void KingOfTheHillRunner::MatchRresult(const Actor* dying)
{
    Actor* me = LocalPlayer();
    // The old result is let go before the store of results is cleared, so a call that returns
    // early leaves no stale result behind.
    mMatchResult.reset();
    ClearResults();
    if (me == nullptr)
    {
        return;
    }
    auto result = TakeResult();
    result->rowID = PlayerControl::GetRowID(*me);
    if (BattleDefine::IsTeam())
    {
        // The side's place among the sides standing (its own counted while it falls).
        result->ranking = SidesStanding(dying);
        const bool standing = SideStanding(me->Team, dying);
        // Being the last side is not enough, a member must also be standing: when the last side
        // falls too, its ranking is 1 but the outcome is a defeat.
        result->resultType =
            standing && result->ranking < 2 ? MatchResultType::Victory : MatchResultType::Defeated;
    }
    else
    {
        // In solo play the number still alive is the place. At the local player's own death it
        // includes that player, so with two left it gives 2 and a defeat; at the end of the match
        // a lone survivor gets 1 and the victory.
        result->ranking = alivePlayerNumber;
        result->resultType = alivePlayerNumber < 2 ? MatchResultType::Victory : MatchResultType::Defeated;
    }
    result->score = Heroes().TotalRecord(*me)->scoreNumber();
    result->matchScore = GetScore(*me);
    result->players = Framework::ListPool<Actor*>::Get();
    result->players->push_back(me);
    mMatchResult = result;
}

void KingOfTheHillRunner::RoundEnd()
{
    PvpMatchRunner::RoundEnd();
    // The match consists of a single round, so its end is the match's end.
    MatchEnd();
}

void KingOfTheHillRunner::MatchEnd()
{
    // A result fixed at death must not be worked out again. A player who fell fourth of four would
    // find one survivor now and be turned from place 4 into a winner.
    if (!mMatchResult)
    {
        MatchRresult();
    }
    // Placed between computing and sending, so the forced type reaches the end event that the base
    // call builds from mMatchResult.
    ApplyForcedResult();
    PvpMatchRunner::MatchEnd();
}

void KingOfTheHillDropRule::Init(MatchRunner* runner)
{
    PvpDropRule::Init(runner);
    // Follows the base Init so that this mode's two values are the ones in force. They are the
    // factor and the constant of the experience a killed player leaves; loot exp passes its own
    // pair.
    InitFacror(ConstCfg::killPlayerExpFactor(), ConstCfg::killPlayerExpConst());
}

void KingOfTheHillUpgradeRule::Init(MatchRunner* runner)
{
    PvpUpgradeRule::Init(runner);
    InitExps(Exps(ConstCfg::skillUpgradeExp()));
}

// ---- Loot exp ----

void LootExpRunner::InitRunner()
{
    PvpMatchRunner::InitRunner();
    // The rules are set apart from the common set-up, and the tutorial runner brings its own
    // InitRules with another map rule and another upgrade rule.
    InitRules();
}

void LootExpRunner::InitRules()
{
    mapRule = AddRule<PvpSimulationMapRule>();
    dropRule = AddRule<LootExpDropRule>();
    respawnRule = AddRule<LootExpRespawnRule>();
    chooseSkillRule = AddRule<PvpChooseSkillRule>();
    roundOverRule = AddRule<LootExpOverRule>();
    upgradeRule = AddRule<LootExpUpgradeRule>();
}

void LootExpRunner::Start()
{
    PvpMatchRunner::Start();
    // Sent after the base start, so listeners refresh from the state of the started match.
    BattleBus::Current().Send<>(BattleConst::REFRESH_MATCH_RANGING);
}

void LootExpRunner::AddPlayerKill(Actor& dead, Actor& killer)
{
    PvpMatchRunner::AddPlayerKill(dead, killer);
    // Unlike in king of the hill this row decides the match: LootExpOverRule compares it with the
    // target and MatchRresult sorts by it. In team play the members of a side share one row.
    auto row = GetScore(killer);
    row->scoreNumber(row->scoreNumber() + 1);
    auto record = Heroes().CurRecord(killer);
    record->scoreNumber(record->scoreNumber() + 1);
}

void LootExpRunner::OnPlayerDeath(Actor& dead)
{
    PvpMatchRunner::OnPlayerDeath(dead);
    // Follows the base handling, so the ranking is refreshed with the death already taken into
    // account.
    BattleBus::Current().Send<>(BattleConst::REFRESH_MATCH_RANGING);
}

void LootExpRunner::RoundEnd()
{
    PvpMatchRunner::RoundEnd();
    MatchEnd();
}

void LootExpRunner::MatchEnd()
{
    // Worked out afresh at every call, since scores can change until the last moment. King of the
    // hill by contrast keeps a result fixed earlier.
    MatchRresult();
    ApplyForcedResult();
    PvpMatchRunner::MatchEnd();
}

void LootExpRunner::ResultPlayersSort(std::vector<Actor*>& players)
{
    IMatchHeroes& heroes = Heroes();
    struct Key
    {
        Actor* player;
        std::int32_t kills;
        std::int32_t deaths;
        float damage;
    };
    // The totals are read once per player before sorting, so the comparison works on fixed numbers
    // and does not fetch records again and again.
    std::vector<Key> keys;
    keys.reserve(players.size());
    for (Actor* p : players)
    {
        auto total = heroes.TotalRecord(*p);
        keys.push_back({p, total->killNumber(), total->deathNumber(), total->damage()});
    }
    // The guid breaks the remaining ties, so the MVP is the same on every run.
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b)
              {
                  // More kills come first, then fewer deaths, then more damage. A player with 5
                  // kills and 3 deaths stands ahead of one with 5 and 4, whatever their damage.
                  if (a.kills != b.kills)
                  {
                      return a.kills > b.kills;
                  }
                  if (a.deaths != b.deaths)
                  {
                      return a.deaths < b.deaths;
                  }
                  if (a.damage != b.damage)
                  {
                      return a.damage > b.damage;
                  }
                  return a.player->guid < b.player->guid;
              });
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        players[i] = keys[i].player;
    }
}

void LootExpRunner::MatchRresult()
{
    mMatchResult.reset();
    ClearResults();
    // Sorts a copy of the list, leaving matchScores in its own order; the rows themselves are
    // shared. The stable sort keeps rows of equal score in their former order.
    std::vector<std::shared_ptr<MatchScore>> rows = matchScores;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->scoreNumber() > b->scoreNumber(); });
    // With no rows mMatchResult stays null, and PvpMatchRunner::MatchEnd then reports a draw with
    // ranking 0.
    if (rows.empty())
    {
        return;
    }
    const std::int32_t s1 = rows[0]->scoreNumber();
    // A tie at the top makes the whole match a draw, also for the rows below it: 10, 10, 7 gives
    // three draws.
    const bool draw = rows.size() > 1 && rows[1]->scoreNumber() == s1;
    Actor* me = LocalPlayer();
    const std::int64_t localRow = me != nullptr ? PlayerControl::GetRowID(*me) : 0;
    const bool team = BattleDefine::IsTeam();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        auto result = TakeResult();
        result->matchScore = rows[i];
        result->rowID = rows[i]->rowID();
        result->score = rows[i]->scoreNumber();
        result->resultType =
            draw ? MatchResultType::Draw : (i == 0 ? MatchResultType::Victory : MatchResultType::Defeated);
        if (team && m_world_ != nullptr && m_world_->playerControl)
        {
            // In team play the row's key is the team's number, the same value InitScores used to
            // create the row, so it can be cast back.
            result->players = m_world_->playerControl->GetPlayers(static_cast<TeamType>(result->rowID));
        }
        else
        {
            // In solo play the row's key is a hero's guid, not a team.
            result->players = Framework::ListPool<Actor*>::Get();
            for (Actor* p : Players())
            {
                if (PlayerControl::GetRowID(*p) == result->rowID)
                {
                    result->players->push_back(p);
                }
            }
        }
        // Rows of equal score share their place: a draw ranks both sides first.
        result->ranking =
            1 + static_cast<std::int32_t>(std::count_if(
                    rows.begin(), rows.end(),
                    [&](const auto& other) { return other->scoreNumber() > rows[i]->scoreNumber(); }));
        // Stays 0 for a draw, for the defeated and for a winning row without players. The winner's
        // list is sorted in place, so its front is the MVP.
        result->mvpguid = 0;
        if (result->resultType == MatchResultType::Victory && result->players && !result->players->empty())
        {
            ResultPlayersSort(*result->players);
            result->mvpguid = result->players->front()->guid;
        }
        // Every row gets a result, but only the local player's becomes mMatchResult, the one sent
        // with the end event. The null test is needed because localRow falls back to 0 without a
        // local player.
        if (me != nullptr && result->rowID == localRow)
        {
            mMatchResult = result;
        }
    }
}

void LootExpOverRule::Init(MatchRunner* runner)
{
    AbstractOverRule::Init(runner);
    const auto* pvp = GetRunner<PvpMatchRunner>();
    // Read once at set-up, so the row must be loaded before the rules are initialised.
    targetScore = pvp != nullptr && pvp->tableMatch != nullptr ? pvp->tableMatch->targetScore : 0;
}

void LootExpOverRule::OnPlayerDeath(Actor& dead)
{
    AbstractOverRule::OnPlayerDeath(dead);
    // The end is checked on a death, while the point comes from LootExpRunner::AddPlayerKill. The
    // deciding kill ends the round at this check only if it has been scored before the death is
    // handled.
    CheckRoundEnd();
}

bool LootExpOverRule::EndCondition()
{
    if (match_ == nullptr)
    {
        return false;
    }
    for (const auto& row : match_->matchScores)
    {
        // Reaching the target is enough: with a target of 20, the twentieth point ends the round.
        // One row suffices, be it a side or a single hero.
        if (row->scoreNumber() >= targetScore)
        {
            return true;
        }
    }
    return false;
}

void LootExpDropRule::Init(MatchRunner* runner)
{
    PvpDropRule::Init(runner);
    InitFacror(ConstCfg::killPlayerExpFactor1(), ConstCfg::killPlayerExpConst1());
}

void LootExpRespawnRule::Init(MatchRunner* runner)
{
    PvpRespawnRule::Init(runner);
    // The dialog takes the extra share off again, so the player sees the table's time counted down
    // while the respawn itself comes 0.8 s later.
    delay = static_cast<float>(ConstCfg::teamLootExpResurrectTime()) + kRespawnDialogDelay;
}

void LootExpUpgradeRule::Init(MatchRunner* runner)
{
    PvpUpgradeRule::Init(runner);
    InitExps(Exps(ConstCfg::skillUpgradeExp1()));
}

// ---- Loot-exp tutorial ----

void LootExpTutorialRunner::InitRules()
{
    // Only the map rule and the upgrade rule differ from plain loot exp. The first holds back the
    // start of the world, the second tells the guide about level gains.
    mapRule = AddRule<LootExpTutorialMapRule>();
    dropRule = AddRule<LootExpDropRule>();
    respawnRule = AddRule<LootExpRespawnRule>();
    chooseSkillRule = AddRule<PvpChooseSkillRule>();
    roundOverRule = AddRule<LootExpOverRule>();
    upgradeRule = AddRule<LootExpTutorialUpgradeRule>();
}

void LootExpTutorialRunner::AddEvent()
{
    LootExpRunner::AddEvent();
    AddGuideEvent();
}

void LootExpTutorialRunner::RemoveEvent()
{
    LootExpRunner::RemoveEvent();
    RemoveGuideEvent();
}

void LootExpTutorialRunner::AddGuideEvent()
{
    MatchEvents& events = Events();
    const auto on = [this, &events](std::string_view key, void (LootExpTutorialRunner::*handler)())
    {
        // The stored lambda copies the runner pointer and the member pointer, not the local
        // reference to the events. Tokens are appended, so a second call without RemoveGuideEvent
        // in between would make each event run its handler twice.
        guideTokens_.push_back(
            events.Subscribe(key, [this, handler](Quillmere::Core::EventData&) { (this->*handler)(); }));
    };
    on(kPauseWorld, &LootExpTutorialRunner::OnPauseWorldHandler);
    on(kUnPauseWorld, &LootExpTutorialRunner::OnUnPauseWorldHandler);
    on(kStart, &LootExpTutorialRunner::HandlerBattleStartEvent);
    on(kFocusTeammate, &LootExpTutorialRunner::HandlerFocusTeammateEvent);
    on(kFocusEnemy, &LootExpTutorialRunner::HandlerFocusEnemyEvent);
    on(kFocusLocal, &LootExpTutorialRunner::HandlerFocusLocalEvent);
    on(kFocusLocalHud, &LootExpTutorialRunner::HandlerFocusLocalHudEvent);
}

void LootExpTutorialRunner::RemoveGuideEvent()
{
    for (const auto token : guideTokens_)
    {
        Events().Unsubscribe(token);
    }
    // Emptied once the handlers are off, so a repeated call finds nothing to do and a later
    // AddGuideEvent starts from a clean list.
    guideTokens_.clear();
}

void LootExpTutorialRunner::OnPauseWorldHandler()
{
    // The guide may ask for a pause while no world exists; the request is then dropped.
    if (BattleManager::world() != nullptr)
    {
        BattleManager::instance()->Pause(false);
    }
}

void LootExpTutorialRunner::OnUnPauseWorldHandler()
{
    BattleManager::instance()->Unpause();
}

void LootExpTutorialRunner::HandlerBattleStartEvent()
{
    // The handler only starts the routine and returns; the world begins to play when the routine
    // has waited out its time.
    BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_TransitionStart());
}

dm::engine::loop::Routine LootExpTutorialRunner::IE_TransitionStart()
{
    const auto alive = Alive();
    Dialogs().ShowRoundTitle("BATTLE_START_READY_HINT", 1.35f);
    // The three waits, 1.0 + 0.3 + 0.05, add up to 1.35 s, the duration given to the title above,
    // so play begins as it runs out. Change them together.
    co_await dm::engine::loop::WaitSeconds(1.0);
    if (!*alive)
    {
        co_return;
    }
    co_await dm::engine::loop::WaitSeconds(0.3);
    if (!*alive)
    {
        co_return;
    }
    co_await dm::engine::loop::WaitSeconds(0.05);
    if (!*alive)
    {
        co_return;
    }
    if (m_world_ != nullptr)
    {
        m_world_->Start(0);
    }
}

void LootExpTutorialRunner::HandlerFocusTeammateEvent()
{
    if (m_world_ == nullptr || !m_world_->playerControl)
    {
        return;
    }
    auto blue = m_world_->playerControl->GetPlayers(TeamType::Blue);
    if (!blue || blue->empty())
    {
        return;
    }
    Actor* me = LocalPlayer();
    Actor* mate = nullptr;
    // Stops at the first Blue player who is not the local one: [me, A, B] gives A. If the local
    // player is alone in Blue, the loop ends with mate on that player, so the camera still has a
    // target.
    for (Actor* p : *blue)
    {
        mate = p;
        if (p != me)
        {
            break;
        }
    }
    if (mate == nullptr)
    {
        mate = me;
    }
    // Old targets go only after the checks above have passed; a request that cannot be met leaves
    // the camera as it was.
    View().RemoveAllCameraTargets(0.0f);
    if (mate != nullptr)
    {
        View().AddCameraTarget(*mate, 1.0f, 0.0f);
    }
    BattleUtil::SetGuideFocusPoint(0.0f, 96.0f, 285.0f, 295.0f);
}

void LootExpTutorialRunner::HandlerFocusEnemyEvent()
{
    if (m_world_ == nullptr || !m_world_->playerControl)
    {
        return;
    }
    auto red = m_world_->playerControl->GetPlayers(TeamType::Red);
    if (!red || red->empty())
    {
        return;
    }
    View().RemoveAllCameraTargets(0.0f);
    // All of Red is put in view, not one chosen opponent, and dead players are not left out.
    for (std::size_t i = red->size(); i > 0; --i)
    {
        View().AddCameraTarget(*(*red)[i - 1], 1.0f, 0.25f);
    }
    BattleUtil::SetGuideFocusPoint(0.0f, 124.0f, 740.0f, 335.0f);
}

void LootExpTutorialRunner::HandlerFocusLocalEvent()
{
    // Unlike the two handlers above, this one clears the targets before it knows whether there is
    // a local player; without one the camera is left with no target.
    View().RemoveAllCameraTargets(0.0f);
    if (Actor* me = LocalPlayer())
    {
        View().AddCameraTarget(*me, 1.0f, 0.25f);
    }
}

void LootExpTutorialRunner::HandlerFocusLocalHudEvent()
{
    BattleUtil::SetGuideFocusPoint(1.0f, 185.0f, 340.0f, 120.0f);
}

dm::engine::loop::Routine LootExpTutorialMapRule::IE_TransitionOut()
{
    // Stands in for the opening of PvpSimulationMapRule and does not call it: there is no "ready"
    // title and no world start here. The alive flag is taken before the first wait, as the rule
    // may be gone after it.
    const auto alive = Alive();
    IMatchPresentation& view = MatchServices::Current().View();
    view.EndLoading();
    co_await view.InterludeOut();
    if (!*alive)
    {
        co_return;
    }
    AppearPlayer();
    co_await dm::engine::loop::WaitSeconds(0.3);
    if (!*alive)
    {
        co_return;
    }
    OpenBattleBaseView();
    co_await dm::engine::loop::WaitSeconds(0.3);
    if (!*alive)
    {
        co_return;
    }
    ShowPlayerHud();
    // The last step hands over to the guide, with view and head bars already up. The world starts
    // later, when the kStart event reaches LootExpTutorialRunner::HandlerBattleStartEvent.
    MatchEvents::Current().Publish(LootExpTutorialRunner::kRoundReadyTrigger);
}

void LootExpTutorialMapRule::ShowPlayerHud()
{
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl)
    {
        return;
    }
    IMatchHeroes& heroes = MatchServices::Current().Heroes();
    for (Actor* p : world->playerControl->players)
    {
        heroes.ShowHeadBar(*p, true);
        // Every player gets a head bar; the sign marks the local one alone.
        if (p == world->mPlayer())
        {
            heroes.ShowLocalPlayerSign(*p, 2.0f);
        }
    }
}

void LootExpTutorialUpgradeRule::OnUpgraded(Actor& player, std::int32_t jump, std::int32_t targetLevel)
{
    LootExpUpgradeRule::OnUpgraded(player, jump, targetLevel);
    // Published once per call however many levels were gained, so a jump of 3 gives one trigger.
    // Bots and other players do not set it off, nor does a call without a gain.
    if (jump >= 1 && BattleExtension::IsMe(&player))
    {
        MatchEvents::Current().Publish(LootExpTutorialRunner::kUpgradeTrigger);
    }
}

}  // namespace GamePlay::World
