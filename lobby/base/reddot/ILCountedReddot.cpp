/*
 * Hooks one handler to each event of the list; whichever fires, the count is taken afresh and
 * stored under the badge's id, so the event's data is not needed.
 */
#include "lobby/base/reddot/ILCountedReddot.h"

#include "core/events/EventsManager.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

void ILCountedReddot::Init()
{
    for (std::string_view key : events_)
    {
        EventsManager::Subscrib(key, EventsManager::EventHandler::Bind<&ILCountedReddot::Recount>(this));
    }
}

void ILCountedReddot::Destroy()
{
    // Walks the same list with the same method and object as Init, so each subscription has its
    // counterpart.
    for (std::string_view key : events_)
    {
        EventsManager::UnSubscrib(key, EventsManager::EventHandler::Bind<&ILCountedReddot::Recount>(this));
    }
}

void ILCountedReddot::Recount(EventData& /*data*/)
{
    ReddotManager::UpdateReddot(id_, count_());
}

}  // namespace Quillmere::UI
