#pragma once

#include "engine/platform/InputEvents.h"
#include "engine/ui/EventSystem.h"

namespace dm::engine::ui
{

/// A window's pointer (a mouse button or a finger, see platform::PointerEvent) into the event system,
/// which then routes it to the joysticks, buttons and panels under it.
inline void RoutePointer(EventSystem& events, const platform::PointerEvent& e)
{
    const render::Vector2 at{e.x, e.y};
    switch (e.phase)
    {
        case platform::PointerPhase::Down:
            events.PointerDown(e.pointerId, at);
            break;
        case platform::PointerPhase::Move:
            events.PointerMove(e.pointerId, at);
            break;
        case platform::PointerPhase::Up:
            events.PointerUp(e.pointerId, at);
            break;
    }
}

}  // namespace dm::engine::ui
