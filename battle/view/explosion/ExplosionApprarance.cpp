/*
 * Draws a blast as a flat fan cut short by obstacles, and starts its camera shake and particle
 * effects. Setup adds the fan renderer, plays the effects and builds the first mesh; OnUpdate then
 * rebuilds the mesh while the blast is exploding. Each rebuild reads tint, radius and obstacle
 * mask from the bound blast and the corners from the current level, then hands them to Build.
 * Build casts the rays and leaves a sorted rim and its triangle indices, which Collect turns into
 * a batch. Until Setup has added the fan, mesh updates return early.
 */
#include "battle/view/explosion/ExplosionApprarance.h"

#include "engine/scene/GameObject.h"

#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/objects/Explosion.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::scene::Color;
using dm::engine::scene::Vector3;

// ExplosionFan.

void ExplosionFan::Build(const dm::engine::physics::PhysicsWorld& physics,
                         dm::engine::physics::LayerMask mask, FloatVector2 centre, float radius,
                         std::span<const FloatVector2> corners, int segments)
{
    collisionPoints_.clear();
    // Each call adds exactly one rim point: the obstacle hit if there is one, otherwise the given
    // end. An empty mask or a length of zero skips the ray and takes the end as it is.
    const auto cast = [&](FloatVector2 direction, float length, FloatVector2 end)
    {
        const auto hit =
            mask != 0 && length > 0.0f ? physics.Raycast(centre, direction, length, mask) : std::nullopt;
        collisionPoints_.push_back(hit ? hit->point : end);
    };
    // Corners get their own rays because the outline of a shadow breaks there. With even rays
    // alone the edge would fall between two of them and jump as the radius grows.
    for (const FloatVector2& c : corners)
    {
        const float dx = c.x - centre.x;
        const float dy = c.y - centre.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // A corner exactly on the centre has no direction, and dividing by its distance would
        // spoil the point.
        if (distance <= 0.0f)
        {
            continue;
        }
        const FloatVector2 d{dx / distance, dy / distance};
        // A corner beyond the blast stops on its circle.
        const FloatVector2 end =
            distance > radius ? FloatVector2{centre.x + d.x * radius, centre.y + d.y * radius} : c;
        // With the centre at (0, 0), radius 5 and a corner at (6, 8), the distance is 10, d is
        // (0.6, 0.8), and the ray runs 5 units to end at (3, 4).
        cast(d, std::min(distance, radius), end);
    }
    // Even rays in degrees: 48 segments are 7.5 apart, 32 are 11.25 apart. With no segments the
    // step is 0 and the loop below does not run.
    const float step = segments > 0 ? 360.0f / static_cast<float>(segments) : 0.0f;
    for (int i = 0; i < segments; ++i)
    {
        // Degrees to radians: ray 12 of 48 is at 90 degrees, about 1.5708, and points along +y.
        const float a = static_cast<float>(i) * step * 3.14159265f / 180.0f;
        const FloatVector2 d{std::cos(a), std::sin(a)};
        cast(d, radius, {centre.x + d.x * radius, centre.y + d.y * radius});
    }
    vertexList_.clear();
    for (const FloatVector2& q : collisionPoints_)
    {
        // The angle, in degrees from -180 to 180, serves only as the sort key. The point is stored
        // relative to the centre, so Collect can place it around the object's position.
        vertexList_.push_back(
            {std::atan2(q.y - centre.y, q.x - centre.x) * 57.29578f, {q.x - centre.x, q.y - centre.y, 0.0f}});
    }
    // The corner rays were added before the even ones, so the list is not yet in order around the
    // centre. Unsorted, neighbouring indices would not be neighbours on the rim and the triangles
    // would cross.
    std::sort(vertexList_.begin(), vertexList_.end(),
              [](const Vertex& a, const Vertex& b) { return a.angle > b.angle; });
    // The fan: the centre is vertex 0, rim point i is vertex i + 1, the last closes on the first.
    const auto n = static_cast<std::uint32_t>(vertexList_.size());
    triangles_.clear();
    // Three rim points give (0, 1, 2), (0, 2, 3) and (0, 3, 1).
    for (std::uint32_t i = 0; i < n; ++i)
    {
        triangles_.push_back(0);
        triangles_.push_back(i + 1);
        triangles_.push_back(i + 1 < n ? i + 2 : 1);
    }
}

void ExplosionFan::Collect(dm::engine::render::BatchList& out) const
{
    // Checked before out.Next(), so a fan that was never built adds no empty batch.
    if (vertexList_.empty())
    {
        return;
    }
    dm::engine::render::WorldBatch& batch = out.Next();
    batch.texture = dm::engine::render::Texture::White();
    const Vector3 centre = GetTransform().Position();
    dm::engine::render::Vertex v;
    v.position = centre;
    v.color = tint;
    // The centre has to be pushed first and the rim in list order, because triangles_ refers to
    // the vertices by these positions.
    batch.vertices.push_back(v);
    Color rim = tint;
    // The rim is fainter than the centre, so the fan fades outwards: a tint alpha of 0.8 becomes
    // 0.44 at the edge.
    rim.a *= 0.55f;
    for (const Vertex& r : vertexList_)
    {
        v.position = centre + r.point;
        v.color = rim;
        batch.vertices.push_back(v);
    }
    batch.indices.assign(triangles_.begin(), triangles_.end());
}

// ExplosionApprarance.

Explosion* ExplosionApprarance::m_explosion() const
{
    return dynamic_cast<Explosion*>(BoundEntity());
}

// Null before Setup has added the component, and whenever there is no view object.
ExplosionFan* ExplosionApprarance::Fan() const
{
    return ViewObject() != nullptr ? ViewObject()->GetComponent<ExplosionFan>() : nullptr;
}

void ExplosionApprarance::Setup(bool mini)
{
    isMiniDisc = mini;
    segments = mini ? 32 : 48;
    degrees = 360.0f / static_cast<float>(segments);
    if (ViewServices* views = ViewServices::Find(); views != nullptr && views->camera != nullptr)
    {
        // A mini blast shakes at half the strength for the same time.
        views->camera->Shake(mini ? 1.0f : 2.0f, 0.75f);
    }
    // A second Setup on the same object keeps the fan it already has.
    if (ViewObject() != nullptr && Fan() == nullptr)
    {
        ViewObject()->AddComponent<ExplosionFan>().sortingOrder = -43;
    }
    PlayEffect();
    // Builds the first shape now instead of leaving the fan empty until the next update.
    UpdateExplosionMesh();
}

void ExplosionApprarance::PlayEffect()
{
    Explosion* blast = m_explosion();
    ParticleManager* particles = ParticleManager::Find();
    if (blast == nullptr || particles == nullptr)
    {
        return;
    }
    const Vector3 at{blast->position().x, blast->position().y, blast->position().z};
    const float radius = blast->targetRadius.ToFloat();
    // Scales an effect by the blast's target radius, with 10 as the size at which it keeps its own
    // scale. A radius of 5 turns an initial scale of 2 into 1. With no effect to read, the base
    // scale is 1.
    const auto scaled = [radius](const ParticleEffectBind* main)
    {
        return main != nullptr ? main->initialScale * (radius / 10.0f)
                               : Vector3{1.0f, 1.0f, 1.0f} * (radius / 10.0f);
    };
    switch (blast->explosionType)
    {
        case ExplosionType::Toxic:
            // Toxic and ice effects play at their own size, whatever the radius.
            particles->PlayPFX(PFXType::ExplosionToxic, at);
            break;
        case ExplosionType::Ice:
            particles->PlayPFX(PFXType::ExplosionFreeze, at);
            break;
        case ExplosionType::Fire:
        {
            ParticleEffectBind* main = particles->PlayPFX(PFXType::Explosion, at);
            // Worked out once from the main effect and shared with the fire effect, so the two
            // grow alike. It has a value even when the main effect did not start.
            const Vector3 scale = scaled(main);
            if (main != nullptr)
            {
                main->GetTransform().SetLocalScale(scale);
            }
            if (ParticleEffectBind* fire = particles->PlayPFX(PFXType::ExplosionFire, at))
            {
                fire->GetTransform().SetLocalScale(scale);
            }
            break;
        }
        // Types without a case of their own get the plain blast; its debris is left unscaled.
        default:
        {
            ParticleEffectBind* main = particles->PlayPFX(PFXType::Explosion, at);
            if (main != nullptr)
            {
                main->GetTransform().SetLocalScale(scaled(main));
            }
            particles->PlayPFX(PFXType::ExplosionDebris, at);
            break;
        }
    }
}

void ExplosionApprarance::OnUpdate(dm::engine::fixmath::Fixed dt)
{
    CommonAppear::OnUpdate(dt);
    const Explosion* blast = m_explosion();
    // Rebuilding ends with the blast's duration; after that the fan keeps its last shape and tint.
    if (blast != nullptr && blast->isExploding &&
        blast->explosionTimer < dm::engine::fixmath::Fixed::FromFloat(blast->explosionDuration))
    {
        UpdateExplosionMesh();
    }
}

void ExplosionApprarance::UpdateExplosionMesh()
{
    const Explosion* blast = m_explosion();
    ExplosionFan* fan = Fan();
    World::GameWorld* world = BattleReads::CurrentWorld();
    // Leaving here keeps the previous mesh, as nothing has been cleared yet.
    if (blast == nullptr || fan == nullptr || world == nullptr)
    {
        return;
    }
    // The tint by type, fading over the blast's life.
    const float life =
        blast->explosionDuration > 0.0f
            ? (blast->explosionTimer / dm::engine::fixmath::Fixed::FromFloat(blast->explosionDuration))
                  .ToFloat()
            : 1.0f;
    // One row per explosion type, indexed by the enum's value, so the order has to follow the
    // enum. A value past the end takes the first row.
    static constexpr std::array<Color, 4> kTints = {{{1.0f, 0.75f, 0.35f, 0.8f},
                                                     {1.0f, 0.45f, 0.1f, 0.8f},
                                                     {0.65f, 0.9f, 1.0f, 0.8f},
                                                     {0.5f, 0.95f, 0.3f, 0.8f}}};
    const auto type = static_cast<std::size_t>(blast->explosionType);
    fan->tint = kTints[type < kTints.size() ? type : 0];
    // At a quarter of the duration life is 0.25 and an alpha of 0.8 becomes 0.6. The clamp keeps a
    // timer beyond the duration from going negative, and a duration of zero gives life 1, so the
    // fan is fully clear.
    fan->tint.a *= std::clamp(1.0f - life, 0.0f, 1.0f);
    // Cleared even without a level, in which case the fan is built from the even rays alone.
    corners_.clear();
    if (LevelManager* levels = BattleReads::Levels(); levels != nullptr && levels->currentLevel)
    {
        for (const auto& c : levels->currentLevel->allCorners)
        {
            corners_.push_back({c.x.ToFloat(), c.y.ToFloat()});
        }
    }
    // ViewObject() needs no check here, because Fan() returned a component from it.
    const Vector3 p = ViewObject()->GetTransform().Position();
    // The mesh follows the current radius as it changes, while PlayEffect sized the particles by
    // the target radius.
    fan->Build(world->Physics(), blast->obstacleLayer, {p.x, p.y}, blast->curRadius, corners_, segments);
}

}  // namespace GamePlay
