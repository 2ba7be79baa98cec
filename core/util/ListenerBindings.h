#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEvents.h"

#include "core/events/Delegate.h"

#include <vector>

/// Which listener id each delegate got on the object's button or event trigger, so a delegate can be
/// taken off again by building it anew. Added by ExtensionUtil when it wires the first one.
class ListenerBindings : public dm::engine::scene::Component
{
public:
    struct Click
    {
        Quillmere::Core::Action callback;
        int id = 0;
    };
    struct Pointer
    {
        dm::engine::ui::EventTriggerType type{};
        Quillmere::Core::Delegate<dm::engine::ui::PointerEventData&> callback;
        int id = 0;
    };
    std::vector<Click> clicks;
    std::vector<Pointer> pointers;
};
