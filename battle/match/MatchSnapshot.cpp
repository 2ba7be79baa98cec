#include "battle/match/MatchSnapshot.h"

#include "core/pools/SceneWorld.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelManager.h"
#include "battle/view/debug/DebugDrawing.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/WorldParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace GamePlay::World
{

namespace
{

using dm::engine::scene::Color;
using dm::engine::scene::Vector2;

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

}  // namespace

bool MatchSnapshot::Open(const std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
    {
        error = "cannot make the folder " + folder.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    folder_ = folder;
    return true;
}

bool MatchSnapshot::Write(GameWorld& world, std::int32_t step, std::string& error)
{
    dm::engine::scene::World* previous = Quillmere::Core::SceneWorld::TryGet();
    Quillmere::Core::SceneWorld::Bind(&drawing_);
    GizmosPro* gizmos = GizmosPro::ins();

    dm::engine::physics::PhysicsWorld& physics = world.Physics();
    const auto colliders = physics.Colliders();
    // The arena's extent: the level box and every collider that is not a trigger.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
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
        if (b && !physics.IsTrigger(c) && std::abs(b->min.x) < 500.0f && std::abs(b->min.y) < 500.0f)
        {
            grow(b->min.x, b->min.y, b->max.x, b->max.y);
        }
    }
    if (minX > maxX)
    {
        grow(-10.0f, -10.0f, 10.0f, 10.0f);
    }
    Camera cam;
    cam.scale = std::min((kWidth - 2.0f * kMargin) / std::max(maxX - minX, 1.0f),
                         (kHeight - 2.0f * kMargin) / std::max(maxY - minY, 1.0f));
    cam.ox = kWidth * 0.5f - (minX + maxX) * 0.5f * cam.scale;
    cam.oy = kHeight * 0.5f - (minY + maxY) * 0.5f * cam.scale;

    // Level colliders by layer (actors and their parts are drawn as heroes below).
    for (const auto c : colliders)
    {
        const int layer = physics.LayerOf(c);
        const auto b = physics.BoundsOf(c);
        if (!b || (layer >= 6 && layer <= 10) || !physics.IsEnabled(c))
        {
            continue;
        }
        const Vector2 lo = cam(b->min.x, b->min.y);
        const Vector2 hi = cam(b->max.x, b->max.y);
        const Color color = LayerColor(layer);
        if (physics.ShapeOf(c) == dm::engine::physics::ShapeKind::Circle)
        {
            GizmosPro::DrawCircle(TCircle((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (hi.x - lo.x) * 0.5f),
                                  color);
        }
        else
        {
            GizmosPro::DrawRect(
                TRect((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, hi.x - lo.x, hi.y - lo.y, 0.0f), color);
        }
    }

    // Hazard cells.
    const CellManager& cells = CellManager::Instance();
    const auto& grid = cells.cellGridStatic;
    const float cell = CellManager::cellSize * cam.scale;
    for (std::size_t y = 0; y < grid.size(); ++y)
    {
        for (std::size_t x = 0; x < grid[y].size(); ++x)
        {
            const auto type = grid[y][x].cellType;
            if (type == HazardCell::CellType::None)
            {
                continue;
            }
            const auto at =
                CellManager::GetWorldPositionOnStaticGrid(static_cast<int>(x), static_cast<int>(y), grid);
            const Vector2 p = cam(at.x, at.y);
            const Color color = type == HazardCell::CellType::Fire  ? Color{1.0f, 0.45f, 0.1f, 1.0f}
                                : type == HazardCell::CellType::Ice ? Color{0.7f, 0.9f, 1.0f, 1.0f}
                                                                    : Color{0.6f, 1.0f, 0.2f, 1.0f};
            GizmosPro::DrawRect(TRect(p.x, p.y, cell, cell, 0.0f), color);
        }
    }

    // The boundary: the four out-of-bounds strips.
    if (LevelManager* levels = LevelManager::Instance())
    {
        for (const auto& strip : levels->OutOfBoundsStrips())
        {
            for (std::size_t i = 0; i < strip.size(); ++i)
            {
                const auto a = strip[i];
                const auto b = strip[(i + 1) % strip.size()];
                GizmosPro::DrawLine(cam(a.x, a.y), cam(b.x, b.y), Color{1.0f, 0.1f, 0.1f, 1.0f});
            }
        }
    }

    // Discs and projectiles.
    BattleManager& session = *BattleManager::instance();
    for (auto* list : {&session.activeDiscs, &session.activeProjectiles})
    {
        for (IBattleProjectile* p : *list)
        {
            if (const auto* e = dynamic_cast<const Entity*>(p))
            {
                const auto at = e->position();
                const Vector2 s = cam(at.x, at.y);
                GizmosPro::DrawCircle(TCircle(s.x, s.y, std::max(2.0f, 0.35f * cam.scale)),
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
            GizmosPro::DrawCircle(TCircle(s.x, s.y, r), color);
            if (!hero->isAlive())
            {
                GizmosPro::DrawLine({s.x - r, s.y - r}, {s.x + r, s.y + r}, color);
                GizmosPro::DrawLine({s.x - r, s.y + r}, {s.x + r, s.y - r}, color);
                continue;
            }
            const auto up = (hero->TS_Rotation() * dm::engine::fixmath::FixedVector3::Up()).XY().ToFloat();
            GizmosPro::DrawLine(s, {s.x + up.x * r * 1.8f, s.y + up.y * r * 1.8f}, color);
            const float limit = hero->HpLimit().ToFloat();
            const float share = limit > 0.0f ? std::clamp(hero->HP().ToFloat() / limit, 0.0f, 1.0f) : 0.0f;
            const Vector2 bar{s.x - r, s.y + r + 4.0f};
            GizmosPro::DrawLine(bar, {bar.x + 2.0f * r, bar.y}, Color{0.3f, 0.0f, 0.0f, 1.0f});
            GizmosPro::DrawLine(bar, {bar.x + 2.0f * r * share, bar.y}, Color{0.2f, 1.0f, 0.2f, 1.0f});
        }
    }

    dm::engine::render::DrawList list;
    GuiPass gui{.screenWidth = kWidth, .screenHeight = kHeight, .draws = &list};
    gizmos->OnGUI(gui);
    Quillmere::Core::SceneWorld::Bind(previous);
    if (overlay_)
    {
        overlay_(list);
        list.Sort();
    }
    backend_.Render(list, kWidth, kHeight, Color{0.08f, 0.09f, 0.1f, 1.0f});

    char name[32];
    std::snprintf(name, sizeof name, "step_%06d.png", step);
    return backend_.SavePng(folder_ / name, error);
}

}  // namespace GamePlay::World
