/*
 * Builds the ground a scenario battle runs on and tears it down again. The constructor puts the
 * loop and server clock into the engine slot, Frames drives that loop, and MakeWorld takes the
 * battle manager through attach, transition, setup and creation, in that order.
 */
#include "tests/battle/support/BattleHost.h"

#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"

#include <stdexcept>
#include <string>

namespace GamePlay::Scenario
{

BattleHost::BattleHost(const BattleHostDef& def) : loop_(scene_, clock_), context_(def.seed), bound_(context_)
{
    if (def.battleSteps)
    {
        clock_.SetFrameStep(static_cast<double>(kStep));
        loop_.SetFixedStep(static_cast<double>(kStep));
    }
    auto& engine = context_.Slot<World::BattleEngine>();
    engine.loop = &loop_;
    engine.serverClock = [time = def.serverTime] { return time; };
}

BattleHost::~BattleHost()
{
    // This runs before any member is destroyed, so slots are torn down while the context is still
    // bound and the loop and scene still exist.
    ClearSlots();
}

void BattleHost::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        loop_.Frame();
    }
}

World::GameWorld& BattleHost::MakeWorld(std::string_view who, bool session)
{
    BattleManager& manager = *BattleManager::instance();
    if (session)
    {
        manager.AttachToLoop();
    }
    manager.SetState(BattleState::Transition);
    if (session)
    {
        manager.Setup();
    }
    if (!manager.CreatWordl())
    {
        throw std::runtime_error(std::string(who) + ": the world was not made");
    }
    return *BattleManager::world();
}

void BattleHost::ClearSlots()
{
    context_.ClearSlots();
    context_.ClearSlots();
}

}  // namespace GamePlay::Scenario
