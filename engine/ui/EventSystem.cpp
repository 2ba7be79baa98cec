/*
 * Turns pointer downs, moves and ups into handler calls on scene objects. A down creates the
 * pointer's entry in pointers_ and fixes its press, click and drag targets; moves and the up then
 * work from that entry, and the up erases it. Moves without an entry only track hover, through
 * hovering_. Targets are kept as handles because handlers may destroy objects, and Sync copies
 * them into the event data that handlers see.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace dm::engine::ui
{

namespace
{

// Disabled or inactive components do not count, so FindHandler passes over an object whose only
// matching handlers are off and goes on to its ancestors.
template <class T>
bool Has(const scene::GameObject& go)
{
    for (const auto& c : go.Components())
    {
        if (dynamic_cast<T*>(c.get()) != nullptr && c->IsActiveAndEnabled())
        {
            return true;
        }
    }
    return false;
}

// Runs `call` on every enabled component of `go` that takes T. Components may destroy objects from the
// handler, so the list is copied as handles first.
template <class T, class F>
void ExecuteOn(scene::GameObject* go, F&& call)
{
    if (go == nullptr)
    {
        return;
    }
    std::vector<scene::Ref<scene::Component>> targets;
    for (const auto& c : go->Components())
    {
        if (dynamic_cast<T*>(c.get()) != nullptr)
        {
            targets.emplace_back(c.get());
        }
    }
    for (auto& ref : targets)
    {
        // Both checks belong here and not in the first loop: a handler that ran earlier in this
        // loop may have destroyed or disabled this component.
        scene::Component* c = ref.Get();
        if (c != nullptr && c->IsActiveAndEnabled())
        {
            call(*dynamic_cast<T*>(c));
        }
    }
}

}  // namespace

template <class T>
scene::GameObject* EventSystem::FindHandler(scene::GameObject* start)
{
    for (scene::GameObject* go = start; go != nullptr;)
    {
        if (Has<T>(*go))
        {
            return go;
        }
        scene::Transform* parent = go->GetTransform().Parent();
        go = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

void EventSystem::RaycastAll(render::Vector2 position, std::vector<scene::GameObject*>& out) const
{
    out.clear();
    for (Graphic* g : ui_.RaycastAll(position))
    {
        out.push_back(&g->GetGameObject());
    }
}

void EventSystem::Execute(scene::GameObject* go, EventKind kind, PointerEventData& e)
{
    switch (kind)
    {
        case EventKind::Click:
            ExecuteOn<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
            break;
        case EventKind::Down:
            ExecuteOn<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        case EventKind::Up:
            ExecuteOn<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            break;
        case EventKind::Drag:
            ExecuteOn<IDragHandler>(go, [&](IDragHandler& h) { h.OnDrag(e); });
            break;
    }
}

bool EventSystem::HandlesPointerEvents(const scene::GameObject& go)
{
    return Has<IPointerDownHandler>(go) || Has<IPointerUpHandler>(go) || Has<IPointerClickHandler>(go) ||
           Has<IPointerEnterHandler>(go) || Has<IPointerExitHandler>(go) || Has<IBeginDragHandler>(go) ||
           Has<IDragHandler>(go) || Has<IEndDragHandler>(go);
}

// Redirects a gesture already under way; a pointer that is not down is ignored. The press object
// also becomes the click target, so a click then needs the release to resolve to that object.
// Hover is left as it is.
void EventSystem::SetPointerTargets(int pointerId, scene::GameObject* press, scene::GameObject* drag)
{
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
    {
        return;
    }
    it->second.press = press;
    it->second.drag = drag;
    it->second.clickTarget = press;
    Sync(it->second);
}

scene::GameObject* EventSystem::Hit(render::Vector2 position) const
{
    auto hits = ui_.RaycastAll(position);
    return hits.empty() ? nullptr : &hits.front()->GetGameObject();
}

// Call after changing a target and before running handlers, or they see the previous objects in
// the event data.
void EventSystem::Sync(Pointer& p)
{
    p.data.pointerPress = p.press.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerEnter = p.enter.Get();
}

// Hover belongs to the nearest object with an enter handler, not to the hit itself, so moving
// between two children of one such object sends nothing. A null hit only ends the current hover.
void EventSystem::UpdateHover(Pointer& p, scene::GameObject* hit)
{
    scene::GameObject* entered = FindHandler<IPointerEnterHandler>(hit);
    scene::GameObject* was = p.enter.Get();
    if (entered == was)
    {
        return;
    }
    if (was != nullptr)
    {
        // The old object leaves before the new one is entered, and p.enter still names the old one
        // while the exit handlers run.
        Sync(p);
        scene::GameObject* exitTarget = FindHandler<IPointerExitHandler>(was);
        ExecuteOn<IPointerExitHandler>(exitTarget, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    }
    p.enter = entered;
    Sync(p);
    ExecuteOn<IPointerEnterHandler>(entered, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::PointerDown(int pointerId, render::Vector2 position)
{
    // A second down for an id that is already held is dropped, so the targets of the first press
    // stay in force.
    if (!enabled || pointers_.contains(pointerId) || (!multiTouch && !pointers_.empty()))
    {
        return;
    }
    // The entry exists before any handler runs, so a down handler can already call
    // SetPointerTargets for this pointer. Adding other pointers to the std::map does not move it.
    Pointer& p = pointers_[pointerId];
    p.data = {};
    p.data.pointerId = pointerId;
    p.data.position = position;
    p.data.pressPosition = position;
    scene::GameObject* hit = Hit(position);
    p.data.pointerCurrentRaycast = hit;
    UpdateHover(p, hit);
    scene::GameObject* down = FindHandler<IPointerDownHandler>(hit);
    scene::GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // Without a down handler the click handler's object stands in, so it can still be selected and
    // be the start of the search for an up handler. The click target is kept apart because a child
    // may take the down while its parent takes the click.
    p.press = down != nullptr ? down : click;
    p.clickTarget = click;
    p.drag = FindHandler<IDragHandler>(hit);
    // A press that finds neither handler clears the selection.
    selected_ = p.press.Get();
    Sync(p);
    ExecuteOn<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::PointerMove(int pointerId, render::Vector2 position)
{
    auto it = pointers_.find(pointerId);
    // While disabled, the hit is null, so the next move ends the hover.
    scene::GameObject* hit = enabled ? Hit(position) : nullptr;
    if (it == pointers_.end())
    {
        // A hovering pointer (a mouse) only enters and exits.
        Pointer hover;
        hover.data.pointerId = pointerId;
        hover.enter = hovering_[pointerId];
        hover.data.position = position;
        UpdateHover(hover, hit);
        hovering_[pointerId] = hover.enter;
        return;
    }
    Pointer& p = it->second;
    // The delta must be taken before the stored position is overwritten.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.pointerCurrentRaycast = hit;
    UpdateHover(p, hit);
    scene::GameObject* drag = p.drag.Get();
    if (drag == nullptr)
    {
        return;
    }
    // Distance is measured from the press, not from the last move. With the default threshold, a
    // press at (100, 100) moved to (106, 100) is 6 away and waits; going on to (106, 108) makes it
    // 10 and starts the drag.
    if (!p.data.dragging && (position - p.data.pressPosition).Magnitude() >= dragThreshold)
    {
        p.data.dragging = true;
        Sync(p);
        ExecuteOn<IBeginDragHandler>(FindHandler<IBeginDragHandler>(drag),
                                     [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    // Not an else branch: the move that starts the drag also sends the first OnDrag, after
    // OnBeginDrag.
    if (p.data.dragging)
    {
        Sync(p);
        ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
    }
}

void EventSystem::PointerUp(int pointerId, render::Vector2 position)
{
    auto it = pointers_.find(pointerId);
    // Also covers the release of a pointer whose down was refused.
    if (it == pointers_.end())
    {
        return;
    }
    Pointer& p = it->second;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    scene::GameObject* hit = Hit(position);
    p.data.pointerCurrentRaycast = hit;
    // The up handlers run even when the system is disabled, so a press begun earlier still gets
    // its release; only the click depends on enabled.
    Sync(p);
    ExecuteOn<IPointerUpHandler>(FindHandler<IPointerUpHandler>(p.press.Get()),
                                 [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // A click needs the release over the same click handler as the press (and no drag in between).
    scene::GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // The null test matters because an empty click target would otherwise equal a release over
    // nothing.
    if (enabled && click != nullptr && click == p.clickTarget.Get() && !p.data.dragging)
    {
        ExecuteOn<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    // The flag is set only where the drag begins, so a press that stayed under the threshold gets
    // no end call.
    if (p.data.dragging)
    {
        ExecuteOn<IEndDragHandler>(FindHandler<IEndDragHandler>(p.drag.Get()),
                                   [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    // The pointer is going away, so whatever it hovered gets its exit while the entry still
    // exists.
    UpdateHover(p, nullptr);
    // Erasing comes last because p refers into the map. It also lets the next down in when
    // multiTouch is off.
    pointers_.erase(pointerId);
}

}  // namespace dm::engine::ui
