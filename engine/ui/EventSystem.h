#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace dm::engine::scene
{
class GameObject;
}

namespace dm::engine::ui
{

class UiSystem;

/// Routes pointer input to the handlers under it: the UI system's raycast picks the front-most graphic,
/// then the nearest object up from it with the right handler takes the event.
class EventSystem
{
public:
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    bool enabled = true;
    bool multiTouch = true;       ///< off: only the first pointer down counts until it is released
    float dragThreshold = 10.0f;  ///< pixels before a press becomes a drag

    void PointerDown(int pointerId, render::Vector2 position);
    void PointerMove(int pointerId, render::Vector2 position);
    void PointerUp(int pointerId, render::Vector2 position);

    /// The object the last click or press selected.
    scene::GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelected(scene::GameObject* go) { selected_ = go; }
    /// The front-most hit object under a point (null over empty space).
    scene::GameObject* Hit(render::Vector2 position) const;
    bool IsPointerDown(int pointerId) const { return pointers_.contains(pointerId); }

    /// The nearest object from `start` up whose components include a T (null when none).
    template <class T>
    static scene::GameObject* FindHandler(scene::GameObject* start);

    /// The objects of every graphic under a point, front-most first (into `out`, emptied first).
    void RaycastAll(render::Vector2 position, std::vector<scene::GameObject*>& out) const;
    enum class EventKind : std::uint8_t
    {
        Click,
        Down,
        Up,
        Drag,
    };
    /// Runs the handlers of that kind on that one object (not its parents). Nothing for null.
    static void Execute(scene::GameObject* go, EventKind kind, PointerEventData& e);
    /// Whether the object has an enabled component that handles any pointer event.
    static bool HandlesPointerEvents(const scene::GameObject& go);
    /// The rest of a pointer's gesture (its drags and release) goes to these objects.
    void SetPointerTargets(int pointerId, scene::GameObject* press, scene::GameObject* drag);

private:
    struct Pointer
    {
        PointerEventData data;
        scene::Ref<scene::GameObject> press;
        scene::Ref<scene::GameObject> drag;
        scene::Ref<scene::GameObject> enter;
        scene::Ref<scene::GameObject> clickTarget;
    };

    void UpdateHover(Pointer& p, scene::GameObject* hit);
    void Sync(Pointer& p);

    UiSystem& ui_;
    std::map<int, Pointer> pointers_;
    std::map<int, scene::Ref<scene::GameObject>> hovering_;
    scene::Ref<scene::GameObject> selected_;
};

}  // namespace dm::engine::ui
