/*
 * Runs the rewards of a PvP match: experience orbs on the map, level-up properties and the
 * powerups that heroes and bots gain. The drop rule places orbs at the start, after pickups and
 * after kills, and takes most positions from the shared DropCellMgr. A level gain goes from the
 * upgrade rule to the skill choice rule, which adds to the local player's pending choices and
 * opens the dialog. At the start that rule also has the bot rule draw for the bots, first from an
 * assigned build and otherwise from a wider pool. Much of the tuning comes from the Match row, and
 * the code that reads it copes with a missing one.
 */
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "core/log/BDebug.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleRecords.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/DropCellMgr.h"
#include "battle/level/Level.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/MapElements.h"
#include "battle/match/PvpMatch.h"
#include "battle/objects/Collectable.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

constexpr std::int32_t kExpCollectable = 3;
constexpr float kDeathDropMin = 1.0f;
constexpr float kDeathDropMax = 5.0f;
// Orbs made ahead of play: a six-hero match has up to some 36 at once (the start scattering, the fixed
// points, the kills' drops), and a drop past them makes a new one.
constexpr std::size_t kSpareOrbs = 40;

// Null when the rule has no PvP runner or the runner has no row. Callers treat that as nothing
// configured: no scattering, no fixed points, no kill rows and no level-up properties.
const MatchCfg* RowOf(const MatchRule& rule)
{
    const auto* runner = rule.GetRunner<PvpMatchRunner>();
    return runner != nullptr ? runner->tableMatch : nullptr;
}

}  // namespace

// ---- Drops ----

void PvpDropRule::Init(MatchRunner* runner)
{
    AbstractDropRule::Init(runner);
    // DeathDrops refills these two lists on every kill, so the room reserved here spares it from
    // allocating in the middle of play.
    deathRows_.reserve(kDeathDropRowsAhead);
    deathDrops_.reserve(kDeathDropRowsAhead);
    BattleBus& bus = BattleBus::Current();
    // Lets other code ask for a drop by id and position over the bus, without holding a reference
    // to this rule.
    dropSubscription_ = BusSubscription(
        BattleContext::Current(), bus.Register<std::int32_t, FloatVector3>(
                                      BattleConst::MAP_DROP_ITEM_MSG, [this](std::int32_t id, FloatVector3 at)
                                      { HandlerDropEvent(id, at); }));
}

void PvpDropRule::InitFacror(float factor, float constant)
{
    killPlayerExpFactor = factor;
    killPlayerExpConst = constant;
}

void PvpDropRule::HandlerDropEvent(std::int32_t dropId, FloatVector3 position)
{
    Drop(dropId, position);
}

void PvpDropRule::OnStart()
{
    AbstractDropRule::OnStart();
    BattleContext::Current().Slot<MapObjectEntities>().Prefill<CollectabledEXP>(kSpareOrbs);
    if (const ActorContext* actors = Actor::Context(); actors != nullptr && actors->physics != nullptr)
    {
        // The orbs' layer lists twice as many as the spares without growing: a crowded match's kill
        // drops its orbs while the others still lie about.
        dm::engine::physics::PhysicsWorld& physics = actors->physics->World();
        physics.ReserveLayer(LayerNumber(physics, "Collectables"), 2 * kSpareOrbs);
    }
    SpawnRandomDrop();
    FixedPointDrop();
}

// Scatters the start drops. randomDropKey and randomDropValue run in parallel, and a key with no
// matching value is dropped zero times: keys [11, 12] with values [3] give three drops of 11 and
// none of 12.
void PvpDropRule::SpawnRandomDrop()
{
    const MatchCfg* row = RowOf(*this);
    if (row == nullptr || !row->randomDropKey || row->randomDropKey->empty())
    {
        return;
    }
    DropCellMgr& cells = DropCellMgr::Instance();
    const auto& keys = *row->randomDropKey;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const DropCfg* cfg = CfgMgr::GetDropCfg(keys[i]);
        // An unknown id ends the whole scattering, so the keys after it are not dropped either.
        if (cfg == nullptr)
        {
            return;
        }
        const std::int32_t times =
            row->randomDropValue && i < row->randomDropValue->size() ? (*row->randomDropValue)[i] : 0;
        for (std::int32_t t = 0; t < times; ++t)
        {
            // Each drop takes a cell of its own, so the free count is tested again before every
            // one.
            if (cells.FreeCount() == 0)
            {
                BDebug::LogWarning("PvpDropRule: no free drop cell is left; the start scattering stops");
                return;
            }
            const FloatVector2 at = cells.OccupyCell();
            Drop(*cfg, FloatVector3{at.x, at.y, 0.0f});
        }
    }
}

// Places one drop on each experience point of the level. The first fixedDrop id serves the points
// that name no drop themselves. If that id is unknown or not an experience drop, no point gets
// anything, not even those with an assigned id.
void PvpDropRule::FixedPointDrop()
{
    const MatchCfg* row = RowOf(*this);
    if (row == nullptr || !row->fixedDrop || row->fixedDrop->empty())
    {
        return;
    }
    const DropCfg* fallback = CfgMgr::GetDropCfg(row->fixedDrop->front());
    if (fallback == nullptr || fallback->type != kExpCollectable)
    {
        return;
    }
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels != nullptr ? levels->currentLevel.Get() : nullptr;
    auto* points = level != nullptr ? level->GetMapElements<MapConfig::SpawnExpPoint>() : nullptr;
    if (points == nullptr)
    {
        return;
    }
    for (MapConfig::SpawnExpPoint* p : *points)
    {
        // A point with an assigned but unknown id is skipped; it does not fall back to the shared
        // drop.
        const DropCfg* cfg = p->isAssignd ? CfgMgr::GetDropCfg(p->assigndTableID) : fallback;
        if (cfg == nullptr)
        {
            continue;
        }
        const auto pos = p->GetTransform().Position();
        Drop(*cfg, FloatVector3{pos.x, pos.y, pos.z});
    }
}

void PvpDropRule::OnCollectabledPickup(Entity* collectable)
{
    AbstractDropRule::OnCollectabledPickup(collectable);
    ICollectables* maker = MatchServices::Current().collectables;
    // A row here means the collected item has to appear again. It comes back at once in another
    // free cell, not where it was picked up.
    const DropCfg* again =
        collectable != nullptr && maker != nullptr ? maker->RespawnRowOf(*collectable) : nullptr;
    if (again == nullptr)
    {
        return;
    }
    DropCellMgr& cells = DropCellMgr::Instance();
    if (cells.FreeCount() == 0)
    {
        if (!fullCellsWarning_.empty())
        {
            // The exchange hands the text to the log and leaves the member empty, so later pickups
            // on a full map do not repeat the warning.
            BDebug::LogWarning(std::exchange(fullCellsWarning_, {}));
        }
        return;
    }
    const FloatVector2 at = cells.OccupyCell();
    Drop(*again, FloatVector3{at.x, at.y, 0.0f});
}

void PvpDropRule::AddPlayerKill(Actor& dead, Actor& killer)
{
    AbstractDropRule::AddPlayerKill(dead, killer);
    // A hero who causes their own death leaves no orbs through this rule.
    if (&dead != &killer)
    {
        BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_PlayerDeathDropExp(&dead));
    }
}

// Works out what a dead hero leaves: a constant plus a share of the gathered experience. With a
// constant of 10, a factor of 0.5 and 40 gathered, that is 30 to split. The result is a member
// list that the next call overwrites, so it must be used up before another death is handled.
const PvpDropRule::DeathDropList& PvpDropRule::DeathDrops(float gathered)
{
    deathRows_.clear();
    const MatchCfg* row = RowOf(*this);
    if (row != nullptr && row->killDrop)
    {
        for (const std::int32_t id : *row->killDrop)
        {
            if (const DropCfg* cfg = CfgMgr::GetDropCfg(id))
            {
                deathRows_.push_back(cfg);
            }
        }
    }
    SplitDeathDrops(killPlayerExpConst + gathered * killPlayerExpFactor, deathRows_, deathDrops_);
    return deathDrops_;
}

// Takes the rows by value, so the caller's list keeps its order; the overload below sorts the list
// it is given.
PvpDropRule::DeathDropList PvpDropRule::SplitDeathDrops(float amount, std::vector<const DropCfg*> rows)
{
    DeathDropList out;
    SplitDeathDrops(amount, rows, out);
    return out;
}

// Pays out the amount greedily, largest orb first. For 37 with values 20, 5 and 1 it gives one 20
// (17 left), three 5s (2 left) and two 1s. Whatever is smaller than the last value is lost. A row
// that does not fit stays in the list with count 0, and a negative amount gives 0 for every row.
void PvpDropRule::SplitDeathDrops(float amount, std::vector<const DropCfg*>& rows, DeathDropList& out)
{
    // A stable insertion sort, largest value first: a few rows, and no buffer as a stable sort takes.
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        // The strict comparison leaves rows of equal value in their configured order.
        for (std::size_t j = i; j > 0 && rows[j - 1]->param < rows[j]->param; --j)
        {
            std::swap(rows[j - 1], rows[j]);
        }
    }
    out.clear();
    for (const DropCfg* cfg : rows)
    {
        // Keeps the division below away from zero and the counts from turning negative.
        if (cfg->param <= 0)
        {
            continue;
        }
        const float value = static_cast<float>(cfg->param);
        const auto count = static_cast<std::int32_t>(std::max(0.0f, std::floor(amount / value)));
        amount -= static_cast<float>(count) * value;
        out.emplace_back(cfg, count);
    }
}

// Drops a dead hero's orbs half a second after the kill. The rule or its match may end during that
// wait, so the alive flag is tested first and the match pointers are checked again before use.
dm::engine::loop::Routine PvpDropRule::IE_PlayerDeathDropExp(Actor* dead)
{
    const auto alive = Alive();
    if (match_ == nullptr || match_->upgradeRule == nullptr || dead == nullptr)
    {
        co_return;
    }
    co_await dm::engine::loop::WaitSeconds(0.5);
    if (!*alive)
    {
        co_return;
    }
    if (match_ == nullptr || match_->upgradeRule == nullptr)
    {
        co_return;
    }
    // Level and experience are read after the wait, so the amount follows the hero's values at
    // this moment and not those at the time of the kill.
    const float gathered =
        match_->upgradeRule->ActorDeathDropExp(Fixed::FromInt(HeroLevel(*dead)), HeroExp(*dead)).ToFloat();
    const FloatVector3 p = dead->position();
    DropCellMgr& cells = DropCellMgr::Instance();
    // There is no wait inside this loop, and there must not be one: the list is the shared member
    // buffer, and another death handled in between would rewrite it under the loop.
    for (const auto& [cfg, count] : DeathDrops(gathered))
    {
        for (std::int32_t i = 0; i < count; ++i)
        {
            const FloatVector2 at = cells.OccupyCell(FloatVector2{p.x, p.y}, kDeathDropMin, kDeathDropMax);
            Drop(*cfg, FloatVector3{at.x, at.y, 0.0f});
        }
    }
}

void PvpDropRule::Dispose()
{
    // Dropped before the base is torn down, so no drop message can reach a rule that is half
    // disposed.
    dropSubscription_.Reset();
    AbstractDropRule::Dispose();
}

// ---- Level-up ----

void PvpUpgradeRule::InitExps(const std::vector<std::int32_t>& exps)
{
    AbstractUpgradeRule::InitExps(exps);
    // Cleared before the row is looked up, so a second call does not add the properties twice, and
    // a missing row leaves none from before.
    upgradeDatas.clear();
    const MatchCfg* row = RowOf(*this);
    if (row == nullptr || !row->ungradeProperty)
    {
        return;
    }
    for (const std::string& entry : *row->ungradeProperty)
    {
        // Finds the two bars that split name|int|float. "atk|1|2.5" gives the name atk, type 1 and
        // value 2.5; "atk|1" lacks the second bar and "atk|1|2|3" has a third, so both are skipped
        // with a warning.
        const auto a = entry.find('|');
        const auto b = a == std::string::npos ? std::string::npos : entry.find('|', a + 1);
        UpgradeData data;
        bool ok = b != std::string::npos && entry.find('|', b + 1) == std::string::npos;
        if (ok)
        {
            data.pro_name = entry.substr(0, a);
            const char* typeBegin = entry.data() + a + 1;
            const char* typeEnd = entry.data() + b;
            ok = std::from_chars(typeBegin, typeEnd, data.type).ptr == typeEnd;
            const char* valueBegin = entry.data() + b + 1;
            const char* valueEnd = entry.data() + entry.size();
            const auto parsed = std::from_chars(valueBegin, valueEnd, data.value);
            // The parse has to stop exactly at the end of the entry, so "2.5x" is refused.
            // from_chars also reads inf and nan, which the finite test keeps out of the hero's
            // properties.
            ok = ok && parsed.ptr == valueEnd && parsed.ec == std::errc() && std::isfinite(data.value);
        }
        if (!ok)
        {
            BDebug::LogWarning("PvpUpgradeRule: the level-up property \"" + entry + "\" of the Match row " +
                               std::to_string(row->ID) + " is not name|int|float; it is skipped");
            continue;
        }
        upgradeDatas.push_back(std::move(data));
    }
}

void PvpUpgradeRule::UpgradePowerup(std::int32_t count)
{
    // Levels gained while the match waits for its end bring no choice, so no dialog opens over the
    // finish.
    if (BattleManager::instance()->IsState(BattleState::WaitEnd))
    {
        return;
    }
    if (match_ != nullptr && match_->chooseSkillRule != nullptr)
    {
        match_->chooseSkillRule->ChoosePowerup(count);
    }
}

void PvpUpgradeRule::UpgradeProperty(Actor& player, std::int32_t jump, std::int32_t targetLevel)
{
    AbstractUpgradeRule::UpgradeProperty(player, jump, targetLevel);
}

void PvpUpgradeRule::HanlerExpChangedEvent(EEventData* ev)
{
    Finite(ev);
}

void PvpUpgradeRule::Dispose()
{
    upgradeDatas.clear();
    AbstractUpgradeRule::Dispose();
}

// ---- Powerup choice ----

void PvpChooseSkillRule::Init(MatchRunner* runner)
{
    AbstractSkillRule::Init(runner);
    // Set here because OnStart uses it both for the local player's first choices and for the
    // number of draws each bot gets.
    roundStartChooseCount = 1;
}

void PvpChooseSkillRule::OnStart()
{
    AbstractSkillRule::OnStart();
    ChoosePowerup(roundStartChooseCount);
    HostChooseBotPowerup();
}

void PvpChooseSkillRule::ChoosePowerup(std::int32_t count)
{
    Actor* me = BattleManager::mPlayer();
    if (me == nullptr)
    {
        return;
    }
    MatchServices& services = MatchServices::Current();
    // Added, not assigned, so choices still pending are kept: one waiting and a gain of two levels
    // make three.
    services.Heroes().WaitUpgradePowerupCount(*me) += count;
    services.Dialogs().OpenPowerupChoice(*me);
}

void PvpChooseSkillRule::HostChooseBotPowerup()
{
    // In a server match only the host draws for the bots, so clients do not each make draws of
    // their own. Without a server the local game does it.
    if (BattleDefine::useServer() && !BattleDefine::isHost())
    {
        return;
    }
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl || match_->botGainPowerupRule == nullptr)
    {
        return;
    }
    // A copy of the list, so the loop holds even if gaining an ability changes the players.
    const std::vector<Actor*> players = world->playerControl->players;
    for (Actor* p : players)
    {
        if (!world->playerControl->IsBot(*p))
        {
            continue;
        }
        // One draw at a time, because the candidates are gathered afresh on each call and so take
        // account of what the previous draw gave.
        for (std::int32_t i = 0; i < roundStartChooseCount; ++i)
        {
            match_->botGainPowerupRule->BotRandomAbility(*p, 1);
        }
    }
}

// ---- Bot abilities ----

std::vector<Actor*> PvpBotGainAbilityRule::Bots() const
{
    // Stays empty when there is no world or player control. A non-empty result therefore proves
    // that both exist, which ResetBuilds relies on.
    std::vector<Actor*> bots;
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl)
    {
        return bots;
    }
    for (Actor* p : world->playerControl->players)
    {
        if (world->playerControl->IsBot(*p))
        {
            bots.push_back(p);
        }
    }
    return bots;
}

void PvpBotGainAbilityRule::Init(MatchRunner* runner)
{
    AbstractBotGainAbilityRule::Init(runner);
    // Both tables have to be filled before the draws below, since BotRandomAbility looks up the
    // bot's build and then its pool. They are also filled on clients, which return before drawing.
    ResetBotIndex();
    ResetBuilds();
    if (BattleDefine::useServer() && !BattleDefine::isHost())
    {
        return;
    }
    const IBotModifiers* modifiers = MatchServices::Current().botModifiers;
    // The fraction is cut off, so a modifier of 2.7 gives two draws per bot; without modifiers
    // there are none.
    const auto times =
        modifiers != nullptr ? static_cast<std::int32_t>(std::floor(modifiers->abiliy_count_modifier())) : 0;
    for (Actor* bot : Bots())
    {
        for (std::int32_t i = 0; i < times; ++i)
        {
            BotRandomAbility(*bot, 1);
        }
    }
}

// Hands out the pools to the bots in turn, starting over after the last: five bots and three pools
// get 0, 1, 2, 0, 1. With no pools every bot gets 0, which RandomFormPool finds out of range and
// answers with the local player's series.
void PvpBotGainAbilityRule::ResetBotIndex()
{
    lastIndex = 0;
    botRelativePoolIndex.clear();
    const auto pools = static_cast<std::int32_t>(playersSkillPool.size());
    for (Actor* bot : Bots())
    {
        if (lastIndex >= pools)
        {
            lastIndex = 0;
        }
        botRelativePoolIndex[bot] = lastIndex;
        lastIndex += 1;
    }
}

// Gives up to buildNumBots bots a fixed build. The turns switch sides, starting with the local
// player's opponents: three builds go to the opposing side, the own side and the opposing side
// again. Each turn takes the first bot of that side that has no build yet and whose hero lists
// some. If there is none, the turn is spent without a build.
void PvpBotGainAbilityRule::ResetBuilds()
{
    skillBuilds.clear();
    const std::vector<Actor*> bots = Bots();
    if (BattleDefine::buildNumBots() < 1 || bots.empty())
    {
        return;
    }
    GameWorld* world = match_->m_world();
    TeamType team = BattleExtension::Opponent(static_cast<TeamType>(BattleDefine::mTeam()));
    auto& random = BattleContext::Current().Stream(kBotBuildStream);
    for (std::int32_t n = 0; n < BattleDefine::buildNumBots(); ++n)
    {
        for (Actor* bot : bots)
        {
            if (skillBuilds.count(bot) != 0 || bot->Team != team)
            {
                continue;
            }
            const PlayerStaticData* data = world->playerControl->StaticData(*bot);
            const CharacterCfg* hero =
                data != nullptr ? CfgMgr::GetCharacterCfg(data->CharacterModeID) : nullptr;
            if (hero == nullptr || !hero->AISkillBuildList || hero->AISkillBuildList->empty())
            {
                continue;
            }
            // What is kept is an index into the hero's AISkillBuildList, so RandomFormBuild looks
            // the hero up again and checks the index against the list.
            skillBuilds[bot] = random.Range(0, static_cast<std::int32_t>(hero->AISkillBuildList->size()));
            break;
        }
        team = BattleExtension::Opponent(team);
    }
}

void PvpBotGainAbilityRule::BotRandomAbility(Actor& player, std::int32_t count)
{
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl || !world->playerControl->IsBot(player))
    {
        return;
    }
    // The assigned build has priority; the pool is used only when the build has nothing to give.
    if (!RandomFormBuild(player, count))
    {
        RandomFormPool(player, count);
    }
}

// Returns false when nothing was drawn: the bot has no build, its hero row or index does not fit,
// or AppendPowerup accepts none of the build's series for it. A bot that has used up its build
// thus moves on to the pool.
bool PvpBotGainAbilityRule::RandomFormBuild(Actor& player, std::int32_t count)
{
    const auto it = skillBuilds.find(&player);
    if (it == skillBuilds.end())
    {
        return false;
    }
    const PlayerStaticData* data = match_->m_world()->playerControl->StaticData(player);
    const CharacterCfg* hero = data != nullptr ? CfgMgr::GetCharacterCfg(data->CharacterModeID) : nullptr;
    if (hero == nullptr || !hero->AISkillBuildList ||
        static_cast<std::size_t>(it->second) >= hero->AISkillBuildList->size())
    {
        return false;
    }
    const auto& build = (*hero->AISkillBuildList)[static_cast<std::size_t>(it->second)];
    std::vector<const SkillSeriesCfg*> candidates;
    IMatchHeroes& heroes = MatchServices::Current().Heroes();
    if (build)
    {
        for (const std::int32_t id : *build)
        {
            const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(id);
            if (series != nullptr && heroes.AppendPowerup(player, *series))
            {
                candidates.push_back(series);
            }
        }
    }
    if (candidates.empty())
    {
        return false;
    }
    GainAbility(player, candidates, count);
    return true;
}

void PvpBotGainAbilityRule::RandomFormPool(Actor& player, std::int32_t count)
{
    std::vector<const SkillSeriesCfg*> candidates;
    IMatchHeroes& heroes = MatchServices::Current().Heroes();
    const auto addSeries = [&](std::int32_t id)
    {
        const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(id);
        if (series != nullptr && heroes.AppendPowerup(player, *series))
        {
            candidates.push_back(series);
        }
    };
    const auto pool = botRelativePoolIndex.find(&player);
    // The range test matters as well as the lookup, since the pools can be replaced after the
    // indexes were given out.
    if (pool != botRelativePoolIndex.end() &&
        pool->second < static_cast<std::int32_t>(playersSkillPool.size()))
    {
        for (const std::int32_t id : playersSkillPool[static_cast<std::size_t>(pool->second)].SkillIds())
        {
            addSeries(id);
        }
    }
    else if (Actor* me = BattleManager::mPlayer())
    {
        // Without pools (a simulated match) bots draw from the local player's series.
        if (const PlayerStaticData* data = match_->m_world()->playerControl->StaticData(*me))
        {
            for (const std::int32_t id : data->skillSeries)
            {
                addSeries(id);
            }
        }
    }
    // Adds the enabled series behind those of the pool, so a bot whose pool offers nothing
    // acceptable can still gain something.
    SkillPoolAdd(player, candidates);
    GainAbility(player, candidates, count);
}

void PvpBotGainAbilityRule::SkillPoolAdd(Actor& player, std::vector<const SkillSeriesCfg*>& candidates)
{
    // The table is fetched on first use and kept until Dispose, so later draws do not build it
    // again.
    if (!enableTables)
    {
        enableTables = BattleUtil::enableSkillSeriesCfgs();
    }
    const std::vector<const SkillSeriesCfg*>& table = *enableTables;
    // Also keeps an empty table away from the random range and the modulo below.
    if (table.empty())
    {
        return;
    }
    IMatchHeroes& heroes = MatchServices::Current().Heroes();
    auto& random = BattleContext::Current().Stream(kBotBuildStream);
    const auto n = static_cast<std::int32_t>(table.size());
    // Starts at a random row and wraps around, so every row is visited once in an order that
    // varies: with five rows and start 3 the order is 3, 4, 0, 1, 2.
    const std::int32_t start = random.Range(0, n);
    for (std::int32_t k = 0; k < n; ++k)
    {
        const SkillSeriesCfg* series = table[static_cast<std::size_t>((start + k) % n)];
        if (series != nullptr && heroes.AppendPowerup(player, *series) &&
            std::find(candidates.begin(), candidates.end(), series) == candidates.end())
        {
            candidates.push_back(series);
        }
    }
}

void PvpBotGainAbilityRule::GainAbility(Actor& player, const std::vector<const SkillSeriesCfg*>& candidates,
                                        std::int32_t count)
{
    const auto offer = MatchServices::Current().Heroes().RandomPowerups(player, candidates, count);
    // Bots get no dialog; whatever the draw returns is granted at once.
    for (const SkillSeriesCfg* series : offer)
    {
        BattleUtil::GainSkill(player, series);
    }
}

// Replaces the pools but leaves the bots' indexes as they are. Called after Init, it needs
// ResetBotIndex to spread the bots over the new pools.
void PvpBotGainAbilityRule::SetPlayersPool(std::vector<SkillPool> pools)
{
    playersSkillPool = std::move(pools);
}

void PvpBotGainAbilityRule::Dispose()
{
    // The two bot tables are keyed by raw Actor pointers, so they must not outlive the match whose
    // actors they name.
    playersSkillPool.clear();
    botRelativePoolIndex.clear();
    enableTables.reset();
    skillBuilds.clear();
    AbstractBotGainAbilityRule::Dispose();
}

}  // namespace GamePlay::World
