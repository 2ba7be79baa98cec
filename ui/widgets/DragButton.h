#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include "ui/widgets/JoystickBase.h"

/// A drag surface that turns a hero model about its own z axis, half a degree per pixel dragged
/// sideways, unless the model says it may not be turned.
class DragButton : public dm::engine::ui::Button, public dm::engine::ui::IDragHandler
{
public:
    dm::engine::scene::Transform* transf() const;
    void SetTransf(dm::engine::scene::Transform* t);
    void OnDrag(dm::engine::ui::PointerEventData& e) override;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _transf;
    IUIDragModel* _model = nullptr;
    dm::engine::scene::Ref<dm::engine::scene::Component> _modelComponent;
};
