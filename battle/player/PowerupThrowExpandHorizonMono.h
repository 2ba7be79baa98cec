#pragma once

#include "engine/scene/Component.h"

namespace GamePlay
{

/// The typed handle of the pooled aim marker of the aim-extending powerups; it has no behaviour.
class PowerupThrowExpandHorizonMono : public dm::engine::scene::Component
{
};

}  // namespace GamePlay
