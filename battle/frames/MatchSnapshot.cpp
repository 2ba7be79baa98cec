/*
 * Turns the present state of a battle into a draw list, renders it on the CPU and saves it as a
 * numbered PNG. Open has to succeed first, since it sets the folder that Write saves into. The
 * function from Installer puts the views, the match's camera seam and the head bars' level rule
 * into a battle context. Draw uses those views when they are installed and otherwise falls back to
 * DrawShapes, which measures the arena, derives one scale and offset from it and outlines
 * everything through them.
 */
#include "battle/frames/MatchSnapshot.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/match/RuleBases.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/debug/DebugDrawing.h"
#include "battle/view/entity/Appearance.h"
#include "battle/view/hud/Huds.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/view/indicator/LockOnAdorn.h"
#include "battle/view/scene/ArenaPainter.h"
#include "battle/view/scene/BattleView.h"
#include "battle/view/scene/BattleViewInstall.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/WorldParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

namespace GamePlay::World
{

namespace
{

using dm::engine::scene::Color;
using dm::engine::scene::Vector2;

// Pixels kept free around the arena outlines; DrawShapes lowers this when the shorter side of the
// frame is under 240 pixels.
constexpr float kMargin = 24.0f;

// Colours by physics layer number (the standard layers of the level).
Color LayerColor(int layer)
{
    switch (layer)
    {
        case 11:
            return {0.55f, 0.55f, 0.6f, 1.0f};  // Wall
        case 13:
            return {0.75f, 0.6f, 0.4f, 1.0f};  // Obstacle
        case 14:
            return {0.8f, 0.3f, 0.9f, 1.0f};  // Teleportal
        case 15:
            return {0.9f, 0.5f, 0.1f, 1.0f};  // Hazard
        case 16:
        case 17:
            return {0.25f, 0.3f, 0.25f, 1.0f};  // Floor, moving floor
        case 18:
        case 19:
            return {0.2f, 0.4f, 0.9f, 1.0f};  // Water
        case 20:
            return {0.2f, 0.75f, 0.25f, 1.0f};  // Plant
        // Layers 6 to 10 do not get here, as DrawShapes skips them, so the grey below marks the
        // other unlisted layers.
        default:
            return {0.4f, 0.4f, 0.4f, 1.0f};
    }
}

Color TeamColor(const Actor& hero)
{
    switch (hero.Team)
    {
        case TeamType::Blue:
            return {0.3f, 0.55f, 1.0f, 1.0f};
        case TeamType::Red:
            return {1.0f, 0.3f, 0.3f, 1.0f};
        default:
        {
            static constexpr std::array<Color, 6> kSolo = {{{1.0f, 0.85f, 0.2f, 1.0f},
                                                            {0.3f, 0.9f, 0.9f, 1.0f},
                                                            {1.0f, 0.4f, 0.8f, 1.0f},
                                                            {0.6f, 1.0f, 0.4f, 1.0f},
                                                            {1.0f, 0.6f, 0.3f, 1.0f},
                                                            {0.7f, 0.6f, 1.0f, 1.0f}}};
            // The colour follows from the guid alone, so a hero keeps it from frame to frame: guid
            // 8 gives 8 % 6 = 2, the third entry. Guids that differ by a multiple of 6 share a
            // colour.
            return kSolo[static_cast<std::size_t>(hero.guid % 6)];
        }
    }
}

// World units to screen pixels (y up): the arena fitted into the frame.
struct Camera
{
    float scale = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    Vector2 operator()(float x, float y) const { return {ox + x * scale, oy + y * scale}; }
};

// One outline shape drawn at once into the frame's GUI pass (no queue, no scene singleton).
template <typename Shape>
void Outline(GuiPass& gui, const Shape& shape, Color color)
{
    GizmosProGraph graph;
    graph.Show(shape, color);
    graph.Draw(gui);
}

void Outline(GuiPass& gui, Vector2 from, Vector2 to, Color color)
{
    GizmosProGraph graph;
    graph.Show(from, to, color);
    graph.Draw(gui);
}

// The scene object of an entity's view; none without one.
dm::engine::scene::GameObject* ViewObjectOf(Entity& entity)
{
    const auto* view = entity.Appearance<Appearance>();
    return view != nullptr ? view->ViewObject() : nullptr;
}

// The match's camera targets, reaching the battle camera of the drawn battle.
class ViewMatchPresentation final : public IMatchPresentation
{
public:
    void ResetCamera() override
    {
        if (Camera3D* camera = Camera())
        {
            camera->Reset();
        }
    }
    void AddCameraTarget(Entity& target, float influence, float duration) override
    {
        if (Camera3D* camera = Camera())
        {
            camera->AddCameraTarget(ViewObjectOf(target), influence, duration);
        }
    }
    void RemoveCameraTarget(Entity& target, float duration) override
    {
        if (Camera3D* camera = Camera())
        {
            camera->RemoveCameraTarget(ViewObjectOf(target), duration);
        }
    }
    void RemoveAllCameraTargets(float duration) override
    {
        if (Camera3D* camera = Camera())
        {
            camera->RemoveAllCameraTarget(duration);
        }
    }
    // The circle wipes of the drawn battle; a battle nobody draws goes on at once.
    dm::engine::loop::Routine InterludeOut() override
    {
        if (UIGameplayManager* huds = UIGameplayManager::Find())
        {
            co_await huds->IE_InterludeOut();
        }
    }
    dm::engine::loop::Routine InterludeIn() override
    {
        if (UIGameplayManager* huds = UIGameplayManager::Find())
        {
            co_await huds->IE_InterludeIn();
        }
    }
    // The marker is made on the first call that has an owner and is reused afterwards. A null
    // owner only hides an existing marker, and without view services none is made.
    void ShowLockOnMarker(Entity* owner, float scale) override
    {
        LockOnAdorn* marker = marker_.Get();
        if (owner == nullptr)
        {
            if (marker != nullptr)
            {
                marker->Hide();
            }
            return;
        }
        ViewServices* views = ViewServices::Find();
        if (marker == nullptr && views != nullptr)
        {
            marker = &views->Scene().CreateGameObject({.name = "AnimLocking"}).AddComponent<LockOnAdorn>();
            marker->sortingOrder = -41;
            marker_ = marker;
        }
        if (marker != nullptr)
        {
            dm::engine::scene::GameObject* object = ViewObjectOf(*owner);
            // Runs on every call, not just after creation, because the marker may have to move to
            // a different owner. An owner without a scene object passes a null transform.
            marker->Init(object != nullptr ? &object->GetTransform() : nullptr);
            marker->Show(scale);
        }
    }
    void PlayVictoryFlourish() override
    {
        if (UIGameplayManager* huds = UIGameplayManager::Find())
        {
            huds->PlayVictoryFilsh();
        }
    }
    dm::engine::loop::Routine VictoryIn() override
    {
        if (UIGameplayManager* huds = UIGameplayManager::Find())
        {
            co_await huds->IE_VictoryIn();
        }
    }

private:
    static Camera3D* Camera()
    {
        // Looked up afresh for each call, so no camera pointer outlives its view and the camera
        // calls do nothing while no view exists.
        BattleView* view = BattleView::Find();
        return view != nullptr ? view->Camera() : nullptr;
    }
    dm::engine::scene::Ref<LockOnAdorn> marker_;
};

// Where the drawn battle keeps its camera seam; it lets go of the match's services first.
struct MatchViewSlot
{
    explicit MatchViewSlot(BattleContext& context) : context_(context) {}
    ~MatchViewSlot()
    {
        // The services hold a plain pointer to the presentation, which would dangle once this slot
        // is gone. It is cleared only if it still points here, so a presentation set by someone
        // else stays.
        if (auto* services = context_.FindSlot<MatchServices>();
            services != nullptr && services->view == &presentation)
        {
            services->view = nullptr;
        }
    }
    // The services keep the address of the member below, so the slot must stay where it was built.
    // Deleting the copies also rules out implicit moves.
    MatchViewSlot(const MatchViewSlot&) = delete;
    MatchViewSlot& operator=(const MatchViewSlot&) = delete;

    BattleContext& context_;
    ViewMatchPresentation presentation;
};

// The head bars' levels: the level rule of the match the drawn world runs, none without one.
std::optional<std::int32_t> RunningMatchLevels(std::int32_t level)
{
    GameWorld* world = BattleManager::world();
    // An empty matchRunner needs no test of its own: dynamic_cast of a null pointer gives null,
    // just as it does for a runner of another type.
    const auto* runner =
        world != nullptr ? dynamic_cast<const MatchRunner*>(world->matchRunner.get()) : nullptr;
    if (runner == nullptr || runner->upgradeRule == nullptr)
    {
        return std::nullopt;
    }
    return runner->upgradeRule->GetNextExp(level);
}

}  // namespace

bool MatchSnapshot::Open(const std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    // The return value is no use here, since it is false for a folder that already exists; the
    // error code and the directory test decide instead.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
    {
        error = "cannot make the folder " + folder.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    // Set only on success, so a failed Open leaves the earlier folder in place.
    folder_ = folder;
    return true;
}

std::function<void(BattleContext&)> MatchSnapshot::Installer(std::shared_ptr<const ViewArt> art) const
{
    if (debugShapes_)
    {
        // This is an empty std::function, which the caller must test before calling, as calling it
        // throws.
        return {};
    }
    // Captures the art by value and not this object, so the function keeps the art alive and may
    // be used after the snapshot is gone.
    return [art](BattleContext& context)
    {
        InstallBattleView(context, art, kWidth, kHeight);
        MatchViewSlot& slot = context.Slot<MatchViewSlot>();
        MatchServices& services = context.Slot<MatchServices>();
        // A presentation that is already set wins; the slot then stays unused and its destructor
        // leaves the services alone.
        if (services.view == nullptr)
        {
            services.view = &slot.presentation;
        }
        context.Slot<HudLevelTable>().need = RunningMatchLevels;
    };
}

bool MatchSnapshot::Write(GameWorld& world, std::int32_t step, std::string& error)
{
    dm::engine::render::DrawList list;
    BattleView* view = debugShapes_ ? nullptr : BattleView::Find();
    const bool views = view != nullptr && view->Installed();
    // The HUD's ranking takes the corner the step caption would stand in (the file name keeps the step).
    Draw(world, kWidth, kHeight, list, overlay_ ? std::string() : "STEP " + std::to_string(step));
    // The overlay adds to the list Draw has filled, so the sort has to come after it and before
    // rendering.
    if (overlay_)
    {
        overlay_(list);
        list.Sort();
    }
    backend_.Render(list, kWidth, kHeight, views ? Color{0.12f, 0.13f, 0.15f, 1.0f} : kBackground);
    // Frames of a step the battle holds at (a dialog, a wipe) follow it as step_N_01, step_N_02, ...
    repeat_ = step == lastStep_ ? repeat_ + 1 : 0;
    // Only the step of the previous call is compared: steps 5, 5, 6 give step_000005.png,
    // step_000005_01.png and step_000006.png. The initial -1 lets a first step of 0 go without a
    // suffix.
    lastStep_ = step;
    // Wide enough for the longest possible name: step_-2147483648_99.png has 23 characters plus
    // the terminator.
    char name[40];
    if (repeat_ == 0)
    {
        std::snprintf(name, sizeof name, "step_%06d.png", step);
    }
    else
    {
        std::snprintf(name, sizeof name, "step_%06d_%02d.png", step, repeat_ % 100);
    }
    // A failed save is not counted in written_, but the step and repeat counters have already
    // moved on, and the backend already holds the new pixels.
    if (!backend_.SavePng(folder_ / name, error))
    {
        return false;
    }
    ++written_;
    return true;
}

void MatchSnapshot::Draw(GameWorld& world, int width, int height, dm::engine::render::DrawList& out,
                         const std::string& label)
{
    // A size of zero or less becomes 1, so both drawing paths get a screen with some area.
    width = std::max(width, 1);
    height = std::max(height, 1);
    BattleView* view = debugShapes_ ? nullptr : BattleView::Find();
    if (view != nullptr && view->Installed())
    {
        view->Draw(out, width, height, label);
        return;
    }
    DrawShapes(world, width, height, out);
}

void MatchSnapshot::DrawShapes(GameWorld& world, int width, int height, dm::engine::render::DrawList& out)
{
    GuiPass gui{.screenWidth = width, .screenHeight = height, .draws = &out};
    const auto screenW = static_cast<float>(width);
    const auto screenH = static_cast<float>(height);
    // A small window keeps most of itself for the arena.
    const float margin = std::min(kMargin, std::min(screenW, screenH) * 0.1f);
    dm::engine::physics::PhysicsWorld& physics = world.Physics();
    const auto colliders = physics.Colliders();
    // The arena's extent: the level box and every collider that is not a trigger.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // The bounds start inverted, minimum above maximum, so the first call sets all four sides and
    // an untouched extent can be recognised afterwards by minX > maxX.
    const auto grow = [&](float x0, float y0, float x1, float y1)
    {
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    };
    const LevelBox& box = BattleUtil::levelBox();
    if (box.size.x > 0.0f && box.size.y > 0.0f)
    {
        grow(box.offset.x - box.size.x * 0.5f, box.offset.y - box.size.y * 0.5f,
             box.offset.x + box.size.x * 0.5f, box.offset.y + box.size.y * 0.5f);
    }
    for (const auto c : colliders)
    {
        const auto b = physics.BoundsOf(c);
        // Colliders whose lower corner lies 500 or more units out on either axis are left out of
        // the extent. One at x = 1000 beside a 20-unit arena would stretch the width to about 1000
        // and shrink the arena to a few pixels.
        if (b && !physics.IsTrigger(c) && std::abs(b->min.x) < 500.0f && std::abs(b->min.y) < 500.0f)
        {
            grow(b->min.x, b->min.y, b->max.x, b->max.y);
        }
    }
    // Nothing was measured, so a 20 by 20 square around the origin stands in.
    if (minX > maxX)
    {
        grow(-10.0f, -10.0f, 10.0f, 10.0f);
    }
    Camera cam;
    // The smaller ratio is used for both axes, so the whole extent fits and circles stay round.
    // The lower limit of 1 avoids dividing by zero for a flat extent. At 960 x 720 with an extent
    // of -10 to 10 both ways, the ratios are 912 / 20 = 45.6 and 672 / 20 = 33.6, so the scale is
    // 33.6.
    cam.scale = std::min((screenW - 2.0f * margin) / std::max(maxX - minX, 1.0f),
                         (screenH - 2.0f * margin) / std::max(maxY - minY, 1.0f));
    // Puts the middle of the extent in the middle of the frame. In the same example the offsets
    // are 480 and 360, so world (10, 10) lands at (816, 696), which is 24 pixels from the top
    // edge.
    cam.ox = screenW * 0.5f - (minX + maxX) * 0.5f * cam.scale;
    cam.oy = screenH * 0.5f - (minY + maxY) * 0.5f * cam.scale;

    // Level colliders by layer (actors and their parts are drawn as heroes below).
    for (const auto c : colliders)
    {
        const int layer = physics.LayerOf(c);
        const auto b = physics.BoundsOf(c);
        // A disabled collider is not drawn, yet it did count towards the extent above, so
        // switching one off does not change the scale.
        if (!b || (layer >= 6 && layer <= 10) || !physics.IsEnabled(c))
        {
            continue;
        }
        const Vector2 lo = cam(b->min.x, b->min.y);
        const Vector2 hi = cam(b->max.x, b->max.y);
        const Color color = LayerColor(layer);
        if (physics.ShapeOf(c) == dm::engine::physics::ShapeKind::Circle)
        {
            Outline(gui, TCircle((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (hi.x - lo.x) * 0.5f), color);
        }
        else
        {
            // Drawn from the bounds with no rotation, so a turned box or another shape appears as
            // the rectangle that encloses it.
            Outline(gui, TRect((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, hi.x - lo.x, hi.y - lo.y, 0.0f),
                    color);
        }
    }

    // Hazard cells.
    const CellManager& cells = CellManager::Instance();
    const float cell = CellManager::cellSize * cam.scale;
    ForEachHazardCell(cells,
                      [&](dm::engine::fixmath::FloatVector2 at, HazardCell::CellType type)
                      {
                          const Vector2 p = cam(at.x, at.y);
                          // Types other than Fire and Ice share the last colour.
                          const Color color =
                              type == HazardCell::CellType::Fire  ? Color{1.0f, 0.45f, 0.1f, 1.0f}
                              : type == HazardCell::CellType::Ice ? Color{0.7f, 0.9f, 1.0f, 1.0f}
                                                                  : Color{0.6f, 1.0f, 0.2f, 1.0f};
                          Outline(gui, TRect(p.x, p.y, cell, cell, 0.0f), color);
                      });

    // The boundary: the four out-of-bounds strips.
    if (LevelManager* levels = LevelManager::Instance())
    {
        for (const auto& strip : levels->OutOfBoundsStrips())
        {
            for (std::size_t i = 0; i < strip.size(); ++i)
            {
                const auto a = strip[i];
                // The remainder closes the outline: with four corners, i = 3 joins corner 3 to
                // corner 0. An empty strip never enters the loop, so there is no remainder by
                // zero.
                const auto b = strip[(i + 1) % strip.size()];
                Outline(gui, cam(a.x, a.y), cam(b.x, b.y), Color{1.0f, 0.1f, 0.1f, 1.0f});
            }
        }
    }

    // Discs and projectiles.
    BattleManager& session = *BattleManager::instance();
    // Walks the two lists by address, because the address also tells discs from projectiles when
    // the colour is chosen below.
    for (auto* list : {&session.activeDiscs, &session.activeProjectiles})
    {
        for (IBattleProjectile* p : *list)
        {
            // A list entry that is not an Entity offers no position here and is skipped.
            if (const auto* e = dynamic_cast<const Entity*>(p))
            {
                const auto at = e->position();
                const Vector2 s = cam(at.x, at.y);
                // At a scale of 33.6 the radius is about 11.8 pixels; the floor of 2 keeps the
                // circle visible when the arena is drawn very small.
                Outline(gui, TCircle(s.x, s.y, std::max(2.0f, 0.35f * cam.scale)),
                        list == &session.activeDiscs ? Color{1.0f, 1.0f, 1.0f, 1.0f}
                                                     : Color{1.0f, 0.9f, 0.5f, 1.0f});
            }
        }
    }

    // Heroes: body, facing and HP.
    if (world.playerControl)
    {
        for (Actor* hero : world.playerControl->players)
        {
            const auto at = hero->position();
            const Vector2 s = cam(at.x, at.y);
            const float r = std::max(3.0f, hero->physicsColliderRadius().ToFloat() * cam.scale);
            const Color color = hero->isAlive() ? TeamColor(*hero) : Color{0.5f, 0.5f, 0.5f, 1.0f};
            Outline(gui, TCircle(s.x, s.y, r), color);
            // A dead hero gets a grey circle with a cross and nothing more; the facing line and HP
            // bar below are for the living.
            if (!hero->isAlive())
            {
                Outline(gui, {s.x - r, s.y - r}, {s.x + r, s.y + r}, color);
                Outline(gui, {s.x - r, s.y + r}, {s.x + r, s.y - r}, color);
                continue;
            }
            // The hero's local up axis, turned by its rotation, is the facing. Screen y also
            // points up, so it is used without a flip, and the line ends 0.8 radii outside the
            // circle.
            const auto up = (hero->TS_Rotation() * dm::engine::fixmath::FixedVector3::Up()).XY().ToFloat();
            Outline(gui, s, {s.x + up.x * r * 1.8f, s.y + up.y * r * 1.8f}, color);
            const float limit = hero->HpLimit().ToFloat();
            // A limit of zero gives an empty bar instead of a division by zero, and the clamp
            // keeps the green within the bar. With 30 of 120 HP and a radius of 20, the share is
            // 0.25 and 10 of the 40 pixels are green.
            const float share = limit > 0.0f ? std::clamp(hero->HP().ToFloat() / limit, 0.0f, 1.0f) : 0.0f;
            const Vector2 bar{s.x - r, s.y + r + 4.0f};
            Outline(gui, bar, {bar.x + 2.0f * r, bar.y}, Color{0.3f, 0.0f, 0.0f, 1.0f});
            // Comes after the dark full-length line because it lies on top of it, leaving the lost
            // HP dark.
            Outline(gui, bar, {bar.x + 2.0f * r * share, bar.y}, Color{0.2f, 1.0f, 0.2f, 1.0f});
        }
    }
}

}  // namespace GamePlay::World
