/*
 * Answers what the map objects, the map events and the bots ask of a running match. Pickup and
 * hero calls are sorted by the actual class of the entity, and a kind that doesn't fit is ignored
 * or left to the base class. The scripted dialogs draw an answer when a window opens, hold it in a
 * delayed call, then record it and hand it to MapEventSystem. Whatever needs the match's rules
 * finds the runner through BattleManager's world at the time of the call and has a fallback when
 * there is none.
 */
#include "battle/match/MatchMapObjects.h"

#include "core/log/BDebug.h"

#include "battle/ai/AIModifierMgr.h"
#include "battle/ai/BotServices.h"
#include "battle/ai/BotsInstall.h"
#include "battle/ai/PlayerAI.h"
#include "battle/entity/BattleContext.h"
#include "battle/level/LevelObjects.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/RuleBases.h"
#include "battle/objects/Collectable.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectsInstall.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/player/Player.h"
#include "battle/player/ProjectileBase.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

namespace GamePlay::World
{

Entity* MatchCollectables::Create(const DropCfg& cfg, dm::engine::fixmath::FloatVector3 position)
{
    return CollectableCollsiion::Drop(cfg, position);
}

// An experience item and an experience orb keep their value in different places, so both are
// tried; any other pickup is left unchanged.
void MatchCollectables::SetExpValue(Entity& collectable, std::int32_t value)
{
    if (auto* piece = dynamic_cast<CollectableItemExp*>(&collectable))
    {
        piece->SetExpValue(value);
    }
    else if (auto* orb = CollectabledEXP::Of(&collectable))
    {
        orb->expValue = static_cast<float>(value);
    }
}

void MatchCollectables::SetFly(Entity& collectable, Actor& target)
{
    if (auto* c = dynamic_cast<CollectableCollsiion*>(&collectable))
    {
        c->SetFly(&target);
    }
}

void MatchCollectables::SetItem(Entity& collectable, std::int32_t itemId, std::int32_t count)
{
    if (auto* item = dynamic_cast<CollectableItem*>(&collectable))
    {
        item->SetItem(itemId, count);
    }
}

// Null for a pickup that is no experience orb and for an orb not flagged to spawn anew, so a
// caller can take null as no respawn.
const DropCfg* MatchCollectables::RespawnRowOf(const Entity& collectable) const
{
    const auto* orb = CollectabledEXP::Of(&collectable);
    return orb != nullptr && orb->spawnNewOnCollectabled ? orb->tableDrop : nullptr;
}

bool HeroMapObjects::CanUseTeleportal(const Actor& hero) const
{
    if (const Player* player = hero.AsPlayer())
    {
        return player->canUseTeleportal;
    }
    return IMapObjectHeroes::CanUseTeleportal(hero);
}

void HeroMapObjects::CanUseTeleportal(Actor& hero, bool value)
{
    if (Player* player = hero.AsPlayer())
    {
        player->canUseTeleportal = value;
        return;
    }
    IMapObjectHeroes::CanUseTeleportal(hero, value);
}

void HeroMapObjects::AddExp(Actor& hero, dm::engine::fixmath::Fixed amount)
{
    if (Player* player = hero.AsPlayer())
    {
        // The setter takes the new total while the HUD takes the gain: a hero at 40 who picks up 5
        // is set to 45 and shows 5.
        player->EXP(player->EXP() + amount);
        player->PickupExpHUD(amount.ToFloat());
        return;
    }
    IMapObjectHeroes::AddExp(hero, amount);
}

dm::engine::fixmath::Fixed HeroMapObjects::Exp(const Actor& hero) const
{
    if (const Player* player = hero.AsPlayer())
    {
        return player->EXP();
    }
    return IMapObjectHeroes::Exp(hero);
}

// No value when there is no world or its runner is not a MatchRunner, which differs from a
// threshold of 0.
std::optional<std::int32_t> MatchMapObjectHeroes::NextLevelExp(const Actor& hero) const
{
    GameWorld* world = BattleManager::world();
    const auto* runner =
        world != nullptr ? dynamic_cast<const MatchRunner*>(world->matchRunner.get()) : nullptr;
    if (runner == nullptr)
    {
        return std::nullopt;
    }
    return runner->GetNextExp(HeroLevel(hero));
}

std::optional<float> MatchMapObjectHeroes::BotExpFactor(const Actor& hero) const
{
    const GameWorld* world = BattleManager::world();
    // The player control decides who is a bot, so a human hero leaves here before any brain is
    // looked up.
    if (world == nullptr || !world->playerControl || !world->playerControl->IsBot(hero))
    {
        return std::nullopt;
    }
    // The brain knows its difficulty row; a bot without one gets no bonus of its own.
    const PlayerAI* brain = BrainOf(const_cast<Actor&>(hero));
    if (brain == nullptr || !brain->aiDifficultConst)
    {
        return std::nullopt;
    }
    // The two bonuses are added, not multiplied: 0.2 from the difficulty row and 0.1 from the
    // modifiers give 0.3.
    return brain->aiDifficultConst->expBonusCoeff() + AIModifierMgr::Instance().pickup_exp_modifier;
}

bool MatchMapObjectHeroes::AppendPowerup(const Actor& hero, const SkillSeriesCfg& series) const
{
    return MatchServices::Current().Heroes().AppendPowerup(hero, series);
}

void ScriptedMapEvents::Open(const MapEventDialog& dialog)
{
    auto& random = context_.Stream(kStream);
    // Drawn ahead of the choice. Both come from one stream, so swapping the draws or adding one
    // would change the answers a seed replays.
    const float wait = random.Range(0.5f, 1.5f);
    // An owned copy, because the delayed answer can run after the caller's dialog is gone.
    const std::string window(dialog.window);
    const MapEventCfg* row = dialog.row;
    log_.push_back("open " + window + " " + std::to_string(row != nullptr ? row->ID : 0));
    // The answer is drawn now, so a window in front can show it; the battle is paused until it is given,
    // so nothing it depends on changes meanwhile.
    std::int32_t choice = -1;
    // Cleared first, so a window that plans no powerup does not show the one from an earlier
    // dialog.
    planned_ = nullptr;
    AnalyticsRows selected;
    if (window == MapEventSystem::kGainPowerupUI)
    {
        Actor* hero = BattleManager::mPlayer();
        IMapObjectHeroes& heroes = MapObjectServices::Current().Heroes();
        std::vector<std::int32_t> offer;
        if (hero != nullptr)
        {
            for (const std::int32_t id : heroes.SkillSeries(*hero))
            {
                // A series goes on offer when its row exists and the match would let this hero
                // take it; with no hero the offer stays empty.
                if (const SkillSeriesCfg* s = CfgMgr::GetSkillSeriesCfg(id);
                    s != nullptr && heroes.AppendPowerup(*hero, *s))
                {
                    offer.push_back(id);
                }
            }
        }
        // An empty offer makes no draw and leaves choice at -1, which later closes the event
        // plainly.
        if (!offer.empty())
        {
            // The draw is an index into offer, but choice keeps the series id found there. With
            // the offer 12, 15, 31 a draw of 1 gives 15. The index must stay below the size.
            choice =
                offer[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(offer.size())))];
            planned_ = CfgMgr::GetSkillSeriesCfg(choice);
        }
        // Every series it chose among, the one taken marked.
        for (const std::int32_t id : offer)
        {
            selected.push_back({{"select_id", id}, {"selected", id == choice ? 1 : 0}});
        }
    }
    else if (window == MapEventSystem::kAnswerUI && row != nullptr && row->eventParameter &&
             !row->eventParameter->empty())
    {
        const auto options = static_cast<std::int32_t>(row->eventParameter->size());
        // Here choice is the option's index itself, unlike the series id above; Answer passes
        // either one to Choose as it is.
        choice = random.Range(0, options);
        for (std::int32_t i = 0; i < options; ++i)
        {
            selected.push_back({{"select_id", i}, {"selected", i == choice ? 1 : 0}});
        }
    }
    else if (window == MapEventSystem::kPowerupUpgradeUI)
    {
        // Nothing is drawn for an upgrade: its one row is marked taken, and choice stays at -1
        // because Answer goes by the window's name instead.
        selected.push_back({{"select_id", dialog.param}, {"selected", 1}});
    }
    // Real seconds: the event has paused the battle.
    auto answer = [this, window, choice, row, selected = std::move(selected)]
    { Answer(window, choice, row, selected); };
    // A null handle means no call was scheduled. The answer is then given at once, since the
    // paused battle would otherwise wait for a reply that never comes.
    if (context_.Slot<BattleScheduler>().DelayedCall(wait, answer, true).IsNull())
    {
        answer();
    }
}

// Ends the dialog in one of two ways: Choose accepts the answer, or CompleteEvent closes the
// event. The second also catches a choice that Choose turns down, so the event does not stay open.
void ScriptedMapEvents::Answer(std::string_view window, std::int32_t choice, const MapEventCfg* row,
                               const AnalyticsRows& selected)
{
    // The plan is dropped before the choice is applied, so whatever Choose sets off no longer sees
    // it.
    planned_ = nullptr;
    const bool chosen =
        ((window == MapEventSystem::kGainPowerupUI || window == MapEventSystem::kAnswerUI) && choice >= 0) ||
        window == MapEventSystem::kPowerupUpgradeUI;
    if (chosen && row != nullptr && !selected.empty())
    {
        // Recorded as the dialog would before its answer takes effect.
        Track(*row, selected);
    }
    if ((window == MapEventSystem::kGainPowerupUI || window == MapEventSystem::kAnswerUI) && choice >= 0 &&
        MapEventSystem::Choose(choice))
    {
        return;
    }
    if (window == MapEventSystem::kPowerupUpgradeUI && MapEventSystem::Choose(1))
    {
        return;
    }
    MapEventSystem::CompleteEvent();
}

void ScriptedMapEvents::Track(const MapEventCfg& row, const AnalyticsRows& selected)
{
    GameWorld* world = BattleManager::world();
    auto* runner = world != nullptr ? dynamic_cast<MatchRunner*>(world->matchRunner.get()) : nullptr;
    if (runner == nullptr)
    {
        return;
    }
    AnalyticsParams params;
    params["selected_info"] = selected;
    runner->TrackMapEvent(row, params);
}

// The pairs 4, 1 and 7, 0 become two rows in that order, with option 4 marked as taken.
void ScriptedMapEvents::TrackOptions(const MapEventCfg& row,
                                     const std::vector<std::pair<std::int32_t, std::int32_t>>& options)
{
    AnalyticsRows selected;
    for (const auto& [option, taken] : options)
    {
        selected.push_back({{"select_id", option}, {"selected", taken}});
    }
    Track(row, selected);
}

// The entry's type decides the shape of its row, and a skill row carries no count. An empty list
// is still recorded, with no rewards in it.
void ScriptedMapEvents::TrackWheel(const std::vector<WheelWin>& wins)
{
    GameWorld* world = BattleManager::world();
    auto* runner = world != nullptr ? dynamic_cast<MatchRunner*>(world->matchRunner.get()) : nullptr;
    if (runner == nullptr)
    {
        return;
    }
    AnalyticsRows rewards;
    for (const WheelWin& win : wins)
    {
        if (win.type == ConstCfg::skillType())
        {
            rewards.push_back({{"skill_id", win.id}});
        }
        else
        {
            rewards.push_back({{"item_id", win.id}, {"item_num", win.count}});
        }
    }
    AnalyticsParams params;
    params["reward_info"] = std::move(rewards);
    runner->TrackTurnableEvent(params);
}

void ScriptedMapEvents::TrackWheel(const TurntableSpin& spin)
{
    // Without slots or results there is no record at all, whereas a bad index below costs just its
    // own win.
    if (spin.slots == nullptr || spin.results == nullptr)
    {
        return;
    }
    std::vector<WheelWin> wins;
    for (const std::int32_t r : *spin.results)
    {
        // Results are indexes into the slots. With eight filled slots, the results 2, 9, 2 give
        // two wins from slot 2, and 9 is skipped.
        if (r < 0 || static_cast<std::size_t>(r) >= spin.slots->size() ||
            (*spin.slots)[static_cast<std::size_t>(r)] == nullptr)
        {
            continue;
        }
        const TurntableSubData& entry = *(*spin.slots)[static_cast<std::size_t>(r)];
        wins.push_back({entry.ID, entry.type, entry.count});
    }
    TrackWheel(wins);
}

void ScriptedMapEvents::OpenTurntable(const TurntableSpin& spin)
{
    log_.push_back("open " + std::string(MapEventSystem::kTurntableUI));
    // The wheel is spun: its result is recorded now, while its slots are still the battle's.
    TrackWheel(spin);
    // Copied out of the spin, which belongs to the caller and may be gone when the delayed call
    // runs.
    auto finish = spin.finish;
    if (context_.Slot<BattleScheduler>()
            .DelayedCall(
                2.0f, [finish] { finish(); }, true)
            .IsNull())
    {
        // As with the other dialogs, a call that could not be scheduled is made at once so that
        // the wheel still finishes.
        finish();
    }
}

std::size_t MatchExpPickups(std::span<BotPickup> out)
{
    GameWorld* world = BattleManager::world();
    const auto* runner =
        world != nullptr ? dynamic_cast<const MatchRunner*>(world->matchRunner.get()) : nullptr;
    // A match may have no drop rule, or a rule without a list yet; both count as no pickups.
    if (runner == nullptr || runner->dropRule == nullptr || !runner->dropRule->collectableds)
    {
        return 0;
    }
    std::size_t n = 0;
    for (Entity* e : *runner->dropRule->collectableds)
    {
        // The size is checked before each write, so an empty span returns 0 and a full one ends
        // the walk early.
        if (n == out.size())
        {
            break;
        }
        // A crushed orb stays listed until the round ends: nobody should run for it.
        if (auto* orb = CollectabledEXP::Of(e); orb != nullptr && orb->enable)
        {
            out[n++] = BotPickup{orb, orb->expValue};
        }
    }
    return n;
}

float MatchPlantTilt(dm::engine::physics::ColliderHandle plant)
{
    // Taken from the current context because the caller hands over just a collider. The lookup may
    // be unset, and calling an empty function would throw, so it is tested first.
    const auto& plantOf = BattleContext::Current().Slot<BattleFactories>().plantOf;
    const auto* found = plantOf ? dynamic_cast<const Plant*>(plantOf(plant)) : nullptr;
    return found != nullptr ? found->settings.tiltFactor : 0.0f;
}

}  // namespace GamePlay::World
