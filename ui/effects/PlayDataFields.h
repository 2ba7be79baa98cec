#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Quillmere::Tool
{

/// The template fields of an effect's play data in the battle's art: lists of parts by their paths below
/// the effect's root; the duration and delays refused when negative or not finite.
void RegisterParticlePlayData(dm::engine::scene::ComponentRegistry& registry);

}  // namespace Quillmere::Tool
