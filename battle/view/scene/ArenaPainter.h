#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Vector3.h"

#include "battle/level/CellManager.h"
#include "battle/view/core/ViewArt.h"
#include "battle/view/render/ShaderTool.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace GamePlay
{

class Plant;

/// World quads projected through the battle camera into a frame's draws.
class FramePainter
{
public:
    /// Draws take the linear fog of `settings` as the views do, and lit ones its ambient tint.
    FramePainter(const dm::engine::render::Camera& camera, dm::engine::render::DrawList& out,
                 const dm::engine::render::RenderSettings& settings);

    /// Whether the draws that follow are lit (the level's surfaces; not its marks, such as the border).
    void SetLit(bool lit) { lit_ = lit; }

    /// Four corners counter-clockwise from the bottom-left; the sprite's picture stretched over them
    /// (none: a plain colour).
    void Quad(const std::array<dm::engine::scene::Vector3, 4>& corners,
              const dm::engine::render::Sprite* sprite, dm::engine::scene::Color color, int sortingOrder);
    /// A flat polygon (a fan from its first point) in one colour.
    void Polygon(std::span<const dm::engine::scene::Vector3> points, dm::engine::scene::Color color,
                 int sortingOrder);
    /// A sprite standing at a world point, `size` world units across, unturned.
    void Billboard(dm::engine::scene::Vector3 at, float size, const dm::engine::render::Sprite& sprite,
                   dm::engine::scene::Color color, int sortingOrder);
    /// A line on the floor `width` world units wide.
    void Line(dm::engine::scene::Vector3 a, dm::engine::scene::Vector3 b, float width,
              dm::engine::scene::Color color, int sortingOrder);

private:
    /// A new empty item of the arena at that order, in this painter's camera.
    dm::engine::render::DrawItem& Item(int sortingOrder) const;
    /// The fog over a filled item.
    void Finish(dm::engine::render::DrawItem& item) const;

    const dm::engine::render::Camera& camera_;
    dm::engine::render::DrawList& out_;
    const dm::engine::render::RenderSettings& settings_;
    dm::engine::scene::Color tint_;
    bool lit_ = true;
};

/// Draws the current level of the calling thread's battle: its floors, walls, water, obstacles, crates,
/// teleportals, bushes and tall grass, the hazard cells, the doors and map events and the boundary.
/// Reads the level and never changes it.
/// `borderAlpha`: the opacity of the arena's border line.
void PaintArena(const ViewArt& art, FramePainter& painter, float borderAlpha = 0.85f);

/// The grass material a plant's look is made of ("Grass" in the art).
inline constexpr std::string_view kPlantMaterial = "Grass";
/// A plant's look on its own object, made on first use: a renderer with its copy of the grass material,
/// recorded by a SetStandardRenderingMode and solid. Null when the art has no grass material.
SetStandardRenderingMode* PlantLook(Plant& plant, const ViewArt& art);
/// How opaque a plant is drawn: its material's "_Color" alpha while the material blends (see-through);
/// none while it is solid or has no look, so the arena's own opacity holds.
std::optional<float> PlantAlpha(const Plant& plant);

/// Each hazard cell of the static grid that holds one, with its world centre.
void ForEachHazardCell(
    const CellManager& cells,
    const std::function<void(dm::engine::fixmath::FloatVector2, HazardCell::CellType)>& visit);

}  // namespace GamePlay
