#include "lobby/parts/ILPartReddot.h"

#include "core/events/EventsManager.h"

#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartEvents.h"
#include "lobby/parts/ILPartSystem.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

void ILPartReddot::Subscriptions(void (*apply)(std::string_view, Handler))
{
    static constexpr std::string_view kEvents[] = {
        HeroEvents::ReciveAllPreData,          HeroEvents::ItemDataChange,
        HeroEvents::ItemResourceDataChange,    PartEvents::SlotWearDataChange,
        HeroEvents::CharacterPowerChange,      PartEvents::PartlistAddDataChange,
        PartEvents::PartlistDelelteDataChange, "UPDATE_BREAKTHROUGH_LEVEL",
        "ExchangeDrawingPieceSucceed"};
    for (std::string_view key : kEvents)
    {
        apply(key, Handler::Bind<&ILPartReddot::PartTabRedpoint>(this));
    }
}

void ILPartReddot::Init()
{
    Subscriptions([](std::string_view key, Handler handler)
                  { EventsManager::Subscrib(key, std::move(handler)); });
}

std::string ILPartReddot::GetEventName()
{
    return std::string(PartEvents::UpdatePartRedDot);
}

void ILPartReddot::Destroy()
{
    Subscriptions([](std::string_view key, Handler handler) { EventsManager::UnSubscrib(key, handler); });
}

int ILPartReddot::Count()
{
    if (!ILHeroNeighbours::Get().IsUnlockCache(ILPartSystem::kModuleId))
    {
        return 0;
    }
    return ILPartSystem::Instance()->IsHaveRedPoint() ? 1 : 0;
}

void ILPartReddot::PartTabRedpoint(EventData& /*data*/)
{
    UpdateReddotData(kId, Count());
}

}  // namespace Quillmere::UI
