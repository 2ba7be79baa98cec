/*
 * Answers the level's questions about the battle and passes on its requests, each through a
 * replaceable entry. When an entry is set it alone is used; otherwise the call goes to the
 * battle's own manager, damage code or clock.
 */
#include "battle/level/LevelServices.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/TimeKeeper.h"

namespace GamePlay
{

LevelServices& LevelServices::Installed()
{
    return GamePlay::InstalledSlot<LevelServices>(GamePlay::BattleContext::Current());
}

// Without an entry this needs a live battle manager, whose state is returned as a plain number.
int LevelServices::BattleState() const
{
    if (battleState)
    {
        return battleState();
    }
    return static_cast<int>(BattleManager::instance()->gameState());
}

void LevelServices::TakeDamage(Actor& victim, const DamageData& entry, DamegeSource source,
                               std::int64_t attacker) const
{
    if (takeDamage)
    {
        // The span covers the caller's single entry, so the receiver must not keep it after the
        // call.
        takeDamage(victim, std::span(&entry, 1), source, attacker);
    }
    else
    {
        BattleUtil::ApplyDamege(&victim, {entry}, source, attacker);
    }
}

float LevelServices::BattleTime() const
{
    if (battleTime)
    {
        return battleTime();
    }
    const ::TimeKeeper* clock = ::TimeKeeper::instance();
    // With no clock the time reads as 0.
    return clock != nullptr ? clock->CurrentTime() : 0.0f;
}

void LevelServices::QuitMatch() const
{
    if (quitMatch)
    {
        quitMatch(false);
        return;
    }
    BattleManager::instance()->QuitMatch(false);
}

int LevelServices::OpponentsLeftStanding() const
{
    if (opponentsLeftStanding)
    {
        return opponentsLeftStanding();
    }
    GamePlay::World::GameWorld* world = BattleManager::world();
    if (world == nullptr || !world->playerControl)
    {
        // Without a world or its player control the count is a fixed 2, not zero.
        return 2;
    }
    Actor* last = nullptr;
    return world->playerControl->OpponentsLeftStandingNow(last);
}

}  // namespace GamePlay
