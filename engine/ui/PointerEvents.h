#pragma once

#include "engine/render/RenderTypes.h"

namespace dm::engine::scene
{
class GameObject;
}

namespace dm::engine::ui
{

/// One pointer's state as the handlers see it. Positions are screen pixels from the bottom-left.
struct PointerEventData
{
    int pointerId = 0;
    render::Vector2 position{};
    render::Vector2 delta{};  ///< since the last event of this pointer
    render::Vector2 pressPosition{};
    bool dragging = false;
    scene::GameObject* pointerPress = nullptr;
    scene::GameObject* pointerDrag = nullptr;
    scene::GameObject* pointerEnter = nullptr;
    scene::GameObject* pointerCurrentRaycast = nullptr;
};

// Handler interfaces a component takes on; the event system finds them on the hit object or its parents.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace dm::engine::ui
