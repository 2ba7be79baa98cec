#pragma once

#include "ui/effects/EffectPlayer.h"

namespace GamePlay
{
class ViewServices;
}

namespace Quillmere::Tool
{

/// A battle's art as the effect source: templates by name or path, copies in the battle's view scene.
EffectSource SourceOf(GamePlay::ViewServices& services);

}  // namespace Quillmere::Tool
