/*
 * Turns a chosen transform by the sideways part of each drag, after asking the model found on the
 * same object for leave.
 */
#include "ui/widgets/DragButton.h"

#include "engine/scene/GameObject.h"

dm::engine::scene::Transform* DragButton::transf() const
{
    auto* go = _transf.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

void DragButton::SetTransf(dm::engine::scene::Transform* t)
{
    _transf = t != nullptr ? &t->GetGameObject() : nullptr;
    _model = nullptr;
    _modelComponent = nullptr;
    if (t == nullptr)
    {
        return;
    }
    for (const auto& c : t->GetGameObject().Components())
    {
        if (auto* model = dynamic_cast<IUIDragModel*>(c.get()))
        {
            _model = model;
            _modelComponent = c.get();
            break;
        }
    }
}

void DragButton::OnDrag(dm::engine::ui::PointerEventData& e)
{
    auto* t = transf();
    if (!e.dragging || t == nullptr)
    {
        return;
    }
    // _model is a raw pointer, so the Ref to the same component tells whether it may still be
    // called. Once the component is gone, its veto lapses.
    const bool modelGone = _model != nullptr && !_modelComponent;
    if (_model != nullptr && !modelGone && !_model->EnableUIDrag())
    {
        return;
    }
    // Multiplying on the right turns about the local axis; 40 pixels give 20 degrees.
    t->SetLocalRotation(t->LocalRotation() *
                        dm::engine::scene::Quaternion::AngleAxis(0.5f * e.delta.x, {0.0f, 0.0f, 1.0f}));
}
