/*
 * Draws the current level as flat world quads and polygons, projected through the battle camera
 * into a draw list. PaintArena gathers the level's colliders, has LookOf read what the owning
 * object adds, and gives both to PaintCollider, which starts from a style chosen by layer name;
 * cells, grass, doors and events follow, then the border with lighting off. The painting helpers
 * go through FramePainter, whose Quad and Polygon project the points, fill a draw item and pass it
 * to Finish for tint and fog. Each draw carries one of the sorting orders below, and these decide
 * what covers what. PlantLook gives a plant the material whose opacity PlantAlpha later reads
 * back.
 */
#include "battle/view/scene/ArenaPainter.h"

#include "engine/render/Renderers.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"

#include "battle/level/CellManager.h"
#include "battle/level/FoliagePatch.h"
#include "battle/level/Level.h"
#include "battle/level/LevelBoundaryLine.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/MapElements.h"
#include "battle/objects/InteractiveObstacles.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/render/RenderPipeline.h"
#include "battle/view/scene/BattleText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace GamePlay
{

using dm::engine::render::DrawItem;
using dm::engine::render::DrawPass;
using dm::engine::render::Sprite;
using dm::engine::render::Texture;
using dm::engine::render::Vertex;
using dm::engine::scene::Color;
using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;

namespace
{

// The arena's layers, in painter's order below every view (views draw from 0 up).
constexpr int kChasmOrder = -70;
// Above the chasm but below the floors, so a cliff face shows against a gap and is hidden where
// another floor adjoins.
constexpr int kCliffOrder = -65;
// The steps between these orders leave room for offsets: floors use up to +2 (-58, still under the
// water at -55), walls +1, and a statue's face ends at -28, under the boundary.
constexpr int kFloorOrder = -60;
constexpr int kWaterOrder = -55;
constexpr int kCellOrder = -50;
// Over the cells as well as the floors, so the tile joints stay readable across a hazard cell.
constexpr int kGridOrder = -48;
constexpr int kElementOrder = -45;
constexpr int kGrassOrder = -40;
constexpr int kWallOrder = -35;
constexpr int kObstacleOrder = -30;
constexpr int kBoundaryOrder = -25;
// Bushes stand over the heroes that hide in them.
constexpr int kBushOrder = 45;

// The plain look of a collision layer, before the collider's own object changes it.
struct Style
{
    Color color;
    std::string_view sprite;  // empty: a plain colour
    int order = kFloorOrder;
    // Marks a floor: PaintCollider then draws the tile joints and also the cliff face under the
    // near edge.
    bool grid = false;
};

// Names must match exactly. An unknown layer gets opacity 0, which PaintCollider skips unless a
// crate or spring replaces the style or a plant supplies its own opacity.
Style StyleOf(std::string_view layer)
{
    if (layer == "Floor")
    {
        return {{0.42f, 0.47f, 0.36f, 1.0f}, {}, kFloorOrder, true};
    }
    if (layer == "WetFloor")
    {
        // Wet and moving floors lie one and two orders above the plain floor, so they show where
        // they overlap it.
        return {{0.35f, 0.44f, 0.5f, 1.0f}, {}, kFloorOrder + 1, true};
    }
    if (layer == "MovingFloor")
    {
        return {{0.62f, 0.48f, 0.3f, 1.0f}, {}, kFloorOrder + 2, true};
    }
    if (layer == "Water")
    {
        return {{0.2f, 0.42f, 0.78f, 1.0f}, {}, kWaterOrder};
    }
    if (layer == "Wall")
    {
        return {{0.36f, 0.33f, 0.36f, 1.0f}, {}, kWallOrder};
    }
    if (layer == "Obstacle")
    {
        // White leaves the picture's own colours unchanged. If the art lacks the sprite, the same
        // shape is drawn in plain white.
        return {{1.0f, 1.0f, 1.0f, 1.0f}, "arena_obstacle", kObstacleOrder};
    }
    if (layer == "Teleportal")
    {
        return {{1.0f, 1.0f, 1.0f, 1.0f}, "arena_teleportal", kElementOrder};
    }
    if (layer == "Plant")
    {
        return {{1.0f, 1.0f, 1.0f, 0.9f}, "arena_bush", kBushOrder};
    }
    if (layer == "Hazard")
    {
        return {{0.7f, 0.3f, 0.12f, 1.0f}, {}, kCellOrder};
    }
    return {{0.5f, 0.5f, 0.5f, 0.0f}, {}, kFloorOrder};
}

Color Darker(Color c, float k)
{
    // Opacity is left alone, so a shaded rim or joint is as see-through as its surface. A red of
    // 0.36 at k = 0.7 becomes 0.252.
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The face under a floor's or wall's near edge (from `a` to `b`): seen only where a gap (a ferry's
// crossing) lies before it, so a gap reads as a drop and not as a hole in the picture.
void CliffFace(FramePainter& p, Vector3 a, Vector3 b, Color color)
{
    // The face hangs this far down world y from the edge. Its lower corners go first, which keeps
    // the order counter-clockwise as long as `a` lies left of `b`.
    constexpr float kDepth = 0.6f;
    p.Quad({Vector3{a.x, a.y - kDepth, a.z}, Vector3{b.x, b.y - kDepth, b.z}, b, a}, nullptr, color,
           kCliffOrder);
}

// What a collider's object adds to its layer's look.
struct Look
{
    // Set for every interactive obstacle, statues and wobbly props included; it replaces the
    // layer's style as a whole. A spring is applied after it and wins if both are set.
    bool crate = false;
    bool spring = false;
    /// The opacity in place of the style's (a plant seen through); below 0: the style's.
    float alpha = -1.0f;
    /// How far the top edge leans (a wobbly prop on its spring).
    dm::engine::fixmath::FloatVector2 lean{};
    /// A statue's face: the cell of its face sheet shown, or -1.
    int face = -1;
};

// Spelled out so that a face index finds its sprite name without building a string for each draw.
// The index must be 0 to 15.
constexpr std::string_view kFaces[16] = {
    "statue_face_0",  "statue_face_1",  "statue_face_2",  "statue_face_3", "statue_face_4",  "statue_face_5",
    "statue_face_6",  "statue_face_7",  "statue_face_8",  "statue_face_9", "statue_face_10", "statue_face_11",
    "statue_face_12", "statue_face_13", "statue_face_14", "statue_face_15"};

// Components are sought up the parent chain, so a collider on a child object still takes the look
// of the obstacle or plant it belongs to.
Look LookOf(const LevelCollider& c)
{
    Look look;
    const GameObject& go = c.GetGameObject();
    if (const auto* obstacle = go.GetComponentInParent<InteractiveObstacle>(false))
    {
        look.crate = true;
        if (const auto* statue = dynamic_cast<const ExpressiveObstacleLogic*>(obstacle))
        {
            // Idle shows the content face, a blink the closed eyes.
            const int e = statue->currentFacialExpression;
            // Expressions other than idle and blink are clamped into kFaces: 20 would show face
            // 15, and -3 face 0.
            look.face = e == ExpressiveObstacleLogic::idle    ? 0
                        : e == ExpressiveObstacleLogic::blink ? ExpressiveObstacleLogic::blinkcontent
                                                              : std::clamp(e, 0, 15);
        }
        if (const auto* wobbly = dynamic_cast<const WobblyObstacleLogic*>(obstacle))
        {
            // The prop leans after its spring, a little at most.
            const float far = std::hypot(wobbly->offset.x, wobbly->offset.y);
            // Shortens the offset to 0.4 and keeps its direction: (0.6, 0.8) has length 1, so k is
            // 0.4 and the lean is (0.24, 0.32). Shorter offsets pass unchanged, and a zero offset
            // never reaches the division.
            const float k = far > 0.4f ? 0.4f / far : 1.0f;
            look.lean = {wobbly->offset.x * k, wobbly->offset.y * k};
        }
    }
    const auto* moving = go.GetComponentInParent<MovingObstacle>(false);
    look.spring = moving != nullptr && moving->settings.isSpring;
    // The cast gives null both for no plant at all and for a plant of another kind, so either case
    // keeps the style's opacity.
    if (const auto* plant = dynamic_cast<const PlantLogic*>(go.GetComponentInParent<Plant>(false)))
    {
        // A bush the local side hides in fades as its material does; a cut one is gone.
        if (plant->isCut)
        {
            // Zero is a real override, unlike the default of -1, and makes PaintCollider return
            // before it draws anything.
            look.alpha = 0.0f;
        }
        else if (const std::optional<float> alpha = PlantAlpha(*plant))
        {
            // Without a value the bush keeps the 0.9 of its layer style.
            look.alpha = *alpha;
        }
    }
    return look;
}

}  // namespace

SetStandardRenderingMode* PlantLook(Plant& plant, const ViewArt& art)
{
    GameObject& go = plant.GetGameObject();
    // A look made earlier is returned as it is, so repeated calls add no second component and do
    // not reset its rendering mode.
    if (auto* look = go.GetComponent<SetStandardRenderingMode>())
    {
        return look;
    }
    const auto material = art.FindMaterial(kPlantMaterial);
    if (material == nullptr)
    {
        // Nothing has been added to the object yet, so a later call starts over and can still
        // succeed.
        art.ReportMissing("material", kPlantMaterial);
        return nullptr;
    }
    auto* renderer = go.GetComponent<dm::engine::render::MeshRenderer>();
    if (renderer == nullptr)
    {
        renderer = &go.AddComponent<dm::engine::render::MeshRenderer>();
        // The plant gets its own copy, so fading one bush leaves the others and the art's material
        // as they were. A renderer that was already there keeps its materials.
        renderer->SetSharedMaterial(material->Clone());
    }
    auto& look = go.AddComponent<SetStandardRenderingMode>();
    look.AddMeshRenderer(*renderer);
    look.SetRenderingMode(SetStandardRenderingMode::RenderingMode::Opaque);
    return &look;
}

std::optional<float> PlantAlpha(const Plant& plant)
{
    // Only the first shared material is read. A renderer without one counts as having no look.
    const auto* renderer = plant.GetGameObject().GetComponent<dm::engine::render::MeshRenderer>();
    if (renderer == nullptr || renderer->SharedMaterials().empty() ||
        renderer->SharedMaterials().front() == nullptr)
    {
        return std::nullopt;
    }
    const dm::engine::render::Material& material = *renderer->SharedMaterials().front();
    const std::optional<Color> colour = material.GetColor("_Color");
    // The colour's alpha counts only when the blend keyword is on and the queue is in the
    // transparent range. A solid material may hold an alpha of 0.3 without showing it, so that
    // value must not reach the bush.
    if (!colour || !material.IsKeywordEnabled("_ALPHABLEND_ON") ||
        material.RenderQueue() < dm::engine::render::kTransparentQueue)
    {
        return std::nullopt;
    }
    return colour->a;
}

namespace
{

// Settles the style first (layer, then crate, then spring, then opacity) and then draws by shape,
// with the box as the default case. Lean, statue face, wall rim and floor grid apply to boxes
// only, since circles and polygons return earlier.
void PaintCollider(const ViewArt& art, FramePainter& p, const LevelCollider& c, const Look& look)
{
    Style style = StyleOf(c.layerName);
    if (look.crate)
    {
        style = {
            {1.0f, 1.0f, 1.0f, 1.0f}, look.face >= 0 ? "arena_statue" : "arena_crate", kObstacleOrder + 1};
    }
    if (look.spring)
    {
        style = {{1.0f, 1.0f, 1.0f, 1.0f}, "arena_spring", kObstacleOrder + 1};
    }
    if (look.alpha >= 0.0f)
    {
        style.color.a = look.alpha;
    }
    // Covers unknown layers, cut plants and bushes faded out completely, before any sprite lookup
    // or projection.
    if (style.color.a <= 0.0f)
    {
        return;
    }
    const Transform& t = c.GetTransform();
    const Sprite* sprite = style.sprite.empty() ? nullptr : art.FindSprite(style.sprite).get();
    if (c.shape == ColliderShape::Circle)
    {
        const Vector3 centre = t.TransformPoint({c.offset.x, c.offset.y, 0.0f});
        // The larger axis sets the radius, so a circle stays round under uneven scale, and the
        // absolute value allows for mirrored objects: radius 0.5 at scale (-2, 1) gives 1.0.
        const float r = c.radius * std::max(std::abs(t.LossyScale().x), std::abs(t.LossyScale().y));
        if (sprite != nullptr)
        {
            p.Quad({{{centre.x - r, centre.y - r, 0.0f},
                     {centre.x + r, centre.y - r, 0.0f},
                     {centre.x + r, centre.y + r, 0.0f},
                     {centre.x - r, centre.y + r, 0.0f}}},
                   sprite, style.color, style.order);
            return;
        }
        // Without a sprite the circle becomes 24 corners 15 degrees apart; corner 6, for example,
        // is at 90 degrees, the top.
        std::array<Vector3, 24> ring{};
        for (std::size_t i = 0; i < ring.size(); ++i)
        {
            const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 24.0f;
            ring[i] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0.0f};
        }
        p.Polygon(ring, style.color, style.order);
        return;
    }
    if (c.shape == ColliderShape::Polygon)
    {
        // Reused by later calls on this thread: clear drops the last outline but keeps the
        // storage.
        thread_local std::vector<Vector3> points;
        points.clear();
        for (const auto& q : c.points)
        {
            points.push_back(t.TransformPoint({q.x, q.y, 0.0f}));
        }
        // Polygon takes a draw item before it looks at the points, so a shorter outline would
        // leave an item without triangles in the list.
        if (points.size() >= 3)
        {
            p.Polygon(points, style.color, style.order);
        }
        return;
    }
    const float hx = c.size.x * 0.5f;
    const float hy = c.size.y * 0.5f;
    const auto corner = [&](float x, float y) {
        return t.TransformPoint({c.offset.x + x, c.offset.y + y, 0.0f});
    };
    std::array<Vector3, 4> box = {corner(-hx, -hy), corner(hx, -hy), corner(hx, hy), corner(-hx, hy)};
    // Corners 2 and 3 are the top edge. The lean is added after the transform, so it is in world
    // units, and the foot of the prop stays in place.
    for (std::size_t i = 2; i < 4; ++i)
    {
        box[i] = {box[i].x + look.lean.x, box[i].y + look.lean.y, box[i].z};
    }
    if (style.sprite.empty() && style.order == kWallOrder)
    {
        // A wall: a darker rim around a lighter top, and its face where a gap lies before it.
        p.Quad(box, nullptr, Darker(style.color, 0.7f), style.order);
        CliffFace(p, corner(-hx, -hy), corner(hx, -hy), Darker(style.color, 0.55f));
        // Measured in the collider's local units, so the object's scale stretches the rim too. A 2
        // by 1 wall has its top from -0.88 to 0.88 and from -0.38 to 0.38.
        const float in = 0.12f;
        p.Quad({corner(-hx + in, -hy + in), corner(hx - in, -hy + in), corner(hx - in, hy - in),
                corner(-hx + in, hy - in)},
               nullptr, style.color, style.order + 1);
        return;
    }
    p.Quad(box, sprite, style.color, style.order);
    if (look.face >= 0)
    {
        // The face fills the middle 70 percent of the box, one order above the body. If its sprite
        // is missing, the statue is drawn without a face.
        if (const auto faceSprite = art.FindSprite(kFaces[look.face]))
        {
            p.Quad({corner(-hx * 0.7f, -hy * 0.7f), corner(hx * 0.7f, -hy * 0.7f),
                    corner(hx * 0.7f, hy * 0.7f), corner(-hx * 0.7f, hy * 0.7f)},
                   faceSprite.get(), style.color, style.order + 1);
        }
    }
    if (style.grid)
    {
        CliffFace(p, corner(-hx, -hy), corner(hx, -hy), Darker(style.color, 0.5f));
        // The floor's tile joints, one unit apart, so motion over a plain floor reads.
        const Color joint = Darker(style.color, 0.88f);
        // Joints fall on whole units from the collider's centre. A width of 5 gives five, from -2
        // to 2. A width of 4 gives -2, -1, 0 and 1: the left edge gets a joint and the right does
        // not, so two such floors side by side do not draw their shared joint twice.
        for (float x = std::ceil(-hx); x < hx; x += 1.0f)
        {
            p.Line(corner(x, -hy), corner(x, hy), 0.04f, joint, kGridOrder);
        }
        for (float y = std::ceil(-hy); y < hy; y += 1.0f)
        {
            p.Line(corner(-hx, y), corner(hx, y), 0.04f, joint, kGridOrder);
        }
    }
}

void PaintCells(const ViewArt& art, FramePainter& p)
{
    CellManager* cells = BattleReads::Cells();
    if (cells == nullptr)
    {
        return;
    }
    // These three hold the sprites for the whole pass, while the callback below hands out plain
    // pointers to them.
    const auto fire = art.FindSprite("cell_fire");
    const auto ice = art.FindSprite("cell_ice");
    const auto toxic = art.FindSprite("cell_toxic");
    const float h = CellManager::cellSize * 0.5f;
    const auto paint = [&](dm::engine::fixmath::FloatVector2 at, HazardCell::CellType type)
    {
        // Anything but fire or ice is drawn as toxic. None does not get here, because
        // ForEachHazardCell leaves it out.
        const Sprite* s = type == HazardCell::CellType::Fire  ? fire.get()
                          : type == HazardCell::CellType::Ice ? ice.get()
                                                              : toxic.get();
        p.Quad({{{at.x - h, at.y - h, 0.0f},
                 {at.x + h, at.y - h, 0.0f},
                 {at.x + h, at.y + h, 0.0f},
                 {at.x - h, at.y + h, 0.0f}}},
               s, {1.0f, 1.0f, 1.0f, 1.0f}, kCellOrder);
    };
    // One reference fits the callback's own storage: no allocation per frame.
    ForEachHazardCell(*cells, [&paint](dm::engine::fixmath::FloatVector2 at, HazardCell::CellType type)
                      { paint(at, type); });
}

void PaintElements(const ViewArt& art, FramePainter& p, const Level& level)
{
    thread_local std::vector<MapConfig::MapElement*> elements;
    level.GetGameObject().GetComponentsInChildren(elements, false);
    // Only doors and map events have a picture here; other map elements are passed over.
    for (const auto* element : elements)
    {
        const Vector3 at = element->GetTransform().Position();
        if (const auto* door = dynamic_cast<const MapConfig::Door*>(element))
        {
            const bool open = door->_isEnable || door->status == MapConfig::ElementStatus::Completed;
            const auto sprite = art.FindSprite(open ? "arena_door_open" : "arena_door");
            // An open door is drawn at full strength even when it is not flagged visible; a closed
            // one that is not visible is dimmed to 0.45.
            const float a = door->_isVisible || open ? 1.0f : 0.45f;
            if (sprite)
            {
                p.Billboard(at, 1.6f, *sprite, {1.0f, 1.0f, 1.0f, a}, kElementOrder);
            }
        }
        else if (const auto* event = dynamic_cast<const MapConfig::MapEvent*>(element))
        {
            // The name decides the picture, and case matters: "GoldChest" is a chest, while
            // "goldchest" would be drawn as a shrine.
            const bool chest = event->settings.name.find("Chest") != std::string::npos;
            const auto sprite = art.FindSprite(chest ? "arena_chest" : "arena_shrine");
            // A completed event stays on the map but fades to 0.4.
            const bool done = event->status == MapConfig::ElementStatus::Completed;
            if (sprite)
            {
                p.Billboard(at, 1.1f, *sprite, {1.0f, 1.0f, 1.0f, done ? 0.4f : 1.0f}, kElementOrder);
            }
        }
    }
}

void PaintGrass(const ViewArt& art, FramePainter& p, const Level& level)
{
    const auto tuft = art.FindSprite("arena_grass");
    // Without this return, Quad would take the missing sprite as a plain colour and cover the
    // grass cells with near-white squares.
    if (!tuft)
    {
        return;
    }
    thread_local std::vector<FoliagePatch*> patches;
    level.GetGameObject().GetComponentsInChildren(patches, false);
    // A tuft's top leans the way it is pushed and sinks a little as it bends.
    constexpr float kHalf = 0.45f;
    constexpr float kLean = 0.5f;
    constexpr float kSink = 0.25f;
    for (const auto* patch : patches)
    {
        for (const auto& cell : patch->cells)
        {
            // A cell that owns no vertices has no grass to show.
            if (cell.vertIndices.empty())
            {
                continue;
            }
            const Vector3 at = cell.worldPos;
            const Vector3 bend = cell.displaceVector;
            const float lx = bend.x * kLean;
            // A displacement of (0.4, 0, 0.8) moves the top edge 0.2 right and 0.2 down, while the
            // base stays on the ground.
            const float ly = bend.y * kLean - bend.z * kSink;
            p.Quad({{{at.x - kHalf, at.y - kHalf, at.z},
                     {at.x + kHalf, at.y - kHalf, at.z},
                     {at.x + kHalf + lx, at.y + kHalf + ly, at.z},
                     {at.x - kHalf + lx, at.y + kHalf + ly, at.z}}},
                   tuft.get(), {1.0f, 1.0f, 1.0f, 0.95f}, kGrassOrder);
        }
    }
}

// The corners of the arena's play box, counter-clockwise from the bottom-left.
std::array<Vector3, 4> BoxCorners(const LevelCollider& box)
{
    const Transform& t = box.GetTransform();
    const float hx = box.size.x * 0.5f;
    const float hy = box.size.y * 0.5f;
    const auto corner = [&](float x, float y) {
        return t.TransformPoint({box.offset.x + x, box.offset.y + y, 0.0f});
    };
    return {corner(-hx, -hy), corner(hx, -hy), corner(hx, hy), corner(-hx, hy)};
}

// Below every floor: the depth a gap between floors opens onto.
void PaintChasm(FramePainter& p, const LevelCollider& box)
{
    p.Quad(BoxCorners(box), nullptr, {0.05f, 0.08f, 0.13f, 1.0f}, kChasmOrder);
}

// The arena's edge: beyond it a hero is out of bounds.
void PaintBoundary(FramePainter& p, const LevelCollider& box, float alpha)
{
    const std::array<Vector3, 4> c = BoxCorners(box);
    for (std::size_t i = 0; i < c.size(); ++i)
    {
        // The modulo joins the last corner back to the first, which closes the frame.
        p.Line(c[i], c[(i + 1) % c.size()], 0.1f, {0.9f, 0.15f, 0.12f, alpha}, kBoundaryOrder);
    }
}

// The shrinking boundary, once it moves in from the arena's edge.
void PaintBoundaryLine(FramePainter& p, const LevelBoundaryLine& line, float alpha)
{
    const auto& points = line.linePoints;
    // The line is left open: four points give three segments. Adding to i, and not subtracting
    // from the size, keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        // The moving boundary stays readable when the border is faint: an alpha of 0.2 is raised
        // to 0.6, while the default 0.85 passes unchanged.
        p.Line(points[i], points[i + 1], 0.14f, {1.0f, 0.25f, 0.15f, std::max(alpha, 0.6f)}, kBoundaryOrder);
    }
}

}  // namespace

// Camera, list and settings are kept by reference and must outlive the painter. The tint is worked
// out once here, so a later change of the ambient light needs a new painter.
FramePainter::FramePainter(const dm::engine::render::Camera& camera, dm::engine::render::DrawList& out,
                           const dm::engine::render::RenderSettings& settings)
    : camera_(camera), out_(out), settings_(settings), tint_(Quillmere::Tool::AmbientTint(settings))
{
}

DrawItem& FramePainter::Item(int sortingOrder) const
{
    // Polygon appends to the item's vertices and indices without clearing them, so it relies on
    // the item coming back empty.
    DrawItem& item = out_.NextEmpty();
    item.source = "arena";
    item.camera = camera_.GetGameObject().Name();
    item.cameraDepth = 1.0f;
    item.pass = DrawPass::Transparent;
    item.sortingOrder = sortingOrder;
    return item;
}

void FramePainter::Quad(const std::array<Vector3, 4>& corners, const Sprite* sprite, Color color,
                        int sortingOrder)
{
    const std::array<dm::engine::scene::Vector2, 4> uv = SpriteCorners(sprite);
    bool visible = false;
    std::array<Vertex, 4> quad{};
    for (std::size_t i = 0; i < 4; ++i)
    {
        Vertex& v = quad[i];
        v.position = camera_.WorldToScreenPoint(corners[i]);
        // One corner beyond the near plane is enough to keep the quad; it is dropped only when all
        // four are at or before it. The item is taken after this test, so a dropped quad leaves
        // nothing in the list.
        visible = visible || v.position.z > camera_.nearClipPlane;
        v.color = color;
        v.uv[0] = uv[i];
    }
    if (!visible)
    {
        return;
    }
    DrawItem& item = Item(sortingOrder);
    // White multiplied by the vertex colour gives the plain colour, also for a sprite that has no
    // texture.
    item.texture = sprite != nullptr && sprite->texture ? sprite->texture : Texture::White();
    item.vertices.assign(quad.begin(), quad.end());
    // Two triangles that share the diagonal from bottom-left to top-right.
    item.indices.assign({0, 1, 2, 2, 3, 0});
    Finish(item);
}

void FramePainter::Polygon(std::span<const Vector3> points, Color color, int sortingOrder)
{
    // Unlike Quad, there is no near-plane test here, and callers must bring at least three points.
    DrawItem& item = Item(sortingOrder);
    item.texture = Texture::White();
    for (const Vector3& q : points)
    {
        Vertex v;
        v.position = camera_.WorldToScreenPoint(q);
        v.color = color;
        item.vertices.push_back(v);
    }
    // Five points give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4). Such a fan fills the
    // outline exactly when it is convex.
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(points.size()); ++i)
    {
        item.indices.insert(item.indices.end(), {0u, i, i + 1});
    }
    Finish(item);
}

// Call this last, once the vertices are in, since the tint is multiplied into their colours and
// the fog is given the tinted item. With a tint of 0.5, a red of 0.42 becomes 0.21; opacity is
// untouched. Fog does not depend on the lit flag.
void FramePainter::Finish(DrawItem& item) const
{
    if (lit_ && (tint_.r < 1.0f || tint_.g < 1.0f || tint_.b < 1.0f))
    {
        for (Vertex& v : item.vertices)
        {
            v.color = {v.color.r * tint_.r, v.color.g * tint_.g, v.color.b * tint_.b, v.color.a};
        }
    }
    if (settings_.fog)
    {
        dm::engine::render::ShaderLibrary::Builtin().Apply(
            item, {&settings_, camera_.ScaledPixelWidth(), camera_.ScaledPixelHeight()});
    }
}

void FramePainter::Billboard(Vector3 at, float size, const Sprite& sprite, Color color, int sortingOrder)
{
    // `size` is the longer side of the picture. At size 1.6, a 200 by 100 sprite is 1.6 wide and
    // 0.8 high, and a 50 by 100 one is 0.8 wide and 1.6 high. A rect without height counts as
    // square.
    const float aspect = sprite.rect.height > 0.0f ? sprite.rect.width / sprite.rect.height : 1.0f;
    const float hx = size * 0.5f * std::min(1.0f, aspect);
    const float hy = size * 0.5f / std::max(1.0f, aspect);
    Quad({{{at.x - hx, at.y - hy, at.z},
           {at.x + hx, at.y - hy, at.z},
           {at.x + hx, at.y + hy, at.z},
           {at.x - hx, at.y + hy, at.z}}},
         &sprite, color, sortingOrder);
}

void FramePainter::Line(Vector3 a, Vector3 b, float width, Color color, int sortingOrder)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float n = std::sqrt(dx * dx + dy * dy);
    // Ends that coincide in x and y have no direction, and the division below would fail.
    if (n <= 0.0f)
    {
        return;
    }
    // Half the width along the line's left normal. From (0, 0) to (3, 4) at width 0.1 the offset
    // is (-0.04, 0.03). Height is not part of the length, and each end keeps its own z.
    const float ox = -dy / n * width * 0.5f;
    const float oy = dx / n * width * 0.5f;
    Quad({{{a.x - ox, a.y - oy, a.z},
           {b.x - ox, b.y - oy, b.z},
           {b.x + ox, b.y + oy, b.z},
           {a.x + ox, a.y + oy, a.z}}},
         nullptr, color, sortingOrder);
}

void ForEachHazardCell(
    const CellManager& cells,
    const std::function<void(dm::engine::fixmath::FloatVector2, HazardCell::CellType)>& visit)
{
    const auto& grid = cells.cellGridStatic;
    // The outer index is the row (y) and the inner one the column (x), while the position lookup
    // takes x first. Each row is read to its own length.
    for (std::size_t y = 0; y < grid.size(); ++y)
    {
        for (std::size_t x = 0; x < grid[y].size(); ++x)
        {
            const auto type = grid[y][x].cellType;
            if (type != HazardCell::CellType::None)
            {
                visit(
                    CellManager::GetWorldPositionOnStaticGrid(static_cast<int>(x), static_cast<int>(y), grid),
                    type);
            }
        }
    }
}

void PaintArena(const ViewArt& art, FramePainter& painter, float borderAlpha)
{
    LevelManager* levels = BattleReads::Levels();
    // No level manager or no current level means there is nothing to draw, which is not an error.
    const Level* level = levels != nullptr ? levels->currentLevel.Get() : nullptr;
    if (level == nullptr)
    {
        return;
    }
    // Kept from frame to frame so that a warm frame allocates nothing.
    thread_local std::vector<LevelCollider*> colliders;
    level->GetGameObject().GetComponentsInChildren(colliders, false);
    if (level->box != nullptr)
    {
        PaintChasm(painter, *level->box);
    }
    for (const auto* c : colliders)
    {
        // The play box marks the arena's extent and is drawn as the chasm and the border, not as a
        // surface of its own.
        if (c == level->box)
        {
            continue;
        }
        PaintCollider(art, painter, *c, LookOf(*c));
    }
    PaintCells(art, painter);
    PaintGrass(art, painter, *level);
    PaintElements(art, painter, *level);
    if (level->box != nullptr)
    {
        // The border keeps its full colour under dark ambient light, though fog still applies.
        // Lighting is switched back on afterwards because the painter keeps the flag for whatever
        // it draws next.
        painter.SetLit(false);
        PaintBoundary(painter, *level->box, borderAlpha);
        // `levels` cannot be null here, since the level was reached through it.
        if (const LevelBoundaryLine* line = levels->levelBoundaryLine; line != nullptr && line->lineShown)
        {
            PaintBoundaryLine(painter, *line, borderAlpha);
        }
        painter.SetLit(true);
    }
}

}  // namespace GamePlay
