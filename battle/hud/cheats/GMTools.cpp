/*
 * Changes a running battle on a console command: hits, an early match end, powerups, experience
 * and a no-damage flag. KillAllEnemy, MatchEnd, AddSkill and AddExp first ask Allowed() and return
 * silently when it refuses. The no-damage flag lives in the bound battle context, so it can be
 * read or set only while one is bound. Single-player commands resolve their target through
 * FindPlayer, which makes no such check itself.
 */
#include "battle/hud/cheats/GMTools.h"

#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageDefine.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/match/MatchRunner.h"
#include "battle/player/PlayerRules.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"

#include <vector>

namespace Quillmere::Tool
{

namespace
{

// The hit equals the HP read at this moment: a target at 340 HP takes a hit of 340. It goes
// through BeHit instead of writing HP, so the target handles it as a hit with a source and an
// attacker.
void KillWith(GamePlay::Actor& target, std::int64_t attacker)
{
    GamePlay::DamageData damage;
    damage.type = GamePlay::DamageType::DefaultDamage;
    damage.value = target.HP();
    target.BeHit(GamePlay::DamegeSource::disc, damage, attacker);
}

}  // namespace

// The order matters: the manager's state is asked only after the channel flag and a bound context
// have both passed.
bool GMTools::Allowed()
{
    // A cheat can end a match as a victory whose result goes to the server: testing channels only.
    return Quillmere::Config::AppConfig::isDevelopTesting && GamePlay::BattleContext::Bound() != nullptr &&
           !BattleManager::instance()->IsState(GamePlay::BattleState::None);
}

bool GMTools::Invincible()
{
    return GamePlay::BattleContext::Bound() != nullptr &&
           GamePlay::BattleContext::Current().Slot<GamePlay::HeroCheats>().Invincible;
}

void GMTools::Invincible(bool on)
{
    // Looser than Allowed(): the battle state is not asked, so the flag can be set as soon as a
    // context is bound.
    if (Quillmere::Config::AppConfig::isDevelopTesting && GamePlay::BattleContext::Bound() != nullptr)
    {
        GamePlay::BattleContext::Current().Slot<GamePlay::HeroCheats>().Invincible = on;
    }
}

int GMTools::AICount()
{
    return botCountField != nullptr ? *botCountField : 5;
}

void GMTools::AICount(int count)
{
    if (botCountField != nullptr)
    {
        *botCountField = count;
    }
}

void GMTools::KillAllEnemy()
{
    // A refusal and a missing world both end up as null, so one test covers them.
    GamePlay::World::GameWorld* world = Allowed() ? BattleManager::world() : nullptr;
    if (world == nullptr)
    {
        return;
    }
    GamePlay::Actor* local = BattleManager::mPlayer();
    // Without a local hero the hits are credited to id 0.
    const std::int64_t attacker = local != nullptr ? local->guid : 0;
    // The lists as they stand now: actors dying on the way change nothing of the walk.
    std::vector<GamePlay::Actor*> monsters;
    if (world->monsterControl)
    {
        monsters = world->monsterControl->monsters();
    }
    std::vector<GamePlay::Actor*> players;
    if (world->playerControl)
    {
        players = world->playerControl->players;
    }
    for (GamePlay::Actor* monster : monsters)
    {
        // Life is checked just before each hit, so an actor that died from an earlier hit in this
        // walk is skipped.
        if (monster != nullptr && monster->isAlive())
        {
            KillWith(*monster, attacker);
        }
    }
    for (GamePlay::Actor* player : players)
    {
        // Without a local hero there is no side to compare with, so every living player is hit.
        if (player != nullptr && player != local && player->isAlive() &&
            (local == nullptr || GamePlay::BattleExtension::AreOpponents(local, player)))
        {
            KillWith(*player, attacker);
        }
    }
}

void GMTools::MatchEnd(int result)
{
    GamePlay::World::GameWorld* world = Allowed() ? BattleManager::world() : nullptr;
    // The range is checked before the cast, so 2 or -2 is dropped and never becomes an enum value.
    if (world == nullptr || result < -1 || result > 1)
    {
        return;
    }
    // A world whose runner is absent or of another type keeps its match going.
    if (auto* runner = dynamic_cast<GamePlay::World::MatchRunner*>(world->matchRunner.get()))
    {
        runner->MatchEndGM(static_cast<GamePlay::MatchResultType>(result));
    }
}

GamePlay::Actor* GMTools::FindPlayer(std::int64_t guid)
{
    GamePlay::World::GameWorld* world = BattleManager::world();
    if (world == nullptr)
    {
        return nullptr;
    }
    GamePlay::Actor* local = BattleManager::mPlayer();
    // With a local hero, guid 0 gives that hero and guid 42 is looked up; without one, guid 0 is
    // looked up too.
    if (guid > 0 || local == nullptr)
    {
        return world->playerControl ? world->playerControl->GetPlayer(guid) : nullptr;
    }
    return local;
}

void GMTools::AddSkill(int skillID, std::int64_t guid)
{
    if (skillID < 1 || !Allowed())
    {
        return;
    }
    if (GamePlay::Actor* player = FindPlayer(guid))
    {
        GamePlay::BattleUtil::GainSkill(*player, skillID);
    }
}

void GMTools::AddExp(int expValue, std::int64_t guid)
{
    if (!Allowed())
    {
        return;
    }
    GamePlay::Actor* player = FindPlayer(guid);
    auto* property =
        player != nullptr ? dynamic_cast<GamePlay::PlayerProperty*>(player->property.get()) : nullptr;
    if (property == nullptr)
    {
        return;
    }
    // EXP(value) takes the new total, not the gain: 120 with expValue 30 writes 150.
    property->EXP(property->EXP() + dm::engine::fixmath::Fixed::FromInt(expValue));
    BDebug::Log("经验添加成功");
}

}  // namespace Quillmere::Tool
