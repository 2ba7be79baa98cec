#pragma once

#include "battle/view/entity/Appearance.h"
#include "battle/view/model/ModelBase.h"

namespace GamePlay
{

/// The view of the battle's other objects (pickups, areas, amulet balls, explosions): the model their
/// entity names (a pickup's row, an area's record), else the art's model of the kind.
class CommonAppear : public AppearModel<ModelBase>
{
public:
    using AppearModel<ModelBase>::AppearModel;

    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    void OnReset() override;

private:
    /// The model the entity asks for now; empty while it asks for none yet.
    std::string ModelOf() const;
    /// The model's scale for an area's radius (1 otherwise).
    float ScaleOf() const;

    std::string shown_;
};

}  // namespace GamePlay
