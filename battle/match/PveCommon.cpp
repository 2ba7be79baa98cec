#include "battle/match/PveCommon.h"

#include "battle/entity/Actor.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/MapElements.h"
#include "battle/match/MatchServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/MonsterControl.h"

#include "generated/tables/CfgMgr.h"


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
        out.push_back(wave ? *wave : std::vector<std::int32_t>{});
    }
    return out;
}

bool SpawnBrushMonster(const MonsterGroups& groups, const MapConfig::Brush& brush)
{
    const std::int32_t g = brush.group;
    const std::int32_t i = brush.index;
    if (g < 0 || static_cast<std::size_t>(g) >= groups.size() || i < 0 ||
        static_cast<std::size_t>(i) >= groups[static_cast<std::size_t>(g)].size())
    {
        return false;
    }
    const auto at = brush.GetTransform().Position();
    const bool go = BattleManager::instance()->IsState(BattleState::Playing);
    return MonsterControl::CreateMonster(groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)], g, i,
                                         FixedVector2::FromFloat({at.x, at.y}), go) != nullptr;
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
