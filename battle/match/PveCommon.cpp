/*
 * Helpers shared by the PvE match rules: they turn table arrays into wave groups, place monsters
 * at level brushes, find the local hero's table row, start powerup offers and carry hero state
 * between levels. A spawn goes from SpawnBrushMonster, which checks the brush's wave and place, to
 * SpawnMonsterAt, which creates the monster through MonsterControl. Nothing is stored here:
 * battle, level and services are looked up at each call.
 */
#include "battle/match/PveCommon.h"

#include "battle/entity/Actor.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/MapElements.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PveServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

MonsterGroups ToGroups(const dm::tables::Int2Array& groups)
{
    MonsterGroups out;
    if (!groups)
    {
        return out;
    }
    for (const dm::tables::IntArray& wave : *groups)
    {
        // A missing wave keeps its slot, since brushes address waves by position: {5,6}, missing,
        // {7} gives sizes 2, 0, 1, and group 2 still finds 7.
        out.push_back(wave ? *wave : std::vector<std::int32_t>{});
    }
    return out;
}

bool SpawnMonsterAt(std::int32_t tableId, const MapConfig::Brush& brush)
{
    const auto at = brush.GetTransform().Position();
    // A wave a map event applies comes while its dialog pauses the battle: it acts once play resumes
    // (a paused battle does not step), instead of standing idle for good.
    const bool go = BattleManager::instance()->IsState(BattleState::Playing) ||
                    BattleManager::instance()->IsState(BattleState::Paused);
    return MonsterControl::CreateMonster(tableId, brush.group, brush.index,
                                         FixedVector2::FromFloat({at.x, at.y}), go) != nullptr;
}

bool SpawnBrushMonster(const MonsterGroups& groups, const MapConfig::Brush& brush)
{
    const std::int32_t g = brush.group;
    const std::int32_t i = brush.index;
    // The order matters: g is proven in range before groups[g] is read to test i.
    if (g < 0 || static_cast<std::size_t>(g) >= groups.size() || i < 0 ||
        static_cast<std::size_t>(i) >= groups[static_cast<std::size_t>(g)].size())
    {
        return false;
    }
    return SpawnMonsterAt(groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)], brush);
}

const CharacterCfg* LocalCharacterRow(const GameWorld* world)
{
    Actor* me = world != nullptr ? world->mPlayer() : nullptr;
    if (me == nullptr || !world->playerControl)
    {
        return nullptr;
    }
    const PlayerStaticData* data = world->playerControl->StaticData(*me);
    const CharacterCfg* hero = data != nullptr ? CfgMgr::GetCharacterCfg(data->CharacterModeID) : nullptr;
    if (hero == nullptr)
    {
        // No hero yet is an ordinary null above; a hero without a usable row is a setup error and
        // throws.
        throw MatchSetupError("the local hero's row of the table \"Character\" is missing");
    }
    if (!hero->pveLevelExp || hero->pveLevelExp->empty())
    {
        throw MatchSetupError("the Character row " + std::to_string(hero->ID) +
                              " has no pveLevelExp: no level of the match could be computed");
    }
    return hero;
}

bool OfferPowerup(const std::vector<std::int32_t>& events, std::int32_t index)
{
    if (events.empty())
    {
        return false;
    }
    // Out-of-range indexes take the nearest offer: with 3 events, 5 becomes 2 and -1 becomes 0.
    // The empty case has to leave earlier, as std::clamp needs its upper bound not below its lower
    // one.
    const auto last = static_cast<std::int32_t>(events.size()) - 1;
    const MapEventCfg* row =
        CfgMgr::GetMapEventCfg(events[static_cast<std::size_t>(std::clamp(index, 0, last))]);
    if (row == nullptr)
    {
        return false;
    }
    PveServices::Current().MapEvents().ApplyEvent(row, -1);
    return true;
}

Level* CurrentLevel()
{
    LevelManager* levels = LevelManager::Instance();
    return levels != nullptr ? levels->currentLevel.Get() : nullptr;
}

HeroCarry HeroCarry::Of(const Actor& hero)
{
    return HeroCarry{hero.HP(), hero.SP(), hero.ultimateSP(), HeroExp(hero), HeroLevel(hero)};
}

void HeroCarry::ApplyTo(Actor& hero) const
{
    hero.HP(hp);
    hero.SP(sp);
    hero.ultimateSP(ultimateSp);
    HeroFinalExp(hero, exp);
    HeroLevel(hero, level);
}

}  // namespace GamePlay::World
