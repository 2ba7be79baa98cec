/*
 * Forwards what actors ask or order to the current world, the battle manager and a few battle-wide
 * helpers. It holds no state: the world is fetched anew in each method that needs it, so no world
 * pointer is kept between calls. Where the world or the needed part of it is absent, queries
 * return null or false and commands do nothing.
 */
#include "battle/world/BattleServices.h"

#include "battle/entity/Actor.h"
#include "battle/entity/AiSwitches.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleMsg.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"
#include "battle/world/WorldParts.h"

namespace GamePlay::World
{

Actor* BattleServices::GetPlayer(std::int64_t guid)
{
    GameWorld* world = BattleManager::world();
    return world != nullptr && world->playerControl ? world->playerControl->GetPlayer(guid) : nullptr;
}

// An installed returnBlood handler replaces the default completely. Otherwise the heal goes
// through the ordinary hit path as a hit of type Return with no damage source.
void BattleServices::ReturnBlood(Actor& actor, dm::engine::fixmath::Fixed value, std::int64_t casterId)
{
    BattleFactories* factories = BattleContext::Current().FindSlot<BattleFactories>();
    if (factories != nullptr && factories->returnBlood)
    {
        factories->returnBlood(actor, value, casterId);
        return;
    }
    actor.BeHit(DamegeSource::none, {DamageType::Return, value, false}, casterId);
}

// False also means that there is no local player, so it does not prove that the actor is an ally.
bool BattleServices::AreOpponents(const Actor& actor)
{
    Actor* local = LocalPlayer();
    return local != nullptr && BattleExtension::AreOpponents(local, &actor);
}

void BattleServices::RegisterFrame(int delayFrame, std::function<void()> action)
{
    // Without a world the action is dropped, not run at once, so a caller must not count on it for
    // cleanup.
    if (GameWorld* world = BattleManager::world())
    {
        world->RegisterFrame(delayFrame, std::move(action));
    }
}

bool BattleServices::IsWaitEnd()
{
    return BattleManager::instance()->IsState(BattleState::WaitEnd);
}

bool BattleServices::IsPlaying()
{
    return BattleManager::instance()->IsState(BattleState::Playing);
}

// Points at the world's own list, not a copy: it changes as players come and go and must not be
// kept beyond the world. Null means no world or no player control, which differs from an empty
// list.
const std::vector<Actor*>* BattleServices::GetPlayers()
{
    GameWorld* world = BattleManager::world();
    return world != nullptr && world->playerControl ? &world->playerControl->players : nullptr;
}

const std::vector<Actor*>* BattleServices::GetMonsters()
{
    GameWorld* world = BattleManager::world();
    return world != nullptr && world->monsterControl ? &world->monsterControl->monsters() : nullptr;
}

Actor* BattleServices::LocalPlayer()
{
    GameWorld* world = BattleManager::world();
    return world != nullptr ? world->mPlayer() : nullptr;
}

std::optional<std::int64_t> BattleServices::LocalRoleId()
{
    return PlayerInfos::RoleID();
}

bool BattleServices::BotsMayMove()
{
    return AiSwitches::Current().aiMovement;
}

void BattleServices::LeaveBattle(int leaveMatchType)
{
    // The cast checks no range, so the caller must pass a value of LeaveMatchType.
    BattleMsg::SendQuitBattle(static_cast<LeaveMatchType>(leaveMatchType));
}

void BattleServices::MatchEnd()
{
    GameWorld* world = BattleManager::world();
    // The cast gives null both for an empty matchRunner and for a runner that does not implement
    // IMatchRunner; either way the call does nothing.
    if (auto* runner = world != nullptr ? dynamic_cast<IMatchRunner*>(world->matchRunner.get()) : nullptr)
    {
        runner->MatchEnd();
    }
}

void BattleServices::MatchQuit(int leaveMatchType)
{
    GameWorld* world = BattleManager::world();
    if (auto* runner = world != nullptr ? dynamic_cast<IMatchRunner*>(world->matchRunner.get()) : nullptr)
    {
        runner->MatchQuit(leaveMatchType);
    }
}

}  // namespace GamePlay::World
