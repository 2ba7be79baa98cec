/*
 * Hands out projectiles per template name, reusing disposed ones before building new ones. A shelf
 * owns its projectiles through shared pointers, while its idle list holds raw pointers into the
 * same set, so an entry must leave both together. Take picks the oldest idle projectile with a
 * usable body, or makes one and has Dress give it a body and trigger, then places and initialises
 * it. Return is the way back, reached from the projectile's disposal. Both trust a body only when
 * its user data matches the serial stored at creation.
 */
#include "battle/player/ProjectilePool.h"

#include "core/log/BDebug.h"

#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectileBase.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::physics::BodyType;
using dm::engine::physics::ColliderDef;

// Tests run in order and the first failure is reported, so the messages after the first may rely
// on a non-empty name.
std::optional<std::string> ProjectileTemplate::Check() const
{
    if (name.empty())
    {
        return std::string("a projectile template has no name");
    }
    if (!hasCollider)
    {
        return "the projectile template \"" + name + "\" has no circle collider";
    }
    // NaN compares false with everything, so the radius test alone would let it through; the
    // finite test catches it, and infinity too.
    if (!std::isfinite(radius) || radius <= 0.0f)
    {
        return "the projectile template \"" + name + "\" has a collider radius of zero or less";
    }
    return std::nullopt;
}

// The keys are what Spawn looks up through a class's kTemplate, so a class whose name is absent
// here needs its entry added before its first spawn.
ProjectilePool::ProjectilePool()
{
    for (const char* name : {"PlayerDisc", "SimpleDisc"})
    {
        templates[name] = {.name = name, .radius = 0.5f, .tag = "Disc"};
    }
    templates["Bullet"] = {.name = "Bullet", .radius = 0.35f, .tag = "Bullet"};
    templates["Chain"] = {.name = "Chain", .radius = 0.35f, .tag = "Chain"};
}

ProjectilePool::~ProjectilePool()
{
    // The world may outlive the pool: nothing it keeps may point at a projectile afterwards.
    auto* physics = PlayerWorld::Physics();
    World::GameWorld* world = PlayerWorld::World();
    for (auto& [name, shelf] : shelves_)
    {
        for (const std::shared_ptr<ProjectileBase>& projectile : shelf.made)
        {
            // Disposal comes first, while the body and collider handles have not yet been torn
            // down.
            projectile->Dispose();
            // A handle left from a replaced world must not destroy a body there that this pool did
            // not make.
            if (physics != nullptr && Usable(*projectile))
            {
                // The binding is removed while the collider still exists; destroying the body
                // first would leave the world mapping a dead handle to this projectile.
                if (world != nullptr)
                {
                    world->UnbindBehaviour(projectile->projectileCollider);
                }
                physics->World().DestroyBody(projectile->body);
            }
        }
    }
}

// A valid handle is not enough, since a new physics world may have a body under the same handle.
// With serial 7 stored here and other user data on that body, the answer is no.
bool ProjectilePool::Usable(const ProjectileBase& projectile) const
{
    auto* physics = PlayerWorld::Physics();
    return physics != nullptr && physics->World().IsValid(projectile.body) &&
           physics->World().UserData(projectile.body) == projectile.bodySerial_;
}

// Removes the raw pointer before the owning one. Erasing from made may destroy the projectile, so
// callers must not touch the pointer afterwards.
void ProjectilePool::Drop(Shelf& shelf, ProjectileBase* projectile)
{
    std::erase(shelf.idle, projectile);
    const auto it = std::find_if(shelf.made.begin(), shelf.made.end(),
                                 [projectile](const std::shared_ptr<ProjectileBase>& p)
                                 { return p.get() == projectile; });
    if (it != shelf.made.end())
    {
        shelf.made.erase(it);
    }
}

// Gives a new projectile its body, trigger and world binding. On failure it returns false with the
// reason in error, and no body is left behind.
bool ProjectilePool::Dress(ProjectileBase& projectile, const ProjectileTemplate& shape, std::string& error)
{
    auto* physics = PlayerWorld::Physics();
    World::GameWorld* world = PlayerWorld::World();
    if (physics == nullptr || world == nullptr)
    {
        error = "there is no battle world";
        return false;
    }
    auto& bodies = physics->World();
    // Walls and obstacles meet projectiles through the sweep only (its hit gives the surface's normal,
    // and a disc flying home passes them); their circles do not touch them.
    const HeroLayers& layers = PlayerWorld::Layers();
    // This changes the rule for the whole layer pair in the physics world, not just for this
    // projectile, and writes it only while the pair still collides.
    for (const int solid : {layers.wall, layers.obstacle})
    {
        if (bodies.Layers().Collides(layers.projectile, solid))
        {
            bodies.SetLayerCollision(layers.projectile, solid, false);
        }
    }
    // Taken before the body is created because the same number goes into its user data. A failed
    // attempt uses up its serial, so none is repeated.
    projectile.bodySerial_ = nextSerial_++;
    projectile.body = bodies.CreateBody({.type = BodyType::Kinematic,
                                         .position = {projectile.position().x, projectile.position().y},
                                         .userData = projectile.bodySerial_,
                                         .listener = &projectile});
    projectile.projectileCollider = bodies.AddCollider(projectile.body,
                                                       {.radius = shape.radius,
                                                        .layer = PlayerWorld::Layers().projectile,
                                                        .tag = shape.tag,
                                                        .isTrigger = true},
                                                       &error);
    // Without its trigger the body is useless, so it is destroyed and the handle cleared.
    if (!projectile.projectileCollider)
    {
        bodies.DestroyBody(projectile.body);
        projectile.body = {};
        return false;
    }
    projectile.shapeRadius_ = shape.radius;
    world->BindBehaviour(projectile.projectileCollider, &projectile);
    return true;
}

// Returns null after logging when the template is unknown or unfit, or when Dress fails. The make
// function is called only if no idle projectile can be reused.
ProjectileBase* ProjectilePool::Take(std::string_view name, std::shared_ptr<ProjectileBase> (*make)(),
                                     dm::engine::fixmath::FloatVector3 position,
                                     dm::engine::fixmath::FixedQuaternion rotation)
{
    const auto shape = templates.find(name);
    if (shape == templates.end())
    {
        BDebug::LogError("ProjectilePool: no template \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Checked on every call because templates is public and may have been changed since the last
    // one.
    if (const auto error = shape->second.Check())
    {
        BDebug::LogError("ProjectilePool: " + *error);
        return nullptr;
    }
    auto shelfAt = shelves_.find(name);
    if (shelfAt == shelves_.end())
    {
        shelfAt = shelves_.emplace(std::string(name), Shelf{}).first;
        shelfAt->second.made.reserve(16);
        shelfAt->second.idle.reserve(16);
    }
    Shelf& shelf = shelfAt->second;
    // Releases the projectiles that Return parked here instead of destroying them during their own
    // disposal.
    retired_.clear();
    ProjectileBase* projectile = nullptr;
    // With A, B and C idle and A's body gone, A is dropped, B is taken and C stays for the next
    // call.
    while (!shelf.idle.empty())
    {
        ProjectileBase* oldest = shelf.idle.front();
        if (Usable(*oldest))
        {
            shelf.idle.erase(shelf.idle.begin());
            projectile = oldest;
            break;
        }
        // Its body went with an earlier world.
        Drop(shelf, oldest);
    }
    if (projectile == nullptr)
    {
        std::shared_ptr<ProjectileBase> made = make();
        // Set ahead of Dress, which creates the body at the projectile's current position.
        made->position(position);
        std::string error;
        if (!Dress(*made, shape->second, error))
        {
            BDebug::LogError("ProjectilePool: the template \"" + std::string(name) +
                             "\" made no projectile: " + error);
            return nullptr;
        }
        projectile = made.get();
        shelf.made.push_back(std::move(made));
    }
    // A delayed disposal from an earlier flight compares this number, so it must change before the
    // projectile is in use again.
    ++projectile->generation_;
    projectile->disposalPending_ = false;
    projectile->position(position);
    projectile->TS_Rotation(rotation);
    // A reused body still stands where its last flight ended; it has to be moved before Init
    // brings the projectile into the world.
    projectile->SyncBody();
    projectile->Init();
    return projectile;
}

// Made less idle: 5 made with 2 idle gives 3. An unknown name gives 0 and creates no shelf.
std::int32_t ProjectilePool::CountSpawned(std::string_view name) const
{
    const auto it = shelves_.find(name);
    return it == shelves_.end() ? 0
                                : static_cast<std::int32_t>(it->second.made.size() - it->second.idle.size());
}

std::int32_t ProjectilePool::CountIdle(std::string_view name) const
{
    const auto it = shelves_.find(name);
    return it == shelves_.end() ? 0 : static_cast<std::int32_t>(it->second.idle.size());
}

// Finds the owning shelf by address; a projectile that no shelf owns is ignored.
void ProjectilePool::Return(ProjectileBase& projectile)
{
    for (auto& [name, shelf] : shelves_)
    {
        const auto made = std::find_if(shelf.made.begin(), shelf.made.end(),
                                       [&projectile](const std::shared_ptr<ProjectileBase>& p)
                                       { return p.get() == &projectile; });
        if (made == shelf.made.end())
        {
            continue;
        }
        // A second return must not add a second entry, or two later spawns would share one object.
        if (std::find(shelf.idle.begin(), shelf.idle.end(), &projectile) != shelf.idle.end())
        {
            return;
        }
        if (!Usable(projectile))
        {
            // Let go later: the caller is still inside the projectile.
            retired_.push_back(std::move(*made));
            shelf.made.erase(made);
            return;
        }
        // Added at the back while Take reads from the front, which keeps reuse oldest first.
        shelf.idle.push_back(&projectile);
        return;
    }
}

}  // namespace GamePlay
