#include "lobby/treasures/ILTreasureRaidReddot.h"

#include "core/events/EventsManager.h"

#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

void ILTreasureRaidReddot::Subscriptions(void (*apply)(std::string_view, Handler))
{
    apply(HeroEvents::ReciveAllPreData,
          Handler::Bind<&ILTreasureRaidReddot::HandlerTreasureFightNumEvent>(this));
    apply(RaidEvents::UPDATE_TREASURE_ZONE_FIGHT_NUM,
          Handler::Bind<&ILTreasureRaidReddot::HandlerTreasureFightNumEvent>(this));
}

void ILTreasureRaidReddot::Init()
{
    Subscriptions([](std::string_view key, Handler handler)
                  { EventsManager::Subscrib(key, std::move(handler)); });
}

std::string ILTreasureRaidReddot::GetEventName()
{
    return std::string(RaidEvents::UPDATE_ZONE_REDDOT);
}

void ILTreasureRaidReddot::Destroy()
{
    Subscriptions([](std::string_view key, Handler handler) { EventsManager::UnSubscrib(key, handler); });
}

void ILTreasureRaidReddot::HandlerTreasureFightNumEvent(EventData& /*data*/)
{
    if (ILHeroNeighbours::Get().IsUnlockCache(ILTreasureRaidSystem::kModuleId))
    {
        ReddotManager::UpdateReddot(kFights, ILTreasureRaidSystem::Instance()->GetFightNum());
    }
}

}  // namespace Quillmere::UI
