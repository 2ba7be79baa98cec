/*
 * Forwards pointer events to listener lists kept per event kind. Code that wants an event asks for
 * the list of that kind through Entry and adds its callback there. When the event arrives, the
 * matching handler override passes its kind and the event data to Run, which invokes that list if
 * it exists.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <map>

namespace dm::engine::ui
{

enum class EventTriggerType : std::uint8_t
{
    PointerDown,
    PointerUp,
    PointerClick,
    PointerEnter,
    PointerExit,
    BeginDrag,
    Drag,
    EndDrag,
};

/// Callbacks per pointer event kind on one object, for objects without a widget of their own.
class EventTrigger : public scene::Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler
{
public:
    // The list is created empty on first request. The reference stays valid as long as this
    // component, because a map does not move its elements when others are added.
    Listeners<PointerEventData&>& Entry(EventTriggerType type) { return entries_[type]; }

    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }

private:
    void Run(EventTriggerType type, PointerEventData& e)
    {
        // Looks up without inserting, so an event nobody asked for adds no entry.
        auto it = entries_.find(type);
        if (it != entries_.end())
        {
            it->second.Invoke(e);
        }
    }
    std::map<EventTriggerType, Listeners<PointerEventData&>> entries_;
};

}  // namespace dm::engine::ui
