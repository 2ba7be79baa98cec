#pragma once

#include "engine/ui/WidgetRegistry.h"

namespace Quillmere::UI
{

/// "ParticlePlayData" for panels: {"timeMax": s, "delayed": [["child/path", seconds], ...]}.
void RegisterEffectWidgets(dm::engine::ui::WidgetRegistry& registry);

}  // namespace Quillmere::UI
