#pragma once

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FloatVector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{

class ProjectileBase;

/// A projectile's scene object as content would give it: its circle trigger.
struct ProjectileTemplate
{
    /// The template's name ("PlayerDisc", "SimpleDisc", "Bullet", "Chain").
    std::string name;
    /// False for a template without a collider.
    bool hasCollider = true;
    float radius = 0.5f;
    std::string tag;

    /// Why the template cannot make its projectile, naming it; none when it can.
    std::optional<std::string> Check() const;
};

/// The battle's pool of projectiles, one idle list per template (reused oldest first), and their
/// templates. Each projectile is made once with its body and collider and handed out again after its
/// disposal; one whose body no longer exists (the world was replaced, a replay) is dropped instead. A
/// context slot: BattleContext::Current().Slot<ProjectilePool>(). Main thread of the battle.
class ProjectilePool
{
public:
    ProjectilePool();
    ~ProjectilePool();
    ProjectilePool(const ProjectilePool&) = delete;
    ProjectilePool& operator=(const ProjectilePool&) = delete;

    /// The template of a class by its name; the defaults are those of the sample content.
    std::map<std::string, ProjectileTemplate, std::less<>> templates;

    /// A T from the pool (made when none is idle) at the position with the rotation, initialised (it
    /// has joined the world). Null, with a log line naming the template, when its template cannot make
    /// it or there is no battle world.
    template <typename T>
    T* Spawn(dm::engine::fixmath::FloatVector3 position, dm::engine::fixmath::FixedQuaternion rotation);

    /// Live and idle projectiles of a template.
    std::int32_t CountSpawned(std::string_view name) const;
    std::int32_t CountIdle(std::string_view name) const;

    /// A disposed projectile goes back to its idle list (its Dispose calls this).
    void Return(ProjectileBase& projectile);

private:
    struct Shelf
    {
        /// Every projectile of the template still usable; the idle ones are also in `idle`, oldest first.
        std::vector<std::shared_ptr<ProjectileBase>> made;
        std::vector<ProjectileBase*> idle;
    };

    ProjectileBase* Take(std::string_view name, std::shared_ptr<ProjectileBase> (*make)(),
                         dm::engine::fixmath::FloatVector3 position,
                         dm::engine::fixmath::FixedQuaternion rotation);
    bool Dress(ProjectileBase& projectile, const ProjectileTemplate& shape, std::string& error);
    /// Whether the projectile's body is the one this pool made for it in the current physics world.
    bool Usable(const ProjectileBase& projectile) const;
    void Drop(Shelf& shelf, ProjectileBase* projectile);

    /// Written into each body's user data; a body of another world never carries it.
    std::uint64_t nextSerial_ = 1;
    /// Projectiles let go while they were still being disposed; released at the next Spawn.
    std::vector<std::shared_ptr<ProjectileBase>> retired_;
    std::map<std::string, Shelf, std::less<>> shelves_;
};

template <typename T>
T* ProjectilePool::Spawn(dm::engine::fixmath::FloatVector3 position,
                         dm::engine::fixmath::FixedQuaternion rotation)
{
    return static_cast<T*>(Take(
        T::kTemplate, []() -> std::shared_ptr<ProjectileBase> { return std::make_shared<T>(); }, position,
        rotation));
}

}  // namespace GamePlay
