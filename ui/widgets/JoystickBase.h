#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/ui/Listeners.h"

/// What the UI widgets know of an on-screen joystick (the battle input's joysticks derive from it): it
/// reports its drag direction and its release (with the release's screen position).
class JoystickBase : public dm::engine::scene::Component
{
public:
    dm::engine::ui::Listeners<dm::engine::render::Vector2> onDragHandler;
    dm::engine::ui::Listeners<dm::engine::render::Vector2> onClickUp;
};

/// What the UI widgets know of a model shown in a window (the hero views derive from it): whether the
/// player may turn it by dragging.
class IUIDragModel
{
public:
    virtual ~IUIDragModel() = default;
    virtual bool EnableUIDrag() const = 0;
};
