/*
 * Copies the configured pairs into the object shared by TrackMgr and sends them as one event;
 * isSend is set before the emptiness check and stays set.
 */
#include "platform/analytics/TrackBinder.h"

#include "platform/analytics/TrackMgr.h"

namespace Quillmere::Core
{

void TrackBinder::SendTrack()
{
    if (isSingle && isSend)
    {
        return;
    }
    isSend = true;
    if (event_name.empty() || tracks.empty())
    {
        return;
    }
    auto& p = TrackMgr::UseParams();
    for (const StrintKeyValue& pair : tracks)
    {
        if (!pair.key.empty() && !pair.value.empty())
        {
            p[pair.key] = pair.value;
        }
    }
    TrackMgr::Track(event_name, p);
}

}  // namespace Quillmere::Core
