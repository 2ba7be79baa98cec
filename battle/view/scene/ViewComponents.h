#pragma once

#include "battle/view/core/ViewArt.h"

namespace GamePlay
{

/// Registers every component type the battle's view and model templates may carry, with the fields
/// they read: the engine's sprite renderer, animator and clip player, the models, the views' parts and
/// the texture helpers. Names of sprites, materials and controllers are looked up in `art`.
///
///     {"type": "SpriteRenderer", "sprite": "hero_ash", "color": [1, 1, 1, 1], "sortingOrder": 30,
///      "drawMode": "Simple" | "Sliced" | "Tiled", "size": [1, 1], "materials": ["HeroNormal"]}
///     {"type": "Animator", "controller": "Hero"}
///     {"type": "Character", "rendererMaterial": [{"renderer": "Body", "normal": ["HeroNormal"],
///      "transparent": ["HeroGhost"], "doppelganger": [...], "uinormal": [...]}], "hudJoint": "Body/Hud"}
///
/// A material set naming another mode than normal, uinormal, transparent or doppelganger is refused.
void RegisterViewComponents(dm::engine::scene::ComponentRegistry& registry, const ViewArt& art);

}  // namespace GamePlay
