#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Quillmere::Core
{

/// One key and value of a configured event.
struct StrintKeyValue
{
    std::string key;
    std::string value;
};

/// Sends one analytics event configured on its scene object (the event name and its text properties
/// are scene data); what triggers SendTrack (a click, an animation event) is the scene's too.
class TrackBinder : public dm::engine::scene::Component
{
public:
    bool isSingle = true;
    std::string event_name;
    std::vector<StrintKeyValue> tracks;
    bool isSend = false;

    /// Once only when single: marked sent even when there is nothing to send, so an empty binder never
    /// tries again. Pairs with an empty key or value are skipped; a later key replaces an earlier one.
    void SendTrack();
};

}  // namespace Quillmere::Core
