#include "lobby/treasures/ILTreasureRaidReddot.h"

#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/base/define/ILEventHooks.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

void ILTreasureRaidReddot::Hook(bool on)
{
    HookEvents({HeroEvents::ReciveAllPreData, RaidEvents::UPDATE_TREASURE_ZONE_FIGHT_NUM},
               EventsManager::EventHandler::Bind<&ILTreasureRaidReddot::HandlerTreasureFightNumEvent>(this),
               on);
}

void ILTreasureRaidReddot::Init()
{
    Hook(true);
}

void ILTreasureRaidReddot::Destroy()
{
    Hook(false);
}

void ILTreasureRaidReddot::HandlerTreasureFightNumEvent(EventData& /*data*/)
{
    if (ILHeroNeighbours::Get().IsUnlockCache(ILTreasureRaidSystem::kModuleId))
    {
        ReddotManager::UpdateReddot(kFights, ILTreasureRaidSystem::Instance()->GetFightNum());
    }
}

}  // namespace Quillmere::UI
