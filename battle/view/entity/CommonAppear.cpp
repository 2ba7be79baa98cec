/*
 * Picks a model and a scale for entities that have no view class of their own here. On each drawn
 * frame OnUpdate asks ModelOf for a name, loads it when it differs from shown_, rescales the model
 * and then lets the base draw the pose. OnReset empties shown_, so the next update loads again.
 */
#include "battle/view/entity/CommonAppear.h"

#include "battle/objects/AmuletBall.h"
#include "battle/objects/Area.h"
#include "battle/objects/AreaData.h"
#include "battle/objects/Collectable.h"
#include "battle/objects/CollectableModel.h"
#include "battle/objects/Explosion.h"

namespace GamePlay
{

std::string CommonAppear::ModelOf() const
{
    if (const auto* pickup = dynamic_cast<const CollectableCollsiion*>(m_entity))
    {
        // An empty name makes OnUpdate skip the load, so a pickup without its row keeps whatever
        // model it has.
        return pickup->model ? pickup->model->resource : std::string();
    }
    if (const auto* area = dynamic_cast<const Area*>(m_entity))
    {
        return area->data && !area->data->character.empty() ? area->data->character : std::string("Fx/Area");
    }
    if (dynamic_cast<const AmuletBall*>(m_entity) != nullptr)
    {
        return "Fx/AmuletBall";
    }
    if (dynamic_cast<const Explosion*>(m_entity) != nullptr)
    {
        return "Fx/Explosion";
    }
    return "Fx/Object";
}

float CommonAppear::ScaleOf() const
{
    if (const auto* area = dynamic_cast<const Area*>(m_entity); area != nullptr && area->data)
    {
        const float r = area->data->radius.ToFloat();
        // The scale is the diameter: a radius of 1.5 gives 3. A zero or negative radius falls back
        // to 1, so the model does not vanish or turn inside out.
        return r > 0.0f ? r * 2.0f : 1.0f;
    }
    return 1.0f;
}

void CommonAppear::OnReset()
{
    AppearModel<ModelBase>::OnReset();
    shown_.clear();
}

void CommonAppear::OnUpdate(dm::engine::fixmath::Fixed dt)
{
    // Pickups and areas name their look after they are made: the view follows what they name.
    const std::string wanted = ModelOf();
    if (!wanted.empty() && wanted != shown_)
    {
        // Stored before the load, so a name that yields no model is not requested again on the
        // next frames.
        shown_ = wanted;
        LoadModel(wanted, true);
        if (ModelBase* m = Model())
        {
            m->InitModel();
            m->IsVisible(true);
        }
    }
    if (auto* go = Live() ? modelTransf.Get() : nullptr)
    {
        const float s = ScaleOf();
        go->GetTransform().SetLocalScale({s, s, s});
    }
    AppearModel<ModelBase>::OnUpdate(dt);
}

}  // namespace GamePlay
