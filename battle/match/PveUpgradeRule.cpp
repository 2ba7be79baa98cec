/*
 * Connects a hero's level gains in PvE to powerup offers. Init loads the level thresholds and
 * offer list from the hero's row and routes completed map events to the derived class.
 * DelayCalculatePowerup waits, then settles one owed offer through CalculatePowerup, which lowers
 * upgradecount and calls OfferAt.
 */
#include "battle/match/PveUpgradeRule.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PveCommon.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"

namespace GamePlay::World
{

void PveUpgradeRule::Init(MatchRunner* runner)
{
    AbstractUpgradeRule::Init(runner);
    complete_ = BusSubscription(BattleContext::Current(),
                                BattleBus::Current().Register<>(BattleConst::MAP_EVENT_COMPLETE,
                                                                [this] { HandlerMapEventCompleteEvent(); }));
    if (const CharacterCfg* hero = LocalCharacterRow(runner != nullptr ? runner->m_world() : nullptr))
    {
        InitExps(*hero->pveLevelExp);
        upgradeMapEvent = hero->skillMapEvents ? *hero->skillMapEvents : std::vector<std::int32_t>{};
    }
    upgradecount = 0;
}

void PveUpgradeRule::HanlerExpChangedEvent(EEventData* ev)
{
    Infinite(ev);
}

dm::engine::loop::Routine PveUpgradeRule::DelayCalculatePowerup()
{
    // The flag is taken before the first wait and tested after each one, before any member is
    // touched, because the rule may be gone by then.
    const auto alive = Alive();
    co_await dm::engine::loop::WaitSeconds(firstWait_);
    if (!*alive)
    {
        co_return;
    }
    co_await dm::engine::loop::WaitSeconds(secondWait_);
    if (!*alive)
    {
        co_return;
    }
    // The count is passed by value before it is lowered, so owed offers come out oldest first: at
    // level 5 with two owed, the first call offers index 5 - 2 = 3 and the next 5 - 1 = 4.
    CalculatePowerup(upgradecount);
}

void PveUpgradeRule::CalculatePowerup(std::int32_t count)
{
    // Lowered before the checks, so an owed offer is used up even when the match is ending or
    // there is no local player.
    upgradecount -= 1;
    if (BattleManager::instance()->IsState(BattleState::WaitEnd))
    {
        return;
    }
    if (Actor* me = BattleManager::mPlayer())
    {
        OfferAt(HeroLevel(*me) - count);
    }
}

void PveUpgradeRule::OfferAt(std::int32_t index)
{
    OfferPowerup(upgradeMapEvent, index);
}

void PveUpgradeRule::Dispose()
{
    complete_.Reset();
    AbstractUpgradeRule::Dispose();
}

}  // namespace GamePlay::World
