#pragma once

#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Color.h"
#include "engine/scene/Vector3.h"

namespace GamePlay
{

/// The camera's right and up in the world: a billboard lies in the plane they span, so it faces the
/// camera whatever the camera's slant.
struct BillboardAxes
{
    dm::engine::scene::Vector3 right{1.0f, 0.0f, 0.0f};
    dm::engine::scene::Vector3 up{0.0f, 1.0f, 0.0f};
};

/// Appends one camera-facing quad (two triangles) of `sprite` (none: the whole texture of the batch)
/// centred at `centre`, `size` world units wide, turned `angle` radians in its plane.
void AppendBillboard(dm::engine::render::WorldBatch& batch, const BillboardAxes& axes,
                     dm::engine::scene::Vector3 centre, float size, float angle,
                     dm::engine::scene::Color color, const dm::engine::render::Sprite* sprite);

/// Appends a quad lying flat on the floor plane (x, y), `width` by `height` world units, turned `angle`
/// radians about the floor's normal; `pivotY` 0 puts the quad's near edge at `centre`, 0.5 its middle.
void AppendFloorQuad(dm::engine::render::WorldBatch& batch, dm::engine::scene::Vector3 centre, float width,
                     float height, float angle, float pivotY, dm::engine::scene::Color color,
                     const dm::engine::render::Sprite* sprite);

}  // namespace GamePlay
