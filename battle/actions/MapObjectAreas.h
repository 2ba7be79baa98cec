#pragma once

#include "battle/actions/ActionServices.h"

namespace AbilitySystem
{

/// The area actions' entities as the map objects make them: an area, spikes or a trap from the object
/// template of its kind, filled from the request and installed. The action handler's default seam.
class MapObjectAreas final : public IAbilityAreas
{
public:
    bool Install(const AreaRequest& request) override;
};

}  // namespace AbilitySystem
