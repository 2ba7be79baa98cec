#include "lobby/breakthrough/ILBreakthroughReddot.h"

#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/breakthrough/ILBreakthroughSystem.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

void ILBreakthroughReddot::Init()
{
    EventsManager::Subscrib(BreakthroughEvents::UPDATE_BREAKTHROUGH_LEVEL,
                            Handler::Bind<&ILBreakthroughReddot::HandlerLevelEvent>(this));
}

void ILBreakthroughReddot::Destroy()
{
    EventsManager::UnSubscrib(BreakthroughEvents::UPDATE_BREAKTHROUGH_LEVEL,
                              Handler::Bind<&ILBreakthroughReddot::HandlerLevelEvent>(this));
}

void ILBreakthroughReddot::HandlerLevelEvent(EventData& /*data*/)
{
    const ILBreakthroughSystem& system = *ILBreakthroughSystem::Instance();
    ReddotManager::UpdateReddot(kNormal, system.CountCollectableRewards(false));
    ReddotManager::UpdateReddot(kHard, system.CountCollectableRewards(true));
}

}  // namespace Quillmere::UI
