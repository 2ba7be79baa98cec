/*
 * Holds the shared halves of four match rules: ending a round, respawning the dead, dropping
 * experience and levelling up. Each rule chains to MatchRule in its lifecycle hooks and reaches
 * the round through match_, which it tests before use. The end rule funnels the timer and the win
 * condition into one state change, after which the round's transition runs once, later. The drop
 * rule tracks what it spawns until pickup or round end, and the level-up rule turns the local
 * hero's experience events into levels using a cost table given to InitExps.
 */
#include "battle/match/RuleBases.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/match/MatchRunner.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/TimeKeeper.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

constexpr std::int32_t kCountDownSound = 17;
constexpr float kCountDownShown = 3.0f;
constexpr float kSlowMoFadeIn = 0.1f;
constexpr float kSlowMoScale = 0.2f;
constexpr std::int32_t kLevelUpSound = 49;

// Dereferences the instance without a test, so the end rule may run only while a BattleManager
// exists.
BattleManager& Session()
{
    return *BattleManager::instance();
}

}  // namespace

// ---- End rule ----

void AbstractOverRule::OnStart()
{
    MatchRule::OnStart();
    // Re-arms the countdown tip, which EndTimeTip shows at most once between starts.
    showCountDown = false;
}

void AbstractOverRule::OnSimulate(Fixed dt)
{
    MatchRule::OnSimulate(dt);
    // A duration of zero or less means a round without a time limit: no countdown and no end by
    // timer, only by EndCondition or an explicit call.
    if (match_ == nullptr || match_->roundDuration <= 0.0f)
    {
        return;
    }
    EndTimeTip();
    if (match_ != nullptr && match_->roundTimer >= match_->roundDuration &&
        !Session().IsState(BattleState::WaitEnd))
    {
        SlowEndRound();
    }
}

// Fires on the first tick where the remaining time is at or below the hint time. With a hint time
// of 10, a tick at 10.02 does nothing and the next at 9.98 shows the tip with 9.98 as its start
// value.
void AbstractOverRule::EndTimeTip()
{
    if (showCountDown || match_ == nullptr)
    {
        return;
    }
    const float remaining = match_->RoundRemainTimer();
    if (remaining <= hintRoundEndTime)
    {
        showCountDown = true;
        MatchServices& services = MatchServices::Current();
        services.View().Play2DSound(kCountDownSound);
        services.Dialogs().ShowCountDown(kCountDownTitle, remaining, kCountDownShown);
    }
}

void AbstractOverRule::CheckRoundEnd()
{
    // The state is tested first, so EndCondition is not evaluated again once an ending is under
    // way.
    if (!Session().IsState(BattleState::WaitEnd) && EndCondition())
    {
        SlowEndRound();
    }
}

// The gate for both kinds of ending. The first caller moves the battle to WaitEnd and gets true;
// later callers get false and must schedule nothing, otherwise TransitionRoundEnd would run twice
// for one round.
bool AbstractOverRule::EnterWaitEnding()
{
    if (Session().IsState(BattleState::WaitEnd))
    {
        return false;
    }
    Session().SetState(BattleState::WaitEnd);
    return true;
}

void AbstractOverRule::SlowEndRound()
{
    if (EnterWaitEnding())
    {
        BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_SlowEndRound());
    }
}

dm::engine::loop::Routine AbstractOverRule::IE_SlowEndRound()
{
    // Taken before the first wait and kept in the coroutine's own frame. The rule can be disposed
    // of during a wait, so the token is tested after each one, before a member is touched.
    const auto alive = Alive();
    BattleUtil::CloseBattleUI(false);
    TimeKeeper& clock = *TimeKeeper::instance();
    clock.FreezeFrame(freezeFrame);
    clock.SlowMoEffect(slowMoEffect, kSlowMoFadeIn, kSlowMoScale, false);
    // A configured slowMoSecond replaces the whole default wait. Without it the steps add up to
    // 1.0 + 0.2 + 0.05 = 1.25 seconds, with a chance to stop after each.
    if (slowMoSecond)
    {
        co_await dm::engine::loop::WaitSeconds(static_cast<double>(*slowMoSecond));
        if (!*alive)
        {
            co_return;
        }
    }
    else
    {
        co_await dm::engine::loop::WaitSeconds(1.0);
        if (!*alive)
        {
            co_return;
        }
        co_await dm::engine::loop::WaitSeconds(0.2);
        if (!*alive)
        {
            co_return;
        }
        co_await dm::engine::loop::WaitSeconds(0.05);
        if (!*alive)
        {
            co_return;
        }
    }
    if (match_ != nullptr)
    {
        match_->TransitionRoundEnd(true);
    }
}

// An ending without freeze or slow motion. WaitEnd is entered at once, not after the delay, so the
// timer and the win condition can't start a second ending in the meantime.
void AbstractOverRule::DelayedEndRound(float delay)
{
    if (!EnterWaitEnding())
    {
        return;
    }
    BattleUtil::CloseBattleUI(false);
    // The battle's scheduler ends the call with the battle, so it never reaches a runner that is gone.
    delayedEnd_ = BattleContext::Current().Slot<BattleScheduler>().DelayedCall(
        delay,
        [this]
        {
            if (match_ != nullptr)
            {
                match_->TransitionRoundEnd(true);
            }
        },
        true);
}

// ---- Respawn rule ----

void AbstractRespawnRule::OnStart()
{
    MatchRule::OnStart();
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl)
    {
        return;
    }
    // The place where a player stands at the start becomes its respawn point, so players must be
    // positioned before this hook runs. Keyed by guid, not by pointer.
    for (Actor* p : world->playerControl->players)
    {
        playerSpawnPosition[p->guid] = p->position();
    }
}

void AbstractRespawnRule::OnRoundEnd()
{
    MatchRule::OnRoundEnd();
    // Respawn points last for one round; the next OnStart records new ones.
    playerSpawnPosition.clear();
}

void AbstractRespawnRule::OnPlayerDeath(Actor& dead)
{
    MatchRule::OnPlayerDeath(dead);
    if (CanAutoRespawn(dead))
    {
        Respawn(dead);
    }
}

void AbstractRespawnRule::Respawn(Actor& dead)
{
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr)
    {
        return;
    }
    Actor* hero = &dead;
    // The delay counts on the world's frames. The spawn point is looked up when the callback
    // fires, not at the moment of death, and OnPlayerRespawn follows the respawn so that it sees
    // the revived hero.
    world->RegisterFrame(Fixed::FromFloat(delay),
                         [this, hero]
                         {
                             if (match_ == nullptr)
                             {
                                 return;
                             }
                             BattleUtil::RespawnPlayer(*hero, resetPowerups, resetThrowDisc,
                                                       GetPlayerSpawnPoint(*hero));
                             OnPlayerRespawn(*hero);
                         });
}

// A player not recorded by OnStart, such as one added later, gets a default-constructed position.
FloatVector3 AbstractRespawnRule::GetPlayerSpawnPoint(const Actor& dead)
{
    const auto it = playerSpawnPosition.find(dead.guid);
    return it == playerSpawnPosition.end() ? FloatVector3{} : it->second;
}

void AbstractRespawnRule::Dispose()
{
    playerSpawnPosition.clear();
    MatchRule::Dispose();
}

// ---- Drop rule ----

void AbstractDropRule::Init(MatchRunner* runner)
{
    MatchRule::Init(runner);
    BattleBus& bus = BattleBus::Current();
    // The handler captures this, so the subscription is kept as a member and reset in Dispose.
    pickupSubscription_ = BusSubscription(
        BattleContext::Current(), bus.Register<Entity*>(BattleConst::ON_COLLECTABLED_PICKUP,
                                                        [this](Entity* c) { OnCollectabledPickup(c); }));
    // Missing rows stop the setup here with the row's id, so SplitExp can rely on its pointers
    // during the match.
    dropexpCfg = CfgMgr::GetDropCfg(kSmallExpDropId);
    if (dropexpCfg == nullptr)
    {
        throw MatchSetupError("the experience orb row " + std::to_string(kSmallExpDropId) +
                              " of the table \"Drop\" is missing");
    }
    // Emptied first, so a second Init doesn't list the rows twice. The order of kExpDropIds is
    // kept, and SplitExp depends on it.
    expdroptemps.clear();
    for (const std::int32_t id : kExpDropIds)
    {
        const DropCfg* cfg = CfgMgr::GetDropCfg(id);
        if (cfg == nullptr)
        {
            throw MatchSetupError("the experience orb row " + std::to_string(id) +
                                  " of the table \"Drop\" is missing");
        }
        expdroptemps.push_back(cfg);
    }
}

// An unknown id yields nullptr rather than an exception, unlike the rows checked in Init.
Entity* AbstractDropRule::Drop(std::int32_t id, FloatVector3 position)
{
    const DropCfg* cfg = CfgMgr::GetDropCfg(id);
    return cfg != nullptr ? Drop(*cfg, position) : nullptr;
}

Entity* AbstractDropRule::Drop(const DropCfg& cfg, FloatVector3 position)
{
    ICollectables* maker = MatchServices::Current().collectables;
    Entity* c = maker != nullptr ? maker->Create(cfg, position) : nullptr;
    if (c != nullptr)
    {
        // Every drop made through this rule is tracked here, which is how the round end finds it
        // again.
        AddCollectabled(c);
    }
    return c;
}

Entity* AbstractDropRule::RandomDrop(FloatVector2 centre, const DropCfg& cfg, std::int32_t minR,
                                     std::int32_t maxR)
{
    auto& random = BattleContext::Current().Stream(kDropScatterStream);
    FloatVector2 direction = random.InsideUnitCircle();
    // sqrt is exactly rounded, so the normalised direction is the same in every build.
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Normalising leaves the distance to r alone; a zero-length draw falls back to the x axis
    // instead of dividing by zero.
    direction =
        length > 0.0f ? FloatVector2{direction.x / length, direction.y / length} : FloatVector2{1.0f, 0.0f};
    const std::int32_t r = random.Range(minR, maxR);
    const FloatVector2 candidate{centre.x + direction.x * static_cast<float>(r),
                                 centre.y + direction.y * static_cast<float>(r)};
    // With centre (5, 5), direction (0.6, 0.8) and r = 5 the candidate is (8, 9). If that point is
    // blocked the drop lands on the centre, which isn't tested itself.
    const bool clear = BattleUtil::IsSpawnPointClear(dm::engine::fixmath::FixedVector2::FromFloat(candidate));
    const FloatVector2 at = clear ? candidate : centre;
    return Drop(cfg, FloatVector3{at.x, at.y, 0.0f});
}

// Greedy split in row order. For rows worth 10 and 5, an amount of 27 gives two tens, one five and
// a rest of 2. Rows must run from large to small: with 5 first, the same amount would give five
// fives and no ten. Rows with a count of zero are still listed, and a row worth zero or less takes
// nothing.
std::vector<std::pair<const DropCfg*, std::int32_t>> AbstractDropRule::SplitExp(std::int32_t amount) const
{
    std::vector<std::pair<const DropCfg*, std::int32_t>> orbs;
    std::int32_t rest = amount;
    for (const DropCfg* cfg : expdroptemps)
    {
        const std::int32_t k = cfg->param > 0 ? rest / cfg->param : 0;
        orbs.emplace_back(cfg, k);
        rest -= k * cfg->param;
    }
    // The whole remainder becomes one smallest orb of the table's value.
    if ((rest > 0 || expdroptemps.empty()) && dropexpCfg != nullptr)
    {
        orbs.emplace_back(dropexpCfg, 1);
    }
    return orbs;
}

// Returns the rolled amount, which can differ from the sum of the orbs because the remainder orb
// carries its own row's value. Returns 0 when the monster has no experience entry.
std::int32_t AbstractDropRule::MonsterDropExp(Actor* monster)
{
    if (monster == nullptr)
    {
        return 0;
    }
    const auto& mapOf = MatchServices::Current().monsterMapOf;
    const MonsterMapCfg* cfg = mapOf ? mapOf(*monster) : nullptr;
    if (cfg == nullptr || !cfg->exp || cfg->exp->empty())
    {
        return 0;
    }
    const std::vector<std::int32_t>& range = *cfg->exp;
    // One entry is a fixed amount and draws nothing from the random stream; otherwise the first
    // two entries bound the roll.
    const std::int32_t amount =
        range.size() == 1 ? range[0]
                          : BattleContext::Current().Stream(kMonsterExpStream).Range(range[0], range[1]);
    if (amount < 1)
    {
        return amount;
    }
    const auto orbs = SplitExp(amount);
    std::int32_t count = 0;
    for (const auto& [row, k] : orbs)
    {
        count += k;
    }
    // The scatter ring grows with the number of orbs: 4 orbs use radii from 2 to 8, 12 orbs from 6
    // to 16.
    const std::int32_t minR = std::max(2, count / 2);
    const std::int32_t maxR = count + 4;
    const FloatVector3 at = monster->position();
    ICollectables* maker = MatchServices::Current().collectables;
    for (const auto& [row, k] : orbs)
    {
        for (std::int32_t i = 0; i < k; ++i)
        {
            Entity* orb = RandomDrop(FloatVector2{at.x, at.y}, *row, minR, maxR);
            if (orb != nullptr && maker != nullptr)
            {
                // An orb is worth at least 1, even if its row says less.
                maker->SetExpValue(*orb, std::max(1, row->param));
            }
        }
    }
    return amount;
}

void AbstractDropRule::AddCollectabled(Entity* collectable)
{
    if (!collectableds)
    {
        // Room for a crowded level's drops, so a kill's orbs late in a match do not grow the list.
        collectableds.emplace();
        collectableds->reserve(kCollectablesAhead);
    }
    collectableds->push_back(collectable);
}

// Untracks a picked-up entity so that RecycleCollectableds doesn't dispose of it later. Entities
// that were never tracked are ignored.
void AbstractDropRule::OnCollectabledPickup(Entity* collectable)
{
    if (!collectableds || collectable == nullptr)
    {
        BDebug::Log("collectableds IS NULL");
        return;
    }
    const auto it = std::find(collectableds->begin(), collectableds->end(), collectable);
    if (it != collectableds->end())
    {
        collectableds->erase(it);
    }
}

void AbstractDropRule::AllCollectablesFlyToMe()
{
    ICollectables* maker = MatchServices::Current().collectables;
    Actor* me = BattleManager::mPlayer();
    if (!collectableds || maker == nullptr || me == nullptr)
    {
        return;
    }
    // Entries stay tracked while they fly; the pickup event removes them.
    for (Entity* c : *collectableds)
    {
        maker->SetFly(*c, *me);
    }
}

// Pays the banked experience to the local player in one sum and then zeroes the bank, so a
// repeated call pays nothing. Without a local player the bank is kept.
void AbstractDropRule::PickupItemExp()
{
    Actor* me = BattleManager::mPlayer();
    if (collectabledItemExp < 1 || me == nullptr)
    {
        return;
    }
    HeroAddExp(*me, Fixed::FromInt(collectabledItemExp));
    MatchServices& services = MatchServices::Current();
    services.Heroes().PickupExpHUD(*me, static_cast<float>(collectabledItemExp));
    services.View().Play3DSound(kPickupSound, *me);
    collectabledItemExp = 0;
}

void AbstractDropRule::OnRoundEnd()
{
    MatchRule::OnRoundEnd();
    RecycleCollectableds();
}

void AbstractDropRule::RecycleCollectableds()
{
    if (!collectableds)
    {
        return;
    }
    // The list is swapped out before disposal, so a pickup event raised by Dispose edits the
    // emptied member and not the list being walked. Entities go newest first, and the final clear
    // drops anything added meanwhile.
    std::vector<Entity*> leaving;
    leaving.swap(*collectableds);
    for (std::size_t i = leaving.size(); i > 0; --i)
    {
        leaving[i - 1]->Dispose();
    }
    collectableds->clear();
}

void AbstractDropRule::Dispose()
{
    // Also covers a match torn down in the middle of a round, when OnRoundEnd has not run.
    RecycleCollectableds();
    pickupSubscription_.Reset();
    MatchRule::Dispose();
}

// ---- Level-up rule ----

void AbstractUpgradeRule::Init(MatchRunner* runner)
{
    MatchRule::Init(runner);
    GameWorld* world = runner != nullptr ? runner->m_world() : nullptr;
    // The actor is remembered so that Dispose unregisters from the same one, even if the local
    // player has changed by then.
    watched_ = world != nullptr ? world->mPlayer() : nullptr;
    if (watched_ != nullptr)
    {
        watched_->Register("AbilityTriggerType.OnEXPChanged",
                           EventMgr::Handler::Bind<&AbstractUpgradeRule::HanlerExpChangedEvent>(this));
    }
}

// Entry i is the cost of going from level i + 1 to level i + 2. The last entry also serves as the
// experience cap and as the price of levels beyond the table.
void AbstractUpgradeRule::InitExps(const std::vector<std::int32_t>& exps)
{
    if (exps.empty())
    {
        throw MatchSetupError("the experience table of the match's levels is empty");
    }
    upgradeExps = exps;
    lastLevelExp = static_cast<float>(exps.back());
}

// Levels stop at the end of the table, and experience is held at the cap.
void AbstractUpgradeRule::Finite(EEventData* ev)
{
    Walk(ev, false);
}

// Levels continue past the table, each costing the last entry.
void AbstractUpgradeRule::Infinite(EEventData* ev)
{
    Walk(ev, true);
}

// Spends the event's experience on levels. With costs 100, 200, 300, a level 1 hero with 350 pays
// 100 for level 2 and 200 for level 3, and keeps 50.
void AbstractUpgradeRule::Walk(EEventData* ev, bool infinite)
{
    Actor* hero = BattleManager::mPlayer();
    if (ev == nullptr || hero == nullptr)
    {
        return;
    }
    Fixed exp = ev->fpdata;
    const std::int32_t l0 = HeroLevel(*hero);
    std::int32_t target = l0;
    bool levelled = false;
    const std::size_t n = upgradeExps ? upgradeExps->size() : 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const Fixed need = Fixed::FromInt((*upgradeExps)[i]);
        const auto next = static_cast<std::int32_t>(i) + 2;
        // Compared with the starting level, so costs of levels already reached are skipped and one
        // event can gain several levels.
        if (exp >= need && l0 < next)
        {
            exp = exp - need;
            target = next;
            levelled = true;
        }
    }
    const Fixed cap = Fixed::FromFloat(lastLevelExp);
    HeroLevel(*hero, target);
    if (!levelled)
    {
        // Reached only when the table gave no level, and grants at most one level per event. With
        // a cap of 300, 450 gains a level and leaves 150, while exactly 300 gains none.
        if (infinite && exp > cap)
        {
            exp = exp - cap;
            target += 1;
            HeroLevel(*hero, target);
        }
        exp = Min(cap, exp);
    }
    // Level and experience are both stored before the HUD, the bus and OnUpgraded are told, so
    // listeners read the final state. The bus message goes out even when the level change is 0.
    HeroFinalExp(*hero, exp);
    MatchServices::Current().Heroes().RefreshLevelHUD(*hero);
    BattleBus::Current().Send<std::int32_t>(BattleConst::PLAYER_EXP_CHANGED, target - l0);
    OnUpgraded(*hero, target - l0, target);
}

// A jump of several levels is handled in one call, with a single alert, effect and sound; the
// powerup and property steps receive the whole jump.
void AbstractUpgradeRule::OnUpgraded(Actor& player, std::int32_t jump, std::int32_t targetLevel)
{
    if (jump < 1)
    {
        return;
    }
    MatchServices& services = MatchServices::Current();
    services.Heroes().ShowAlert(player, "PRO_LEVELUP");
    UpgradePowerup(jump);
    UpgradeProperty(player, jump, targetLevel);
    services.View().PlayLevelUpEffect(player);
    services.View().Play3DSound(kLevelUpSound, player);
    // Analytics follow the local player's level-ups only.
    if (&player == BattleManager::mPlayer() && services.Tracked())
    {
        services.View().TrackPlayerAction(
            "inbattle_levelup", AnalyticsParams{{"pre_inbattle_level", std::int64_t{targetLevel - jump}},
                                                {"post_inbattle_level", std::int64_t{targetLevel}}});
    }
}

// Reverses Walk: the current experience plus the cost of each level already passed. With costs
// 100, 200, 300, level 3 and 50 experience give 50 + 100 + 200 = 350. Levels beyond the table add
// nothing.
Fixed AbstractUpgradeRule::ActorDeathDropExp(Fixed level, Fixed exp) const
{
    Fixed total = exp;
    const std::size_t n = upgradeExps ? upgradeExps->size() : 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (Fixed::FromInt(static_cast<std::int32_t>(i) + 1) < level)
        {
            total = total + Fixed::FromInt((*upgradeExps)[i]);
        }
    }
    return total;
}

std::int32_t AbstractUpgradeRule::GetNextExp(std::int32_t level) const
{
    if (!upgradeExps || upgradeExps->empty())
    {
        return 0;
    }
    // Level 1 reads entry 0, and lower levels are treated as 1. Past the table the last entry
    // repeats, matching the price Infinite charges.
    const auto i = static_cast<std::size_t>(std::max(0, level - 1));
    return i < upgradeExps->size() ? (*upgradeExps)[i] : upgradeExps->back();
}

void AbstractUpgradeRule::Dispose()
{
    if (watched_ != nullptr)
    {
        // The handler must be bound to the same method and object as in Init to match that
        // registration. Clearing watched_ makes a second Dispose skip this step.
        watched_->UnRegister("AbilityTriggerType.OnEXPChanged",
                             EventMgr::Handler::Bind<&AbstractUpgradeRule::HanlerExpChangedEvent>(this));
        watched_ = nullptr;
    }
    upgradeExps.reset();
    MatchRule::Dispose();
}

}  // namespace GamePlay::World
